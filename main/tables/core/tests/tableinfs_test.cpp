/*
 * Exercises the list that holds tables: order and lookup by name, creation with and without a
 * dialog, editing, moving tables between lists, size limits and overlapping register ranges.
 * ScriptedUI is reached through the list's UI pointer; its header callback changes the table as a
 * user would and returns whether the dialog was confirmed. It logs its calls, so the tests can
 * compare which dialogs were asked for and in what order. Tests keep plain pointers to listed
 * tables, which stay usable until the table is deleted or its list is cleared.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tables/core/TTableInfs.h"
#include "tables/core/TableUI.h"

namespace {

// Plays the user's part in the header dialog and the editors, and records
// what was asked.
class ScriptedUI : public TTableUI {
 public:
  // The default answer is "cancelled", so a test has to install its own callback to get a table
  // through the dialog.
  std::function<bool(TTableInf&)> header = [](TTableInf&) { return false; };
  bool editorOk = false;
  std::vector<std::string> calls;

  bool ShowHeaderDialog(TTableInf& table, const AnsiString& presetRef) override {
    // Logged before the callback runs, so the entry shows the mode and reference as the list
    // passed them, not as the user left them.
    calls.push_back("header mode " + std::to_string(table.HeaderMode()) + " ref '" + presetRef + "'");
    return header(table);
  }
  bool ShowEditor(TTableInf& table) override {
    calls.push_back("editor " + table.Name);
    return editorOk;
  }
  void ReadTableData(TTableInf& table, bool fromPLC) override {
    calls.push_back(std::string("read ") + (fromPLC ? "PLC " : "ROR ") + table.Name);
  }
};

// A table with words words of content.
TTableInf* Add(TTableInfs& list, const char* name, const char* ref, int words = 0, uint32_t type = ttUReg) {
  TTableInf* t = list.NewTable(tfNoDialog, type, name, ref);
  StoreRecordWords(t->Data, std::vector<uint16_t>(size_t(words), 0x1234));
  return t;
}

std::vector<AnsiString> Names(const TTableInfs& list) {
  std::vector<AnsiString> out;
  for (int i = 0; i < list.Count(); ++i) out.push_back(list.Items(i)->Name);
  return out;
}

TEST(TableList, SortedByNameWithoutRegardToCase) {
  TTableInfs list;
  for (const char* n : {"beta", "Alpha", "gamma", "ALPHA1", "Beta0"}) Add(list, n, "R0");
  // Compared byte by byte, "ALPHA1" would come before "Alpha" and "Beta0" before "beta"; ignoring
  // case, the shorter name comes first in both pairs.
  EXPECT_EQ(Names(list), (std::vector<AnsiString>{"Alpha", "ALPHA1", "beta", "Beta0", "gamma"}));
  EXPECT_EQ(list.FindTable("GAMMA")->Name, "gamma");
  EXPECT_EQ(list.FindTable("gam"), nullptr);
  for (int i = 0; i < list.Count(); ++i) EXPECT_EQ(list.Items(i)->Owner, &list);
}

TEST(TableList, NamesAreKeysWithoutRegardToCase) {
  TTableInfs list;
  TTableInf* tab = Add(list, "Tab", "R0");
  Add(list, "Tab0", "R0");
  EXPECT_EQ(list.FindTable("tab"), tab);
  // "TAB" is taken by "Tab" and "TAB0" by "Tab0", so the first free number is 1.
  EXPECT_EQ(list.GetUniqueName("TAB"), "TAB1");
  EXPECT_EQ(list.GetUniqueName("Other"), "Other");
  // A rename to a name already in the list is refused, and the table's own entry counts as well.
  EXPECT_EQ(list.RenameTable(tab, "TAB"), 0);  // its own name in other case
  EXPECT_EQ(list.RenameTable(tab, "tab0"), 0);
  EXPECT_EQ(tab->Name, "Tab");

  EXPECT_EQ(list.RenameTable(tab, "Zed"), 1);
  EXPECT_EQ(Names(list), (std::vector<AnsiString>{"Tab0", "Zed"}));  // moved to its sorted place
  // Naming the list as owner is not enough: a table that is not an entry of the list cannot be
  // renamed through it.
  TTableInf stray(&list);
  stray.Name = "Stray";
  EXPECT_EQ(list.RenameTable(&stray, "New"), 0);
}

TEST(TableList, NoDialogAddsUnderTheNameOrTheFirstFreeOne) {
  TTableInfs list;
  TTableInf* first = list.NewTable(tfNoDialog | tfOnline, ttASCII, "Msg", "r100");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Flags, tfNoDialog | tfOnline);
  EXPECT_EQ(first->Ref, "r100");
  // The lower-case reference is kept as typed but still understood: 3840 - 100 = 3740 words of
  // room.
  EXPECT_EQ(first->MaxSize, 3740);
  TTableInf* second = list.NewTable(tfNoDialog, ttASCII, "MSG", "R200");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Name, "MSG0");
  EXPECT_EQ(list.Count(), 2);
}

TEST(TableList, TemporaryTablesStayOutOfTheList) {
  TTableInfs list;
  TTableInf* unnamed = Add(list, "", "R0", 1);  // a listed table may carry an empty name too
  // A temporary table drops the name it is given, and its room follows from the reference: 4096 -
  // 100 = 3996.
  TTableInf* temp = list.NewTable(tfTemporary | tfFromPLC | tfOnline, ttMotionC, "ignored", "D100");
  ASSERT_NE(temp, nullptr);
  EXPECT_EQ(temp->Name, "");
  EXPECT_EQ(temp->Owner, &list);
  EXPECT_EQ(temp->MaxSize, 3996);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.IndexOf(temp), -1);

  // Freeing the temporary table leaves the listed table of the same name alone.
  EXPECT_TRUE(list.DeleteTable(temp));
  ASSERT_EQ(list.Count(), 1);
  // Both tables have an empty name, so deletion has to go by pointer; going by name would remove
  // this one instead.
  EXPECT_EQ(list.Items(0), unnamed);
  EXPECT_FALSE(list.DeleteTable(nullptr));
  EXPECT_TRUE(list.DeleteTable(unnamed));
  EXPECT_EQ(list.Count(), 0);
}

TEST(TableList, NewTableThroughTheHeaderDialog) {
  TTableInfs list;
  EXPECT_EQ(list.NewTable(0, ttLinkTable | ttHSLinkTable, "", "R10"), nullptr);  // no dialogs at all

  ScriptedUI ui;
  list.UI = &ui;
  EXPECT_EQ(list.NewTable(0, ttLinkTable | ttHSLinkTable, "", "R10"), nullptr);  // cancelled
  EXPECT_EQ(list.Count(), 0);

  // The callback receives the table before it is listed. Type may hold several kind bits on entry,
  // and the dialog has to narrow it to one.
  ui.header = [](TTableInf& t) {
    EXPECT_EQ(t.Type, uint32_t(ttLinkTable | ttHSLinkTable));  // the kinds the dialog offers
    t.Type = ttHSLinkTable;
    t.Name = "Link";
    t.SetRef("R10");
    t.Flags |= tfSourceValid;
    return true;
  };
  TTableInf* t = list.NewTable(0, ttLinkTable | ttHSLinkTable, "", "R10");
  ASSERT_NE(t, nullptr);
  // The name is known only after the dialog returns, so the table can be found only if it was
  // entered under the name set there.
  EXPECT_EQ(list.FindTable("link"), t);
  EXPECT_EQ(t->Type, uint32_t(ttHSLinkTable));
  // Two entries: the cancelled call and the confirmed one. The call made before UI was set could
  // not ask anybody.
  EXPECT_EQ(ui.calls, (std::vector<std::string>{"header mode 0 ref 'R10'", "header mode 0 ref 'R10'"}));
}

TEST(TableList, EditTableReloadsByTheDialogsFlagsAndFollowsTheName) {
  TTableInfs list;
  ScriptedUI ui;
  list.UI = &ui;
  TTableInf* a = Add(list, "A", "R0");
  Add(list, "M", "R100");
  TTableInf outsider(&list);

  EXPECT_EQ(list.EditTable(nullptr), 0);
  EXPECT_EQ(list.EditTable(&outsider), 0);
  EXPECT_EQ(list.EditTable(a), 0);  // cancelled
  // EditTable sets mode 1 before it asks, and the mode remains after a cancelled dialog.
  EXPECT_EQ(a->HeaderMode(), 1);

  struct Case {
    uint16_t flags;
    const char* newName;
    const char* read;  // nullptr: nothing read
  };
  // The flags left by the dialog choose the source to reload from. The PLC wins when both are set,
  // and with neither flag nothing is read.
  const Case cases[] = {
      {tfFromPLC, "A", "read PLC A"},
      {tfFromROR, "A", "read ROR A"},
      {tfFromPLC | tfFromROR, "A", "read PLC A"},
      {tfSourceValid, "Z", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    ui.calls.clear();
    ui.header = [&](TTableInf& t) {
      // The mode bits must survive, as they say that this is an edit of an existing table; only
      // the other flags are replaced.
      t.Flags = uint16_t((t.Flags & kHeaderModeMask) | c.flags);
      t.Name = c.newName;
      return true;
    };
    EXPECT_EQ(list.EditTable(a), 1);
    std::vector<std::string> want = {"header mode 1 ref ''"};
    if (c.read) want.push_back(c.read);
    EXPECT_EQ(ui.calls, want);
  }
  // The last case renamed A to Z, so its entry had to move behind M.
  EXPECT_EQ(Names(list), (std::vector<AnsiString>{"M", "Z"}));
  EXPECT_EQ(a->EditHeader(), 1);  // through its owner
}

TEST(TableList, EditTableKeepsOneEntryPerName) {
  TTableInfs list;
  ScriptedUI ui;
  list.UI = &ui;
  TTableInf* a = Add(list, "A", "R0");
  Add(list, "B", "R100");
  ui.header = [](TTableInf& t) {
    t.Name = "b";  // a dialog that let a taken name through
    return true;
  };
  // Unlike RenameTable, which refuses a taken name, an edit that was confirmed still counts and
  // the table gets the first free name, here "b0".
  EXPECT_EQ(list.EditTable(a), 1);
  EXPECT_EQ(Names(list), (std::vector<AnsiString>{"B", "b0"}));
}

TEST(TableList, OpenEditorOnlyForTheNineKinds) {
  TTableInfs list;
  ScriptedUI ui;
  list.UI = &ui;
  TTableInf* t = Add(list, "T", "R0", 0, ttMBus);
  EXPECT_FALSE(list.OpenEditor(nullptr));
  EXPECT_FALSE(list.OpenEditor(t));
  ui.editorOk = true;
  EXPECT_TRUE(list.OpenEditor(t));
  // Two kind bits are not one kind, so the list refuses without calling the UI; the log keeps just
  // the two earlier entries.
  t->Type = ttLinkTable | ttHSLinkTable;
  EXPECT_FALSE(list.OpenEditor(t));
  EXPECT_EQ(ui.calls, (std::vector<std::string>{"editor T", "editor T"}));
}

TEST(TableList, CanUseNameByHeaderMode) {
  TTableInfs list;
  TTableInf* a = Add(list, "A", "R0");
  Add(list, "B", "R0");
  EXPECT_TRUE(list.CanUseName(a, "C"));
  // For a new table the name's own entry counts as taken. Mode 1 exempts it, and mode 2 refuses
  // even a free name.
  EXPECT_FALSE(list.CanUseName(a, "a"));  // mode 0: a new table
  a->SetHeaderMode(1);
  EXPECT_TRUE(list.CanUseName(a, "a"));
  EXPECT_FALSE(list.CanUseName(a, "b"));
  a->SetHeaderMode(2);
  EXPECT_FALSE(list.CanUseName(a, "C"));
  EXPECT_FALSE(list.CanUseName(nullptr, "C"));
}

TEST(TableList, FindByTypeRefMatchesExactly) {
  TTableInfs list;
  Add(list, "A", "R100", 0, ttMotionC);
  TTableInf* b = Add(list, "B", "R100", 0, ttMotionM);
  EXPECT_EQ(list.FindByTypeRef(ttMotionM, "R100"), b);
  // References are compared as text with case, unlike names.
  EXPECT_EQ(list.FindByTypeRef(ttMotionM, "r100"), nullptr);
  EXPECT_EQ(list.FindByTypeRef(ttMotionP, "R100"), nullptr);
}

// Without a fixed size, maxSize is the room up to the end of the area: 3840 - 3800 = 40 for R3800,
// and 4096 - 4090 = 6 for D4090. With ror 100, R5000 gets 100 words, while R5100 lies past that
// area and gets 8072 - 5100 = 2972. A fixed size other than 0 replaces the result, even for M100,
// which has no room of its own.
struct SizeCase {
  const char* ref;
  uint16_t ror;
  uint16_t fixed;
  uint16_t maxSize;
};

// clang-format off
const SizeCase kSizes[] = {
  {"R3800", 0,   0,  40},
  {"D4090", 0,   0,  6},
  {"R5000", 100, 0,  100},
  {"R5100", 100, 0,  2972},  // beyond the allocated area
  {"R5000", 0,   0,  3072},
  {"M100",  0,   0,  0},
  {"M100",  0,   12, 12},
  {"R0",    0,   24, 24},
};
// clang-format on

TEST(TableList, MaxSizeFollowsReferenceFixedSizeAndRorSize) {
  for (const SizeCase& c : kSizes) {
    SCOPED_TRACE(c.ref);
    TTableInfs list;
    list.RORSize = c.ror;
    TTableInf* t = list.NewTable(tfNoDialog, ttUReg, "T", c.ref);
    t->SetFixedSize(c.fixed);
    EXPECT_EQ(t->MaxSize, c.maxSize);
    EXPECT_EQ(t->FixedSize, c.fixed);
  }
}

// A range covers start to start + words - 1, so 10 words from R100 end at R109: they meet a table
// at R109 but not one at R110.
struct OverlapCase {
  const char* refA;
  int wordsA;
  const char* refB;
  int wordsB;
  bool overlap;
};

// clang-format off
const OverlapCase kOverlaps[] = {
  {"R100", 10, "R109", 1,  true},
  {"R100", 10, "R110", 5,  false},
  {"R109", 1,  "R100", 10, true},
  {"D0",   10, "R0",   10, false},  // D and R never meet
  {"D4095", 1, "R0",   1,  false},
  {"R100", 0,  "R100", 5,  false},  // no words, no range
  {"abc",  10, "R0",   10, false},  // no start, no range
  {"R5000", 3, "R5002", 1, true},
};
// clang-format on

TEST(TableList, OverlapOfRegisterRanges) {
  for (const OverlapCase& c : kOverlaps) {
    SCOPED_TRACE(std::string(c.refA) + " " + c.refB);
    TTableInfs list;
    Add(list, "A", c.refA, c.wordsA);
    // A single table must not be reported as overlapping itself.
    EXPECT_FALSE(list.HasOverlap());
    Add(list, "B", c.refB, c.wordsB);
    EXPECT_EQ(list.HasOverlap(), c.overlap);
  }
}

TEST(TableList, OverlapFindsAPairAnywhereInTheList) {
  TTableInfs list;
  Add(list, "A", "R0", 5);
  Add(list, "B", "R300", 5);
  Add(list, "C", "D0", 5);
  EXPECT_FALSE(list.HasOverlap());
  // D shares R2 with A (R0 to R4). They are the first and last entries, so comparing only
  // neighbours in the list would miss the pair.
  Add(list, "D", "R2", 1);
  EXPECT_TRUE(list.HasOverlap());
}

TEST(TableList, AddTakeAndClear) {
  TTableInfs list, other;
  TTableInf* a = Add(list, "A", "R0");
  // Ownership passes to the caller, so the plain pointer stays valid for as long as taken, or the
  // list it is moved to, holds the table.
  std::unique_ptr<TTableInf> taken = list.TakeTable(a);
  ASSERT_EQ(taken.get(), a);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.TakeTable(a), nullptr);

  EXPECT_EQ(other.AddTable(std::move(taken)), a);
  // AddTable must switch the owner, otherwise the table would go on pointing at the list it left.
  EXPECT_EQ(a->Owner, &other);
  auto twin = std::make_unique<TTableInf>(&list);
  twin->Name = "a";
  EXPECT_EQ(other.AddTable(std::move(twin)), nullptr);  // the first table of a name wins
  EXPECT_EQ(other.Count(), 1);
  other.Clear();
  EXPECT_EQ(other.Count(), 0);
}

}  // namespace
