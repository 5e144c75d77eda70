// Sequence validation of decoded networks: the translation error numbers and where
// they stop, as the decode reports them in its single error row.
#include <gtest/gtest.h>

#include <vector>

#include "frame/EngineParams.h"
#include "frame/TranslationErrors.h"
#include "ladder/NodeGrid.h"
#include "quillcore/Quillcore18.h"
#include "support/CodeWords.h"

namespace quillcore {
namespace {

using test::Code;

// Words of common instructions.
constexpr uint16_t kOrgX0 = 0x4000, kLdX1 = 0x6001, kAndX1 = 0x8001, kAndX2 = 0x8002;
// OR LD and AND LD need an earlier block to pair with: kCases expects both to fail as unpaired, OR
// LD straight after ORG and AND LD after a branch reopened by LD TR.
constexpr uint16_t kOutY0 = 0xC100, kOutY1 = 0xC101, kOrLd = 0xE400, kAndLd = 0xE200;
// The TR number is added to the base word, so TR3 is 0x0400 + 3 for OUT TR and 0x6400 + 3 for LD
// TR.
constexpr uint16_t kOutTr0 = 0x0400, kOutTr3 = 0x0403, kLdTr0 = 0x6400, kLdTr3 = 0x6403;
// Outputs count from 0, so a box with one output, such as kInc, accepts FO0, and FO1 is the first
// number out of range.
constexpr uint16_t kLdFo0 = 0x6FFC, kLdFo1 = 0x6FFD;
constexpr uint16_t kFrom1 = 0xFD87, kTo2 = 0xFD86;  // FROM: step number, spare word; TO: step number
constexpr uint16_t kInc = 0xFC96;                   // (+1): one input, one output, one operand word

// One network and the outcome expected of it; the same words can appear twice with a different
// newCoding, as in OutAfterBoxOld and OutAfterBoxNew.
struct ValidationCase {
  const char* name;
  std::vector<uint16_t> words;
  bool newCoding;
  int error;  // TranslationError
  // Counts instructions from 0, not words. In FoTwice the ORG is 0, the box with its operand word
  // 1, the first FO 2, the coil 3 and the second FO 4.
  int index;
};

// clang-format off
const ValidationCase kCases[] = {
  {"AndBeforeOrg",       {kAndX1, kOutY0},                                  true,  teNoOrg,  0},
  {"LdBlockStillOpen",   {kOrgX0, kLdX1, kOutY0},                           true,  teBlockOpen, 2},
  {"OrLdWithoutLd",      {kOrgX0, kOrLd, kOutY0},                           true,  teOrLdUnpaired, 1},
  {"AndLdOnTrBlock",     {kOrgX0, kOutTr0, kAndX1, kOutY0, kLdTr0, kAndX2, kAndLd}, true, teAndLdUnpaired, 6},
  {"TrNotSet",           {kOrgX0, kLdTr3},                                  true,  teTrUnset, 1},
  {"TrSetTwice",         {kOrgX0, kOutTr3, kAndX1, kOutTr3},                true,  teTrTwice, 3},
  {"FoEqualsOutputs",    {kOrgX0, kInc, 0, kLdFo1, kOutY0},                 true,  teFoRange,  2},
  {"FoTwice",            {kOrgX0, kInc, 0, kLdFo0, kOutY0, kLdFo0, kOutY1}, true,  teFoTwice,  4},
  {"CounterOneInput",    {kOrgX0, 0xFD40, 5, 1424},                         true,  teBoxInputs, 1},
  {"OutAfterBoxOld",     {kOrgX0, kInc, 0, kOutY0},                         false, teOutWithoutFo, 2},
  {"TwoOutsAfterFoOld",  {kOrgX0, kInc, 0, kLdFo0, kOutY0, kOutY1},         false, teFoTwoOutputs,  4},
  // Accepted by the sequence check in the newer coding, and drawn (only the decode for
  // editing keeps it from being edited).
  {"OutAfterBoxNew",     {kOrgX0, kInc, 0, kOutY0},                         true,  teNone, 0},
  {"TwoOutsAfterFoNew",  {kOrgX0, kInc, 0, kLdFo0, kOutY0, kOutY1},         true,  teNone,  0},
  {"OrAfterOut",         {kOrgX0, kOutY0, 0xA001, kOutY1},                  true,  teAfterOutput,  2},
  {"FoWithoutBox",       {kOrgX0, kLdFo0, kOutY0},                          true,  teFoWithoutBox,  1},
  {"AndAfterJumpOut",    {kOrgX0, 0xF78C, 0, 0, 0, 0, kOutY0},              true,  teAfterBranchBox, 2},
  {"AndAfterBoxOld",     {kOrgX0, kInc, 0, kAndX1, kOutY0},                 false, teAfterFunction,  2},
  {"OrAfterOutTr",       {kOrgX0, kOutTr0, 0xA001, kOutY0},                 true,  teAfterOutTr,  2},
  {"OutTrAfterLdTr",     {kOrgX0, kOutTr0, kAndX1, kOutY0, kLdTr0, kOutTr3}, true, teAfterLdTr,  5},
  {"StepOutWithoutStp",  {kFrom1, 1, 0, kOutY0},                            true,  teStepOutput, 1},
  {"ToRightAfterFrom",   {kFrom1, 1, 0, kTo2, 2},                           true,  teToPlace, 1},
  // Words the decoder cannot read are named as such, wherever they stand, rather than as a
  // missing ORG: a one-byte class, CMP in the code of the older OS, an extension word of
  // no instruction.
  {"UnreadableClass",      {kOrgX0, 0x2105, kOutY0},                        true,  teUnreadable, 1},
  {"UnreadableFirst",      {0x3105, kOutY0},                                true,  teUnreadable, 0},
  {"UnreadableOldCmp",     {kOrgX0, 0xF4A0, 0x0A00, 0x0A02, 0x0A04, kOutY0}, true, teUnreadable, 1},
  {"UnreadableExtension",  {kOrgX0, 0xF07F, 0x0105, 5, 6, kOutY0},          true,  teUnreadable, 1},
};
// clang-format on

TEST(Validation, ErrorNumbersAndIndexes) {
  for (const ValidationCase& c : kCases) {
    SCOPED_TRACE(c.name);
    SetLadSysPara(0, 0x04, 0x400, 0);
    // gEngineParams is shared state, so each case sets the flag itself instead of relying on what
    // the preceding case left.
    gEngineParams.newCoding = c.newCoding;
    std::vector<uint16_t> code = Code(c.words);
    NetNodeRow rows[kMaxRows] = {};
    // Starts at a value no decode should return, so the check for 1 below shows that the call
    // wrote the count.
    int32_t rowCount = -1;
    EXPECT_EQ(CodeTranNode(code.data(), int32_t(code.size()), rows, &rowCount), c.error);
    // An accepted network is checked by its return value alone; its index and the rows drawn are
    // not compared.
    if (c.error == 0) continue;
    EXPECT_EQ(rowCount, 1);
    // The error row stands alone, so it is first and last at once; the exact comparison also rules
    // out further flags.
    EXPECT_EQ(rows[0].rowFlags, rfFirst | rfError | rfLast);
    EXPECT_EQ(RowError(rows[0]), c.error);
    EXPECT_EQ(RowErrorIndex(rows[0]), c.index);
  }
}

// ORG is instruction 0 and the LDs are 1 to 17, so index 17 is the seventeenth LD: the sixteen
// before it are still accepted.
TEST(Validation, SeventeenOpenBlocks) {
  SetLadSysPara(0, 0x04, 0x400, 0);
  std::vector<uint16_t> words{kOrgX0};
  words.insert(words.end(), 17, kLdX1);
  std::vector<uint16_t> code = Code(words);
  NetNodeRow rows[kMaxRows] = {};
  int32_t rowCount = 0;
  EXPECT_EQ(CodeTranNode(code.data(), int32_t(code.size()), rows, &rowCount), teTooManyBlocks);
  EXPECT_EQ(RowErrorIndex(rows[0]), 17);
}

// The length is in code words, operand words and the ORG included.
struct LengthCase {
  uint16_t os;
  int words;
  bool tooLong;
};

// The cases sit on both sides of each limit: 128 words at OS 0x300 and 256 at 0x400.
TEST(Validation, NetworkLengthLimitFollowsTheOsVersion) {
  const LengthCase cases[] = {
      {0x300, 128, false}, {0x300, 129, true}, {0x400, 256, false}, {0x400, 257, true}};
  for (const LengthCase& c : cases) {
    SCOPED_TRACE(c.words);
    SetLadSysPara(0, 0x04, c.os, 0);
    // ORG X0, then four-word (+) boxes and one-word ANDs up to the length
    std::vector<uint16_t> words{kOrgX0};
    // For 128 words, 127 remain after the ORG: 31 boxes (124 words) and 3 ANDs. For 129 it is 32
    // boxes and no AND.
    const int boxes = (c.words - 1) / 4, ands = (c.words - 1) % 4;
    for (int i = 0; i < boxes; ++i) words.insert(words.end(), {0xFC62, 1, 2, 3});
    words.insert(words.end(), size_t(ands), kAndX1);
    std::vector<uint16_t> code = Code(words);
    NetNodeRow rows[kMaxRows] = {};
    int32_t rowCount = 0;
    const int error = CodeTranNode(code.data(), int32_t(code.size()), rows, &rowCount);
    if (c.tooLong) {
      EXPECT_EQ(error, teNetworkLength);
      EXPECT_EQ(rowCount, 1);
      EXPECT_EQ(rows[0].rowFlags, 0x19);
      // With the ORG as instruction 0, boxes + ands is the index of the last instruction: 32 for
      // 129 words, 64 for 257.
      EXPECT_EQ(RowErrorIndex(rows[0]), boxes + ands);
    } else {
      // The generated network has no coil, so another error may be returned here; only the length
      // error is ruled out.
      EXPECT_NE(error, teNetworkLength);
    }
  }
}

TEST(Validation, AddressTableKeepsTheFailingOffsetOnly) {
  SetLadSysPara(0, 0x04, 0x400, 0);
  std::vector<uint16_t> code = Code({kOrgX0, kLdX1, kOutY0});
  CellAddrTable cells;
  int32_t positions[194];
  int32_t rowCount = 0, count = 0;
  EXPECT_EQ(CodeTranXYAddrTab(code.data(), 3, &cells, &rowCount, positions, &count), teBlockOpen);
  EXPECT_EQ(rowCount, 1);
  // The same words give index 2 in the LdBlockStillOpen case.
  EXPECT_EQ(count, 2);
  // A byte offset: ORG and LD take one word each, so the failing third instruction starts at byte
  // 4.
  EXPECT_EQ(cells[0][0], 4);
  for (int r = 0; r < kMaxRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      if (r == 0 && c == 0) continue;
      // Unused cells hold -1, since 0 would be the offset of the first instruction.
      EXPECT_EQ(cells[r][c], -1) << r << "," << c;
    }
  }
}

}  // namespace
}  // namespace quillcore
