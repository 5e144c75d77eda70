/*
 * Checks how names compare when ASCII letter case is ignored and how a free numbered name is
 * found. A table of pairs drives the comparison in both directions, while the naming tests pass in
 * a predicate that decides which names are taken.
 */
#include "monitor/core/NameKeys.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Reduces a comparison to -1, 0 or 1, so the tests don't depend on the size of the result.
int Sign(int v) { return (v > 0) - (v < 0); }

struct Order {
  const char* a;
  const char* b;
  int sign;
};

// clang-format off
const Order kOrders[] = {
  {"Tab",       "TAB",       0},
  {"tab",       "Tab0",     -1},
  {"Tab0",      "TabA",     -1},  // digits before letters
  {"a",         "B",        -1},  // letters fold before comparing
  {"_x",        "ax",       -1},
  {"\xB1\xED",  "\xB1\xED", 0},   // a double-byte character
  {"\x81\x41",  "\x81\x61", -1},  // trail bytes that look like A and a don't fold
  {"\x81\x61",  "\x81\x41", 1},
  {"A\x81\x41", "a\x81\x41", 0},
  {"Ab",        "ab\xB1",   -1},
};
// clang-format on

TEST(NameKeys, CompareFoldsAsciiLettersOnly) {
  for (const Order& o : kOrders) {
    SCOPED_TRACE(std::string(o.a) + " / " + o.b);
    EXPECT_EQ(Sign(CompareNamesNoCase(o.a, o.b)), o.sign);
    EXPECT_EQ(Sign(CompareNamesNoCase(o.b, o.a)), -o.sign);
    EXPECT_EQ(SameNameNoCase(o.a, o.b), o.sign == 0);
  }
}

TEST(NameKeys, UniqueNameAppendsTheFirstFreeCounter) {
  // Tab clashes with tab and TAB0 despite their case and gets 1. Page finds 0 and 1 taken and
  // fills the gap at 2, before Page3.
  const std::set<std::string> taken = {"tab", "TAB0", "Page", "Page0", "Page1", "Page3"};
  auto isTaken = [&](const AnsiString& n) {
    for (const std::string& t : taken)
      if (SameNameNoCase(t, n)) return true;
    return false;
  };
  EXPECT_EQ(UniqueNumberedName("Free", isTaken), "Free");
  EXPECT_EQ(UniqueNumberedName("Tab", isTaken), "Tab1");
  EXPECT_EQ(UniqueNumberedName("Page", isTaken), "Page2");
}

TEST(NameKeys, UniqueNameEndsAtTheLastCounter) {
  // The counter runs from 0 to 99999, so the last candidate is the one left free.
  auto allButLast = [](const AnsiString& n) { return n != "N99999"; };
  EXPECT_EQ(UniqueNumberedName("N", allButLast), "N99999");
  int asked = 0;
  auto everything = [&](const AnsiString&) { return ++asked, true; };
  EXPECT_EQ(UniqueNumberedName("N", everything), "???");
  EXPECT_EQ(asked, 1 + 100000);  // the name and its 100,000 counters, not "???"
}

}  // namespace
