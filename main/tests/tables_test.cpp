// The data-table commands on the real project image and table list: tables
// filled from the image's read-only registers or the controller, written
// back, compared, opened, deleted by kind and imported; and the questions
// before status and diagnosis pages go.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <cstdlib>

#include "editor/dialogs/TFormListItem.h"
#include "frame/TTabSelForm.h"
#include "support/CommandFixture.h"
#include "support/StandInTableUI.h"
#include "tables/core/TableSource.h"
#include "tvwin/BtnPanel.h"

namespace {

using namespace command_test;
using Words = std::vector<uint16_t>;

// The first character goes into the low byte, so Chars('A', 'B') is 0x4241. Going through uint8_t
// keeps a char with its top bit set from being sign-extended over the other byte.
uint16_t Chars(char low, char high) { return uint16_t(uint8_t(low) | uint8_t(high) << 8); }

// Stored in a table before a read. If it is still there afterwards, the read left the table alone.
// It has to stay above kImageReads, which copies it while the file's globals are initialised in
// order.
const Words kUnchanged = {0xDEAD};

// Fixture for commands run on form, with the surroundings scripted and recorded. The answers list
// replies to message boxes and boxes keeps what was asked; link plays the controller and logs its
// traffic in calls; views logs the refreshes of menus and tree. A test sets link and answers
// first, runs the command, then compares the logs and the image.
class Tables : public CommandTest {
 protected:
  // The base SetUp comes first because form must exist. The size of 100 is given to both the image
  // and the table list, so that both take R5000 to R5099 as the read-only area.
  void SetUp() override {
    CommandTest::SetUp();
    NewProject(0x500);
    Image().SetRORSize(100);
    Image().UpdateChecksums(false);
    form->Tables.RORSize = 100;
  }
  // Leaves fixed at 0 for a table of dynamic length. The table belongs to form->Tables, so the
  // pointer is good only while the table stays in that list.
  TTableInf* Add(uint32_t type, const char* ref, const char* name = "T", uint16_t fixed = 0) {
    TTableInf* t = form->Tables.NewTable(tfNoDialog, type, name, ref);
    t->SetFixedSize(fixed);
    return t;
  }
  // Values of the image's read-only registers from R<first> on.
  void Ror(uint32_t first, const Words& words) {
    // Each register takes two bytes from the head of the area, so R5001 lies at head + 2. Nothing
    // checks the range: a first below 5000 would wrap round, being unsigned.
    for (size_t i = 0; i < words.size(); ++i)
      Image().SetWord(Image().GetRORHead() + 2 * (first - 5000 + i), words[i]);
  }
  // Reads the image itself rather than a table, so a test sees what a command really stored there.
  Words RorAt(uint32_t first, size_t count) {
    Words w;
    for (size_t i = 0; i < count; ++i)
      w.push_back(Image().Word(Image().GetRORHead() + 2 * (first - 5000 + i)));
    return w;
  }
  // The controller's registers from ref on.
  void Registers(const char* ref, const Words& words) {
    // Replaces just the words given. Registers set by an earlier call keep their values, so a
    // single word can be changed afterwards.
    for (size_t i = 0; i < words.size(); ++i) link.registers[RecordingLink::At(ref, int(i))] = words[i];
  }
};

// One read from the image. For the link case the low byte of 0x0302 is 2, and 2 x 7 + 1 makes 15
// words, so the sixteenth is left out. Servo commands with count 1 take 2 + 9 = 11 words of the 12
// present. Servo parameters come to 24 words whatever the fixed size.
struct ImageCase {
  const char* name;
  uint32_t type;
  const char* ref;
  uint16_t fixed;
  Words ror;  // from the start register on
  // What Data must hold after the read, or kUnchanged where the read must not touch it.
  Words stored;
};

// clang-format off
const ImageCase kImageReads[] = {
  {"servo parameters, dynamic",   ttMotionP, "R5000", 0,  Words(30, 7), Words(24, 7)},
  {"servo parameters, fixed 10",  ttMotionP, "R5000", 10, Words(30, 7), Words(24, 7)},
  {"servo parameters, fixed 40",  ttMotionP, "R5000", 40, Words(40, 7), Words(24, 7)},
  {"text ends at an empty word",  ttASCII,   "R5000", 0,  {Chars('A', 'B'), 0x0000, Chars('C', 'D')}, {Chars('A', 'B')}},
  {"text ends after END",         ttASCII,   "R5000", 0,  {Chars('A', 'B'), Chars('E', 'N'), Chars('D', '?'), Chars('X', 'Y')},
                                                          {Chars('A', 'B'), Chars('E', 'N'), Chars('D', '?')}},
  {"text without an end",         ttASCII,   "R5096", 0,  Words(4, Chars('A', 'B')), Words(4, Chars('A', 'B'))},
  {"servo commands, count 0",     ttMotionC, "R5000", 0,  {0xA55A, 0x0000}, kUnchanged},
  {"servo commands, count 251",   ttMotionC, "R5000", 0,  {0xA55A, 0x00FB}, kUnchanged},
  {"servo commands, count 1",     ttMotionC, "R5000", 0,  {0xA55A, 0x0001, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                                                          {0xA55A, 0x0001, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
  {"link: low byte x 7 + 1",      ttLinkTable, "R5000", 0, {0x0302, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
                                                          {0x0302, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
  {"no values outside the area",  ttMotionP, "R100",  0,  {}, kUnchanged},
};
// clang-format on

TEST_F(Tables, WordsFromTheImagesReadOnlyRegistersByTheRulesOfTheirKind) {
  for (const ImageCase& c : kImageReads) {
    SCOPED_TRACE(c.name);
    // Every case names its table "T", so the one from the case before must go first.
    form->Tables.Clear();
    Image().SetRORSize(100);
    // 200 bytes are the 100 registers of the area. Filling them keeps words of an earlier case
    // from being read as part of this one.
    std::fill(Image().Image + Image().GetRORHead(), Image().Image + Image().GetRORHead() + 200, 0xFF);
    // Skips the letter R, so "R5096" gives 5096. The case at R100 has no words and must not get
    // here, as its offset would fall outside the area.
    if (!c.ror.empty()) Ror(uint32_t(std::atoi(c.ref + 1)), c.ror);
    TTableInf* t = Add(c.type, c.ref, "T", c.fixed);
    StoreRecordWords(t->Data, kUnchanged);
    // The read reports success even where the count is refused or the table lies outside the area;
    // only the contents tell these cases apart.
    EXPECT_TRUE(form->ReadTableData(t, false));
    EXPECT_EQ(RecordWords(t->Data), c.stored);
    EXPECT_TRUE(link.calls.empty()) << "nothing read from a controller";
  }
}

TEST_F(Tables, ReadingFromTheControllerNeedsOne) {
  TTableInf* t = Add(ttMotionP, "R0");
  StoreRecordWords(t->Data, kUnchanged);
  EXPECT_FALSE(form->ReadTableData(t, true));
  EXPECT_FALSE(form->ReadTableData(nullptr, false));
  // Neither refused read may have cleared or overwritten what the table held.
  EXPECT_EQ(RecordWords(t->Data), kUnchanged);

  link.connected = true;
  Registers("R0", Words(24, 5));
  EXPECT_TRUE(form->ReadTableData(t, true));
  EXPECT_EQ(RecordWords(t->Data), Words(24, 5));
  // The table held a single word before, so the length of 24 comes from its kind and not from its
  // old contents.
  EXPECT_TRUE(link.Called("read R0 24"));
}

TEST_F(Tables, WritingOfflineStoresTheValuesInTheImagesReadOnlyArea) {
  TTableInf* t = Add(ttUReg, "R5098");
  StoreRecordWords(t->Data, {1, 2, 3, 4});
  // The words come from Data here; the later calls with false as first argument take them from
  // Source. Four words from R5098 reach past the area, so the image keeps two while the link is
  // still told of all four.
  EXPECT_TRUE(form->WriteTableToPLC(true, t, false, true));
  EXPECT_EQ(RorAt(5098, 2), (Words{1, 2})) << "the allocated area ends at R5099";
  EXPECT_EQ(link.calls, std::vector<std::string>{"values R5098 4"});
  EXPECT_TRUE(form->Modified);
  // Taken before the sums are computed again: had the command left them stale, the second
  // computation would change these bytes and the comparison would fail.
  const std::vector<uint8_t> before(Image().Image, Image().Image + 512);
  Image().UpdateChecksums(false);
  EXPECT_EQ(std::vector<uint8_t>(Image().Image, Image().Image + 512), before) << "the sums are current";

  // From the editor's form, not marking the project: unsaved changes stay marked.
  StoreRecordWords(t->Source, {9, 8});
  EXPECT_TRUE(form->WriteTableToPLC(false, t, true, false));
  EXPECT_EQ(RorAt(5098, 2), (Words{9, 8}));
  EXPECT_TRUE(form->Modified);

  // Nothing to write.
  t->Source.SetSize(4);
  EXPECT_TRUE(form->WriteTableToPLC(false, t, true, false));
  EXPECT_EQ(RorAt(5098, 2), (Words{9, 8}));
}

TEST_F(Tables, AnOlderRunningControllerIsStoppedFirstWhenTheUserAgrees) {
  link.connected = true;
  link.running = true;
  link.cpu = 0x3F0;
  TTableInf* t = Add(ttUReg, "R5010");
  StoreRecordWords(t->Data, {1, 2, 3});

  answers = {QMessageBox::No};
  form->WriteTableToPLC(true, t, false, false);
  ASSERT_EQ(BoxTexts(), std::vector<QString>{QString::fromUtf8("PLC执行中,请停机写入?")});
  EXPECT_EQ(boxes[0].caption, QString::fromUtf8("表格编辑"));
  EXPECT_EQ(boxes[0].icon, QMessageBox::Warning);
  EXPECT_TRUE(link.calls.empty());
  // The refusal holds for the image as well as the controller, so the registers still read as
  // blank.
  EXPECT_EQ(RorAt(5010, 3), Words(3, 0xFFFF)) << "not written at all";

  answers = {QMessageBox::Yes};
  form->WriteTableToPLC(true, t, false, false);
  // The order matters: the stop has to reach the controller before the write.
  EXPECT_EQ(link.calls, (std::vector<std::string>{"stop", "write R5010 3"}));
  EXPECT_EQ(RorAt(5010, 3), (Words{1, 2, 3}));

  // A newer controller takes the table while running; servo parameters always go.
  for (auto [cpu, type] : {std::pair{uint16_t(0x500), ttUReg}, std::pair{uint16_t(0x3F0), ttMotionP}}) {
    // Each round lifts one of the two conditions for the question: first the newer controller with
    // a register table, then the older one with servo parameters.
    link.running = true;
    link.cpu = cpu;
    link.calls.clear();
    boxes.clear();
    t->Type = type;
    form->WriteTableToPLC(true, t, false, false);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(link.calls, std::vector<std::string>{"write R5010 3"});
  }
}

TEST_F(Tables, AGeneralCommunicationTableIsComparedOverEveryWordItStandsFor) {
  link.connected = true;
  TTableInf* t = Add(ttULink, "R0");
  StoreRecordWords(t->Data, {0x0001, 0x0203, 2, 0x41, 0x42});
  BuildSourceFromData(*t);
  Registers("R0", {0x0001, 0x0203, 2, 0x41, 0x42});
  EXPECT_TRUE(form->TableMatchesPLC(t));
  EXPECT_TRUE(link.Called("read R0 5"));

  // Its last data byte differs in the controller.
  Registers("R4", {0x43});
  EXPECT_FALSE(form->TableMatchesPLC(t));

  // Nothing to compare (the words written are Data's), or nothing read: no match.
  t->Data.SetSize(0);
  EXPECT_FALSE(form->TableMatchesPLC(t));
  EXPECT_FALSE(form->TableMatchesPLC(nullptr));
  TTableInf* far = Add(ttMotionP, "D0", "far");
  StoreRecordWords(far->Source, {1, 2});
  EXPECT_FALSE(form->TableMatchesPLC(far));
}

TEST_F(Tables, OpeningATableOnlineOffersTheChoiceOnlyWhenTheContentsDiffer) {
  link.connected = true;
  // The choice is what is tested here: the editor only records its opening
  // and is left with Cancel, so nothing is written back.
  StandInTableUI ui;
  ui.ok = false;
  form->Tables.UI = &ui;
  TTableInf* t = Add(ttMotionP, "R10", "Axis");
  StoreRecordWords(t->Data, Words(24, 1));
  StoreRecordWords(t->Source, Words(24, 1));
  Registers("R10", Words(24, 1));

  // The lower-case name finds the table "Axis", so the lookup ignores case.
  EXPECT_TRUE(form->OpenTableEditor("axis", "D100"));
  EXPECT_TRUE(modal.shown.empty());
  // With equal contents the table counts as the controller's: no question is asked and the monitor
  // reference is kept. Choosing the project's contents below turns both flags round and empties
  // the reference.
  EXPECT_TRUE(t->Flags & tfFromPLC);
  EXPECT_FALSE(t->Flags & tfSourceValid);
  EXPECT_EQ(t->MonitorRef, "D100");
  EXPECT_EQ(t->OSVersion, 0x500);

  // They differ: the project's contents chosen.
  Registers("R10", Words(24, 2));
  QString group;
  // Queued before the command, because the dialog is answered while OpenTableEditor is still
  // running. The cast is unchecked, so the handler must meet the dialog it was written for.
  modal.Add([&group](QDialog& d) {
    auto& f = static_cast<TTabSelForm&>(d);
    group = f.GroupBox1->title();
    // Radio buttons exclude each other only among those with the same parent, so both must sit in
    // the group box for one choice to clear the other.
    EXPECT_EQ(f.RadioButtonSelTab->parentWidget(), f.GroupBox1);
    EXPECT_EQ(f.RadioButtonSelPLC->parentWidget(), f.GroupBox1);
    f.RadioButtonSelTab->setChecked(true);
    f.TvBtnPanel1->OkButton()->click();
  });
  EXPECT_TRUE(form->OpenTableEditor("Axis", "D100"));
  EXPECT_EQ(modal.shown, std::vector<QString>{QString::fromUtf8("PLC表格内容与项目表格内容不一致")});
  EXPECT_EQ(group, QString::fromUtf8("请选择"));
  EXPECT_TRUE(t->Flags & tfSourceValid);
  EXPECT_FALSE(t->Flags & tfFromPLC);
  EXPECT_EQ(t->MonitorRef, "");
  EXPECT_EQ(RecordWords(t->Data), Words(24, 1));

  // The controller's contents chosen: they are read first.
  modal.Add([](QDialog& d) {
    auto& f = static_cast<TTabSelForm&>(d);
    f.RadioButtonSelPLC->setChecked(true);
    f.TvBtnPanel1->OkButton()->click();
  });
  EXPECT_TRUE(form->OpenTableEditor("Axis", "D100"));
  EXPECT_EQ(RecordWords(t->Data), Words(24, 2));
  EXPECT_TRUE(t->Flags & tfFromPLC);

  // Cancelled, an unknown name or an open RUN-mode edit: not opened.
  EXPECT_FALSE(form->OpenTableEditor("Axis", ""));
  EXPECT_FALSE(form->OpenTableEditor("none", ""));
  link.runEditDone = false;
  EXPECT_FALSE(form->OpenTableEditor("Axis", ""));
  // Three openings reached the editor: equal contents, the project's choice and the controller's.
  // The three refused ones added nothing.
  EXPECT_EQ(ui.edited.size(), 3u);
  // ui is a local while form belongs to the fixture, so the pointer must be cleared before the
  // test ends. An ASSERT added above would return early and leave it dangling.
  form->Tables.UI = nullptr;
}

TEST_F(Tables, DeletingLinkTablesListsBothLinkKinds) {
  Add(ttLinkTable, "D0", "Link1");
  Add(ttHSLinkTable, "D100", "Fast");
  Add(ttASCII, "R0", "Text");
  std::vector<QString> listed;
  // Makes a handler that notes the rows offered, picks one by name and presses OK. The name is
  // captured by value because the handler runs after pick has returned. It must be in the list,
  // since front() on an empty result is undefined.
  auto pick = [&listed](const char* name) {
    return [&listed, name](QDialog& d) {
      auto& f = static_cast<TFormListItem&>(d);
      listed.clear();
      for (int i = 0; i < f.ListBox->count(); ++i) listed.push_back(f.ListBox->item(i)->text());
      f.ListBox->findItems(name, Qt::MatchExactly).front()->setSelected(true);
      f.BitBtnOK->click();
    };
  };

  modal.Add(pick("Link1"));
  answers = {QMessageBox::No};
  // The result is true although the user said No, and also when the list is cancelled, so it
  // doesn't tell whether a table was deleted.
  EXPECT_TRUE(form->DeleteTableOfKind(0x20000006));
  EXPECT_EQ(modal.shown, std::vector<QString>{QString::fromUtf8("删除文字表格")});
  EXPECT_EQ(listed, (std::vector<QString>{"Fast", "Link1"}));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, QString::fromUtf8("请确定是否删除 Link1 表格"));
  EXPECT_EQ(boxes[0].caption, QString::fromUtf8("删除文字表格"));
  EXPECT_EQ(boxes[0].defaultButton, QMessageBox::No);
  EXPECT_EQ(form->Tables.Count(), 3);
  EXPECT_FALSE(form->Modified);

  modal.Add(pick("Link1"));
  answers = {QMessageBox::Yes};
  EXPECT_TRUE(form->DeleteTableOfKind(0x20000006));
  EXPECT_EQ(form->Tables.Count(), 2);
  EXPECT_EQ(form->Tables.FindTable("Link1"), nullptr);
  // 536870918 is the kind 0x20000006 in decimal, passed on to the menus.
  EXPECT_EQ(views.calls, (std::vector<std::string>{"menus 536870918", "nodes"}));
  EXPECT_TRUE(form->Modified);

  // Cancelled: nothing asked.
  boxes.clear();
  EXPECT_TRUE(form->DeleteTableOfKind(0x20000006));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(Tables, DeletingAPageAsksWithItsName) {
  for (bool diagnosis : {false, true}) {
    SCOPED_TRACE(diagnosis ? "diagnosis" : "status");
    // Both commands have the same signature, so one member pointer serves for either and the two
    // are held to the same behaviour.
    auto remove = diagnosis ? &TQuillon::DeleteDiagnosisPage : &TQuillon::DeleteStatusPage;
    boxes.clear();
    views.calls.clear();
    // The round before ended with the project marked, which would hide a missing mark in this one.
    form->Modified = false;
    answers = {QMessageBox::No};
    // Unlike deleting a table by kind, a refusal here is reported as false.
    EXPECT_FALSE((form.get()->*remove)("Pump"));
    ASSERT_EQ(BoxTexts(), std::vector<QString>{QString::fromUtf8("请确认是否要删除 Pump 监视页?")});
    EXPECT_EQ(boxes[0].caption, QString::fromUtf8("删除监视页"));
    EXPECT_EQ(boxes[0].icon, QMessageBox::Information);
    EXPECT_TRUE(views.calls.empty());

    answers = {QMessageBox::Yes};
    EXPECT_TRUE((form.get()->*remove)("Pump"));
    const std::string kind = diagnosis ? "diagnosis" : "page";
    EXPECT_EQ(views.calls, (std::vector<std::string>{"delete " + kind + " Pump",
                                                     diagnosis ? "diagnosis pages" : "status pages"}));
    EXPECT_TRUE(form->Modified);
  }
}

TEST_F(Tables, ATableAddedWithoutItsDialogTakesTheControllersWords) {
  link.connected = true;
  Registers("R100", {Chars('A', 'B'), 0x0000});
  EXPECT_TRUE(form->AddTable(ttASCII, "R100", "Msg", true, 3, "D7", true));
  TTableInf* t = form->Tables.FindTable("Msg");
  ASSERT_NE(t, nullptr);
  // The empty word ends the text, so one of the two registers is kept.
  EXPECT_EQ(RecordWords(t->Data), Words{Chars('A', 'B')});
  EXPECT_EQ(SourceWords(*t), Words{Chars('A', 'B')}) << "the editor's text";
  EXPECT_EQ(t->Channel, 3);
  EXPECT_EQ(t->MonitorRef, "D7");
  EXPECT_EQ(t->OSVersion, 0x500);
  // Masked to the three flags that matter here; other bits may be set without failing the test.
  EXPECT_EQ(t->Flags & (tfOnline | tfFromPLC | tfNoDialog), tfOnline | tfFromPLC | tfNoDialog);
  EXPECT_TRUE(link.Called("values R100 1"));
  EXPECT_EQ(views.calls, (std::vector<std::string>{"menus 1", "tables"}));

  // Offline nothing is read, so nothing is kept.
  link.connected = false;
  EXPECT_FALSE(form->AddTable(ttASCII, "R200", "Other", true, 0, "", true));
  EXPECT_EQ(form->Tables.FindTable("Other"), nullptr);

  // An instruction's table serves one edit and isn't kept.
  link.connected = true;
  Registers("R300", Words(24, 4));
  EXPECT_TRUE(form->AddInstructionTable(ttMotionP, "R300", 1, "D0"));
  EXPECT_TRUE(link.Called("read R300 24"));
  // The one table counted is "Msg" from above.
  EXPECT_EQ(form->Tables.Count(), 1);
}

TEST_F(Tables, ImportedTablesTakeAFreeNameAndOverlapsAreOffered) {
  Add(ttUReg, "R5000", "T1");
  StoreRecordWords(form->Tables.FindTable("T1")->Data, {1, 2, 3});
  TTableInfs imported;
  imported.RORSize = 100;
  // Clashes twice with the project's T1: by name, and by place, since three words from R5000 cover
  // R5001 and R5002 as well.
  TTableInf* same = imported.NewTable(tfNoDialog, ttUReg, "T1", "R5001");
  StoreRecordWords(same->Data, {7, 8});
  TTableInf* other = imported.NewTable(tfNoDialog, ttUReg, "T2", "R5050");
  StoreRecordWords(other->Data, {9});

  // Used in the order the boxes appear: Ok for the finished import, Yes for the overlap.
  answers = {QMessageBox::Ok, QMessageBox::Yes};
  form->ImportTables(imported, {same, other});
  // The import empties the source list, so the tables are looked up in the project by name from
  // here on. The clashing T1 became T10, while T2 was free and kept its name.
  EXPECT_EQ(imported.Count(), 0);
  ASSERT_NE(form->Tables.FindTable("T10"), nullptr);
  ASSERT_NE(form->Tables.FindTable("T2"), nullptr);
  EXPECT_EQ(RorAt(5001, 2), (Words{7, 8}));
  EXPECT_EQ(RorAt(5050, 1), Words{9});
  EXPECT_EQ(BoxTexts(), (std::vector<QString>{QString::fromUtf8("完成汇入动作!"),
                                              QString::fromUtf8("表格内容存放位置重叠,是否要调整表格位置")}));
  EXPECT_EQ(boxes[1].caption, QString::fromUtf8("表格检查"));
  EXPECT_TRUE(views.Called("config check"));
  EXPECT_TRUE(form->Modified);
}

TEST_F(Tables, TheCommandsFollowTheProjectAndItsTables) {
  form->UpdateCommandActions();
  EXPECT_TRUE(form->ActionASCII->isEnabled());
  EXPECT_TRUE(form->ActionDelLinkTable->isEnabled());
  EXPECT_TRUE(form->ActionAddASCII->isEnabled());
  EXPECT_FALSE(form->ActionTableAdj->isEnabled()) << "no tables to list";
  EXPECT_TRUE(form->ActionImportTable->isEnabled());
  EXPECT_FALSE(form->ActionExportTable->isEnabled()) << "no tables to export";
  Add(ttASCII, "R0");
  form->UpdateCommandActions();
  EXPECT_TRUE(form->ActionTableAdj->isEnabled());
  EXPECT_TRUE(form->ActionExportTable->isEnabled());
  form->LinkState = 0;
  form->UpdateCommandActions();
  EXPECT_FALSE(form->ActionImportTable->isEnabled()) << "no project";
  EXPECT_FALSE(form->ActionASCII->isEnabled());
  EXPECT_FALSE(form->ActionAddASCII->isEnabled());
  // Deleting stays enabled without a project, unlike opening, adding and importing.
  EXPECT_TRUE(form->ActionDelASCII->isEnabled());
}

}  // namespace
