#pragma once
// Word wrap of one hint line to a width, measured by the caller's canvas.
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

struct HintRow {
  size_t start;   // byte offset in the line
  size_t length;  // bytes
};

// Measures the width of a piece of text in pixels.
using HintMeasure = std::function<int(std::string_view piece)>;

// The rows of a UTF-8 line no wider than width. Characters are added to a row
// one at a time; a blank is remembered as the row's break. When a piece no
// longer fits, the row ends at the last break (the blank itself belongs to no
// row) or, without a blank in the row, before the character that didn't fit;
// a single character wider than the row makes a row of its own. An empty
// line gives one empty row. No character is lost or split.
std::vector<HintRow> WrapHintLine(std::string_view utf8, int width, const HintMeasure& measure);
