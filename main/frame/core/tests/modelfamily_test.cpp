// The families a comparison sorts program and controller versions into, at
// the edges of each range.
#include "frame/core/ModelFamily.h"

#include <gtest/gtest.h>

using namespace model_family;

// Versions stand on both sides of the borders between ranges: 1359 (0x54F) still belongs to base
// 1280, while 1360 (0x550) begins a base of its own.
TEST(ModelFamily, EdgesOfEachRange) {
  struct Case {
    uint16_t version;
    uint16_t base;
    Series series;
  };
  const Case cases[] = {
      {0x260, 512, kVK},   {767, 512, kVK},     {768, 768, kVke},   {1023, 768, kVke},
      {1024, 1024, kVks},  {0x460, 1024, kVks}, {1279, 1024, kVks}, {1280, 1280, kJqz},
      {0x520, 1280, kJqz}, {1359, 1280, kJqz},  {1360, 1360, kJq},  {1535, 1360, kJq},
  };
  for (const Case& c : cases) {
    const auto f = FamilyOf(c.version);
    // FamilyOf returns an optional, so the ASSERT has to come before the dereference in the next
    // line.
    ASSERT_TRUE(f.has_value()) << c.version;
    EXPECT_EQ(*f, (Family{c.base, c.series})) << c.version;
  }
}

TEST(ModelFamily, NoneFromSixHundred) {
  EXPECT_FALSE(FamilyOf(1536).has_value());
  EXPECT_FALSE(FamilyOf(0x600).has_value());
  EXPECT_FALSE(FamilyOf(0xFFFF).has_value());
}
