#pragma once
// Test helpers: a network's drawing as CodeTranNode and CodeTranNodeEdit make it, and
// its comparison.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "CodeWords.h"
#include "ladder/SameDrawing.h"
#include "quillcore/Quillcore18.h"

namespace quillcore::test {

struct Drawing {
  NetNodeRow rows[kMaxRows] = {};
  int32_t count = 0;
  int32_t error = -1;
};

// CodeTranNode of the given words (values); no words decode as the end mark alone.
inline Drawing Decode(const std::vector<uint16_t>& words) {
  Drawing d;
  const std::vector<uint16_t> code = Code(words, 1);
  d.error = CodeTranNode(code.data(), int32_t(code.size()), d.rows, &d.count);
  return d;
}

// CodeTranNodeEdit of the given words: the drawing the editor is offered.
inline Drawing DecodeForEditing(const std::vector<uint16_t>& words) {
  Drawing d;
  const std::vector<uint16_t> code = Code(words, 1);
  d.error = CodeTranNodeEdit(code.data(), int32_t(code.size()), d.rows, &d.count);
  return d;
}

// What NodeTranCode makes of a drawing (whose rows it writes back on success): its error
// and the words it wrote (values).
struct Compiled {
  int32_t error = -1;
  std::vector<uint16_t> words;
};

inline Compiled Encode(Drawing& d) {
  Compiled c;
  std::vector<uint16_t> code(256, 0xFFFF);
  int32_t words = -1;
  c.error = NodeTranCode(d.rows, d.count, code.data(), &words);
  for (int i = 0; i < words; ++i) c.words.push_back(WordAt(code, size_t(i)));
  return c;
}

// The cells, their operands and links, and the texts of two drawings agree, row by row;
// rows that only let lines pass count like any other.
inline testing::AssertionResult SameDrawing(const Drawing& a, const Drawing& b) {
  if (a.count != b.count) return testing::AssertionFailure() << a.count << " rows vs " << b.count;
  for (int r = 0; r < a.count; ++r) {
    const NetNodeRow& p = a.rows[r];
    const NetNodeRow& q = b.rows[r];
    for (int c = 0; c < kColumns; ++c)
      if (std::memcmp(&p.cells[c], &q.cells[c], sizeof(NodeCell)) != 0)
        return testing::AssertionFailure() << "row " << r << " column " << c << " differs";
    if (p.textWords != q.textWords || std::memcmp(p.text, q.text, sizeof p.text) != 0)
      return testing::AssertionFailure() << "text of row " << r << " differs";
  }
  return testing::AssertionSuccess();
}

}  // namespace quillcore::test
