/*
 * Checks TReg, which keeps form geometry, column widths, string lists, single values and fonts as
 * named values under text keys. Most tests reach the same store in two ways: through reg_, and
 * directly through a TIniStore opened on the path derived from the base key. This lets a test
 * plant values that reg_ must cope with, or look at what reg_ really wrote. A recurring rule is
 * that a missing value in a composite load is no failure, whereas a value of the wrong type makes
 * the load return false.
 */
#include "tvutil/Reg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QTreeWidget>
#include <QWidget>
#include <filesystem>

#include "platform/Paths.h"
#include "platform/StringList.h"
#include "tvutil/IniStore.h"
#include "tvutil/RegFont.h"

namespace {

// Ends with a backslash while the sections begin with one, so the keys built below contain a
// doubled separator.
const AnsiString kBase = "Software\\Tovrin\\Quillon\\";

class RegTest : public ::testing::Test {
 protected:
  // Deletes everything stored under Software in the configuration directory, so that no test sees
  // values left by an earlier one. The object name set here becomes the last part of the form's
  // key.
  void SetUp() override {
    std::filesystem::remove_all(ConfigDir() + "/Software");
    form_.setObjectName("FormMain");
  }
  // The store as it is on disk now.
  TIniStore Stored() {
    // The path follows reg_.BaseKey at the moment of the call, so a test that changes BaseKey also
    // changes which store is opened. Load must succeed even when nothing has been saved yet.
    TIniStore s(TIniStore::PathForBaseKey(reg_.BaseKey));
    EXPECT_TRUE(s.Load());
    return s;
  }
  // Loads the whole store, changes one value and saves it again, so values planted earlier
  // survive.
  void Put(const AnsiString& key, const AnsiString& name, int32_t v) {
    TIniStore s = Stored();
    s.WriteInteger(key, name, v);
    ASSERT_TRUE(s.Save());
  }
  void PutString(const AnsiString& key, const AnsiString& name, const AnsiString& v) {
    TIniStore s = Stored();
    s.WriteString(key, name, v);
    ASSERT_TRUE(s.Save());
  }

  TReg reg_{kBase};
  QWidget form_;
};

}  // namespace

TEST(RegGlobal, DefaultBaseKey) {
  EXPECT_EQ(Reg.BaseKey, "Software\\Tovrin\\Reg\\v1.0");
  EXPECT_EQ(TReg().BaseKey, "Software\\Tovrin\\Reg\\v1.0");
}

TEST_F(RegTest, LoadFormOnAFreshStoreCreatesTheKeyAndLeavesTheForm) {
  form_.setGeometry(40, 50, 300, 200);
  // A key without values counts as success, and the load itself creates that key. The 3 combines
  // flag 1, position, with flag 2, size.
  EXPECT_TRUE(reg_.LoadForm(&form_, 3));
  EXPECT_TRUE(Stored().KeyExists(kBase + "\\Form\\FormMain"));
  EXPECT_EQ(form_.geometry(), QRect(40, 50, 300, 200));
}

TEST_F(RegTest, FormFlagsSelectPositionAndSize) {
  form_.setGeometry(10, 20, 300, 200);
  ASSERT_TRUE(reg_.SaveForm(&form_, 3));
  int32_t v = 0;
  EXPECT_TRUE(Stored().ReadInteger(kBase + "\\Form\\FormMain", "Width", v));
  EXPECT_EQ(v, 300);

  // The form is given a different geometry first, so each load shows exactly which half it
  // restores: flag 2 brings back 300 by 200 and leaves the position at 1, 2.
  form_.setGeometry(1, 2, 30, 40);
  ASSERT_TRUE(reg_.LoadForm(&form_, 2));
  EXPECT_EQ(form_.geometry(), QRect(1, 2, 300, 200));
  ASSERT_TRUE(reg_.LoadForm(&form_, 1));
  EXPECT_EQ(form_.geometry(), QRect(10, 20, 300, 200));
}

// Left and Top are applied one by one, and the missing Top keeps the form's present value of 6.
TEST_F(RegTest, StoredLeftWithoutTopMovesOnlyHorizontally) {
  Put(kBase + "\\Form\\FormMain", "Left", 77);
  form_.move(5, 6);
  EXPECT_TRUE(reg_.LoadForm(&form_, 3));
  EXPECT_EQ(form_.pos(), QPoint(77, 6));
}

TEST_F(RegTest, ColumnWidthsStopAtTheFirstMissingColumn) {
  QTreeWidget list;
  list.setObjectName("ListView1");
  list.setColumnCount(3);
  QTableWidget grid(2, 3);
  grid.setObjectName("Grid1");
  // Both kinds of widget go through the same steps, because their widths are stored under the same
  // value names.
  for (QWidget* control : {static_cast<QWidget*>(&list), static_cast<QWidget*>(&grid)}) {
    SCOPED_TRACE(control->objectName().toStdString());
    auto width = [control](int i) {
      if (auto* l = qobject_cast<QTreeWidget*>(control)) return l->columnWidth(i);
      return static_cast<QTableWidget*>(control)->columnWidth(i);
    };
    // Taken before the load, to prove later that columns 1 and 2 were not touched.
    const int w1 = width(1), w2 = width(2);
    AnsiString key = kBase + "\\Form\\FormMain\\" + control->objectName().toStdString();
    Put(key, "ColWidth0", 120);
    // ColWidth1 is left out on purpose. Loading stops at that gap, so the stored 90 for column 2
    // is never applied.
    Put(key, "ColWidth2", 90);
    EXPECT_TRUE(reg_.LoadControl(&form_, control, 1));
    EXPECT_EQ(width(0), 120);
    EXPECT_EQ(width(1), w1);
    EXPECT_EQ(width(2), w2);

    // Saving writes the column that was missing too, which closes the gap for later loads.
    EXPECT_TRUE(reg_.SaveControl(&form_, control, 1));
    int32_t v = 0;
    EXPECT_TRUE(Stored().ReadInteger(key, "ColWidth1", v));
    EXPECT_EQ(v, w1);
  }
}

TEST_F(RegTest, OtherControlsAreRefusedWithoutTouchingTheStore) {
  QLineEdit edit;
  edit.setObjectName("Edit1");
  EXPECT_FALSE(reg_.LoadControl(&form_, &edit, 1));
  EXPECT_FALSE(reg_.SaveControl(&form_, &edit, 1));
  EXPECT_FALSE(reg_.LoadControl(&form_, nullptr, 1));
  // Unlike LoadForm, a refused control must not even create the Form key.
  EXPECT_FALSE(Stored().KeyExists(kBase + "\\Form"));
}

// Saving overwrites items by index and never deletes. ItemCnt alone decides how many are valid, so
// Item5 and Item6 remain in the store after the shorter save.
TEST_F(RegTest, SavingFewerStringsLeavesStaleItemsThatAreNeverRead) {
  TStringList seven, five;
  for (int i = 0; i < 7; ++i) seven.Add("old" + std::to_string(i));
  for (int i = 0; i < 5; ++i) five.Add("new" + std::to_string(i));
  ASSERT_TRUE(reg_.SaveStrings("\\RecentProject", &seven));
  ASSERT_TRUE(reg_.SaveStrings("\\RecentProject", &five));

  TIniStore s = Stored();
  const AnsiString key = kBase + "\\RecentProject";
  int32_t count = 0;
  AnsiString stale;
  EXPECT_TRUE(s.ReadInteger(key, "ItemCnt", count));
  EXPECT_EQ(count, 5);
  EXPECT_TRUE(s.ReadString(key, "Item5", stale));
  EXPECT_EQ(stale, "old5");
  EXPECT_TRUE(s.ReadString(key, "Item6", stale));

  TStringList loaded;
  // Loading appends to the list instead of clearing it, so the count becomes 1 + 5 = 6.
  loaded.Add("already here");
  EXPECT_TRUE(reg_.LoadStrings("\\RecentProject", &loaded));
  ASSERT_EQ(loaded.Count(), 6);
  EXPECT_EQ(loaded[0], "already here");
  for (int i = 0; i < 5; ++i) EXPECT_EQ(loaded[i + 1], "new" + std::to_string(i));
}

// ItemCnt says 3, but Item1 is absent, so reading ends after Item0 and Item2 is not reached. The
// result is still true.
TEST_F(RegTest, LoadStringsStopsAtAMissingItem) {
  const AnsiString key = kBase + "\\List";
  Put(key, "ItemCnt", 3);
  PutString(key, "Item0", "a");
  PutString(key, "Item2", "c");
  TStringList list;
  EXPECT_TRUE(reg_.LoadStrings("\\List", &list));
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list[0], "a");
}

TEST_F(RegTest, SingleValues) {
  ASSERT_TRUE(reg_.SaveInteger("\\Options", "Zoom", -12));
  // Bytes above 0x7F and a backslash in the value must come back unchanged.
  ASSERT_TRUE(reg_.SaveString("\\Options", "Last", "\xd6\xd0 C:\\p"));
  ASSERT_TRUE(reg_.SaveBoolean("\\Options", "Grid", true));
  int i = 0;
  AnsiString s;
  bool b = false;
  EXPECT_TRUE(reg_.LoadInteger("\\Options", "Zoom", i));
  EXPECT_EQ(i, -12);
  EXPECT_TRUE(reg_.LoadStringA("\\Options", "Last", s));
  EXPECT_EQ(s, "\xd6\xd0 C:\\p");
  int32_t raw = 0;
  EXPECT_TRUE(Stored().ReadInteger(kBase + "\\Options", "Grid", raw));
  EXPECT_EQ(raw, 1);

  // A stored boolean is an integer, and 2 has to read as true just as 1 does.
  Put(kBase + "\\Options", "Grid", 2);
  EXPECT_TRUE(reg_.LoadBoolean("\\Options", "Grid", b));
  EXPECT_TRUE(b);
  Put(kBase + "\\Options", "Grid", 0);
  EXPECT_TRUE(reg_.LoadBoolean("\\Options", "Grid", b));
  EXPECT_FALSE(b);

  // Missing values leave the targets alone.
  i = 5, s = "keep", b = true;
  EXPECT_FALSE(reg_.LoadInteger("\\Options", "None", i));
  EXPECT_FALSE(reg_.LoadStringA("\\Options", "None", s));
  EXPECT_FALSE(reg_.LoadBoolean("\\Options", "None", b));
  EXPECT_EQ(i, 5);
  EXPECT_EQ(s, "keep");
  EXPECT_TRUE(b);
}

TEST_F(RegTest, ValuesOfTheWrongTypeFailTheLoadAndChangeNothing) {
  const AnsiString opt = kBase + "\\Options";
  PutString(opt, "Zoom", "twelve");
  Put(opt, "Title", 3);
  int i = 5;
  AnsiString s = "keep";
  bool b = false;
  EXPECT_FALSE(reg_.LoadInteger("\\Options", "Zoom", i));
  // A boolean is read as an integer, so the text value fails here as well.
  EXPECT_FALSE(reg_.LoadBoolean("\\Options", "Zoom", b));
  EXPECT_FALSE(reg_.LoadStringA("\\Options", "Title", s));
  EXPECT_EQ(i, 5);
  EXPECT_FALSE(b);
  EXPECT_EQ(s, "keep");

  // A composite load skips the bad value, applies the rest and reports false.
  PutString(kBase + "\\Form\\FormMain", "Left", "x");
  Put(kBase + "\\Form\\FormMain", "Top", 33);
  form_.move(4, 4);
  EXPECT_FALSE(reg_.LoadForm(&form_, 1));
  EXPECT_EQ(form_.pos(), QPoint(4, 33));

  Put(kBase + "\\List", "ItemCnt", 3);
  PutString(kBase + "\\List", "Item0", "a");
  Put(kBase + "\\List", "Item1", 9);
  TStringList list;
  // Item1 is an integer where text is expected. The item read before it stays in the list, but the
  // load reports false.
  EXPECT_FALSE(reg_.LoadStrings("\\List", &list));
  EXPECT_EQ(list.Count(), 1);

  // An ItemCnt that is not a number adds nothing, and the list keeps its one entry from the load
  // above.
  PutString(kBase + "\\Count", "ItemCnt", "many");
  EXPECT_FALSE(reg_.LoadStrings("\\Count", &list));
  EXPECT_EQ(list.Count(), 1);
}

TEST_F(RegTest, FontKeepsCharsetColourSizeAndNameButNotStyle) {
  TFont saved;
  saved.Charset = 134;
  saved.Color = 0x0000FF00;
  saved.SetSize(12);
  saved.Name = "\xcb\xce\xcc\xe5";  // a GBK face name
  saved.Pitch = fpFixed;
  saved.Style = fsBold | fsItalic;
  ASSERT_TRUE(reg_.SaveFont("\\Fonts", "Editor", &saved));
  EXPECT_TRUE(Stored().KeyExists(kBase + "\\Fonts\\Editor"));

  TFont loaded;
  EXPECT_TRUE(reg_.LoadFont("\\Fonts", "Editor", &loaded));
  EXPECT_EQ(loaded.Charset, 134);
  EXPECT_EQ(loaded.Color, 0x0000FF00);
  EXPECT_EQ(loaded.Size(), 12);
  // Derived from the size: 12 * 96 / 72 = 16, stored with a minus sign.
  EXPECT_EQ(loaded.Height, -16);
  EXPECT_EQ(loaded.Name, saved.Name);
  EXPECT_EQ(loaded.Pitch, fpFixed);
  // Bold and italic were set on the saved font, but the style is not stored, so the loaded font
  // keeps its default.
  EXPECT_EQ(loaded.Style, 0);
}

TEST_F(RegTest, FontSizeWinsOverHeightAndJunkIsSkipped) {
  const AnsiString key = kBase + "\\Fonts\\F";
  Put(key, "Height", -40);
  Put(key, "Size", 9);
  // 300 does not fit a charset byte, and 7 is not accepted as a pitch. Both fields keep their
  // defaults and the load returns false, yet the valid size is still applied.
  Put(key, "Charset", 300);
  Put(key, "Pitch", 7);
  TFont f;
  EXPECT_FALSE(reg_.LoadFont("\\Fonts", "F", &f));
  EXPECT_EQ(f.Size(), 9);
  EXPECT_EQ(f.Charset, TFont().Charset);
  EXPECT_EQ(f.Pitch, fpDefault);
  // System colours (high bit set) survive the 32-bit signed store.
  f.Color = int32_t(0x8000000Fu);
  ASSERT_TRUE(reg_.SaveFont("\\Fonts", "F", &f));
  TFont g;
  EXPECT_TRUE(reg_.LoadFont("\\Fonts", "F", &g));
  EXPECT_EQ(uint32_t(g.Color), 0x8000000Fu);
}

// A section without a leading backslash runs into the base key: Quillon and Opt become QuillonOpt.
// Callers have to supply the separator themselves.
TEST_F(RegTest, KeysAreBaseKeyPlusSectionUnchanged) {
  reg_.BaseKey = "Software\\Tovrin\\Quillon";
  ASSERT_TRUE(reg_.SaveInteger("Opt", "A", 1));
  ASSERT_TRUE(reg_.SaveInteger("\\Sub", "B", 2));
  TIniStore s = Stored();
  int32_t v = 0;
  // No separator is added between the base key and the section.
  EXPECT_TRUE(s.ReadInteger("Software\\Tovrin\\QuillonOpt", "A", v));
  EXPECT_FALSE(s.KeyExists("Software\\Tovrin\\Quillon\\Opt"));
  EXPECT_TRUE(s.ReadInteger("Software\\Tovrin\\Quillon\\Sub", "B", v));
  // The product key ends with a backslash: the doubled separator names the same key.
  reg_.BaseKey = kBase;
  EXPECT_TRUE(reg_.LoadInteger("\\Sub", "B", v));
  EXPECT_EQ(v, 2);
}

TEST_F(RegTest, AnUnreadableStoreFailsEveryOperation) {
  // A directory placed where the store's file belongs makes it impossible to read or write as a
  // file.
  std::filesystem::create_directories(TIniStore::PathForBaseKey(kBase));
  int i = 0;
  TStringList list;
  EXPECT_FALSE(reg_.SaveInteger("\\X", "A", 1));
  EXPECT_FALSE(reg_.LoadInteger("\\X", "A", i));
  EXPECT_FALSE(reg_.LoadForm(&form_, 3));
  EXPECT_FALSE(reg_.LoadStrings("\\X", &list));
}
