#pragma once
// Test helpers for the drawing edits: a network's rows as the decoder draws them, a
// picture of them that a case can state, and their compile.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CodeWords.h"
#include "quillcore/Quillcore18.h"

namespace quillcore::test {

struct Net {
  NetNodeRow rows[kMaxRows] = {};
  int32_t count = 0;
};

// The rows CodeTranNode draws from the given words (values).
inline Net DecodeNet(const std::vector<uint16_t>& words) {
  Net n;
  const std::vector<uint16_t> code = Code(words, 1);
  EXPECT_EQ(CodeTranNode(code.data(), int32_t(code.size()), n.rows, &n.count), 0);
  return n;
}

// One row as text, two characters a cell over the row's own width: the link at the cell's
// left edge (' ' none; vertical: '|' up and down, ',' down, '\'' up; step rail: '!' ';' ':';
// box join: '#' '=' '~'), then the cell ('.' empty, '-' line, 'C' contact, '/' NOT contact,
// 'U' 'D' edge contacts, 'F' power-flow element, 'O' coil, 'N' inverted coil, 'S' 'R' set
// and reset coils, 'B' function box, 'T' special box).
inline std::string RowPicture(const NetNodeRow& row) {
  std::string s;
  const int width = (row.rowFlags & rfWide) ? kColumns : kNarrowColumns;
  for (int c = 0; c < width; ++c) {
    const NodeCell& cell = row.cells[c];
    const auto pick = [&cell](uint8_t up, uint8_t down, const char* chars) {
      const bool u = cell.links & up, d = cell.links & down;
      return u && d ? chars[0] : d ? chars[1] : u ? chars[2] : '\0';
    };
    char link = pick(lkUp, lkDown, "|,'");
    if (!link) link = pick(lkStepUp, lkStepDown, "!;:");
    if (!link) link = pick(lkBoxUp, lkBoxDown, "#=~");
    s += link ? link : ' ';
    if (cell.flags & cfBox) {
      s += (cell.flags & cfSpecial) ? 'T' : 'B';
      continue;
    }
    static const char kKinds[] = ".?-C/UDONON????FFFSR";
    s += cell.kind < sizeof kKinds - 1 ? kKinds[cell.kind] : '?';
  }
  return s;
}

inline std::vector<std::string> Picture(const NetNodeRow* rows, int count) {
  std::vector<std::string> out;
  for (int r = 0; r < count; ++r) out.push_back(RowPicture(rows[r]));
  return out;
}
inline std::vector<std::string> Picture(const Net& n) { return Picture(n.rows, n.count); }

// Pieces of pictures: n cells of one kind, without links.
inline std::string Cells(char kind, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += std::string(" ") + kind;
  return s;
}
inline std::string L(int n) { return Cells('-', n); }
inline std::string E(int n) { return Cells('.', n); }

// Cells from..to of row r made empty (links and all).
inline void ClearCells(Net& n, int r, int from, int to) {
  for (int c = from; c <= to; ++c) n.rows[r].cells[c] = NodeCell{};
}

// An empty row of the network's width appended below it.
inline void AddEmptyRow(Net& n) {
  n.rows[n.count] = NetNodeRow{};
  n.rows[n.count].rowFlags = n.rows[0].rowFlags & rfWide;
  ++n.count;
}

struct Compiled {
  int32_t error = -1;
  std::vector<uint16_t> words;  // values
};

// NodeTranCode of a copy of the rows.
inline Compiled Compile(const NetNodeRow* rows, int count) {
  std::vector<NetNodeRow> copy(rows, rows + count);
  std::vector<uint16_t> code(256, 0xFFFF);
  int32_t words = 0;
  Compiled c;
  c.error = NodeTranCode(copy.data(), count, code.data(), &words);
  for (int i = 0; i < words; ++i) c.words.push_back(WordAt(code, size_t(i)));
  return c;
}
inline Compiled Compile(const Net& n) { return Compile(n.rows, n.count); }

}  // namespace quillcore::test
