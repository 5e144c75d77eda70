/*
 * Runs the page list with status pages as its page type, checking the selected index together with
 * the names. Names match without regard to letter case throughout, and adding a page selects it.
 * The tests therefore follow how adding, showing, deleting, renaming and clearing move the
 * selection, with -1 and a null page standing for none.
 */
#include <gtest/gtest.h>

#include <vector>

#include "monitor/core/TTvPageList.h"
#include "monitor/core/TTvStatusPage.h"

namespace {

using Pages = TTvPageList<TTvStatusPage>;

// Returns void because ASSERT_NE leaves the function with a plain return.
void AddAll(Pages& pages, const std::vector<const char*>& names) {
  for (const char* n : names) ASSERT_NE(pages.AddPage(n), nullptr) << n;
}

std::vector<AnsiString> Names(const Pages& pages) {
  std::vector<AnsiString> out;
  for (int i = 0; i < pages.Count(); ++i) out.push_back(pages.Name(i));
  return out;
}

TEST(PageList, AddAppendsAndSelectsATakenNameSelectsItsPage) {
  Pages pages;
  EXPECT_EQ(pages.Selected(), -1);
  EXPECT_EQ(pages.SelectedPage(), nullptr);
  TTvStatusPage* main = pages.AddPage("Main");
  AddAll(pages, {"Pump", "Valve"});
  EXPECT_EQ(pages.Selected(), 2);

  // MAIN matches Main at index 0, so the selection moves there from 2. The null result means that
  // no page was added, not that nothing happened.
  EXPECT_EQ(pages.AddPage("MAIN"), nullptr);
  EXPECT_EQ(pages.Count(), 3);
  EXPECT_EQ(pages.Selected(), 0);
  EXPECT_EQ(pages.SelectedPage(), main);
  EXPECT_EQ(pages.FindPage("main"), main);
  EXPECT_EQ(pages.FindPage("Mains"), nullptr);
}

TEST(PageList, ShowPageSelectsByName) {
  Pages pages;
  AddAll(pages, {"A", "B"});
  EXPECT_TRUE(pages.ShowPage("a"));
  EXPECT_EQ(pages.Selected(), 0);
  // An unknown name leaves the selection where it was.
  EXPECT_FALSE(pages.ShowPage("C"));
  EXPECT_EQ(pages.Selected(), 0);
}

struct Deletion {
  const char* name;
  int selectedBefore;
  bool deleted;
  int selectedAfter;
  const char* selectedName;  // nullptr: none
};

// clang-format off
const Deletion kDeletions[] = {
  {"B", 1, true,  1, "C"},    // the next tab takes the selected one's place
  {"D", 3, true,  2, "C"},    // the last tab: the one before it
  {"A", 2, true,  1, "C"},    // a tab before the selection keeps the same page
  {"D", 1, true,  1, "B"},    // a tab after it changes nothing
  {"x", 1, false, 1, "B"},
};
// clang-format on

TEST(PageList, DeleteKeepsASensibleSelection) {
  for (const Deletion& d : kDeletions) {
    SCOPED_TRACE(std::string(d.name) + " with " + std::to_string(d.selectedBefore));
    Pages pages;
    AddAll(pages, {"A", "B", "C", "D"});
    // Adding has left D selected, so each case sets its own starting tab.
    pages.Select(d.selectedBefore);
    EXPECT_EQ(pages.DeletePage(d.name), d.deleted);
    EXPECT_EQ(pages.Count(), d.deleted ? 3 : 4);
    EXPECT_EQ(pages.Selected(), d.selectedAfter);
    // At least three pages remain in each case, so the selected index names a page.
    EXPECT_EQ(pages.Name(pages.Selected()), d.selectedName);
  }
}

TEST(PageList, DeletingTheLastPageLeavesNothingSelected) {
  Pages pages;
  AddAll(pages, {"Only"});
  EXPECT_TRUE(pages.DeletePage("ONLY"));
  EXPECT_EQ(pages.Count(), 0);
  EXPECT_EQ(pages.Selected(), -1);
  EXPECT_EQ(pages.SelectedPage(), nullptr);
}

TEST(PageList, RenameRefusesTakenNamesAndAllowsACaseChange) {
  Pages pages;
  AddAll(pages, {"A", "B"});
  // A page's own name doesn't count as taken, which is what lets a change of case through.
  EXPECT_TRUE(pages.CanRenamePage("a", "A"));
  EXPECT_TRUE(pages.CanRenamePage("A", "C"));
  EXPECT_FALSE(pages.CanRenamePage("A", "b"));
  EXPECT_FALSE(pages.CanRenamePage("X", "C"));

  EXPECT_FALSE(pages.RenamePage("A", "b"));
  EXPECT_FALSE(pages.RenamePage("X", "C"));
  EXPECT_EQ(Names(pages), (std::vector<AnsiString>{"A", "B"}));

  // The old name is found whatever its case, and the page keeps its place: b at index 1 becomes
  // bee.
  EXPECT_TRUE(pages.RenamePage("b", "bee"));
  EXPECT_TRUE(pages.RenamePage("a", "a"));
  EXPECT_EQ(Names(pages), (std::vector<AnsiString>{"a", "bee"}));
}

TEST(PageList, UniqueNameAndClear) {
  Pages pages;
  AddAll(pages, {"N", "N0"});
  // n matches N and n0 matches N0, so 1 is the first free counter. The result keeps the spelling
  // asked for.
  EXPECT_EQ(pages.GetUniquePageName("n"), "n1");
  EXPECT_EQ(pages.GetUniquePageName("M"), "M");
  pages.Clear();
  EXPECT_EQ(pages.Count(), 0);
  EXPECT_EQ(pages.Selected(), -1);
  EXPECT_EQ(pages.GetUniquePageName("N"), "N");
}

TEST(PageList, SelectOutOfRangeSelectsNothing) {
  Pages pages;
  AddAll(pages, {"A"});
  // Index 1 is one past the single page and clears the selection; it isn't clamped to the last
  // page.
  pages.Select(1);
  EXPECT_EQ(pages.Selected(), -1);
  pages.Select(0);
  EXPECT_EQ(pages.Selected(), 0);
}

}  // namespace
