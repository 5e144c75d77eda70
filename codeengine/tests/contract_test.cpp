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
using test::Compiled;
using test::Decode;
using test::DecodeForEditing;
using test::Drawing;
using test::Encode;
using test::Hex;
using test::SameDrawing;
using test::WordAt;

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
  {"Tp4",           4, 0x400, {0x4000, 0xF473, 0x0A00, 0x0A02, 0x0A04, 0x0A06, 0x0A08}, true},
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
  // A TR branch drawn below a row of passing lines: the layout record keeps that row.
  {"TrBranchLower", 4, 0x400, {0x4000, 0xC400, 0x8001, 0xC100, 0x6400, 0xEE81, 0x8002, 0xC101}, true},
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

// A row that only lets lines pass is left out of the code when the editor made it (an
// inserted row), not when the decoder drew it: there the code's layout holds the row,
// and the network written without it would say something else.
TEST(Contract, RowsTheDecoderDrewToPassLinesAreKept) {
  SetLadSysPara(0, 4, 0x400, 0);
  Drawing drawn = Decode({0x4000, 0x6005, 0x8004, 0xE443, 0xC100});
  ASSERT_EQ(drawn.error, 0);
  ASSERT_EQ(drawn.count, 3);
  ASSERT_TRUE(IsPassingRow(drawn.rows[1]));
  EXPECT_TRUE(drawn.rows[1].layoutMarks & rmDrawnPassing);
  for (int r : {0, 2}) EXPECT_EQ(drawn.rows[r].layoutMarks, 0) << "row " << r;
  Drawing edited = drawn;
  const Compiled kept = Encode(edited);
  ASSERT_EQ(kept.error, 0);
  const Drawing again = Decode(kept.words);
  ASSERT_EQ(again.count, 3) << Hex(kept.words);
  EXPECT_TRUE(IsPassingRow(again.rows[1]));

  // The same rows as the editor would hold them after inserting row 1.
  Drawing inserted = drawn;
  inserted.rows[1].layoutMarks = 0;
  EXPECT_EQ(Encode(inserted).error, 0);
  EXPECT_EQ(inserted.count, 3);

  // A row inserted by the edit export carries no mark, whatever row it was made from.
  Drawing parallel = Decode({0x4000, 0xA001, 0xC100});
  parallel.rows[1].layoutMarks = rmDrawnPassing;
  ASSERT_EQ(GetLadRowExp(parallel.rows, parallel.count, 1), 0);
  EXPECT_EQ(parallel.rows[1].layoutMarks, 0);
}

// A block that an ORLD joins right after an output ORs with the chain the output read,
// not with what the output's line shows after the output. It is drawn from the rail and
// joins that chain where it goes on from the output's tap, right of the tap, whose line
// stays where the output reads it; compiled again, the drawing comes back the same.
TEST(Contract, BlocksOredAfterAnOutputJoinBehindItsTap) {
  struct Case {
    const char* name;
    std::vector<uint16_t> words;
    int tap;       // the column of the output's tap
    int blockRow;  // the row the block stands in, from the rail
  };
  const Case cases[] = {
      {"OrLdWithoutRow", {0x4000, 0xC100, 0x6005, 0x8004, 0xE400, 0x8006, 0xC101}, 1, 2},
      {"OrLdWithRow", {0x4000, 0xC100, 0x6005, 0x8004, 0xE443, 0x8006, 0xC101}, 1, 2},
      {"OrLdRowBelowAPassingRow", {0x4000, 0xC100, 0x6005, 0x8004, 0xE463, 0x8006, 0xC101}, 1, 3},
      {"BlockEndsAheadOfTheTap", {0x4000, 0x8001, 0x8002, 0xC100, 0x6005, 0xE400, 0x8006, 0xC101}, 3, 2},
  };
  SetLadSysPara(0, 4, 0x400, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Drawing drawn = Decode(c.words);
    ASSERT_EQ(drawn.error, 0);
    // The output's row: lines from the tap to the coil, the tap's line alone going down.
    const NetNodeRow& out = drawn.rows[0];
    for (int col = c.tap; col < 10; ++col) {
      EXPECT_EQ(out.cells[col].kind, nkLine) << "column " << col;
      EXPECT_EQ(out.cells[col].links & lkDown, col == c.tap ? lkDown : 0) << "column " << col;
    }
    EXPECT_EQ(out.cells[10].kind, nkCoil);
    // The chain goes on from the tap in row 1, and the block joins it right of the tap.
    const NetNodeRow& chain = drawn.rows[1];
    EXPECT_TRUE(chain.cells[c.tap].links & lkUp);
    int join = c.tap + 1;
    while (join < 10 && !(chain.cells[join].links & lkDown)) ++join;
    ASSERT_LT(join, 10);
    EXPECT_TRUE(drawn.rows[c.blockRow].cells[join].links & lkUp);
    EXPECT_EQ(chain.cells[join].kind, nkContact);
    EXPECT_EQ(chain.cells[join].slotA, 6);
    EXPECT_EQ(drawn.rows[c.blockRow].cells[0].kind, nkContact);
    EXPECT_EQ(drawn.rows[c.blockRow].cells[0].slotA, 5);
    Drawing edited = drawn;
    const Compiled compiled = Encode(edited);
    ASSERT_EQ(compiled.error, 0);
    EXPECT_TRUE(SameDrawing(drawn, Decode(compiled.words))) << Hex(compiled.words);
  }
  // Behind the tap of a chain that fills the wide network up to its coil, too.
  const Drawing wide = Decode({0x4000, 0x8001, 0x8002, 0x8003, 0x8004, 0x8005, 0x8006, 0x8007, 0x8008, 0x8009,
                               0x800A, 0x800B, 0xC100, 0x6014, 0xE400, 0xC101});
  ASSERT_EQ(wide.error, 0);
  EXPECT_EQ(wide.rows[0].cells[12].links & lkDown, lkDown);
  EXPECT_EQ(wide.rows[2].cells[0].slotA, 20);
  Drawing edited = wide;
  const Compiled compiled = Encode(edited);
  ASSERT_EQ(compiled.error, 0);
  EXPECT_TRUE(SameDrawing(wide, Decode(compiled.words))) << Hex(compiled.words);
}

// A compare contact whose register the controller may refuse when it runs (a word that
// names none, or one found through an index register) is then skipped and leaves the
// power as its form left it, which differs between its forms: a network holding one is
// offered for editing only where a compile writes its words back unchanged.
TEST(Contract, ComparesTheControllerMaySkipAreOfferedOnlyWhereTheCompileKeepsThem) {
  struct Case {
    const char* name;
    std::vector<uint16_t> words;
    bool drawn;
  };
  // An LD-form compare in a block with two branches: a compile writes it as an AND-form
  // compare behind a TR point. A refused operand leaves the power as the form left it;
  // and in a skipped block a compare contact still runs and leaves its relation on the
  // power stack, where the boxes the block runs read it: pushed in the one form, ANDed
  // with the TR point's power in the other.
  const auto twoBranches = [](uint16_t a, uint16_t b) {
    return std::vector<uint16_t>{0x4000, 0xF47F, 0x001B, a,      b,      0xA09F, 0x9F9F,
                                 0x9F2D, 0x9F9F, 0x9F9F, 0xA001, 0xE200, 0xC100};
  };
  const auto oneBranch = [](uint16_t a, uint16_t b) {
    return std::vector<uint16_t>{0x4000, 0xF47F, 0x001B, a, b, 0xA001, 0xE200, 0xC100};
  };
  const Case cases[] = {
      {"NoRegisterRewritten", twoBranches(0x0005, 0x0006), false},
      {"IndexedRewritten", twoBranches(0x8A00, 0x0A02), false},
      {"RegistersRewritten", twoBranches(0x0A00, 0x0A02), false},
      {"NoRegisterKept", oneBranch(0x0005, 0x0006), true},
      {"IndexedKept", oneBranch(0x8A00, 0x0A02), true},
  };
  SetLadSysPara(0, 4, 0x400, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Decode(c.words).error, 0);
    const Drawing d = DecodeForEditing(c.words);
    EXPECT_EQ(d.error == 0, c.drawn) << "error " << d.error;
    if (!c.drawn) {
      EXPECT_EQ(d.error, teWrittenOtherwise);
      EXPECT_EQ(RowErrorIndex(d.rows[0]), 9) << "the coil, which the two codes set otherwise";
    }
  }
}

// Below OS 0x400 the index word of a 32-bit form carries bits of its operands, which the
// controller of that code reads: for a constant its top bits, for a register an index
// register. A compile writes the constants' bits back, not a register's: such words are
// not offered for editing.
TEST(Contract, IndexBitsOfRegistersBelowOs400AreNotOffered) {
  struct Case {
    const char* name;
    uint16_t head, index;
    bool drawn;
  };
  const Case cases[] = {
      {"RegistersPlain", 0xF4DF, 0x0000, true},           {"RegisterIndexedOperand0", 0xF4DF, 0x2000, false},
      {"RegisterIndexedOperand1", 0xF4DF, 0x0020, false}, {"RegisterHighWordBits", 0xF4DF, 0xC000, false},
      {"ConstantsTopBits", 0xF7DF, 0xF0F0, true},
  };
  SetLadSysPara(0, 3, 0x300, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint16_t> words = {0x4000, c.head, c.index, 0x0A00, 0x0A02, 0x0A04, 0x0A06, 0x0A08};
    Drawing d = DecodeForEditing(words);
    ASSERT_EQ(d.error == 0, c.drawn) << "error " << d.error;
    if (c.drawn) {
      EXPECT_EQ(Hex(Encode(d).words), Hex(words));
    }
  }
}

// Elements, special boxes and labels are offered for editing where the words the compiler
// writes for them run as the words read: the low byte of a power-flow word, a block
// word or an edge prefix is read by no controller, while an odd timer register, a level
// bit or constant flag the instruction does not have, or a coil after a box that may not
// run make other code run. Words the compile writes back as they are stay offered.
struct WordsCase {
  const char* name;
  std::vector<uint16_t> words;
  bool drawn;
};

// clang-format off
const WordsCase kWordsCases[] = {
  {"FlowDown",          {0x4000, 0xE800, 0xC100}, true},
  {"FlowDownLowByte",   {0x4000, 0xE904, 0xC100}, true},
  {"AndLdLowByte",      {0x4000, 0x6001, 0x8002, 0xE201, 0xC100}, true},
  {"EdgePrefix",        {0x4000, 0xE000, 0x8001, 0xC100}, true},
  {"EdgePrefixLowByte", {0x4000, 0xE062, 0x8001, 0xC100}, true},
  {"Timer",             {0x4000, 0xFD81, 0x0064, 0x039A}, true},
  {"TimerOddRegister",  {0x4000, 0xFD81, 0x0064, 0x039B}, false},
  // 0x0400 decodes as OUT TR 0, but the controller resets bit TR0 with it
  {"OutTrAsResetWord",  {0x4000, 0x8001, 0x0400, 0x8002, 0xC100, 0x6400, 0x8003, 0xC101}, false},
  {"OutTr",             {0x4000, 0x8001, 0xC400, 0x8002, 0xC100, 0x6400, 0x8003, 0xC101}, true},
  // A counter counts on rising edges: the compiler never writes its level bit.
  {"Counter",           {0x4000, 0x6001, 0xF140, 0x0005, 0x0590}, true},
  {"CounterLevelBit",   {0x4000, 0x6001, 0xF540, 0x0005, 0x0590}, false},
  // STP has no pulse form; bit 3 is read by checks only.
  {"Stp",               {0xF484, 0x0428, 0xC100}, true},
  {"StpPulseBit",       {0xF884, 0x0428, 0xC100}, false},
  // F->I takes no constant flags in its head.
  {"FloatToInt",        {0x4000, 0xF47F, 0x0001, 0x0A00, 0x0A02}, true},
  {"FloatToIntConst",   {0x4000, 0xF77F, 0x0001, 0x0A00, 0x0A02}, false},
  // A 32-bit MOV's constant source sets both head bits.
  {"Mov32Const",        {0x4000, 0xF7AD, 0x0001, 0x0000, 0x0A00}, true},
  {"Mov32ConstOneBit",  {0x4000, 0xF5AD, 0x0001, 0x0000, 0x0A00}, false},
  // A coil on a box's input line goes past the box through a TR pair.
  {"CoilPastBox",       {0x4000, 0xC400, 0xF4AC, 0x0000, 0x0A00, 0x6400, 0xC100}, true},
  // A coil right after a box that passes the power on runs as drawn on a branch from
  // the box's input line; after a box that may not run, the controller leaves it alone.
  {"CoilAfterMov",      {0x4000, 0xF4AC, 0x0000, 0x0A00, 0xC100}, true},
  {"CoilAfterTimer",    {0x4000, 0xFD81, 0x0064, 0x039A, 0xC100}, true},
  {"CoilAfterInc",      {0x4000, 0xF496, 0x0A00, 0xC100}, false},
  {"CoilAfterCompare",  {0x4000, 0xF47F, 0x0021, 0x0A00, 0x0A02, 0xC100}, true},
  {"CoilAfterStp",      {0xFC84, 0x0428, 0xC100}, true},
  // A chain starts at the rail inside a network only beside or below a box.
  {"OrgBesideBox",      {0x4000, 0xF4AC, 0x0005, 0x0000, 0xEE01, 0x4001, 0x9FE7}, true},
  {"OrgWithoutBox",     {0x5600, 0x0005, 0xEE00, 0x5800}, false},
  // From OS 0x400 the compiler writes no closing 0 word after 7SGDL, but a converted
  // program keeps it: the controller, stepping over 7SGDL by its own length, runs that
  // word as a reset coil of X0, and 7SGDL has no handler in its rules.
  {"SevenSeg",          {0x4000, 0xF6FC, 0x0A00, 0x0A01, 0x0A02, 0x0A03, 0x6FFC, 0xC100}, true},
  {"SevenSegZeroWord",  {0x4000, 0xF6FC, 0x0A00, 0x0A01, 0x0A02, 0x0A03, 0x0000, 0x6FFC, 0xC100}, false},
  // A contact or coil of a TR bit the compile writes back as it stands.
  {"TrNotContact",      {0x4000, 0x9400, 0xC100}, true},
  {"TrSetCoil",         {0x4000, 0x141C}, true},
};
// clang-format on

TEST(Contract, OnlyTheCompilersWordsAreOffered) {
  SetLadSysPara(0, 4, 0x400, 0);
  for (const WordsCase& c : kWordsCases) {
    SCOPED_TRACE(c.name);
    const Drawing d = DecodeForEditing(c.words);
    EXPECT_EQ(d.error == 0, c.drawn) << "error " << d.error;
  }
}

// The word after a BREAK (its vector slot) and after a JMP or CALL (its target) is no
// operand of the box: it stays in the box's first cell, where a caller may set it, and
// a compile writes it back unchanged.
TEST(Contract, SlotWordsOfBreakJumpAndCallSurviveACompile) {
  SetLadSysPara(0, 4, 0x400, 0);
  const std::vector<uint16_t> kNetworks[] = {
      {0x4000, 0xF076, 0x1234},                          // BREAK, slot 0x1234
      {0x4000, 0xF78C, 0xA812, 0x20A2, 0x2324, 0x2526},  // JMP
      {0x4000, 0xF78D, 0x0010, 0x20A2, 0x2324, 0x2526},  // CALL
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

// What the compile's check of its own code compares: the drawing as the user sees it and
// as the code says it. Each case changes the rows of a decoded network in one way.
struct RedrawCase {
  const char* name;
  std::vector<uint16_t> words;
  void (*change)(Drawing&);
  int32_t error;  // 0: the change is no difference; the code draws the network as before
};

NodeCell& Cell(Drawing& d, int r, int c) { return d.rows[r].cells[c]; }

// Appends an empty row below the network, as inserting a row below its last row does.
void AppendEmptyRow(Drawing& d) {
  d.rows[d.count] = NetNodeRow{};
  d.rows[d.count - 1].rowFlags &= uint8_t(~rfLast);
  d.rows[d.count].rowFlags = rfLast;
  ++d.count;
}

// Moves the network one row down below a new empty first row.
void PrependEmptyRow(Drawing& d) {
  for (int r = d.count; r > 0; --r) d.rows[r] = d.rows[r - 1];
  d.rows[0] = NetNodeRow{};
  d.rows[0].rowFlags = rfFirst;
  d.rows[1].rowFlags &= uint8_t(~rfFirst);
  if (d.count == 1) d.rows[1].rowFlags |= rfLast;
  ++d.count;
}

const std::vector<uint16_t> kRung = {0x4000, 0xC100};                                 // X0, Y0
const std::vector<uint16_t> kParallel = {0x4000, 0xA001, 0xC100};                     // X0 or X1, Y0
const std::vector<uint16_t> kInc = {0x4000, 0xF496, 0x0000, 0x6FFC, 0xC100};          // (+1) R0 with a coil
const std::vector<uint16_t> kAdd = {0x4000, 0x6001, 0xFC62, 0x0A00, 0x0A01, 0x0A02};  // (+): R2 in row 1
const std::vector<uint16_t> kZWrite = {0x4000, 0x6001, 0xF65C, 0x0005, 0x0101};       // Z-WR, constant 5
const std::vector<uint16_t> kSet = {0x4000, 0xFC82, 0x0101};                          // SET Y1
const std::vector<uint16_t> kCounter = {0x4000, 0x6001, 0xF940, 0x0005, 1424};
const std::vector<uint16_t> kTo = {0xFC84, 1064, 0x9FE9, 0xFC87, 1064, 0x6428, 0x8000, 0xFC86, 1065};
const std::vector<uint16_t> kLabel = {0xEF00, 0x29D4, 0x2941, 0x2A00};
const std::vector<uint16_t> kTwoCoilsLow = {0x4000, 0xC400, 0xC100,
                                            0x6400, 0xEE81, 0xC101};  // Y1 a row lower

// clang-format off
const RedrawCase kRedrawCases[] = {
  // Not compared: marks the decoder derives from the instruction tables or that only the
  // editor reads, which the code does not carry.
  // The present mark of an operand slot (a placed contact has none).
  {"PresentMark",       kRung,   [](Drawing& d) { Cell(d, 0, 0).attrs = 0; }, 0},
  // Operand attributes, spare slot and flag byte of a plain cell: the compiler reads none.
  {"PlainCellBytes",    kRung,   [](Drawing& d) { Cell(d, 0, 3).attrs = 0x33; Cell(d, 0, 3).slotB = 7; }, 0},
  // nkCoilL is written as a coil and read back as nkCoil.
  {"CoilForm",          kRung,   [](Drawing& d) { Cell(d, 0, 10).kind = nkCoilL; }, 0},
  // The type mark of a box operand (its operand kind lies at or below 80).
  {"TypeMark",          kInc,    [](Drawing& d) { Cell(d, 0, 8).attrs &= uint8_t(~saAWide); }, 0},
  // The hex flag of a constant typed in hex, in the box's first cell.
  {"HexFlag",           kInc,    [](Drawing& d) { Cell(d, 0, 7).attrs |= saAConst; }, 0},
  // "Shows as a constant" where the code keeps the constant flag elsewhere (Z-WR's type
  // mark), as an operand store leaves it: the decoder adds the mark.
  {"ShownConstant",     kZWrite, [](Drawing& d) { Cell(d, 0, 8).attrs &= uint8_t(~saAConst); }, 0},
  // Bit 7 of the box position (SET's operand is no constant), derived from the type mark.
  {"BoxPositionMark",   kSet,    [](Drawing& d) { Cell(d, 0, 8).boxPos &= 0x7F; }, 0},
  // Not compared: the drawing's normal form, which the code cannot carry.
  // A widened network whose code keeps no width (a counter) draws narrow again.
  {"WidthNotCarried",   kCounter, [](Drawing& d) { ASSERT_EQ(GetLadScrnExp(d.rows, d.count), 0); }, 0},
  // Empty rows the network was marked to hold, above or below it, hold no code.
  {"EmptyRowBelow",     kRung,   AppendEmptyRow, 0},
  {"EmptyRowAbove",     kParallel, PrependEmptyRow, 0},
  // A row that only lets a line pass, inserted where the code could not draw it again:
  // compiled without it, the network's code says the same.
  {"PassingRow",        kParallel, [](Drawing& d) { ASSERT_EQ(GetLadRowExp(d.rows, d.count, 1), 0); ++d.count; }, 0},
  // Refused: what the drawing shows and the code cannot say.
  // A contact whose operand was never entered: 0xFFFF would be the end-of-code word.
  {"OperandNotEntered", kRung,   [](Drawing& d) { Cell(d, 0, 0).slotA = -1; }, teUndecodable},
  // A constant where the code keeps no constant flag ((+)'s destination) would be a register.
  {"ConstantLost",      kAdd,    [](Drawing& d) { Cell(d, 1, 8).attrs |= saAConst; }, teRedrawnOtherwise},
  // A step box whose step number is marked as not entered.
  {"StepNotEntered",    kTo,     [](Drawing& d) { Cell(d, 1, 8).attrs |= saAOmitted; }, teRedrawnOtherwise},
  // A label character beyond seven bits, which the code does not keep.
  {"LabelCharacter",    kLabel,  [](Drawing& d) { Cell(d, 0, 1).slotA = int16_t(0xD452); }, teRedrawnOtherwise},
  // A contact on no path from the rail has no place in the code.
  {"ContactOffPath",    kParallel, [](Drawing& d) { Cell(d, 1, 5).kind = nkContact; }, teRedrawnOtherwise},
  // A row of the network cut off from the rest of it.
  {"RungCutOff",        kTwoCoilsLow, [](Drawing& d) { Cell(d, 0, 1).links = 0; Cell(d, 1, 1).links = 0;
                                                       Cell(d, 2, 1).links = 0; }, teRedrawnOtherwise},
};
// clang-format on

TEST(Contract, WhatTheCompileCheckComparesAndWhatNot) {
  for (const RedrawCase& t : kRedrawCases) {
    SCOPED_TRACE(t.name);
    SetLadSysPara(0, 4, 0x400, 0);
    const Drawing drawn = Decode(t.words);
    ASSERT_EQ(drawn.error, 0);
    Drawing changed = drawn;
    t.change(changed);
    const Drawing before = changed;
    const Compiled compiled = Encode(changed);
    ASSERT_EQ(compiled.error, t.error);
    if (t.error != 0) {
      EXPECT_EQ(std::memcmp(changed.rows, before.rows, sizeof changed.rows), 0) << "a refusal wrote the rows";
      continue;
    }
    // The code draws the network it was decoded from; the caller's rows come back as one
    // network, empty and passing rows included.
    EXPECT_TRUE(SameDrawing(Decode(compiled.words), drawn)) << Hex(compiled.words);
    for (int r = 0; r < changed.count; ++r)
      EXPECT_EQ(changed.rows[r].rowFlags & (rfFirst | rfLast),
                (r == 0 ? rfFirst : 0) | (r == changed.count - 1 ? rfLast : 0))
          << "row " << r;
  }
}

// Rows with nothing drawn but lines that pass through them make no network: the compile
// refuses them without reading rows outside the network, wherever the network begins,
// and leaves the rows as they were.
TEST(Contract, RowsOfPassingLinesAloneAreRefused) {
  SetLadSysPara(0, 4, 0x400, 0);
  const Drawing rung = Decode({0x4000, 0xC100});
  ASSERT_EQ(rung.error, 0);
  struct LinesCase {
    const char* name;
    int column;
    uint8_t links;
    int32_t error;
  };
  const LinesCase kLines[] = {
      // A step line with no step: it compiles to no code, which draws nothing.
      {"StepRailInColumn7", 7, lkStepUp | lkStepDown, teRedrawnOtherwise},
      {"StepRailInColumn17", 17, lkStepUp | lkStepDown, teRedrawnOtherwise},
      // A vertical line from nothing above to nothing below.
      {"VerticalLine", 4, lkUp | lkDown, teLinks},
      {"LineAndRail", 9, lkUp | lkDown | lkStepUp | lkStepDown, teLinks},
  };
  for (const LinesCase& t : kLines) {
    for (const int below : {0, 1}) {  // alone, or below a network that compiles
      SCOPED_TRACE(std::string(t.name) + (below ? " below a rung" : " alone"));
      Drawing d;
      d.count = below + 1;
      if (below) d.rows[0] = rung.rows[0];
      d.rows[below] = NetNodeRow{};
      d.rows[below].cells[t.column].links = t.links;
      const Drawing before = d;
      const Compiled compiled = Encode(d);
      EXPECT_EQ(compiled.error, t.error);
      EXPECT_EQ(std::memcmp(d.rows, before.rows, sizeof d.rows), 0) << "a refusal wrote the rows";
    }
  }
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
