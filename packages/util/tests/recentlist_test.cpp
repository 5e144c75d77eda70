/*
 * Checks the list of recently used files and the menu section made from it. AddItem puts a path
 * in, moves a known one to the front and trims the list to its limit; UpdatePopMenu then rebuilds
 * the entries behind an anchor action. Position 0 is the most recent path, so the expected lists
 * read from newest to oldest.
 */
#include "tvutil/RecentList.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>

namespace {

std::vector<AnsiString> Paths(const TRecentList& r) {
  std::vector<AnsiString> out;
  for (int i = 0; i < r.List.Count(); ++i) out.push_back(r.List[i]);
  return out;
}

// A full list of four: d is the most recent, a the oldest.
TRecentList FullList() {
  TRecentList r;
  // Each path goes in front of the earlier ones, so the last one added ends up first.
  for (const char* p : {"/p/a.qpj", "/p/b.qpj", "/p/c.qpj", "/p/d.qpj"}) r.AddItem(p, -1);
  return r;
}

using V = std::vector<AnsiString>;

}  // namespace

TEST(RecentList, GlobalHoldsFour) { EXPECT_EQ(RecentList.RecentCount(), 4); }

TEST(RecentList, AddItemOrdersTrimsAndClamps) {
  struct Case {
    const char* name;
    const char* path;
    int index;
    V want;
  };
  // A known path is found without regard to case and keeps its stored spelling. Index 4 is the end
  // of a full list, so the new path is inserted there and trimmed off again, which leaves the list
  // as it was.
  const Case cases[] = {
      {"NewPathGoesFirstOldestDrops", "/p/e.qpj", -1, {"/p/e.qpj", "/p/d.qpj", "/p/c.qpj", "/p/b.qpj"}},
      {"KnownPathMovesWithItsStoredCase", "/P/B.QPJ", -1, {"/p/b.qpj", "/p/d.qpj", "/p/c.qpj", "/p/a.qpj"}},
      {"KnownPathIgnoresIndex", "/p/a.qpj", 2, {"/p/a.qpj", "/p/d.qpj", "/p/c.qpj", "/p/b.qpj"}},
      {"FrontPathStays", "/p/d.qpj", -1, {"/p/d.qpj", "/p/c.qpj", "/p/b.qpj", "/p/a.qpj"}},
      {"IndexAtTheEndIsTrimmedAtOnce", "/p/e.qpj", 4, {"/p/d.qpj", "/p/c.qpj", "/p/b.qpj", "/p/a.qpj"}},
      {"IndexInside", "/p/e.qpj", 1, {"/p/d.qpj", "/p/e.qpj", "/p/c.qpj", "/p/b.qpj"}},
      {"IndexPastTheEndIsClamped", "/p/e.qpj", 99, {"/p/d.qpj", "/p/c.qpj", "/p/b.qpj", "/p/a.qpj"}},
      {"NegativeIndexIsClamped", "/p/e.qpj", -7, {"/p/e.qpj", "/p/d.qpj", "/p/c.qpj", "/p/b.qpj"}},
  };
  for (const Case& c : cases) {
    TRecentList r = FullList();
    // The result is true even when the new path was trimmed off at once.
    EXPECT_TRUE(r.AddItem(c.path, c.index)) << c.name;
    EXPECT_EQ(Paths(r), c.want) << c.name;
  }
}

TEST(RecentList, EmptyPathIsRefused) {
  TRecentList r = FullList();
  EXPECT_FALSE(r.AddItem("", -1));
  EXPECT_EQ(r.List.Count(), 4);
}

TEST(RecentList, SetRecentCountKeepsTheMostRecent) {
  TRecentList r = FullList();
  r.SetRecentCount(2);
  // The extra parentheses keep the macro from splitting the braced list at its comma.
  EXPECT_EQ(Paths(r), (V{"/p/d.qpj", "/p/c.qpj"}));
  r.AddItem("/p/e.qpj", -1);
  EXPECT_EQ(Paths(r), (V{"/p/e.qpj", "/p/d.qpj"}));
  // A higher limit doesn't bring back dropped paths: two remain, and the next one makes three.
  r.SetRecentCount(6);
  r.AddItem("/p/f.qpj", -1);
  EXPECT_EQ(r.List.Count(), 3);
}

TEST(RecentList, MenuSectionFollowsTheAnchor) {
  QMenu menu;
  QAction* open = menu.addAction("Open");
  QAction* anchor = menu.addSeparator();
  // These stand for entries of an earlier update; whatever follows the anchor has to be replaced.
  menu.addAction("stale 1");
  menu.addAction("stale 2");

  TRecentList r;
  for (const char* p : {"/p/c.qpj", "/p/b.qpj", "/p/\xe4\xb8\xad.qpj"}) r.AddItem(p, -1);
  std::vector<QAction*> clicked;
  r.UpdatePopMenu(anchor, [&](QAction* a) { clicked.push_back(a); });

  QList<QAction*> actions = menu.actions();
  // An assertion, because the checks below index into the list.
  ASSERT_EQ(actions.size(), 5);
  EXPECT_EQ(actions[0], open);
  EXPECT_EQ(actions[1], anchor);
  EXPECT_EQ(actions[2]->text(), QString::fromUtf8("&1 /p/\xe4\xb8\xad.qpj"));
  EXPECT_EQ(actions[3]->text(), "&2 /p/b.qpj");
  EXPECT_EQ(actions[4]->text(), "&3 /p/c.qpj");
  EXPECT_EQ(actions[4]->statusTip(), "/p/c.qpj");
  // The text carries a number and a mnemonic mark, so the plain path bytes travel in the action's
  // data.
  EXPECT_EQ(actions[2]->data().toByteArray(), QByteArray("/p/\xe4\xb8\xad.qpj"));

  actions[3]->trigger();
  ASSERT_EQ(clicked.size(), 1u);
  EXPECT_EQ(clicked[0], actions[3]);

  r.Clear();
  // With an empty list the update only removes the old entries, and the anchor itself stays.
  r.UpdatePopMenu(anchor, nullptr);
  EXPECT_EQ(menu.actions(), (QList<QAction*>{open, anchor}));
}
