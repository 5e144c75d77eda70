/*
 * Compares ROR words with register words over a given count, and narrows comparing and copying to
 * the indices flagged in a use vector. The test builds up its flags and arrays step by step, so
 * later checks rest on earlier lines.
 */
#include "tables/core/RorRows.h"

#include <gtest/gtest.h>

namespace {

TEST(RorRows, DifferencesAndTableValues) {
  uint16_t ror[6] = {1, 2, 3, 4, 5, 6};
  const uint16_t reg[6] = {1, 9, 3, 8, 5, 7};
  EXPECT_EQ(RorDifferingRows(ror, reg, 6), (std::vector<int>{1, 3, 5}));
  EXPECT_EQ(RorDifferingRows(ror, reg, 4), (std::vector<int>{1, 3}));

  std::vector<bool> use(kRORMaxWords, false);
  use[0] = use[2] = true;  // equal words only
  EXPECT_FALSE(RorTablesDiffer(use, ror, reg, 6));
  use[3] = true;
  EXPECT_TRUE(RorTablesDiffer(use, ror, reg, 6));
  EXPECT_FALSE(RorTablesDiffer(use, ror, reg, 3));  // beyond the count
  TakeTableValues(use, ror, reg, 6);
  EXPECT_EQ(ror[3], 8);
  EXPECT_EQ(ror[1], 2);  // not a table's
  EXPECT_EQ(ror[5], 6);

  EXPECT_EQ(HighestTableUseBeyond(use, 6), -1);
  // The count itself is already beyond: flag 3 with count 3 gives 3.
  EXPECT_EQ(HighestTableUseBeyond(use, 3), 3);
  use[3071] = true;
  EXPECT_EQ(HighestTableUseBeyond(use, 10), 3071);
  EXPECT_EQ(HighestTableUseBeyond({}, 0), -1);
}

}  // namespace
