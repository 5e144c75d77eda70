/*
 * Sends a network through the code engine twice: CodeTranNode decodes its words into node rows,
 * and NodeTranCode compiles the changed rows back into words. In between, FindBox locates the
 * function box and PutSlot overwrites its operand cells. SetLadSysPara must run first, as it gives
 * the engine the OS version. The engine's buffers hold each word high byte first, so ToEngineCode
 * and WordAt convert on the way in and out. A missing box or a refused compile fails the test and
 * gives an empty vector.
 */
#include "EngineNetwork.h"

#include <gtest/gtest.h>

#include <cstring>

#include "quillcore/Quillcore18.h"

namespace simtest {
namespace {

using quillcore::kColumns;
using quillcore::kMaxRows;
using quillcore::NodeCell;

constexpr size_t kCodeWords = 300;  // beyond the longest network (256 words)

std::vector<uint16_t> ToEngineCode(const std::vector<uint16_t>& words) {
  std::vector<uint16_t> code(kCodeWords, 0xFFFF);
  for (size_t i = 0; i < words.size() && i < kCodeWords; ++i) {
    const uint8_t bytes[2] = {uint8_t(words[i] >> 8), uint8_t(words[i])};
    std::memcpy(&code[i], bytes, 2);
  }
  return code;
}

uint16_t WordAt(const std::vector<uint16_t>& code, size_t i) {
  uint8_t bytes[2];
  std::memcpy(bytes, &code[i], 2);
  return uint16_t(bytes[0] << 8 | bytes[1]);
}

struct Box {
  int top = -1, left = -1;
};

Box FindBox(const NetNodeRow* rows, int count) {
  for (int r = 0; r < count; ++r)
    for (int c = 0; c < kColumns; ++c) {
      const NodeCell& cell = rows[r].cells[c];
      // boxPos is the cell's place within its box: row in the low four bits, column in bits 4 and
      // 5. A cell at row 3, column 4 with boxPos 0x12 gives top 1, left 3.
      if (cell.flags & quillcore::cfBox) return {r - (cell.boxPos & 15), c - ((cell.boxPos >> 4) & 3)};
    }
  return {};
}

void PutSlot(NodeCell& cell, bool slotA, uint16_t value) {
  if (slotA)
    cell.slotA = int16_t(value);
  else
    cell.slotB = int16_t(value);
}

}  // namespace

std::vector<uint16_t> CompiledNetwork(const std::vector<uint16_t>& network,
                                      const std::vector<BoxOperand>& operands) {
  SetLadSysPara(0, 5, kEngineOs, 0);
  NetNodeRow rows[kMaxRows] = {};
  int32_t count = 0;
  const std::vector<uint16_t> code = ToEngineCode(network);
  EXPECT_EQ(CodeTranNode(code.data(), int32_t(code.size()), rows, &count), 0)
      << "the template does not decode";
  const Box box = FindBox(rows, count);
  EXPECT_GE(box.top, 0) << "the template has no function box";
  if (box.top < 0) return {};
  // Operand k of a box: row 0, then two to a row (slot A, then slot B), in the box's
  // second column; the high word of a two-word operand in its first column.
  for (const BoxOperand& o : operands) {
    // Position 0 is slot A of the top row. Positions 1 and 2 share the next row, in slot B and
    // slot A, and 3 and 4 the row after that.
    const int row = box.top + (o.position == 0 ? 0 : (o.position + 1) / 2);
    const bool slotA = o.position % 2 == 0;
    PutSlot(rows[row].cells[box.left + 1], slotA, o.word);
    if (o.high >= 0) PutSlot(rows[row].cells[box.left], slotA, uint16_t(o.high));
  }
  std::vector<uint16_t> out(kCodeWords, 0xFFFF);
  int32_t words = 0;
  const int32_t error = NodeTranCode(rows, count, out.data(), &words);
  EXPECT_EQ(error, 0) << "the engine refuses the drawing";
  if (error != 0) return {};
  std::vector<uint16_t> compiled;
  for (int32_t i = 0; i < words; ++i) compiled.push_back(WordAt(out, size_t(i)));
  return compiled;
}

}  // namespace simtest
