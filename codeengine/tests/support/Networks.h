#pragma once
// Test helpers: networks drawn from code words by the engine, and compiled back.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "quillcore/Quillcore18.h"
#include "support/CodeWords.h"

namespace quillcore::test {

struct Network {
  NetNodeRow rows[kMaxRows] = {};
  int32_t rowCount = 0;
};

// The rows of the network the words (values) decode to; the decode must succeed.
inline Network Draw(const std::vector<uint16_t>& words) {
  Network n;
  std::vector<uint16_t> code = Code(words);
  EXPECT_EQ(CodeTranNode(code.data(), int32_t(code.size()), n.rows, &n.rowCount), 0);
  EXPECT_GT(n.rowCount, 0);
  return n;
}

// The code (values) the rows compile to; the compile must succeed.
inline std::vector<uint16_t> Compile(Network n) {
  std::vector<uint16_t> code(256, 0);
  int32_t words = 0;
  EXPECT_EQ(NodeTranCode(n.rows, n.rowCount, code.data(), &words), 0);
  std::vector<uint16_t> out;
  for (int32_t i = 0; i < words; ++i) out.push_back(WordAt(code, size_t(i)));
  return out;
}

}  // namespace quillcore::test
