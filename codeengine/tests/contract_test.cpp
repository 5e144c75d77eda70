// No silent change of a user's program: a network the decoder draws either compiles
// back to the same drawing (cells, operands, links, texts) or the compile refuses it
// with an error; and what the compiler writes, its own decoder reads.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "frame/EngineParams.h"
#include "frame/TranslationErrors.h"
#include "ladder/NodeGrid.h"
#include "quillcore/Quillcore18.h"
#include "support/CodeWords.h"
#include "support/Drawing.h"

namespace quillcore {
namespace {

using test::Code;
using test::Decode;
using test::Drawing;
using test::SameDrawing;
using test::WordAt;
using test::Hex;

struct Compiled {
  int32_t error = -1;
  std::vector<uint16_t> words;
};

Compiled Encode(Drawing& d) {
  Compiled c;
  std::vector<uint16_t> code(256, 0xFFFF);
  int32_t words = -1;
  c.error = NodeTranCode(d.rows, d.count, code.data(), &words);
  for (int i = 0; i < words; ++i) c.words.push_back(WordAt(code, size_t(i)));
  return c;
}

// Decoded, compiled and decoded again: the same drawing, or a refusal.
struct ContractCase {
  const char* name;
  uint8_t model;
  uint16_t os;
  std::vector<uint16_t> words;
  bool mustCompile;  // the case must compile (and then come back the same)
};

// clang-format off
const ContractCase kCases[] = {
  // TP4 (72): operand 2 keeps its whole word (R0 is not lost).
  {"Tp4",           4, 0x400, {0x4000, 0xF473, 0x0A00, 0x0A02, 0x0A04, 0x0A06, 0x0A08, 0x0A0A, 0x0A0C}, true},
  // TPSNS (85), below OS 0x400 where code 0x72 is TPSNS.
  {"Tpsns",         3, 0x330, {0x4000, 0xF472, 0x0A00, 0x0A02, 0x0A04, 0x0A06}, true},
  // ->ASC (60): "ABCDEFGHIJKL" and R0.
  {"ToAscText",     4, 0x400, {0x4000, 0xF4F0, 0x0000, 0x4142, 0x4344, 0x4546, 0x4748, 0x494A, 0x4B4C, 0x0A00}, true},
  // STPEND ends its row and its network: nothing is written after it.
  {"StpEnd",        4, 0x400, {0xFC85}, true},
  // An STP of operand 0 (no step) is not written as another instruction.
  {"StpNotAStep",   4, 0x400, {0xFC84, 0x0000, 0xC100}, false},
  // A TR branch whose first element is an empty run.
  {"TrBranchOpen",  4, 0x400, {0x4000, 0xC400, 0x8001, 0xC100, 0x6400, 0x9FE2, 0xC101}, false},
};
// clang-format on

// A TR contact in an AND (operand 1026, TR 2) has no cell to show it: the network is not
// drawn, rather than drawn with an empty cell whose branch a compile would then drop.
TEST(Contract, TrContactOutsideLdIsNotDrawn) {
  SetLadSysPara(0, 4, 0x400, 0);
  const Drawing d = Decode({0x4000, 0xC400, 0x8001, 0xC100, 0x6400, 0xEE81, 0x8402, 0xC101});
  EXPECT_EQ(d.error, teNoOrg);
  EXPECT_EQ(d.count, 1);
  EXPECT_EQ(RowErrorIndex(d.rows[0]), 6);
}

// An instruction cut off by the end of the code handed in reads the end-of-code fill as
// operands: the network is not drawn, rather than compiled with 0xFFFF words that were
// never there.
TEST(Contract, CutOffInstructionIsNotDrawn) {
  SetLadSysPara(0, 4, 0x400, 0);
  const std::vector<uint16_t> mov = {0x4000, 0xF4AC, 0x0005};  // MOV's second operand missing
  std::vector<uint16_t> code = Code(mov);
  NetNodeRow rows[kMaxRows] = {};
  int32_t count = -1;
  EXPECT_EQ(CodeTranNode(code.data(), int32_t(code.size()), rows, &count), teIncomplete);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(RowErrorIndex(rows[0]), 1);
  // Handed in whole, the same words decode.
  code = Code({0x4000, 0xF4AC, 0x0005, 0x0A00});
  EXPECT_EQ(CodeTranNode(code.data(), int32_t(code.size()), rows, &count), teNone);
}

TEST(Contract, DecodedNetworksCompileBackOrAreRefused) {
  for (const ContractCase& c : kCases) {
    SCOPED_TRACE(c.name);
    SetLadSysPara(0, c.model, c.os, 0);
    Drawing drawn = Decode(c.words);
    ASSERT_EQ(drawn.error, 0);
    ASSERT_GT(drawn.count, 0);
    Drawing edited = drawn;
    const Compiled compiled = Encode(edited);
    if (compiled.error != 0) {
      EXPECT_FALSE(c.mustCompile) << "refused with " << compiled.error;
      continue;
    }
    const Drawing again = Decode(compiled.words);
    ASSERT_EQ(again.error, 0) << Hex(compiled.words);
    EXPECT_TRUE(SameDrawing(drawn, again)) << "compiled " << Hex(compiled.words);
  }
}

// The word after a BREAK (its vector slot) and after a JMP or CALL (its target) is no
// operand of the box: it stays in the box's first cell, where a caller may set it, and
// a compile writes it back unchanged.
TEST(Contract, SlotWordsOfBreakJumpAndCallSurviveACompile) {
  SetLadSysPara(0, 4, 0x400, 0);
  const std::vector<uint16_t> kNetworks[] = {
      {0x4000, 0xF076, 0x1234},                                  // BREAK, slot 0x1234
      {0x4000, 0xF78C, 0xA812, 0x20A2, 0x2324, 0x2526},          // JMP
      {0x4000, 0xF78D, 0x0010, 0x20A2, 0x2324, 0x2526},          // CALL
  };
  for (const std::vector<uint16_t>& words : kNetworks) {
    SCOPED_TRACE(Hex(words));
    Drawing d = Decode(words);
    ASSERT_EQ(d.error, 0);
    EXPECT_EQ(uint16_t(d.rows[0].cells[7].slotB), words[2]);
    const Compiled same = Encode(d);
    ASSERT_EQ(same.error, 0);
    EXPECT_EQ(Hex(same.words), Hex(words));
  }
  // A number the caller puts into the first cell of the BREAK box is what gets written.
  Drawing d = Decode(kNetworks[0]);
  d.rows[0].cells[7].slotB = int16_t(0xA7FE);
  EXPECT_EQ(Hex(Encode(d).words), Hex({0x4000, 0xF076, 0xA7FE}));
}

// Rows whose code the decoder would refuse are refused by the compile: a (+1) box moved
// to column 0 with nothing before it would be written without an ORG, which draws no
// network.
TEST(Contract, RowsThatWouldNotDecodeAreRefused) {
  SetLadSysPara(0, 4, 0x400, 0);
  Drawing d = Decode({0x4000, 0xF496, 0x0000});
  ASSERT_EQ(d.error, 0);
  NetNodeRow& row = d.rows[0];
  for (int c = 0; c < 3; ++c) row.cells[c] = row.cells[c + 7];
  for (int c = 3; c < kColumns; ++c) row.cells[c] = NodeCell{};
  const Drawing before = d;
  std::vector<uint16_t> code(256, 0x1234);
  int32_t words = -1;
  EXPECT_EQ(NodeTranCode(d.rows, d.count, code.data(), &words), teUndecodable);
  EXPECT_EQ(words, 0);
  EXPECT_EQ(std::memcmp(d.rows, before.rows, sizeof d.rows), 0);
  for (uint16_t w : code) EXPECT_EQ(w, 0x1234);
}

// The network number and start word of the first row and the text length of a text
// row are checked before they are used.
TEST(Contract, CallerRowFieldsAreRangeChecked) {
  SetLadSysPara(0, 4, 0x400, 0);
  const Drawing rung = Decode({0x4000, 0xC100});
  ASSERT_EQ(rung.error, 0);
  struct FieldCase {
    const char* name;
    int32_t netNumber, startWord;
    int32_t error;
  };
  const FieldCase kFields[] = {
      {"Ordinary", 5, 100, teNone},
      {"LastWord", 32768, 32768, teNone},
      {"NumberAtTheTop", INT32_MAX, 0, teRowFields},
      {"StartAtTheTop", 0, INT32_MAX - 1, teRowFields},
      {"NegativeNumber", -1, 0, teRowFields},
      {"NegativeStart", 0, INT32_MIN, teRowFields},
  };
  for (const FieldCase& f : kFields) {
    SCOPED_TRACE(f.name);
    Drawing d = rung;
    d.rows[0].netNumber = f.netNumber;
    d.rows[0].startWord = f.startWord;
    EXPECT_EQ(Encode(d).error, f.error);
  }
  // A text definition row whose text length lies beyond 255 words.
  const Drawing text = Decode({0xF07F, 0x022D, 0x4142, 0x4344});
  ASSERT_EQ(text.error, 0);
  for (int32_t words : {256, INT32_MAX, -1}) {
    Drawing d = text;
    d.rows[0].textWords = words;
    EXPECT_EQ(Encode(d).error, teRowFields) << words;
  }
  Drawing d = text;
  EXPECT_EQ(Encode(d).error, teNone);
}

}  // namespace
}  // namespace quillcore
