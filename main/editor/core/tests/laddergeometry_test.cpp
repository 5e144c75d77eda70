// Where the drawing puts a cell's rectangles and symbol, for the smallest
// metrics (cells 38 x 28, band 25, text height 20), also for cells scrolled out
// to the left or the top, and the rectangles of boxes.
#include "editor/core/LadderGeometry.h"

#include <gtest/gtest.h>

namespace {

// No canvas: every text measures 0 and the metrics take their minimums.
struct SmallMetrics : TTvEditConfig {
  SmallMetrics() {
    EXPECT_EQ(CellWidth, 38);
    EXPECT_EQ(CellHeight, 28);
    EXPECT_EQ(LeftMargin, 25);
  }
};

TEST(LadderGeometry, ContactCellAtColumnZero) {
  const SmallMetrics c;
  const TCellGeometry g = GeometryOf(CellRectAt(25, 0, c), c.TextHeight);
  EXPECT_EQ(g.CellRect, (TRect{25, 0, 64, 29}));  // one pixel over the neighbours
  EXPECT_EQ(g.InnerRect, (TRect{28, 3, 61, 26}));
  EXPECT_EQ(g.CellCenter, (TPoint{44, 14}));
  EXPECT_EQ(g.SymRect, (TRect{39, 13, 49, 23}));
  EXPECT_EQ(g.RungY, 18);
}

TEST(LadderGeometry, HalvingRoundsDownForCellsScrolledOut) {
  const SmallMetrics c;
  // A cell from -20 to 19 across and -20 to 9 down: its centre is (-1, -6),
  // where a division would give (0, -5).
  const TCellGeometry g = GeometryOf(CellRectAt(-20, -20, c), c.TextHeight);
  EXPECT_EQ(g.CellCenter, (TPoint{-1, -6}));
  EXPECT_EQ(g.SymRect.Left, -6);
  EXPECT_EQ(g.RungY, -2);  // (-7 + 3) / 2 rounded down
  EXPECT_EQ(Half(-7), -4);
  EXPECT_EQ(Quarter(-1), -1);
}

TEST(LadderGeometry, BoxRectangles) {
  const SmallMetrics c;
  EXPECT_EQ(BoxRectAt(291, 28, 3, 1, false, c), (TRect{291, 28, 291 + 3 * 38 + 1, 28 + 28 + 1}));
  EXPECT_EQ(BoxRectAt(291, 28, 3, 2, false, c), (TRect{291, 28, 291 + 3 * 38 + 1, 28 + 2 * 28 + 1}));
  // A text definition runs across the 11 cells of a network, ending on its rail.
  EXPECT_EQ(BoxRectAt(25, 0, 3, 1, true, c), (TRect{25, 0, 25 + 11 * 38 - 1, 29}));
}

}  // namespace
