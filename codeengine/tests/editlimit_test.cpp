// Edit limits: whether an element, line, link, join or box may be placed at a cell of a
// network, the edit code that names a refusal, and the rows GetEditLimitCR leaves when
// it places it. ChkEditLimit answers the same and never writes the rows.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "frame/TranslationErrors.h"
#include "image/ImageHeader.h"
#include "quillcore/Quillcore18.h"
#include "support/EditRows.h"
#include "support/ProgramImage.h"

// The case tables below are laid out by hand, one case a line.
// clang-format off
namespace quillcore {
namespace {

using test::AddEmptyRow;
using test::Cells;
using test::ClearCells;
using test::Compile;
using test::DecodeNet;
using test::Net;
using test::E;
using test::L;
using test::Picture;

constexpr uint16_t kOrgX0 = 0x4000, kOutY0 = 0xC100, kOutY1 = 0xC101;

const std::vector<uint16_t> kCoil = {kOrgX0, kOutY0};
const std::vector<uint16_t> kTwoCoils = {kOrgX0, kOutY0, kOutY1};
const std::vector<uint16_t> kWide = {kOrgX0, 0x8FF5, kOutY0};
const std::vector<uint16_t> kBox = {kOrgX0, 0xF496, 0x0000, 0x6FFC, kOutY0};  // (+1) R0 with a coil
const std::vector<uint16_t> kMov = {kOrgX0, 0xF4AC, 5, 0};                    // MOV: a box of two rows
const std::vector<uint16_t> kStackedTo = {0xFC84, 1064, 0x9FE9, 0xFC87, 1064, 0x6428, 0x8000, 0xFC86, 1065, 0xFC86, 1066};
const std::vector<uint16_t> kStackedFrom = {0xFC87, 1065, 0x6429, 0xFC87, 1066, 0x642A, 0x8000, 0xFC86, 1067};
const std::vector<uint16_t> kStepTr = {0xFC84, 1064, 0xC424, 0x8000, kOutY0, 0x6424, 0x8001, kOutY1,
                                       0xFC87, 1064, 0x6428, 0x8002, 0xFC86, 1065};
const std::vector<uint16_t> kJump = {kOrgX0, 0xF78C, 0x0123, (0x41 << 7) | 0x42, 0, 0};   // JMP to label "AB"
const std::vector<uint16_t> kCounter = {kOrgX0, 0x6001, 0xF940, 0x0005, 1424};
const std::vector<uint16_t> kParallel = {kOrgX0, 0xA001, kOutY0};


enum Form : uint8_t { kPlain, kFunction, kSpecial };

struct LimitCase {
  const char* name;
  std::vector<uint16_t> words;
  void (*prepare)(Net&);
  int row, column;
  uint32_t code;
  Form form;
  int32_t result;
  uint32_t codeAfter;
  std::vector<std::string> after;  // the placed rows; empty: as they were
  // What the compiler answers for the placed rows. A placed element or box whose operand
  // is not entered yet has no code (a contact's 0xFFFF would be the end-of-code word; a
  // step box without its number would come back another box), and a rung cut off from
  // the rail by a removal falls out of the network: both are refused.
  int32_t compiles = 0;
};

void RunLimits(const std::vector<LimitCase>& cases, uint8_t flags = 0) {
  for (const LimitCase& t : cases) {
    SCOPED_TRACE(t.name);
    SetLadSysPara(0, 0x04, 0x400, 0);
    Net n = DecodeNet(t.words);
    if (t.prepare != nullptr) t.prepare(n);
    SetLadSysPara(0, 0x04, flags & 0x80 ? 0x280 : 0x400, flags);
    const Net before = n;
    const uint8_t isFunction = t.form != kPlain, isSpecial = t.form == kSpecial;
    char message[64];
    std::memset(message, 'x', sizeof message);
    uint32_t code = t.code;
    EXPECT_EQ(ChkEditLimit(n.rows, n.count, t.row, t.column, &code, isFunction, isSpecial, message), t.result);
    EXPECT_EQ(code, t.codeAfter);
    EXPECT_EQ(std::memcmp(n.rows, before.rows, sizeof n.rows), 0) << "ChkEditLimit wrote the rows";
    // The edit codes have no text: only code 1 (of the 0-299 range) empties the message.
    EXPECT_EQ(message[0], t.result == 1 ? '\0' : 'x');
    code = t.code;
    ASSERT_EQ(GetEditLimitCR(n.rows, n.count, t.row, t.column, &code, isFunction, isSpecial, 0, 0, message), t.result);
    if (t.result != 0 || t.after.empty()) {
      EXPECT_EQ(std::memcmp(n.rows, before.rows, sizeof n.rows), 0);
      continue;
    }
    EXPECT_EQ(Picture(n), t.after);
    EXPECT_EQ(Compile(n).error, t.compiles);
  }
}

TEST(EditLimits, ElementsLinesAndCoils) {
  const std::vector<LimitCase> cases = {
    {"Nothing", kCoil, nullptr, 0, 3, nkEmpty, kPlain, 0, nkEmpty, {}},
    {"ContactOnALine", kCoil, nullptr, 0, 4, nkContact, kPlain, 0, nkContact, {" C - - - C" + L(5) + " O"},
     teUndecodable},
    {"ContactAtColumnTenNarrow", kCoil, nullptr, 0, 10, nkContact, kPlain, 334, nkContact, {}},
    {"ContactAtColumn21Wide", kWide, nullptr, 0, 21, nkContact, kPlain, 314, nkContact, {}},
    {"ContactOnABox", kBox, nullptr, 0, 8, nkContact, kPlain, 320, nkContact, {}},
    {"LineOnABox", kBox, nullptr, 0, 7, nkLine, kPlain, 1, nkLine, {}},
    {"LineAtTheOutput", kCoil, nullptr, 0, 10, nkLine, kPlain, 334, nkLine, {}},
    {"LineRun", kCoil, [](Net& n) { ClearCells(n, 0, 1, 9); }, 0, 5, 1, kPlain, 0, 1, {" C" + L(9) + " O"}},
    // A coil at column 3 over empty columns 3-9 gets its lines; a line in its way refuses it.
    {"CoilWithItsLines", kCoil, [](Net& n) { ClearCells(n, 0, 3, 10); }, 0, 3, nkCoil, kPlain, 0, nkCoil, {" C" + L(9) + " O"},
     teUndecodable},
    {"CoilOverALine", kCoil, [](Net& n) { ClearCells(n, 0, 3, 10); n.rows[0].cells[5].kind = nkLine; }, 0, 3, nkCoil, kPlain,
     321, nkCoil, {}},
    {"CoilBesideBoxWithoutOutput", kMov, nullptr, 1, 10, nkCoil, kPlain, 322, nkCoil, {}},
    {"UnknownElement", kCoil, nullptr, 0, 3, 20, kPlain, -1, 20, {}},
  };
  RunLimits(cases);
}

// The network's rows with a second, empty row below.
void TwoRows(Net& n) { AddEmptyRow(n); }

TEST(EditLimits, LinksAndJoins) {
  const std::vector<LimitCase> cases = {
    {"LinkAtColumnZero", kTwoCoils, nullptr, 0, 0, 11, kPlain, 333, 11, {}},
    {"SameLinkAgain", kTwoCoils, nullptr, 0, 1, 11, kPlain, 0, 11, {}},
    {"SecondLink", kTwoCoils, nullptr, 0, 5, 11, kPlain, 0, 11, {" C,- - - -,-" + L(4) + " O", " .'- - - -'-" + L(4) + " O"}},
    {"LinkAtABox", kMov, nullptr, 0, 8, 11, kPlain, 330, 11, {}},
    {"LinkRightOfABox", kMov, nullptr, 0, 10, 11, kPlain, 330, 11, {}},
    {"NoRowBelow", kCoil, nullptr, 0, 3, 11, kPlain, 331, 11, {}},
    {"RowBelowHasError", kCoil, [](Net& n) { AddEmptyRow(n); n.rows[1].rowFlags |= rfError; }, 0, 3, 11, kPlain, 332, 11, {}},
    {"RowBelowStartsWithBox", kCoil, [](Net& n) {
       AddEmptyRow(n);
       n.rows[1].cells[0].flags = cfBox;
       n.rows[1].cells[0].kind = 1;  // MCE
     }, 0, 3, 11, kPlain, 328, 11, {}},
    {"OtherGroup", kCoil, [](Net& n) { AddEmptyRow(n); n.rows[1].textFlags = 3; }, 0, 3, 11, kPlain, 301, 11, {}},
    {"OtherWidth", kCoil, [](Net& n) { AddEmptyRow(n); n.rows[1].rowFlags |= rfWide; }, 0, 3, 11, kPlain, 327, 11, {}},
    // A link below a JMP row may not join it with a coil.
    {"BelowAJump", kJump, [](Net& n) { AddEmptyRow(n); n.rows[1].cells[10].kind = nkCoil; }, 0, 3, 11, kPlain, 324, 11, {}},
    {"RemoveLink", kTwoCoils, nullptr, 0, 1, 12, kPlain, 0, 12, {" C -" + L(8) + " O", " . -" + L(8) + " O"},
     teRedrawnOtherwise},
    {"RemoveMissingLink", kTwoCoils, nullptr, 0, 4, 12, kPlain, 0, 12, {}},
    // Code 11 on a TO box names the join of the stacked boxes.
    {"LinkOnFirstColumnOfTo", kStackedTo, nullptr, 1, 7, 11, kPlain, 0, 13, {}},
    {"JoinTwoTos", kStackedTo, [](Net& n) {
       n.rows[1].cells[7].links = 0;
       n.rows[2].cells[7].links = 0;
     }, 1, 8, 11, kPlain, 0, 13, {" T;T" + E(9), " .:- C" + L(4) + "=T T . .", E(7) + "~T T . ."}},
    {"JoinTwoFroms", kStackedFrom, [](Net& n) {
       n.rows[0].cells[1].links = 0;
       n.rows[1].cells[1].links = 0;
     }, 0, 2, 13, kPlain, 0, 13, {" T=T C" + L(4) + " T T . .", " T~T" + E(9)}},
    {"ToWithoutAPair", kStepTr, TwoRows, 2, 7, 11, kPlain, 309, 13, {}},
    {"SeparateTos", kStackedTo, nullptr, 1, 8, 12, kPlain, 0, 14, {" T;T" + E(9), " .:- C" + L(4) + " T T . .", E(7) + " T T . ."},
     teRedrawnOtherwise},
    {"UnjoinWithoutPair", kStepTr, TwoRows, 2, 7, 14, kPlain, 310, 14, {}},
    // The step rail below an STP: it goes and comes back in column 1.
    {"RailAlreadyBelow", kStepTr, nullptr, 0, 1, 11, kPlain, 342, 11, {}},
    {"RemoveRail", kStepTr, nullptr, 0, 1, 12, kPlain, 0, 12,
     {" T T C" + L(7) + " O", " . . C" + L(7) + " O", " . . C" + L(4) + " T T . ."}, teRedrawnOtherwise},
  };
  RunLimits(cases);
}

TEST(EditLimits, Boxes) {
  const std::vector<LimitCase> cases = {
    // (+1) asked for at column 8 is placed from column 7.
    {"FromColumnEight", kBox, [](Net& n) { ClearCells(n, 0, 7, 10); }, 0, 8, 15, kFunction, 0, 15, {" C" + L(6) + " B B B ."}},
    {"LinesUpToTheBox", kBox, [](Net& n) { ClearCells(n, 0, 1, 10); }, 0, 1, 15, kFunction, 0, 15, {" C" + L(6) + " B B B ."}},
    {"BoxColumnTooFarRight", kBox, [](Net& n) { ClearCells(n, 0, 7, 10); }, 0, 9, 15, kFunction, 323, 15, {}},
    {"NoRoom", kCoil, nullptr, 0, 3, 15, kFunction, 321, 15, {}},
    {"CounterBack", kCounter, [](Net& n) { ClearCells(n, 0, 7, 9); ClearCells(n, 1, 7, 9); }, 0, 7, 3, kSpecial, 0, 3,
     {" C" + L(6) + " T T T .", " C" + L(6) + " T T T ."}},
    {"SecondRowMissing", kBox, [](Net& n) { ClearCells(n, 0, 7, 10); }, 0, 7, 8, kFunction, 331, 8, {}},
    {"ContactUnderTheBox", kBox, [](Net& n) {
       ClearCells(n, 0, 7, 10);
       AddEmptyRow(n);
       n.rows[1].cells[7].kind = nkContact;
     }, 0, 7, 8, kFunction, 321, 8, {}},
    {"McBelowFirstRow", kTwoCoils, nullptr, 1, 3, 0, kFunction, 336, 0, {}},
    {"JumpBelowFirstRow", kTwoCoils, nullptr, 1, 3, 66, kFunction, 336, 66, {}},
    {"ColumnZeroBoxFromColumnOne", kCoil, TwoRows, 1, 1, 1, kFunction, 0, 1, {" C" + L(9) + " O", " B B B" + E(8)}},
    {"ColumnZeroBoxElsewhere", kCoil, TwoRows, 1, 5, 65, kFunction, 335, 65, {}},
    {"ColumnZeroBoxInAUsedRow", kCoil, nullptr, 0, 0, 71, kFunction, 321, 71, {}},
    {"StpOnAnEmptyRow", kCoil, TwoRows, 1, 0, 8, kSpecial, 0, 8, {" C" + L(9) + " O", " T T" + E(9)}, teRedrawnOtherwise},
    {"StpElsewhere", kCoil, TwoRows, 1, 3, 8, kSpecial, 335, 8, {}},
    {"ToBack", kStepTr, [](Net& n) { ClearCells(n, 2, 7, 8); }, 2, 7, 11, kSpecial, 0, 11,
     {" T;T C" + L(7) + " O", " .!. C" + L(7) + " O", " .:- C" + L(4) + " T T . ."}, teRedrawnOtherwise},
    {"FromBesideALink", kTwoCoils, [](Net& n) {
       AddEmptyRow(n);
       n.rows[1].cells[2].links |= lkDown;
       n.rows[2].cells[2].links |= lkUp;
     }, 2, 0, 12, kSpecial, 330, 12, {}},
    {"NoSuchFunction", kCoil, TwoRows, 1, 7, 230, kFunction, -1, 230, {}},
    {"NoSuchSpecialKind", kCoil, TwoRows, 1, 7, 13, kSpecial, -1, 13, {}},
  };
  RunLimits(cases);
}

// With strictOS on OS 0x280, what that OS lacks is not available.
TEST(EditLimits, UnavailableOnTheOs) {
  const std::vector<LimitCase> cases = {
    {"PowerFlow", kCoil, nullptr, 0, 3, nkFlowUp, kPlain, -1, nkFlowUp, {}},
    {"Join", kStackedTo, nullptr, 1, 7, 13, kPlain, -1, 13, {}},
    {"TextDefinition", kCoil, TwoRows, 1, 0, 199, kFunction, -1, 199, {}},
    {"HighSpeedCounterNeedsMC", kBox, [](Net& n) { ClearCells(n, 0, 7, 10); }, 0, 7, 92, kFunction, -1, 92, {}},
    {"ContactIsThere", kCoil, nullptr, 0, 3, nkContact, kPlain, 0, nkContact, {" C - - C" + L(6) + " O"}, teUndecodable},
  };
  RunLimits(cases, 0x80);
}

// Loads a program of the older layout whose header says whether the newer coding (with
// its label instructions) is in force, as the editor's program is loaded.
void LoadProgramOfCoding(bool newer) {
  test::ProgramImage img = test::OldProgram(test::Coil(0, 0));
  if (!newer) img.bytes()[kOldFlags] &= uint8_t(~0x04);
  test::StoreOldSum(img);
  ASSERT_FALSE(SetPLCCode(img.words.data(), kImageWords)) << "the header is valid";
}

// LBL, TXTDF, JMP and CALL are refused with 348 while the loaded program has the older
// coding, which has no label instructions; with the newer coding they are placed, and
// other boxes are placed either way.
TEST(EditLimits, LabelInstructionsNeedTheNewerCoding) {
  const auto OpenRow = [](Net& n) { ClearCells(n, 0, 1, 10); };
  struct Case {
    const char* name;
    void (*prepare)(Net&);
    int row, column;
    uint32_t code;
    int32_t older, newer;  // the results under the older and the newer coding
    int boxColumn;         // where a placed box starts
  };
  const Case cases[] = {
    {"Label", TwoRows, 1, 0, 65, 348, 0, 0},
    {"LabelElsewhere", TwoRows, 1, 5, 65, 348, 335, 0},
    {"TextDefinition", TwoRows, 1, 0, 199, 348, 0, 0},
    {"Jump", OpenRow, 0, 1, 66, 348, 0, 7},
    {"Call", OpenRow, 0, 1, 67, 348, 0, 7},
    {"ForIsNoLabelInstruction", TwoRows, 1, 0, 70, 0, 0, 0},
    {"McIsNoLabelInstruction", OpenRow, 0, 1, 0, 0, 0, 7},
  };
  for (const Case& t : cases) {
    for (const bool newer : {false, true}) {
      SCOPED_TRACE(std::string(t.name) + (newer ? ", newer coding" : ", older coding"));
      SetLadSysPara(0, 0x04, 0x400, 0);
      Net n = DecodeNet(kCoil);
      t.prepare(n);
      LoadProgramOfCoding(newer);
      const Net before = n;
      const int32_t want = newer ? t.newer : t.older;
      char message[64];
      std::memset(message, 'x', sizeof message);
      uint32_t code = t.code;
      EXPECT_EQ(ChkEditLimit(n.rows, n.count, t.row, t.column, &code, 1, 0, message), want);
      EXPECT_EQ(code, t.code);
      EXPECT_EQ(message[0], 'x') << "an edit code has no text";
      EXPECT_EQ(std::memcmp(n.rows, before.rows, sizeof n.rows), 0) << "ChkEditLimit wrote the rows";
      EXPECT_EQ(GetEditLimitCR(n.rows, n.count, t.row, t.column, &code, 1, 0, 0, 0, message), want);
      if (want != 0) {
        EXPECT_EQ(std::memcmp(n.rows, before.rows, sizeof n.rows), 0) << "a refusal wrote the rows";
      } else {
        EXPECT_TRUE(n.rows[t.row].cells[t.boxColumn].flags & cfBox);
        EXPECT_EQ(n.rows[t.row].cells[t.boxColumn].kind, t.code);
      }
    }
  }
}

int32_t PlaceAt(Net& n, int row, int column, uint32_t code) {
  char message[64];
  return GetEditLimitCR(n.rows, n.count, row, column, &code, 0, 0, 0, 0, message);
}

// Placed elements and step boxes compile once their operand is entered (the editor writes
// an element's operand with it, and stores a box's operands with GetFunParaCR), and the
// code draws them again with that operand.
TEST(EditLimits, PlacementsCompileOnceTheirOperandIsEntered) {
  struct Case {
    LimitCase placed;   // a placement that is done
    int operandColumn;  // where the operand goes
    const char* text;   // a box operand's text; nullptr: an element's operand word
    int16_t word;
  };
  const auto ToBack = [](Net& n) { ClearCells(n, 2, 7, 8); };
  const auto EmptyNetwork = [](Net& n) { n = Net{}; AddEmptyRow(n); };
  const std::vector<Case> cases = {
    {{"Contact", kCoil, nullptr, 0, 4, nkContact, kPlain, 0, nkContact, {}}, 4, nullptr, 5},
    {{"Coil", kCoil, [](Net& n) { ClearCells(n, 0, 3, 10); }, 0, 3, nkCoil, kPlain, 0, nkCoil, {}}, 10, nullptr, 0x0101},
    {{"CoilL", kCoil, [](Net& n) { ClearCells(n, 0, 3, 10); }, 0, 3, nkCoilL, kPlain, 0, nkCoilL, {}}, 10, nullptr, 0x0102},
    {{"To", kStepTr, ToBack, 2, 7, 11, kSpecial, 0, 11, {}}, 8, "S1", 0},
    {{"Stp", kCoil, EmptyNetwork, 0, 0, 8, kSpecial, 0, 8, {}}, 1, "S3", 0},
  };
  for (const Case& c : cases) {
    const LimitCase& t = c.placed;
    SCOPED_TRACE(t.name);
    SetLadSysPara(0, 0x04, 0x400, 0);
    Net n = DecodeNet(t.words);
    if (t.prepare != nullptr) t.prepare(n);
    uint32_t code = t.code;
    char message[128];
    ASSERT_EQ(GetEditLimitCR(n.rows, n.count, t.row, t.column, &code, t.form != kPlain, t.form == kSpecial, 0, 0,
                             message), 0);
    if (c.text == nullptr) {
      n.rows[t.row].cells[c.operandColumn].slotA = c.word;
    } else {
      ASSERT_EQ(GetFunParaCR(n.rows, n.count, t.row, c.operandColumn, 0, c.text, message, 0), 0);
    }
    const test::Compiled compiled = Compile(n);
    ASSERT_EQ(compiled.error, 0);
    const Net again = DecodeNet(compiled.words);
    EXPECT_EQ(Picture(again), Picture(n.rows, again.count));
    EXPECT_EQ(again.count, n.count);
    EXPECT_EQ(again.rows[t.row].cells[c.operandColumn].slotA, n.rows[t.row].cells[c.operandColumn].slotA);
  }
}

// A box placed into empty cells keeps nothing of what they held: the empty cells of an
// inserted row hold 0xFFFF in slot A, which in the box's operand cell would be compiled
// as its operand.
TEST(EditLimits, APlacedBoxKeepsNothingOfItsCells) {
  SetLadSysPara(0, 0x04, 0x400, 0);
  Net n = DecodeNet(kBox);
  ClearCells(n, 0, 7, 10);
  for (int c = 7; c <= 10; ++c) n.rows[0].cells[c].slotA = n.rows[0].cells[c].slotB = -1;
  uint32_t code = 15;  // (+1)
  char message[64];
  ASSERT_EQ(GetEditLimitCR(n.rows, n.count, 0, 7, &code, 1, 0, 0, 0, message), 0);
  for (int c = 7; c <= 9; ++c) {
    EXPECT_EQ(n.rows[0].cells[c].slotA, 0) << c;
    EXPECT_EQ(n.rows[0].cells[c].slotB, 0) << c;
  }
  EXPECT_EQ(Compile(n).error, 0);
}

// Links at column 2 below an STP run up to the first row whose column 2 holds something;
// taking the link away again gives the rows back.
TEST(EditLimits, ColumnTwoOfAStepNetwork) {
  SetLadSysPara(0, 0x04, 0x400, 0);
  const Net drawn = DecodeNet(kStepTr);
  Net n = drawn;
  ASSERT_EQ(PlaceAt(n, 1, 2, 11), 0);
  EXPECT_EQ(Picture(n), (std::vector<std::string>{" T;T C" + L(7) + " O", " .!.,C" + L(7) + " O",
                                                  " .:-'C" + L(4) + " T T . ."}));
  EXPECT_EQ(Compile(n).error, teStepLineEnd);
  ASSERT_EQ(PlaceAt(n, 1, 2, 12), 0);
  EXPECT_EQ(std::memcmp(n.rows, drawn.rows, sizeof n.rows), 0);
}

// A rail added again ends in the row below the STP's own rows, and stays the one rail.
TEST(EditLimits, StepRailComesBackBelowTheStpRows) {
  SetLadSysPara(0, 0x04, 0x400, 0);
  Net n = DecodeNet(kStepTr);
  ASSERT_EQ(PlaceAt(n, 0, 1, 12), 0);
  ASSERT_EQ(PlaceAt(n, 0, 1, 12), 344);
  ASSERT_EQ(PlaceAt(n, 0, 1, 11), 0);
  EXPECT_EQ(Picture(n), (std::vector<std::string>{" T;T C" + L(7) + " O", " .:- C" + L(7) + " O",
                                                  " . . C" + L(4) + " T T . ."}));
  EXPECT_EQ(PlaceAt(n, 1, 1, 11), 342);
  EXPECT_EQ(Compile(n).error, teStepOutputs);
}

}  // namespace
}  // namespace quillcore
// clang-format on
