// Operand and label edits: GetFunParaCR checks an operand text and stores it into the
// cells of a box, ChangeLabel renames the label box at the head of a network. Boxes are
// placed as the editor places them (GetEditLimitCR) or drawn from code.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "check/OperandCheck.h"
#include "frame/Workspace.h"
#include "quillcore/Quillcore18.h"
#include "support/EditRows.h"

namespace quillcore {
namespace {

using test::AddEmptyRow;
using test::ClearCells;
using test::Compile;
using test::DecodeNet;
using test::Net;

constexpr uint16_t kOrgX0 = 0x4000, kOutY0 = 0xC100;
const std::vector<uint16_t> kCoil = {kOrgX0, kOutY0};
const std::vector<uint16_t> kBox = {kOrgX0, 0xF496, 0x0000, 0x6FFC, kOutY0};  // (+1) R0 with a coil
const std::vector<uint16_t> kMov = {kOrgX0, 0xF4AC, 5, 0};
const std::vector<uint16_t> kLabel = {0xEF00, 0x29D4, 0x2941, 0x2A00};

// X0 and lines up to an empty box column, with `rows` - 1 empty rows below.
Net Feeder(int rows) {
  Net n = DecodeNet(kCoil);
  ClearCells(n, 0, 7, 10);
  while (n.count < rows) AddEmptyRow(n);
  return n;
}

// A box placed at (row, column) as the editor places it.
void Place(Net& n, int row, int column, uint32_t code, bool special, bool d = false) {
  char message[64] = {};
  ASSERT_EQ(GetEditLimitCR(n.rows, n.count, row, column, &code, 1, special, d, 0, message), 0);
}

int32_t Store(Net& n, int row, int column, int index, const char* text, char* message = nullptr) {
  char local[128];
  return GetFunParaCR(n.rows, n.count, row, column, uint8_t(index), text, message ? message : local, 0);
}

// Decoding the compiled rows gives the same cells again: boxes whole (their marks
// included), plain cells by kind, links, marks and operand.
void ExpectSurvivesCompile(const Net& n) {
  const test::Compiled c = Compile(n);
  ASSERT_EQ(c.error, 0);
  const Net again = DecodeNet(c.words);
  ASSERT_EQ(again.count, n.count);
  for (int r = 0; r < n.count; ++r)
    for (int col = 0; col < kColumns; ++col) {
      SCOPED_TRACE(testing::Message() << "row " << r << " column " << col);
      const NodeCell& a = n.rows[r].cells[col];
      const NodeCell& b = again.rows[r].cells[col];
      if (a.flags & cfBox) {
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << std::hex << int(a.attrs) << " vs " << int(b.attrs);
        continue;
      }
      EXPECT_EQ(a.kind, b.kind);
      EXPECT_EQ(a.links, b.links);
      EXPECT_EQ(a.attrs, b.attrs);
      if (a.kind != nkEmpty && a.kind != nkLine) {
        EXPECT_EQ(a.slotA, b.slotA);
      }
    }
}

bool EndsWith(const char* text, const char* tail) {
  const size_t n = std::strlen(text), m = std::strlen(tail);
  return n >= m && std::strcmp(text + n - m, tail) == 0;
}

TEST(ParamEdit, RefusalsNameTheirCodeAndLeaveTheRows) {
  struct Case {
    const char* name;
    int row, column, index;
    const char* text;
    int32_t result;
    const char* textEnd;  // the end of the message
  };
  const Case cases[] = {
      {"NotAnOperandColumn", 0, 7, 0, "R0", 630, "COL_ERROR"},
      {"NotABox", 0, 3, 0, "R0", 630, "COL_ERROR"},
      {"OutsideTheRows", 2, 8, 0, "R0", 630, "COL_ERROR"},
      {"BeyondTheOperands", 0, 8, 1, "R0", 628, nullptr},
      {"TextRefused", 0, 8, 0, "X0", 606, nullptr},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    SetLadSysPara(0, 0x04, 0x400, 0);
    Net n = DecodeNet(kBox);
    const Net before = n;
    char message[128];
    std::memset(message, 'x', sizeof message);
    EXPECT_EQ(Store(n, t.row, t.column, t.index, t.text, message), t.result);
    EXPECT_EQ(std::memcmp(n.rows, before.rows, sizeof n.rows), 0);
    ASSERT_NE(std::memchr(message, '\0', sizeof message), nullptr) << "no text written";
    EXPECT_GT(std::strlen(message), 0u);
    if (t.textEnd != nullptr) {
      EXPECT_TRUE(EndsWith(message, t.textEnd)) << message;
    }
  }
}

// MEAN shows S, N, D: its count is the second box operand (its first code word). A constant
// of that kind-8 operand is kept one lower; the box positions are where the operands are
// stored, whatever their code order.
TEST(ParamEdit, CountConstantIsStoredOneLower) {
  SetLadSysPara(0, 0x04, 0x400, 0);
  Net n = Feeder(2);
  Place(n, 0, 7, 25, false);
  EXPECT_EQ(Store(n, 0, 8, 0, "100"), 606) << "the first box operand is S, a register";
  ASSERT_EQ(Store(n, 0, 8, 0, "R10"), 0);
  ASSERT_EQ(Store(n, 0, 8, 1, "100"), 0);
  ASSERT_EQ(Store(n, 0, 8, 2, "R20"), 0);
  EXPECT_EQ(n.rows[0].cells[8].slotA, 0x0A00 + 2 * 10);  // R10
  const NodeCell& count = n.rows[1].cells[8];
  EXPECT_EQ(count.slotB, 99);
  EXPECT_EQ(count.attrs & (saBConst | saBOmitted | saBPresent), saBConst | saBPresent);
  EXPECT_EQ(n.rows[1].cells[8].slotA, 0x0A00 + 2 * 20);  // R20
  ExpectSurvivesCompile(n);
  const test::Compiled c = Compile(n);
  ASSERT_EQ(c.error, 0);
  ASSERT_EQ(c.words.size(), 5u);
  EXPECT_EQ(std::vector<uint16_t>(c.words.begin() + 2, c.words.end()),
            (std::vector<uint16_t>{99, 0x0A00 + 2 * 10, 0x0A00 + 2 * 20}))
      << "the count is the first code word";
}

TEST(ParamEdit, StepNumberChoosesTheStpForm) {
  SetLadSysPara(0, 0x04, 0x400, 0);
  Net n = Feeder(2);
  Place(n, 1, 0, 8, true);
  ASSERT_EQ(Store(n, 1, 1, 0, "S20"), 0);
  EXPECT_EQ(n.rows[1].cells[0].kind, 9);
  EXPECT_EQ(n.rows[1].cells[1].kind, 9);
  EXPECT_EQ(n.rows[1].cells[1].slotA, 1084);
  // S8-S19 are no step an STP names; a step of S0-S7 makes it kind 8 again.
  EXPECT_EQ(Store(n, 1, 1, 0, "S19"), 613);
  ASSERT_EQ(Store(n, 1, 1, 0, "S7"), 0);
  EXPECT_EQ(n.rows[1].cells[0].kind, 8);
  EXPECT_EQ(n.rows[1].cells[1].kind, 8);
  EXPECT_EQ(n.rows[1].cells[1].slotA, 1071);
}

TEST(ParamEdit, TimerNumberIsNotStoredAndPresetIsChecked) {
  SetLadSysPara(0, 0x04, 0x400, 0);
  Net n = DecodeNet({kOrgX0, 0xFD81, 0x0064, 0x039A});  // T.1S with preset 100
  const Net before = n;
  EXPECT_EQ(Store(n, 0, 8, 0, "T999"), 0);
  EXPECT_EQ(std::memcmp(n.rows, before.rows, sizeof n.rows), 0);
  EXPECT_EQ(Store(n, 0, 8, 1, "-5"), 610);
  ASSERT_EQ(Store(n, 0, 8, 1, "250"), 0);
  EXPECT_EQ(n.rows[0].cells[8].slotA, 250);
  EXPECT_EQ(Store(n, 0, 8, 2, "1"), 628);
  ExpectSurvivesCompile(n);
}

// SET keeps its word flag at 0x20 and its inverse in the box position byte.
TEST(ParamEdit, SetBitAndRegister) {
  SetLadSysPara(0, 0x04, 0x400, 0);
  Net n = Feeder(1);
  Place(n, 0, 7, 5, true);
  ASSERT_EQ(Store(n, 0, 8, 0, "Y3"), 0);
  NodeCell& op = n.rows[0].cells[8];
  EXPECT_EQ(op.slotA, 259);
  EXPECT_FALSE(op.attrs & saAWide);
  EXPECT_TRUE(op.boxPos & 0x80);
  ExpectSurvivesCompile(n);
  ASSERT_EQ(Store(n, 0, 8, 0, "R5"), 0);
  EXPECT_TRUE(op.attrs & saAWide);
  EXPECT_FALSE(op.boxPos & 0x80);
  ExpectSurvivesCompile(n);
}

// The D form's register check comes first: a single point is refused there.
TEST(ParamEdit, SetDoubleTakesRegistersOnly) {
  SetLadSysPara(0, 0x04, 0x400, 0);
  Net n = Feeder(1);
  Place(n, 0, 7, 5, true, true);
  EXPECT_EQ(Store(n, 0, 8, 0, "Y3"), 622);
  EXPECT_EQ(Store(n, 0, 8, 0, "R5"), 0);
}

TEST(ParamEdit, OperandsOfTheirSlots) {
  SetLadSysPara(0, 0x04, 0x400, 0);
  Net n = Feeder(2);
  Place(n, 0, 7, 8, false, true);  // DMOV
  ASSERT_EQ(Store(n, 0, 8, 0, "100000"), 0);
  ASSERT_EQ(Store(n, 0, 8, 1, "R7"), 0);
  const NodeCell& first = n.rows[0].cells[7];
  const NodeCell& op = n.rows[0].cells[8];
  EXPECT_EQ(uint16_t(op.slotA), 100000 & 0xFFFF);
  EXPECT_EQ(first.slotA, 1);
  EXPECT_TRUE(first.attrs & saAWide);
  EXPECT_EQ(op.attrs & (saAConst | saAOmitted), saAConst);
  const NodeCell& dest = n.rows[1].cells[8];
  EXPECT_EQ(dest.slotB, 0x0A00 + 2 * 7);  // R7
  EXPECT_EQ(dest.attrs & (saBConst | saBWide | saBOmitted | saBPresent), saBWide | saBPresent);
  ExpectSurvivesCompile(n);
  ASSERT_EQ(Store(n, 0, 8, 0, "1FH"), 0);
  EXPECT_TRUE(first.attrs & saAConst) << "hex flag";
}

// An operand left empty stays omitted, so that it compiles as omitted.
TEST(ParamEdit, EmptyTextLeavesTheOperandOmitted) {
  SetLadSysPara(0, 0x04, 0x400, 0);
  Net n = DecodeNet(kMov);
  ASSERT_EQ(Store(n, 0, 8, 0, ""), 0);
  const NodeCell& op = n.rows[0].cells[8];
  EXPECT_EQ(op.slotA, 0);
  EXPECT_EQ(op.attrs & (saAOmitted | saAConst), saAOmitted);
  const test::Compiled c = Compile(n);
  ASSERT_EQ(c.error, 0);
  const Net again = DecodeNet(c.words);
  EXPECT_TRUE(again.rows[0].cells[8].attrs & saAOmitted);
}

// Z-WR shows D, then N. D is a bit or a register; the flag that marks a register stands in
// the type mark (0x20), where the compiler reads it, and goes into the head word. N is a
// count, no point; D takes no constant.
TEST(ParamEdit, ZWriteKeepsItsRegisterFlagInTheTypeMark) {
  SetLadSysPara(0, 0x04, 0x400, 0);
  Net n = Feeder(2);
  Place(n, 0, 7, 114, false);
  EXPECT_EQ(Store(n, 0, 8, 1, "Y1"), 606);
  ASSERT_EQ(Store(n, 0, 8, 1, "3"), 0);
  EXPECT_EQ(Store(n, 0, 8, 0, "5"), 606);
  for (const char* text : {"Y1", "R5"}) {
    SCOPED_TRACE(text);
    const bool word = text[0] == 'R';
    ASSERT_EQ(Store(n, 0, 8, 0, text), 0);
    const NodeCell& op = n.rows[0].cells[8];
    EXPECT_EQ(bool(op.attrs & saAWide), word);
    EXPECT_FALSE(op.attrs & saAConst);
    const test::Compiled c = Compile(n);
    ASSERT_EQ(c.error, 0);
    // X0, the empty second input, the head word, N, D.
    ASSERT_EQ(c.words.size(), 5u);
    EXPECT_EQ(c.words[3], 3) << "N is the first code word";
    EXPECT_EQ(c.words[4], word ? 0x0A00 + 2 * 5 : 0x0101) << "D";
    EXPECT_EQ(bool(c.words[2] & 0x0200), word) << "head word's register flag of D";
    EXPECT_EQ(bool(DecodeNet(c.words).rows[0].cells[8].attrs & saAWide), word) << "decoded register flag";
    ExpectSurvivesCompile(n);
  }
}

TEST(ParamEdit, TextDefinitionFillsTheRowHeadOnly) {
  SetLadSysPara(0, 0x04, 0x400, 0);
  Net n = Feeder(2);
  Place(n, 1, 0, 199, false);
  NodeCell marker{};
  marker.kind = 0x5A;
  marker.slotA = 0x1234;
  n.rows[1].left = marker;
  ASSERT_EQ(Store(n, 1, 1, 0, "HELLO"), 0);
  EXPECT_EQ(n.rows[1].textWords, 3);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(n.rows[1].text), 6), std::string("HELLO\0", 6));
  const std::string longText(300, 'A');
  ASSERT_EQ(Store(n, 1, 1, 0, longText.c_str()), 0);
  EXPECT_EQ(n.rows[1].textWords, 100);
  EXPECT_EQ(n.rows[1].text[199], 'A');
  EXPECT_EQ(n.rows[1].text[200], 0);
  EXPECT_EQ(std::memcmp(&n.rows[1].left, &marker, sizeof marker), 0) << "the virtual cell was written";
}

TEST(ParamEdit, AsciiTextAndItsOmission) {
  SetLadSysPara(0, 0x04, 0x400, 0);
  Net n = Feeder(2);
  Place(n, 0, 7, 60, false);
  ASSERT_EQ(Store(n, 0, 8, 0, "ABCDEFG"), 0);
  EXPECT_EQ(uint16_t(n.rows[0].cells[7].slotA), 0x4142);
  EXPECT_EQ(uint16_t(n.rows[0].cells[9].slotA), 0x4546);
  EXPECT_EQ(uint16_t(n.rows[0].cells[7].slotB), 0x4700);
  EXPECT_FALSE(n.rows[0].cells[8].attrs & saAOmitted);
  ASSERT_EQ(Store(n, 0, 8, 0, ""), 0);
  EXPECT_TRUE(n.rows[0].cells[8].attrs & saAOmitted);
}

TEST(ParamEdit, DamagedBoxRowIsReported) {
  SetLadSysPara(0, 0x04, 0x400, 0);
  Net n = DecodeNet(kMov);
  n.rows[1].cells[8].boxPos = uint8_t(n.rows[1].cells[8].boxPos & 0xF0);  // box row 0 in row 1
  EXPECT_EQ(Store(n, 0, 8, 1, "R1"), 629);
}

TEST(ParamEdit, BoxWithoutOperands) {
  SetLadSysPara(0, 0x04, 0x400, 0);
  Net n = Feeder(1);
  Place(n, 0, 7, 7, true);  // END
  EXPECT_EQ(Store(n, 0, 8, 0, "R1"), 627);
}

// A name stored into a placed label, jump or call box is entered: its slot is no longer
// marked as not entered, and the box compiles to itself.
TEST(ParamEdit, NamesOfPlacedLabelJumpAndCallBoxes) {
  struct Case {
    const char* name;
    int number, column;
  };
  for (const Case& t : {Case{"Label", 65, 0}, Case{"Jump", 66, 7}, Case{"Call", 67, 7}}) {
    SCOPED_TRACE(t.name);
    SetLadSysPara(0, 0x04, 0x400, 0);
    Net n;
    if (t.column == 0)
      AddEmptyRow(n);
    else
      n = Feeder(1);
    Place(n, 0, t.column, uint32_t(t.number), false);
    ASSERT_EQ(Store(n, 0, t.column + 1, 0, "LOOP"), 0);
    EXPECT_EQ(uint16_t(n.rows[0].cells[t.column].slotA), 0x4C4F);
    EXPECT_FALSE(n.rows[0].cells[t.column + 1].attrs & saAOmitted);
    ExpectSurvivesCompile(n);
  }
}

TEST(ChangeLabel, KeepsSixCharacters) {
  SetLadSysPara(0, 0x04, 0x400, 0);
  Net n = DecodeNet(kLabel);
  ASSERT_TRUE(ChangeLabel(n.rows, n.count, "ABCDEFGH"));
  EXPECT_EQ(uint16_t(n.rows[0].cells[0].slotA), 0x4142);
  EXPECT_EQ(uint16_t(n.rows[0].cells[1].slotA), 0x4344);
  EXPECT_EQ(uint16_t(n.rows[0].cells[2].slotA), 0x4546);
  ASSERT_TRUE(ChangeLabel(n.rows, n.count, "LOOP"));
  EXPECT_EQ(uint16_t(n.rows[0].cells[2].slotA), 0);
  ExpectSurvivesCompile(n);
}

TEST(ChangeLabel, RowsWithoutALabel) {
  SetLadSysPara(0, 0x04, 0x400, 0);
  Net n = DecodeNet(kCoil);
  const Net before = n;
  EXPECT_FALSE(ChangeLabel(n.rows, n.count, "LOOP"));
  EXPECT_EQ(std::memcmp(n.rows, before.rows, sizeof n.rows), 0);
}

// The product of (*) covers two registers: R3839 leaves its area. In a node-row edit the
// block is the edited box's: a cell that holds no (*) box gives the operand no block.
TEST(ParamEdit, BlockLengthComesFromTheEditedBox) {
  SetLadSysPara(0, 0x04, 0x400, 0);
  Workspace& ws = EngineWorkspace();
  EXPECT_EQ(CheckOperandText(ws, "R3839", true, false, false, 13, 2).code, 616);
  NodeCell box{};
  box.flags = cfBox;
  box.kind = 13;
  EXPECT_EQ(CheckOperandTextInCell(ws, "R3839", false, false, 13, 2, box).code, 616);
  box.kind = 8;
  EXPECT_EQ(CheckOperandTextInCell(ws, "R3839", false, false, 13, 2, box).code, 0);
  EXPECT_EQ(CheckOperandTextInCell(ws, "R3839", false, false, 13, 2, NodeCell{}).code, 0);
  // Through the export, the box's own cell decides.
  Net n = Feeder(3);
  Place(n, 0, 7, 13, false);
  EXPECT_EQ(Store(n, 0, 8, 2, "R3839"), 616);
  EXPECT_EQ(Store(n, 0, 8, 2, "R3837"), 0);
}

}  // namespace
}  // namespace quillcore
