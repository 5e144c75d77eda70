#pragma once
// The mark-up of hint texts. Style tags <B> <I> <U> <STRIKE> and their
// closing forms switch bold, italic, underline and strike-out; line tags
// <BR>, <CENTER>, <RIGHT>, </CENTER> and </RIGHT> split a raw line into
// display lines with an alignment. Tag bodies are matched exactly after
// upper-casing; any other tag is ordinary text.
//
// The texts are byte strings in GBK or UTF-8: '<', '>' and the blank never
// occur inside a multi-byte character of either, so the scan works on bytes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class HintTag : uint8_t {
  Other,  // not a known tag: ordinary text
  Bold,
  BoldOff,
  Italic,
  ItalicOff,
  Underline,
  UnderlineOff,
  Strike,
  StrikeOff,
  Break,
  Center,
  Right,
  CenterOff,
  RightOff,
};

// Style bits of a run of text.
enum HintStyle : uint8_t { hsBold = 1, hsItalic = 2, hsUnderline = 4, hsStrike = 8 };

// Alignment of a display line.
enum HintAlign : uint8_t { haLeft = 0, haCenter = 1, haRight = 2 };

struct HintTagSpan {
  size_t open;   // index of the '<'
  size_t close;  // index of the '>'
  HintTag tag;
};

struct HintDisplayLine {
  std::string text;
  uint8_t align;  // HintAlign
  bool operator==(const HintDisplayLine&) const = default;
};

// A piece of a line drawn in one style; unknown tags stay in the text.
struct HintRun {
  std::string_view text;
  uint8_t style;  // HintStyle bits
};

// The 1-based position of the first occurrence of pattern at or after the
// 1-based position start (below 1 counts as 1); 0 when there is none or the
// pattern is empty.
int HintFindNext(std::string_view text, std::string_view pattern, int start);

// The tag a body (the text between '<' and '>') names.
HintTag HintTagOf(std::string_view body);
bool IsHintStyleTag(HintTag tag);

// The first complete tag at or after from: a '<' and the next '>' behind it.
// A '>' before the '<' is skipped. Nothing when no '<' has a '>' after it.
std::optional<HintTagSpan> FindHintTag(std::string_view text, size_t from);

// Appends the display lines of one raw line and their alignments to out.
void ParseHintLine(std::string_view raw, std::vector<HintDisplayLine>& out);

// True when line is made of tags alone, at least one of them a style tag.
bool HintOnlyTags(std::string_view line);

// Splits line at its style tags into runs with the style in force, starting
// from style and leaving the style after the last tag in it. The text before
// each style tag is one run and the remainder the last (possibly empty) run.
std::vector<HintRun> HintStyleRuns(std::string_view line, uint8_t& style);
