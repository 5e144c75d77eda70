#pragma once
// Test helpers: a network's drawing as CodeTranNode makes it, and its comparison.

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

// The rows of a drawing but those that only let lines pass: the code has no place of its
// own for such a row, and the compiler may leave it out (the lines above and below it
// join, nothing else changes).
inline std::vector<int> ShownRows(const Drawing& d) {
  std::vector<int> rows;
  for (int r = 0; r < d.count; ++r)
    if (!IsPassingRow(d.rows[r])) rows.push_back(r);
  return rows;
}

// The cells, their operands and links, and the texts of two drawings agree, row by row
// but for rows that only let lines pass.
inline testing::AssertionResult SameDrawing(const Drawing& a, const Drawing& b) {
  const std::vector<int> x = ShownRows(a), y = ShownRows(b);
  if (x.size() != y.size())
    return testing::AssertionFailure() << a.count << " rows vs " << b.count << " (" << x.size() << " vs "
                                       << y.size() << " not only passing lines)";
  for (size_t i = 0; i < x.size(); ++i) {
    const NetNodeRow& p = a.rows[x[i]];
    const NetNodeRow& q = b.rows[y[i]];
    for (int c = 0; c < kColumns; ++c)
      if (std::memcmp(&p.cells[c], &q.cells[c], sizeof(NodeCell)) != 0)
        return testing::AssertionFailure() << "row " << x[i] << " column " << c << " differs";
    if (p.textWords != q.textWords || std::memcmp(p.text, q.text, sizeof p.text) != 0)
      return testing::AssertionFailure() << "text of row " << x[i] << " differs";
  }
  return testing::AssertionSuccess();
}

}  // namespace quillcore::test
