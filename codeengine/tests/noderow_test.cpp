// Scans over the working node rows: row spans, cell regions, output slots.
#include <gtest/gtest.h>

#include <cstring>

#include "frame/Buffers.h"
#include "ladder/NodeGrid.h"

namespace quillcore {
namespace {

// Runs the row scans on cells set by hand, so that a case depends only on the few fields it fills.
// The tests share gRows: the fixture clears it before a test, and tests with several scenes clear
// it in between, because leftover links or flags would change the next result. Cells are set
// first, then a scan answers through its return value or through in/out arguments such as the row
// span.
RowBuffer gRows;

class NodeGridTest : public testing::Test {
 protected:
  void SetUp() override { gRows = RowBuffer{}; }
  NodeCell& Cell(int r, int c) { return gRows[r].cells[c]; }
  // A join is stored in both rows, lkDown above and lkUp below. Row upper + 1 is written too, so
  // upper must not be the last row.
  void Link(int upper, int c) {
    Cell(upper, c).links |= lkDown;
    Cell(upper + 1, c).links |= lkUp;
  }
};

TEST_F(NodeGridTest, RowSpanFollowsLinksAndStopsAtColumnZero) {
  Link(2, 3);
  Link(3, 5);
  int first = 3, last = 3;
  EXPECT_FALSE(GetNetRowSpan(gRows, first, last));
  EXPECT_EQ(first, 2);
  EXPECT_EQ(last, 4);
  // Column 0 is not examined: a link there does not join rows.
  gRows = RowBuffer{};
  Link(0, 0);
  first = last = 1;
  GetNetRowSpan(gRows, first, last);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 1);
}

TEST_F(NodeGridTest, RowSpanOfAHigherBoxAndTooManyRows) {
  // Sixteen links join rows 0 to 16, which makes 17 rows: the scan returns true but still delivers
  // the full span.
  for (int r = 0; r < 16; ++r) Link(r, 1);
  int first = 5, last = 5;
  EXPECT_TRUE(GetNetRowSpan(gRows, first, last));
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 16);
  gRows = RowBuffer{};
  // The two box rows carry no links; the span follows cfMore downwards and boxPos 1 upwards.
  Cell(4, 8).flags = cfBox | cfMore;
  Cell(5, 8).flags = cfBox | cfLastRow;
  Cell(5, 8).boxPos = 1;
  first = last = 5;
  GetNetRowSpan(gRows, first, last);
  EXPECT_EQ(first, 4);
  first = last = 4;
  GetNetRowSpan(gRows, first, last);
  EXPECT_EQ(last, 5);
}

// want is a number and not a bool because mode 8 tells 1 and 2 apart.
struct RegionCase {
  int mode;
  NodeCell cell;
  int want;
};

TEST_F(NodeGridTest, CellRegionModes) {
  const NodeCell empty{}, line{0, 0, 0, 0, nkLine, 0, 0, 0}, contact{0, 0, 0, 0, nkContact, 0, 0, 0};
  const NodeCell coil{0, 0, 0, 0, nkCoil, 0, 0, 0}, linked{0, lkUp, 0, 0, nkEmpty, 0, 0, 0};
  const NodeCell box{cfBox, 0, 0, 0x01, 8, 0, 0, 0}, call{cfBox, 0, 0, 0, 67, 0, 0, 0};
  const NodeCell stpend{cfBox | cfSpecial, 0, 0, 0, 10, 0, 0, 0}, lbl{cfBox, 0, 0, 0, 65, 0, 0, 0};
  // clang-format off
  const RegionCase cases[] = {
    {0, empty, 0}, {0, line, 1}, {0, linked, 1}, {0, box, 1},
    {1, linked, 1}, {1, contact, 0}, {1, box, 0},
    {2, line, 1}, {2, empty, 0}, {2, box, 1},
    {3, line, 0}, {3, contact, 1}, {3, box, 1},
    {4, coil, 1}, {4, contact, 0}, {4, box, 0},
    {5, contact, 0}, {5, box, 1},
    {6, box, 1}, {6, call, 0},
    {7, stpend, 1}, {7, lbl, 1}, {7, box, 0},
    {8, call, 2}, {8, NodeCell{cfBox, 0, 0, 0, 66, 0, 0, 0}, 1}, {8, lbl, 0},
  };
  // clang-format on
  for (const RegionCase& c : cases) {
    gRows = RowBuffer{};
    Cell(2, 4) = c.cell;
    EXPECT_EQ(ChkCellRegion(gRows, c.mode, 1, 2, 3, 6), c.want)
        << "mode " << c.mode << " kind " << int(c.cell.kind);
  }
  gRows = RowBuffer{};
  gRows[2].rowFlags = rfError;
  EXPECT_EQ(ChkCellRegion(gRows, 0, 2, 0, 2, 0), 1);
}

TEST_F(NodeGridTest, OutputSlot) {
  // The column is passed in and out: it moves one to the left on success (19 becomes 18) and keeps
  // its value when cell 7 blocks column 8.
  int column = 1;
  EXPECT_TRUE(ChkOutputSlot(gRows, 0, column, false));
  EXPECT_EQ(column, 0);
  column = 19;
  gRows[1].textFlags = 0x0B;
  EXPECT_TRUE(ChkOutputSlot(gRows, 1, column, true));
  EXPECT_EQ(column, 18);
  column = 8;
  Cell(2, 7).kind = nkContact;
  EXPECT_FALSE(ChkOutputSlot(gRows, 2, column, true));
  EXPECT_EQ(column, 8);
  column = 1;
  gRows[3].textFlags = 0x01;
  EXPECT_FALSE(ChkOutputSlot(gRows, 3, column, false));
}

TEST_F(NodeGridTest, LabelTextAndDecodeResult) {
  Cell(0, 0).slotA = int16_t(('S' << 8) | 'T');
  Cell(0, 1).slotA = int16_t(('A' << 8) | 'R');
  Cell(0, 2).slotA = int16_t('T' << 8);
  char label[7] = {};
  GetLabelNodeText(gRows, 0, 1, label, true);
  EXPECT_STREQ(label, "START ");
  GetLabelNodeText(gRows, 0, 1, label, false);
  // Compared by length, since the unfilled sixth character is a zero byte that would end a C
  // string comparison early.
  EXPECT_EQ(std::string(label, 6), std::string("START\0", 6));
  SetRowResult(gRows[0], 19, 2);
  EXPECT_EQ(RowError(gRows[0]), 19);
  EXPECT_EQ(RowErrorIndex(gRows[0]), 2);
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&gRows[0]);
  EXPECT_EQ(bytes[528], 19);
  EXPECT_EQ(bytes[532], 2);
}

}  // namespace
}  // namespace quillcore
