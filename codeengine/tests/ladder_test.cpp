// Code to ladder: the node rows and cell addresses that networks decode to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/EngineParams.h"
#include "ladder/NodeGrid.h"
#include "quillcore/Quillcore18.h"
#include "support/CodeWords.h"

namespace quillcore {
namespace {

using test::Code;

// Operand numbers as the cells' slots hold them: X counts from 0 and Y from 256, so Y1 is 257.
constexpr int16_t kX0 = 0, kX1 = 1, kX2 = 2, kY0 = 256, kY1 = 257;

// Both results start at -1, a value no test here expects, so a count or error that is not filled
// in shows up as a failure.
struct Decoded {
  NetNodeRow rows[kMaxRows] = {};
  int32_t rowCount = -1;
  int32_t error = -1;
};

// Sets the system parameters before decoding and passes the exact word count. Callers check
// `error` first, since the rows are only worth comparing after a decode that returned 0.
Decoded Decode(std::initializer_list<uint16_t> words) {
  SetLadSysPara(0, 0x04, 0x400, 0);
  Decoded d;
  std::vector<uint16_t> code = Code(words);
  d.error = CodeTranNode(code.data(), int32_t(code.size()), d.rows, &d.rowCount);
  return d;
}

// One character a cell: C contact, / NOT contact, O coil, - line, . empty, B box, | empty
// cell with a vertical link at its left edge (upper-case L for a line with one).
std::string Picture(const NetNodeRow& row, int columns) {
  std::string s;
  for (int c = 0; c < columns; ++c) {
    const NodeCell& cell = row.cells[c];
    // A kind that no branch matches stays '?', which no expected picture contains, so the
    // comparison fails visibly.
    char ch = '?';
    // The box test comes first because a box cell keeps a number of its own in `kind`, such as 8
    // for MOV and 1 for a timer, which must not be matched against the nk constants.
    if (IsBox(cell))
      ch = 'B';
    else if (cell.kind == nkContact)
      ch = 'C';
    else if (cell.kind == nkContactNot)
      ch = '/';
    else if (cell.kind == nkCoil)
      ch = 'O';
    else if (cell.kind == nkLine)
      ch = HasVerticalLink(cell) ? 'L' : '-';
    else if (cell.kind == nkEmpty)
      ch = HasVerticalLink(cell) ? '|' : '.';
    s += ch;
  }
  return s;
}

TEST(CodeToLadder, ContactAndCoil) {
  const Decoded d = Decode({0x4000, 0xC100});
  ASSERT_EQ(d.error, 0);
  ASSERT_EQ(d.rowCount, 1);
  // A narrow row has eleven columns: the contact stands in column 0, the coil in column 10, and
  // line cells fill the gap.
  EXPECT_EQ(Picture(d.rows[0], 11), "C---------O");
  EXPECT_EQ(d.rows[0].cells[0].slotA, kX0);
  EXPECT_EQ(d.rows[0].cells[10].slotA, kY0);
  EXPECT_EQ(d.rows[0].cells[10].attrs & saAPresent, saAPresent);
  EXPECT_EQ(d.rows[0].rowFlags, rfFirst | rfLast);
}

TEST(CodeToLadder, TenContactsStayNarrowAndTheEleventhWidens) {
  SetLadSysPara(0, 0x04, 0x400, 0);
  std::vector<uint16_t> words{0x4000};
  // ORG and nine ANDs make ten contacts, which fill columns 0 to 9 and leave column 10 for the
  // coil.
  words.insert(words.end(), 9, 0x8001);
  words.push_back(0xC100);
  NetNodeRow rows[kMaxRows] = {};
  int32_t rowCount = 0;
  std::vector<uint16_t> code = Code(words);
  ASSERT_EQ(CodeTranNode(code.data(), int32_t(code.size()), rows, &rowCount), 0);
  EXPECT_EQ(Picture(rows[0], 11), "CCCCCCCCCCO");
  EXPECT_FALSE(rows[0].rowFlags & rfWide);

  // The eleventh contact goes in after the ORG and would need the coil's column. The row becomes
  // 22 columns wide: contacts in 0 to 10, lines in 11 to 20, coil in 21.
  words.insert(words.begin() + 1, 0x8002);
  code = Code(words);
  ASSERT_EQ(CodeTranNode(code.data(), int32_t(code.size()), rows, &rowCount), 0);
  EXPECT_EQ(Picture(rows[0], 22), "CCCCCCCCCCC----------O");
  EXPECT_TRUE(rows[0].rowFlags & rfWide);
}

TEST(CodeToLadder, SecondCoilBranchesBelowTheFirst) {
  const Decoded d = Decode({0x4000, 0xC100, 0xC101});
  ASSERT_EQ(d.error, 0);
  ASSERT_EQ(d.rowCount, 2);
  // The branch leaves at the left edge of column 1, right after the contact, so both rows show 'L'
  // there. The link is stored twice, as lkDown in the upper cell and lkUp in the lower one.
  EXPECT_EQ(Picture(d.rows[0], 11), "CL--------O");
  EXPECT_EQ(Picture(d.rows[1], 11), ".L--------O");
  EXPECT_TRUE(d.rows[0].cells[1].links & lkDown);
  EXPECT_TRUE(d.rows[1].cells[1].links & lkUp);
  EXPECT_EQ(d.rows[1].cells[10].slotA, kY1);
  EXPECT_EQ(d.rows[0].rowFlags, rfFirst);
  EXPECT_EQ(d.rows[1].rowFlags, rfLast);
}

TEST(CodeToLadder, ParallelContact) {
  const Decoded d = Decode({0x4000, 0xA001, 0xC100});
  ASSERT_EQ(d.error, 0);
  ASSERT_EQ(d.rowCount, 2);
  EXPECT_EQ(Picture(d.rows[0], 11), "CL--------O");
  // The OR contact has no line of its own to the coil: the '|' in column 1 carries its power up to
  // the first row.
  EXPECT_EQ(Picture(d.rows[1], 11), "C|.........");
  EXPECT_EQ(d.rows[1].cells[0].slotA, kX1);
}

TEST(CodeToLadder, SeriesBlockJoinedByAndLd) {
  // ORG X0, LD X1, OR X2, ANDLD, OUT Y0
  const Decoded d = Decode({0x4000, 0x6001, 0xA002, 0xE200, 0xC100});
  ASSERT_EQ(d.error, 0);
  ASSERT_EQ(d.rowCount, 2);
  EXPECT_EQ(Picture(d.rows[0], 11), "CCL-------O");
  EXPECT_EQ(Picture(d.rows[1], 11), ".C|........");
  EXPECT_EQ(d.rows[0].cells[1].slotA, kX1);
  EXPECT_EQ(d.rows[1].cells[1].slotA, kX2);
  // Picture shows a contact as 'C' whether or not it has a link, so the left edge of the block is
  // checked here. The block of X1 over X2 is tied together at columns 1 and 2, on either side of
  // its contacts.
  EXPECT_TRUE(d.rows[1].cells[1].links & lkUp);
  EXPECT_TRUE(d.rows[1].cells[2].links & lkUp);
}

TEST(CodeToLadder, LongerLowerBranchExtendsTheUpperPath) {
  // ORG X0, LD X1, AND X2, ORLD, OUT Y0
  const Decoded d = Decode({0x4000, 0x6001, 0x8002, 0xE400, 0xC100});
  ASSERT_EQ(d.error, 0);
  // The upper path has one contact and the lower one two, so a line cell fills column 1 above and
  // both paths meet at column 2.
  EXPECT_EQ(Picture(d.rows[0], 11), "C-L-------O");
  EXPECT_EQ(Picture(d.rows[1], 11), "CC|........");
}

TEST(CodeToLadder, StepSequence) {
  // STP S0, AND OPEN 7, FROM S0, AND X0, TO S1
  const Decoded d = Decode({0xFC84, 0, 0x9FE9, 0xFC87, 0, 0, 0x8000, 0xFC86, 1});
  ASSERT_EQ(d.error, 0);
  ASSERT_EQ(d.rowCount, 2);
  const NetNodeRow& r0 = d.rows[0];
  const NetNodeRow& r1 = d.rows[1];
  // The step box takes columns 0 and 1. After AND OPEN no line runs on to the right, so the rest
  // of the row stays empty.
  EXPECT_EQ(Picture(r0, 10), "BB........");
  EXPECT_TRUE(r0.cells[1].links & lkStepDown);
  EXPECT_EQ(r0.cells[0].kind, 8);
  EXPECT_TRUE(r0.cells[0].flags & cfSpecial);
  // Column 1 prints as '-' although it carries lkStepUp: the link between steps is kept apart from
  // the ordinary vertical link that would make it 'L'. Its slotA holds the step number of FROM, as
  // that of column 8 does for TO.
  EXPECT_EQ(Picture(r1, 9), ".-C----BB");
  EXPECT_TRUE(r1.cells[1].links & lkStepUp);
  EXPECT_EQ(r1.cells[1].slotA, 0);
  EXPECT_EQ(r1.cells[2].slotA, kX0);
  EXPECT_EQ(r1.cells[7].kind, 11);
  EXPECT_EQ(r1.cells[8].slotA, 1);
}

// Two actions straight after an STP: the second coil branches from the column right of
// the step box, and the drawing compiles back to the code it came from.
TEST(CodeToLadder, SecondActionAfterAStepBoxCompilesBack) {
  // STP S0, OUT Y0, OUT Y1 (the step number as its S operand)
  const std::vector<uint16_t> words = {0xFC84, 1064, 0xC100, 0xC101};
  SetLadSysPara(0, 0x04, 0x400, 0);
  std::vector<uint16_t> code = Code(words);
  NetNodeRow rows[kMaxRows] = {};
  int32_t rowCount = 0;
  ASSERT_EQ(CodeTranNode(code.data(), int32_t(code.size()), rows, &rowCount), 0);
  ASSERT_EQ(rowCount, 2);
  EXPECT_EQ(Picture(rows[0], 11), "BBL-------O");
  EXPECT_EQ(Picture(rows[1], 11), "..L-------O");

  std::vector<uint16_t> back(64, 0xFFFF);
  int32_t words2 = 0;
  ASSERT_EQ(NodeTranCode(rows, rowCount, back.data(), &words2), 0);
  // The buffer is longer than the result, so it is cut to the reported length; the comparison then
  // checks the word count as well as the words.
  back.resize(size_t(words2));
  EXPECT_EQ(back, Code(words)) << "the compiled code must decode again";
  NetNodeRow again[kMaxRows] = {};
  int32_t rowCount2 = 0;
  EXPECT_EQ(CodeTranNode(back.data(), words2, again, &rowCount2), 0);
  EXPECT_EQ(rowCount2, 2);
}

TEST(CodeToLadder, TrAddressesAndPositions) {
  // ORG X0, AND X1, OUT TR 0, AND X2, OUT Y0, LD TR 0, AND X3, OUT Y1
  SetLadSysPara(0, 0x04, 0x400, 0);
  std::vector<uint16_t> code = Code({0x4000, 0x8001, 0xC400, 0x8002, 0xC100, 0x6400, 0x8003, 0xC101});
  CellAddrTable cells;
  int32_t positions[194];
  int32_t rowCount = 0, count = 0;
  ASSERT_EQ(CodeTranXYAddrTab(code.data(), int32_t(code.size()), &cells, &rowCount, positions, &count), 0);
  EXPECT_EQ(rowCount, 2);
  ASSERT_EQ(count, 8);
  // Positions are byte offsets. These eight instructions take one word each, so the fourth, AND
  // X2, starts at 6; a -1 follows the last entry.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(positions[i], 2 * i);
  EXPECT_EQ(positions[8], -1);
  // Cells and the byte offsets of their instructions, in pairs: X3 at row 1, column 2 has 12. OUT
  // TR at 4 and LD TR at 10 appear among the positions but own no cell.
  const std::pair<int, int> filled[] = {{0, 0}, {0, 1}, {0, 2}, {0, 10}, {1, 2}, {1, 10}};
  const int want[] = {0, 2, 6, 8, 12, 14};
  // The whole table is compared, so line cells and unused rows must hold -1 too.
  for (int r = 0; r < kMaxRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      int expected = -1;
      for (size_t i = 0; i < std::size(filled); ++i)
        if (filled[i] == std::make_pair(r, c)) expected = want[i];
      EXPECT_EQ(cells[r][c], expected) << r << "," << c;
    }
  }
}

TEST(CodeToLadder, BoxOffsetStandsInItsMiddleColumn) {
  // ORG X0, (+1) R0, LD FO 0, OUT Y0
  SetLadSysPara(0, 0x04, 0x400, 0);
  std::vector<uint16_t> code = Code({0x4000, 0xFC96, 0x0000, 0x6FFC, 0xC100});
  CellAddrTable cells;
  int32_t positions[194];
  int32_t rowCount = 0, count = 0;
  ASSERT_EQ(CodeTranXYAddrTab(code.data(), int32_t(code.size()), &cells, &rowCount, positions, &count), 0);
  // The box starts at word 1, which is byte 2, and fills columns 7 to 9; only column 8 carries the
  // offset. The coil is word 4, hence 8.
  EXPECT_EQ(cells[0][8], 2);
  EXPECT_EQ(cells[0][7], -1);
  EXPECT_EQ(cells[0][10], 8);
}

TEST(CodeToLadder, BoxCells) {
  // ORG X0, MOV K5 -> R0 (one input, two rows)
  const Decoded d = Decode({0x4000, 0xFDAC, 0x0005, 0x0000});
  ASSERT_EQ(d.error, 0);
  ASSERT_EQ(d.rowCount, 2);
  EXPECT_EQ(Picture(d.rows[0], 11), "C------BBB.");
  const NodeCell& top = d.rows[0].cells[8];
  EXPECT_EQ(top.kind, 8);
  // cfSpecial is in the mask although it is not expected: this box must have it clear, unlike the
  // timer and step boxes.
  EXPECT_EQ(top.flags & (cfBox | cfMore | cfSpecial), cfBox | cfMore);
  EXPECT_EQ(top.boxPos, 0x10);
  EXPECT_EQ(top.slotA, 5);
  EXPECT_TRUE(top.attrs & saAConst);
  const NodeCell& second = d.rows[1].cells[8];
  EXPECT_EQ(second.slotB, 0);
  // R0 is operand number 0, the same as an unused slot in the zeroed rows, so only the present bit
  // tells that an operand is there.
  EXPECT_TRUE(second.attrs & saBPresent);
  EXPECT_TRUE(second.flags & cfLastRow);
  EXPECT_TRUE(d.rows[0].cells[7].flags & cfPort);
  EXPECT_TRUE(d.rows[0].rowFlags & rfBox);
  EXPECT_TRUE(d.rows[1].rowFlags & rfBox);
}

TEST(CodeToLadder, TimerBox) {
  // ORG X0, T5 at 0.1 s with K100
  const Decoded d = Decode({0x4000, 0xFD81, 0x0064, 0x039A});
  ASSERT_EQ(d.error, 0);
  EXPECT_EQ(Picture(d.rows[0], 10), "C------BBB");
  const NodeCell& cell = d.rows[0].cells[8];
  EXPECT_EQ(cell.kind, 1);
  // The preset word 0x0064 arrives as 100 in slotA, while slotB holds the timer's number 5 and not
  // the code word 0x039A.
  EXPECT_EQ(cell.slotA, 100);
  EXPECT_EQ(cell.slotB, 5);
  EXPECT_TRUE(cell.flags & cfSpecial);
}

TEST(CodeToLadder, CounterTakesItsSecondInputFromTheRowBelow) {
  // ORG X0, LD X1, C0 preset K5
  const Decoded d = Decode({0x4000, 0x6001, 0xF140, 0x0005, 1424});
  ASSERT_EQ(d.error, 0);
  ASSERT_EQ(d.rowCount, 2);
  EXPECT_EQ(Picture(d.rows[0], 10), "C------BBB");
  // LD X1 opens a second input path, which gets a row of its own and enters the same box one row
  // lower.
  EXPECT_EQ(Picture(d.rows[1], 10), "C------BBB");
  EXPECT_EQ(d.rows[0].cells[8].slotA, 5);
  EXPECT_EQ(d.rows[0].cells[8].slotB, 0);
}

TEST(CodeToLadder, EmptyCodeGivesNoRows) {
  const Decoded d = Decode({0xFFFF});
  EXPECT_EQ(d.error, 0);
  // Code with nothing but the end mark is no error and gives no row, whereas a failed decode gives
  // one row marked rfError.
  EXPECT_EQ(d.rowCount, 0);
}

TEST(CodeToLadder, LabelBox) {
  // LBL "START"
  const Decoded d = Decode({0xEF53, 0x2A41, 0x2954, 0x0000});
  ASSERT_EQ(d.error, 0);
  ASSERT_EQ(d.rowCount, 1);
  const NetNodeRow& row = d.rows[0];
  EXPECT_EQ(row.cells[0].kind, 65);
  // The code packs 7-bit characters, the cells 8-bit ones: 'S' is the low byte of the first word
  // and 'T' comes from the top of 0x2A41, yet both share cell 0. The odd fifth letter is paired
  // with a zero.
  EXPECT_EQ(uint16_t(row.cells[0].slotA), ('S' << 8) | 'T');
  EXPECT_EQ(uint16_t(row.cells[1].slotA), ('A' << 8) | 'R');
  EXPECT_EQ(uint16_t(row.cells[2].slotA), ('T' << 8) | 0);
}

}  // namespace
}  // namespace quillcore

namespace quillcore {
namespace {

TEST(CodeToLadder, WideningMovesTheCoilButNotTheBoxAbove) {
  // ORG X0, (+1) R0, LD FO 0, OUT Y0, eleven AND contacts, OUT Y1
  SetLadSysPara(0, 0x04, 0x400, 0);
  std::vector<uint16_t> words{0x4000, 0xFC96, 0x0000, 0x6FFC, 0xC100};
  words.insert(words.end(), 11, 0x8001);
  words.push_back(0xC101);
  std::vector<uint16_t> code = test::Code(words);
  NetNodeRow rows[kMaxRows] = {};
  int32_t rowCount = 0;
  ASSERT_EQ(CodeTranNode(code.data(), int32_t(code.size()), rows, &rowCount), 0);
  ASSERT_EQ(rowCount, 2);
  // This row alone would fit eleven columns. The eleven contacts below run from column 1 to 11 and
  // force both rows wide: the coil moves from column 10 to 21, while the box stays at 7 to 9.
  EXPECT_EQ(Picture(rows[0], 22), "CL-----BBB-----------O");
  EXPECT_EQ(Picture(rows[1], 22), ".CCCCCCCCCCC---------O");
  EXPECT_TRUE(rows[1].cells[1].links & lkUp);
  EXPECT_TRUE(rows[0].rowFlags & rfWide);
  EXPECT_TRUE(rows[1].rowFlags & rfWide);
}

// Whatever words it is given, a decode stays inside its rows and reports a result.
TEST(CodeToLadder, ArbitraryCodeNeverRunsOffTheRows) {
  // A fixed seed gives the same words on every run, so a failing round can be repeated. The upper
  // half of the state is used because the low bits of such a generator repeat after short periods.
  uint32_t seed = 12345;
  auto next = [&seed]() {
    seed = seed * 1103515245u + 12345u;
    return uint16_t(seed >> 16);
  };
  const uint16_t starts[] = {0x4000, 0x6000, 0x8000, 0xA000, 0xC000, 0xE000, 0xF000, 0x0000};
  for (int round = 0; round < 3000; ++round) {
    SetLadSysPara(0, round % 3 == 0 ? 0x03 : 0x04, 0, 0);
    std::vector<uint16_t> words(size_t(1 + next() % 40));
    for (uint16_t& w : words) {
      const uint16_t r = next();
      // The top three bits of the chosen start survive the random ones, so 0x4000 gives words from
      // 0x4000 to 0x5FFF and the instruction classes are all reached.
      w = uint16_t(starts[r % 8] | (next() & (r % 8 == 6 ? 0x0FFF : 0x1FFF)));
    }
    // The first word is forced into 0x4000 to 0x40FF, an ORG of an X contact, so that a round does
    // not already end at its opening word.
    words[0] = 0x4000 | (words[0] & 0xFF);
    std::vector<uint16_t> code = test::Code(words, 300);
    NetNodeRow rows[kMaxRows] = {};
    int32_t rowCount = -1;
    const int32_t error = CodeTranNode(code.data(), int32_t(code.size()), rows, &rowCount);
    ASSERT_GE(rowCount, 0);
    ASSERT_LE(rowCount, kNetRows);
    if (error != 0) {
      // A failed decode must not leave a half-drawn network behind: it reports exactly one row,
      // and that row carries the error flag.
      ASSERT_EQ(rowCount, 1);
      ASSERT_TRUE(rows[0].rowFlags & rfError);
    }
  }
}

}  // namespace
}  // namespace quillcore
