// The drop zones of a page: which zone a client point falls in and the part
// of the page a dropped page takes there.
#include "widgets/core/DockAlign.h"

#include <gtest/gtest.h>

void PrintTo(const DockZoneRect& r, std::ostream* os) {
  *os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

namespace {

struct ZoneCase {
  const char* name;
  int w, h, x, y;
  int align;
  DockZoneRect rect;
};

// The fifths of a 100 x 50 client are 20 and 10; a zone's right and bottom
// edges belong to the next zone.
const ZoneCase kZones[] = {
    {"LeftStrip", 100, 50, 19, 25, kDockLeft, {0, 0, 50, 50}},
    {"LeftStripTopCorner", 100, 50, 0, 0, kDockLeft, {0, 0, 50, 50}},
    {"LeftStripBottomCorner", 100, 50, 0, 49, kDockLeft, {0, 0, 50, 50}},
    {"TopAtFirstFifth", 100, 50, 20, 5, kDockTop, {0, 0, 100, 25}},
    {"TopLastRow", 100, 50, 79, 9, kDockTop, {0, 0, 100, 25}},
    {"RightAtFourFifths", 100, 50, 80, 0, kDockRight, {50, 0, 100, 50}},
    {"RightLastPixel", 100, 50, 99, 49, kDockRight, {50, 0, 100, 50}},
    {"BottomAtFourFifths", 100, 50, 50, 40, kDockBottom, {0, 25, 100, 50}},
    {"CentreFirstPixel", 100, 50, 20, 10, kDockClient, {20, 10, 80, 40}},
    {"CentreLastRow", 100, 50, 50, 39, kDockClient, {20, 10, 80, 40}},
    {"OddSizesRoundDown", 103, 57, 51, 28, kDockClient, {20, 11, 80, 44}},
    {"OddSizesRightHalf", 103, 57, 100, 3, kDockRight, {51, 0, 103, 57}},
    // One pixel high: no top fifth, the row is the bottom strip.
    {"OnePixelHigh", 100, 1, 50, 0, kDockBottom, {0, 0, 100, 1}},
};

TEST(DockAlign, ZonesAndRectangles) {
  for (const ZoneCase& c : kZones) {
    DockZoneRect r{-1, -1, -1, -1};
    EXPECT_EQ(ComputeDockAlign(c.w, c.h, c.x, c.y, r), c.align) << c.name;
    EXPECT_EQ(r, c.rect) << c.name;
  }
}

// Points outside the client, and clients too small to have a zone, find
// nothing and leave the rectangle as it was.
TEST(DockAlign, NoZone) {
  const struct {
    const char* name;
    int w, h, x, y;
  } cases[] = {
      {"RightEdge", 100, 50, 100, 25}, {"BottomEdge", 100, 50, 50, 50}, {"Negative", 100, 50, -1, 25},
      {"Above", 100, 50, 50, -1},      {"EmptyClient", 0, 0, 0, 0},     {"NegativeSize", -10, -10, -5, -5},
  };
  for (const auto& c : cases) {
    DockZoneRect r{1, 2, 3, 4};
    EXPECT_EQ(ComputeDockAlign(c.w, c.h, c.x, c.y, r), kDockNone) << c.name;
    EXPECT_EQ(r, (DockZoneRect{1, 2, 3, 4})) << c.name;
  }
}

// Narrower than five pixels there is no left fifth: the whole width is the
// right strip.
TEST(DockAlign, TinyClientIsAllRightStrip) {
  DockZoneRect r;
  EXPECT_EQ(ComputeDockAlign(4, 4, 0, 0, r), kDockRight);
  EXPECT_EQ(r, (DockZoneRect{2, 0, 4, 4}));
}

}  // namespace
