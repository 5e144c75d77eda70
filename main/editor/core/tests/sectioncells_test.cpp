// The cell rectangle, the cell clipboard and the networks a paste or a clear
// of cells builds, with the real code engine.
#include <gtest/gtest.h>

#include <vector>

#include "editor/core/LadderRows.h"
#include "editor/core/SectionEditSupport.h"
#include "support/EngineEdits.h"
#include "support/SectionFixture.h"
#include "tvutil/MsgBox.h"

namespace {

using namespace editor_test;
using quillcore::NodeCell;

// X0 .. X10 in series and a coil Y1 in column 21 of a 22-column network.
Words WideNetToY1() {
  // The last word of a series network is its coil, so overwriting it turns Y0 into Y1 and leaves
  // the eleven contacts as they are.
  Words w = SeriesNet(11);
  w.back() = 0xC101;
  return w;
}

// Marks cells by moving the cursor, then copies, pastes or clears them. PasteCells and ClearCells
// hand their result back in a separate TTvNet, so the tests compare that network with the expected
// cells and also check that the unit still holds its old code.
class CellsTest : public SectionFixture {
 protected:
  // Marks the rectangle between two cells of network index.
  void Mark(int index, int row1, int column1, int row2, int column2) {
    // The order matters: SelectCells(false) fixes the first corner at the cursor, and
    // SelectCells(true) stretches the mark to wherever the cursor stands by then.
    Open(index, row1, column1);
    edit->SelectCells(false);
    Open(index, row2, column2);
    EXPECT_TRUE(edit->SelectCells(true));
  }
};

TEST_F(CellsTest, ACopiedCoilPastedIntoANarrowerNetworkLandsOnItsOutputColumn) {
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {WideNetToY1(), SeriesNet(1)}));
  ASSERT_TRUE(IsWideNet(Net(0)));
  Open(0, 0, 21);
  ASSERT_TRUE(edit->CopyCells());
  // The cursor's column does not decide where a coil goes: copied from column 21 and pasted at
  // column 3, it lands in column 10, the last of an 11-column network, and replaces the Y0 there.
  Open(1, 0, 3);
  TTvNet pasted;
  ASSERT_TRUE(edit->PasteCells(pasted));
  EXPECT_EQ(pasted.Rows[0].cells[10].kind, quillcore::nkCoil);
  EXPECT_EQ(pasted.Rows[0].cells[10].slotA, kY1);
  EXPECT_EQ(CodeOf(pasted), Bytes({0x4000, 0xC101}));
  EXPECT_EQ(pasted.Start, Net(1).Start);
  EXPECT_EQ(CodeOf(Net(1)), Bytes(SeriesNet(1))) << "the unit itself is not changed";
}

TEST_F(CellsTest, APasteThatDoesNotFitIsRefused) {
  struct Case {
    const char* name;
    std::vector<Words> program;
    int from;  // network copied
    int row1, column1, row2, column2;
    int to, row, column;  // where it is pasted
    int text;
  };
  // The sums behind the refusals: 22 columns exceed 11, six columns from column 8 would need 14,
  // and three rows from row 14 would need 17 where a network holds 16. Text 4218 reports missing
  // columns, 4219 missing rows.
  const Case cases[] = {
      {"22 columns ending in a coil into 11", {WideNetToY1(), SeriesNet(1)}, 0, 0, 0, 0, 21, 1, 0, 0, 4218},
      {"six columns at column 8", {SeriesNet(3), SeriesNet(1)}, 0, 0, 0, 0, 5, 1, 0, 8, 4218},
      {"three rows at row 14 of 15", {ParallelNet(3), ParallelNet(15)}, 0, 0, 0, 2, 0, 1, 14, 0, 4219},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(BuildProgram(*plc, 0x400, c.program));
    Mark(c.from, c.row1, c.column1, c.row2, c.column2);
    ASSERT_TRUE(edit->CopyCells());
    Open(c.to, c.row, c.column);
    // The host is shared by all cases, so older boxes are dropped to compare only what this paste
    // shows.
    host.boxes.clear();
    TTvNet pasted;
    EXPECT_FALSE(edit->PasteCells(pasted));
    EXPECT_EQ(host.boxes, (std::vector<EditorTestHost::Box>{{c.text, 4232, MB_ICONEXCLAMATION}}));
    EXPECT_EQ(pasted.RowCount, 0) << "nothing built";
    // The same plc is rebuilt for the next case, which has to start without this rectangle.
    plc->CellSelection = {};
  }
}

TEST_F(CellsTest, AMarkedRectangleIsCopiedAndPastedAtTheCursor) {
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {SeriesNet(3), SeriesNet(1)}));
  Mark(0, 0, 1, 0, 2);
  ASSERT_TRUE(edit->CopyCells());
  EXPECT_EQ(plc->CellClipboard.FirstColumn, 1);
  EXPECT_EQ(plc->CellClipboard.LastColumn, 2);
  Open(1, 0, 4);
  TTvNet pasted;
  ASSERT_TRUE(edit->PasteCells(pasted));
  EXPECT_EQ(pasted.Rows[0].cells[4].slotA, kX1);
  EXPECT_EQ(pasted.Rows[0].cells[5].slotA, kX2);
  // Columns 1 and 2 moved to 4 and 5. The lines between X0 and the pasted X1 take a code word of
  // their own, while those between X2 and the coil take none.
  EXPECT_EQ(CodeOf(pasted), Bytes({0x4000, 0x8FE4, 0x8001, 0x8002, 0xC100}));
}

TEST_F(CellsTest, CornersInTwoNetworksCopyFromTheTopLeftToTheCursor) {
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {SeriesNet(3), SeriesNet(3)}));
  Open(0, 0, 4);
  edit->SelectCells(false);
  // The second corner is in another network, so column 4 of the first has no part in the result:
  // the copy runs from row 0, column 0 to the cursor in column 2.
  Open(1, 0, 2);
  ASSERT_TRUE(edit->SelectCells(true));
  ASSERT_TRUE(edit->CopyCells());
  const TCellClipboard& clip = plc->CellClipboard;
  EXPECT_EQ(clip.FirstColumn, 0);
  EXPECT_EQ(clip.FirstRow, 0);
  EXPECT_EQ(clip.LastColumn, 2);
  EXPECT_EQ(clip.LastRow, 0);
}

TEST_F(CellsTest, AMarkTakesTheWholeBoxWhoseOriginItHolds) {
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {{0x4000, 0xFD81, 100, 912}}));
  // The timer box covers columns 7 to 9 with its origin in 7, so a mark of 6 to 7 grows to end at
  // 9 and does not cut the box.
  Mark(0, 0, 6, 0, 7);
  EXPECT_EQ(plc->CellSelection.FirstColumn, 6);
  EXPECT_EQ(plc->CellSelection.LastColumn, 9);
  EXPECT_EQ(plc->CellSelection.LastRow, 0);
}

TEST_F(CellsTest, ClearingMarkedCellsBuildsANetworkAndLeavesTheUnit) {
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {SeriesNet(2)}));
  Mark(0, 0, 1, 0, 10);
  TTvNet cleared;
  ASSERT_TRUE(edit->ClearCells(cleared));
  EXPECT_EQ(cleared.Rows[0].cells[0].slotA, kX0);
  for (int c = 1; c <= 10; ++c) EXPECT_EQ(cleared.Rows[0].cells[c].kind, quillcore::nkEmpty) << c;
  // The built network keeps the start address of the one it was made from.
  EXPECT_EQ(cleared.Start, 512);
  EXPECT_EQ(plc->CellSelection.Marking, 0);
  EXPECT_EQ(CodeOf(Net(0)), Bytes(SeriesNet(2))) << "the unit itself is not changed";
}

TEST(ClearCellRect, LinksAtTheEdgesFollowTheCellsOutside) {
  struct Case {
    const char* name;
    int firstRow, lastRow, firstColumn, lastColumn;
    uint8_t want[3];  // links of column 1 in rows 0-2 afterwards
  };
  // X0, X1 and X2 in parallel: column 1 links rows 0-1 and 1-2.
  const uint8_t down = quillcore::lkDown, up = quillcore::lkUp;
  // A cleared cell keeps a link half only if the cell at the other end lies outside the rectangle.
  // Clearing rows 1 and 2 thus keeps row 1's link up to row 0, but drops the link between rows 1
  // and 2, as both its ends are inside.
  const Case cases[] = {
      {"a middle branch: both links stay", 1, 1, 0, 1, {down, uint8_t(up | down), up}},
      {"the last two branches: the link from above stays", 1, 2, 1, 1, {down, up, 0}},
      {"everything: nothing dangles", 0, 2, 1, 1, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int32_t count = 0;
    std::vector<quillcore::NetNodeRow> rows = DrawnRows(ParallelNet(3), count);
    ASSERT_EQ(count, 3);
    rows.resize(3);
    ClearCellRect(rows, c.firstRow, c.lastRow, c.firstColumn, c.lastColumn);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(rows[size_t(r)].cells[1].links & kAllLinks, c.want[r]) << r;
    // Row 1 is in the rectangle in every case, so its contact in column 0 shows whether the first
    // column was respected.
    EXPECT_EQ(rows[1].cells[0].kind, c.firstColumn == 0 ? quillcore::nkEmpty : quillcore::nkContact);
  }
}

TEST_F(CellsTest, SelectingOnACommentSwitchesTheMarkingOff) {
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {SeriesNet(3)}));
  Net(0).SetComment("note");
  Mark(0, 0, 1, 0, 2);
  config.ViewNetQ = true;
  Open(0, 0, 0);
  edit->SetCursor(0, 0);
  ASSERT_EQ(edit->CursorPlace, cpNetComment);
  EXPECT_TRUE(edit->SelectCells(true));
  EXPECT_EQ(plc->CellSelection.Marking, 0);
  EXPECT_FALSE(edit->SelectCells(true)) << "nothing more to switch off";
}

TEST_F(CellsTest, WholeNetworkSelection) {
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {SeriesNet(1), SeriesNet(2), SeriesNet(3)}));
  Open(0);
  edit->SetNetSelectMode(true);
  // The two ends may come in either order: 2 to 1 selects both networks and leaves network 0
  // alone.
  edit->SelectNets(2, 1);
  EXPECT_EQ(Net(0).EditFlags[efSelected], 0);
  EXPECT_EQ(Net(1).EditFlags[efSelected], 1);
  EXPECT_EQ(Net(2).EditFlags[efSelected], 1);
  edit->SelectNets(-1, 2);
  EXPECT_EQ(Net(2).EditFlags[efSelected], 0);
  // Selects a network again so that leaving the mode has something to clear.
  edit->SelectNets(0, 0);
  edit->SetNetSelectMode(false);
  EXPECT_EQ(Net(0).EditFlags[efSelected], 0) << "leaving the mode clears the selection";
}

}  // namespace
