/*
 * Checks which references a status page accepts, where it puts them and how they are found and
 * removed again. The placement table sends each text to a cell that is already taken, so one run
 * shows both outcomes: an accepted text replaces the old item, a refused one leaves it alone. The
 * remaining tests cover the order of items, the results of deleting and clearing, and the limits
 * of a valid place.
 */
#include <gtest/gtest.h>

#include "monitor/core/TTvStatusPage.h"
#include "tvutil/OperandRef.h"

namespace {

// The accepted rows show that the stored text is normalized: "x0" becomes X0, and D4080 becomes P0
// while its type and number stay those of the D register.
struct Placed {
  const char* text;
  int col;
  const char* refText;  // nullptr: refused
  unsigned char type;
  uint16_t number;
};

// clang-format off
const Placed kPlaced[] = {
  {"x0",     0, "X0",    otX,     0},
  {"D4080",  3, "P0",    otD,     4080},
  {"R4164",  6, "V",     otR3968, 4164},
  {"T5",     9, "T5",    otTV,    5},
  {"C210",   0, "C210",  otC32,   210},
  {"dd10",   3, "DD10",  otDD,    10},
  {"R5000",  6, "R5000", otR5000, 5000},
  {"123",    0, nullptr, 0,       0},   // a constant in a reference column
  {"123",    9, nullptr, 0,       0},
  {"123",    1, "123",   otConst, 123}, // only reference columns refuse constants
  {"1.5",    1, nullptr, 0,       0},   // a float prints no reference
  {"Q7",     0, nullptr, 0,       0},
  {"",       0, nullptr, 0,       0},
};
// clang-format on

TEST(StatusPage, AddItemPlacesCanonicalReferencesAndRefusesTheRest) {
  for (const Placed& c : kPlaced) {
    SCOPED_TRACE(c.text);
    TTvStatusPage page;
    // The cell is occupied first, so that a refusal can be told from a replacement by what is
    // found there afterwards.
    TTvStatusItem* before = page.AddItem("M7", c.col, 4);
    ASSERT_NE(before, nullptr);
    TTvStatusItem* item = page.AddItem(c.text, c.col, 4);
    if (!c.refText) {
      EXPECT_EQ(item, nullptr);
      EXPECT_EQ(page.Count(), 1);
      EXPECT_EQ(page.FindItem(c.col, 4), before);  // the cell keeps its item
      continue;
    }
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->RefText, c.refText);
    EXPECT_EQ(item->RefType, c.type);
    EXPECT_EQ(item->RefNumber, c.number);
    EXPECT_EQ(item->Col, c.col);
    EXPECT_EQ(item->Row, 4);
    EXPECT_EQ(item->Format, 0);
    EXPECT_EQ(item->ValueText, "0");
    EXPECT_EQ(page.Count(), 1);  // it replaced the item of its cell
    EXPECT_EQ(page.FindItem(c.col, 4), item);
  }
}

TEST(StatusPage, CellsHoldOneItemWhileAnElementMayStandTwice) {
  TTvStatusPage page;
  page.AddItem("X0", 0, 1);
  page.AddItem("R1", 6, 2);
  // Y0 takes the cell of X0. The old item leaves the list and the new one goes to the end, so R1
  // moves up to index 0.
  TTvStatusItem* y0 = page.AddItem("Y0", 0, 1);
  TTvStatusItem* second = page.AddItem("R1", 3, 1);

  ASSERT_EQ(page.Count(), 3);
  EXPECT_EQ(page.Item(0)->RefText, "R1");  // order of adding, the replaced item gone
  EXPECT_EQ(page.Item(1), y0);
  EXPECT_EQ(page.Item(2), second);
  EXPECT_EQ(page.FindItem(3, 1), second);
  EXPECT_EQ(page.FindItem(6, 2)->RefText, "R1");
  EXPECT_EQ(page.FindItem(9, 1), nullptr);
}

TEST(StatusPage, DeleteAndClearReportWhetherThereWasSomething) {
  TTvStatusPage page;
  EXPECT_FALSE(page.Clear());
  EXPECT_FALSE(page.DeleteItem(0, 1));
  page.AddItem("X0", 0, 1);
  page.AddItem("X1", 3, 1);
  EXPECT_TRUE(page.DeleteItem(0, 1));
  EXPECT_FALSE(page.DeleteItem(0, 1));
  EXPECT_EQ(page.Count(), 1);
  EXPECT_TRUE(page.Clear());
  EXPECT_EQ(page.Count(), 0);
  EXPECT_EQ(page.FindItem(3, 1), nullptr);
}

TEST(StatusPage, PlacesAreReferenceColumnsOfTheItemRows) {
  EXPECT_TRUE(IsPagePlace(0, 1));
  EXPECT_TRUE(IsPagePlace(9, 23));
  EXPECT_FALSE(IsPagePlace(1, 1));
  EXPECT_FALSE(IsPagePlace(12, 1));
  // -3 is a multiple of 3, so a remainder test alone would let it pass; the lower bound must be
  // checked too.
  EXPECT_FALSE(IsPagePlace(-3, 1));
  EXPECT_FALSE(IsPagePlace(0, 0));
  EXPECT_FALSE(IsPagePlace(0, 24));
}

}  // namespace
