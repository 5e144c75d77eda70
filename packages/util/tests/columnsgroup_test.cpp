/*
 * Tests how column sets travel between a TTvColumnsGroup, a tree view and the settings store.
 * ReadColumns applies a set to the view and makes it current, WriteColumns takes the view's state
 * back into a set, and SaveColumnsGroup and LoadColumnsGroup keep the widths. CurrentIndex is -1
 * until a set is applied, and it decides whether ReadColumns rebuilds the view or only refreshes
 * it.
 */
#include "tvutil/ColumnsGroup.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QTreeWidget>
#include <filesystem>

#include "platform/Paths.h"
#include "tvutil/IniStore.h"
#include "tvutil/Reg.h"

namespace {

// Set 0: two columns; set 1: three.
void Fill(TTvColumnsGroup& g) {
  TTvColumns* s0 = g.Add();
  s0->Add("Name", 80, taLeftJustify);
  s0->Add("Value", 60, taRightJustify);
  TTvColumns* s1 = g.Add();
  s1->Add("Address", 70, taLeftJustify);
  TTvColumn* c = s1->Add("\xd6\xb5", 90, taCenter);  // GBK caption
  c->AutoSize = true;
  c->ImageIndex = 3;
  c->MinWidth = 20;
  c->MaxWidth = 200;
  // A column with no attributes given; the round trip below expects its ImageIndex to come back as
  // -1.
  s1->Add();
}

}  // namespace

TEST(ColumnsGroup, ColumnDefaults) {
  TTvColumn c;
  EXPECT_EQ(c.Alignment, taLeftJustify);
  EXPECT_FALSE(c.AutoSize);
  EXPECT_EQ(c.Caption, "");
  EXPECT_EQ(c.ImageIndex, -1);
  EXPECT_EQ(c.MaxWidth, 0);
  EXPECT_EQ(c.MinWidth, 0);
  EXPECT_EQ(c.Width, 50);
  // This is the global group, which no test here applies to a view, so it has no current set.
  EXPECT_EQ(ColumnsGroup.CurrentIndex, -1);
}

TEST(ColumnsGroup, ApplyingTheCurrentSetAgainOnlyRefreshes) {
  TTvColumnsGroup g;
  Fill(g);
  QTreeWidget view;
  ASSERT_TRUE(g.ReadColumns(1, &view));
  EXPECT_EQ(g.CurrentIndex, 1);
  ASSERT_EQ(view.columnCount(), 3);
  // The GBK bytes D6 B5 from Fill and the UTF-8 bytes E5 80 BC are the same character, so the
  // caption was converted.
  EXPECT_EQ(view.headerItem()->text(1), QString::fromUtf8("\xe5\x80\xbc"));
  EXPECT_EQ(view.columnWidth(0), 70);

  // Marks a rebuild would wipe: an extra column and a changed width.
  view.setColumnCount(4);
  view.headerItem()->setText(3, "extra");
  view.setColumnWidth(0, 33);
  ASSERT_TRUE(g.ReadColumns(1, &view));
  EXPECT_EQ(view.columnCount(), 4);
  EXPECT_EQ(view.headerItem()->text(3), "extra");
  // The refresh puts the width back from 33 to the set's 70 while leaving the column count and the
  // extra caption alone.
  EXPECT_EQ(view.columnWidth(0), 70);

  // Another index forces a rebuild, which cuts the four columns to set 0's two.
  ASSERT_TRUE(g.ReadColumns(0, &view));
  EXPECT_EQ(g.CurrentIndex, 0);
  ASSERT_EQ(view.columnCount(), 2);
  EXPECT_EQ(view.headerItem()->text(1), "Value");
  EXPECT_TRUE(view.headerItem()->textAlignment(1) & Qt::AlignRight);
}

TEST(ColumnsGroup, EveryAttributeSurvivesAViewRoundTrip) {
  TTvColumnsGroup g;
  Fill(g);
  QTreeWidget view;
  ASSERT_TRUE(g.ReadColumns(1, &view));
  TTvColumnsGroup back;
  TTvColumns* s = back.Add();
  // WriteColumns fills existing columns and adds none, so the three must be there first.
  for (int i = 0; i < 3; ++i) s->Add();
  ASSERT_TRUE(back.WriteColumns(0, &view));
  const TTvColumn& c = *s->Columns[1];
  EXPECT_EQ(c.Alignment, taCenter);
  EXPECT_TRUE(c.AutoSize);
  EXPECT_EQ(c.Caption, "\xd6\xb5");
  EXPECT_EQ(c.ImageIndex, 3);
  EXPECT_EQ(c.MinWidth, 20);
  EXPECT_EQ(c.MaxWidth, 200);
  EXPECT_EQ(s->Columns[2]->ImageIndex, -1);
  EXPECT_EQ(s->Columns[0]->Width, 70);
  // Writing into a set does not make it the current one.
  EXPECT_EQ(back.CurrentIndex, -1);
}

TEST(ColumnsGroup, DraggedWidthsAreStoredAndRestoredBySetAndColumn) {
  // Removes settings left by an earlier run, so the widths read below come from this test.
  std::filesystem::remove_all(ConfigDir() + "/Software");
  TReg reg("Software\\Tovrin\\Quillon\\");
  TTvColumnsGroup g;
  Fill(g);
  QTreeWidget view;
  ASSERT_TRUE(g.ReadColumns(1, &view));
  view.setColumnWidth(2, 123);  // the user drags a column
  ASSERT_TRUE(g.WriteColumns(1, &view));
  EXPECT_EQ(g.Sets[1]->Columns[2]->Width, 123);
  ASSERT_TRUE(reg.SaveColumnsGroup("\\Views", "Watch", &g));

  TIniStore s(TIniStore::PathForBaseKey(reg.BaseKey));
  ASSERT_TRUE(s.Load());
  int32_t w = 0;
  // The entry name holds set and column, both counted from 0: Column[1.2] is the third column of
  // set 1.
  EXPECT_TRUE(s.ReadInteger("Software\\Tovrin\\Quillon\\Views\\Watch", "Column[1.2].Width", w));
  EXPECT_EQ(w, 123);
  s.WriteInteger("Software\\Tovrin\\Quillon\\Views\\Watch", "Column[0.5].Width", 999);  // no such column
  ASSERT_TRUE(s.Save());

  TTvColumnsGroup fresh;
  Fill(fresh);
  ASSERT_TRUE(reg.LoadColumnsGroup("\\Views", "Watch", &fresh));
  EXPECT_EQ(fresh.Sets[1]->Columns[2]->Width, 123);
  EXPECT_EQ(fresh.Sets[0]->Columns[1]->Width, 60);
  // The stray entry for column 5 neither fails the load nor adds a column.
  EXPECT_EQ(fresh.Sets[0]->Columns.size(), 2u);
}

TEST(ColumnsGroup, BadArgumentsChangeNothing) {
  TTvColumnsGroup g;
  Fill(g);
  QTreeWidget view;
  view.setColumnCount(5);
  // With two sets the valid indexes are 0 and 1, so 2 is the first one past the end.
  for (int n : {-1, 2, 99}) {
    EXPECT_FALSE(g.ReadColumns(n, &view)) << n;
    EXPECT_FALSE(g.WriteColumns(n, &view)) << n;
  }
  EXPECT_FALSE(g.ReadColumns(0, nullptr));
  EXPECT_FALSE(g.WriteColumns(0, nullptr));
  EXPECT_EQ(view.columnCount(), 5);
  EXPECT_EQ(g.CurrentIndex, -1);

  // The view has more columns than set 0: the set is filled but not extended.
  EXPECT_FALSE(g.WriteColumns(0, &view));
  EXPECT_EQ(g.Sets[0]->Columns.size(), 2u);

  // Refreshing the current set into a view with fewer columns.
  ASSERT_TRUE(g.ReadColumns(1, &view));
  view.setColumnCount(1);
  EXPECT_FALSE(g.ReadColumns(1, &view));
  EXPECT_EQ(view.columnCount(), 1);
}

TEST(ColumnsGroup, ClearEmptiesTheLists) {
  TTvColumnsGroup g;
  Fill(g);
  QTreeWidget view;
  ASSERT_TRUE(g.ReadColumns(0, &view));
  g.Sets[1]->Clear();
  EXPECT_TRUE(g.Sets[1]->Columns.empty());
  g.Clear();
  EXPECT_TRUE(g.Sets.empty());
  EXPECT_EQ(g.CurrentIndex, -1);
  EXPECT_FALSE(g.ReadColumns(0, &view));
  // The group is usable again after Clear.
  g.Add()->Add("Only", 40, taLeftJustify);
  // The view got two columns from the old set 0. Ending with one shows a rebuild, which needs
  // Clear to have reset CurrentIndex; otherwise index 0 would count as already applied.
  ASSERT_TRUE(g.ReadColumns(0, &view));
  EXPECT_EQ(view.columnCount(), 1);
}
