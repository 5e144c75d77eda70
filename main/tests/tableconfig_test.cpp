// The table list dialog on the real table list and program image, clicked as
// a user does; the controller is the command fixture's recording link.
#include <gtest/gtest.h>

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest/QTest>

#include "support/CommandFixture.h"
#include "support/StandInTableUI.h"
#include "tables/TFormTableConfig.h"
#include "tables/TFormTableEdit.h"
#include "tvwin/BtnPanel.h"

namespace {

using namespace command_test;
using Calls = std::vector<std::string>;

// Clicks through the table list dialog on a project of OS 0x500 and checks its rows, range
// findings, deletion, setup, editing and the writing of tables to the controller. A test puts
// tables straight into the form's list with Add, then calls Open, which shows a new dialog over
// that list. Message boxes take their replies from answers and are logged in boxes, modal dialogs
// run the steps queued in modal, and calls to the controller are logged in link.calls. Replies,
// steps and link state must be set before the click that uses them.
class TableConfig : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    NewProject(0x500);
    // The image and the table list each hold a size of the ROR area, so both get the same 100
    // words.
    Image().SetRORSize(100);
    form->Tables.RORSize = 100;
  }
  void TearDown() override {
    // The dialog was built on the form's hosts, so it goes before the base class takes the fixture
    // down; left to the member's destructor it would outlive that.
    dialog.reset();
    CommandTest::TearDown();
  }
  // The content is words long, each word 7; fixed is the configured length, and 0 shows in the
  // list as dynamic.
  TTableInf* Add(const char* name, const char* ref, int words, uint32_t type = ttUReg, uint16_t fixed = 0) {
    TTableInf* t = form->Tables.NewTable(tfNoDialog, type, name, ref);
    t->SetFixedSize(fixed);
    StoreRecordWords(t->Data, std::vector<uint16_t>(size_t(words), 7));
    return t;
  }
  // Replaces the dialog of an earlier Open, so a reference got from that one is dead; tests that
  // open twice go on through dialog.
  TFormTableConfig& Open(bool check = false) {
    dialog = std::make_unique<TFormTableConfig>(form->FormsHosts());
    // Set before show, since it is the showing that runs the check and clears the flag.
    dialog->CheckOnShow = check;
    dialog->show();
    return *dialog;
  }
  // The columns are name, first register, last register and configured length.
  QStringList Row(int i) const {
    QTreeWidgetItem* item = dialog->ListView->topLevelItem(i);
    return {item->text(0), item->text(1), item->text(2), item->text(3)};
  }
  QStringList Names() const {
    QStringList n;
    for (int i = 0; i < dialog->ListView->topLevelItemCount(); ++i)
      n << dialog->ListView->topLevelItem(i)->text(0);
    return n;
  }
  void Select(int row) {
    QTreeWidgetItem* item = dialog->ListView->topLevelItem(row);
    // The click goes to the viewport because visualItemRect gives viewport coordinates.
    QTest::mouseClick(dialog->ListView->viewport(), Qt::LeftButton, {},
                      dialog->ListView->visualItemRect(item).center());
  }
  int SelectedRow() const {
    const QList<QTreeWidgetItem*> s = dialog->ListView->selectedItems();
    return s.isEmpty() ? -1 : dialog->ListView->indexOfTopLevelItem(s.front());
  }
  QStringList CheckLines() const {
    QStringList l;
    for (int i = 0; i < dialog->ListBox->count(); ++i) l << dialog->ListBox->item(i)->text();
    return l;
  }
  static void Click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

  std::unique_ptr<TFormTableConfig> dialog;
};

TEST_F(TableConfig, AnEmptyProjectLeavesOnlyOk) {
  TFormTableConfig& d = Open();
  EXPECT_EQ(d.windowTitle(), QString::fromUtf8("表格设定"));
  EXPECT_EQ(d.ListView->topLevelItemCount(), 0);
  for (QPushButton* b : {d.BitBtnSteup, d.BitBtnCheck, d.BitBtnDel, d.BitBtnEdit, d.BitBtnUpdatePLC})
    EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
  EXPECT_FALSE(d.GroupBoxCheck->isVisible());
  EXPECT_TRUE(d.TvBtnPanel->OkButton()->isVisible());
  EXPECT_FALSE(d.TvBtnPanel->CancelButton()->isVisible());
  Click(d.TvBtnPanel->OkButton());
  EXPECT_FALSE(d.isVisible());
}

TEST_F(TableConfig, RowsInNameOrderWithTheirRanges) {
  // Added out of name order. The end column follows the content, not the fixed length: 10 words
  // from R100 end at R109 although 20 are configured, one word ends where it starts, and no words
  // leave the end empty.
  Add("pump", "R100", 10, ttUReg, 20);
  Add("Axis", "D5", 0, ttMotionP);
  Add("msg", "R5000", 1, ttASCII);
  TFormTableConfig& d = Open();
  EXPECT_EQ(Names(), (QStringList{"Axis", "msg", "pump"}));
  EXPECT_EQ(Row(0), (QStringList{"Axis", "D5", "", QString::fromUtf8("动态配置")}));
  EXPECT_EQ(Row(1), (QStringList{"msg", "R5000", "R5000", QString::fromUtf8("动态配置")}));
  EXPECT_EQ(Row(2), (QStringList{"pump", "R100", "R109", "20"}));
  EXPECT_FALSE(d.ListView->topLevelItem(0)->icon(0).isNull());
  EXPECT_TRUE(d.BitBtnCheck->isEnabled());
  EXPECT_FALSE(d.BitBtnSteup->isEnabled()) << "no row selected";
  Select(2);
  for (QPushButton* b : {d.BitBtnSteup, d.BitBtnDel, d.BitBtnEdit}) EXPECT_TRUE(b->isEnabled());
}

TEST_F(TableConfig, TheRangeCheckListsItsFindings) {
  // a covers R100 to R109, b R105 to R106 and c just R109, so b and c each overlap a but not one
  // another.
  Add("a", "R100", 10);
  Add("b", "R105", 2);
  Add("c", "R109", 1);
  TFormTableConfig& d = Open();
  Click(d.BitBtnCheck);
  EXPECT_TRUE(d.GroupBoxCheck->isVisible());
  const auto overlap = [](const char* later, const char* earlier) {
    // The first %s is replaced by its position, which leaves the second as the one match for the
    // replace that follows.
    return QString::fromUtf8("[%s]表格与[%s]表格位置配置有重复")
        .replace(QString::fromUtf8("[%s]表格与[%s]表格位置配置有重复").indexOf("%s"), 2, later)
        .replace(QString("%s"), earlier);
  };
  EXPECT_EQ(CheckLines(), (QStringList{overlap("b", "a"), overlap("c", "a")}));

  // Nothing to find.
  form->Tables.DeleteTable(form->Tables.FindTable("a"));
  form->Tables.DeleteTable(form->Tables.FindTable("b"));
  Add("r", "R5000", 10);
  Open(true);
  EXPECT_TRUE(dialog->GroupBoxCheck->isVisible()) << "checked as it shows";
  EXPECT_EQ(CheckLines(), QStringList{QString::fromUtf8("范围检查正确!")});
  EXPECT_FALSE(dialog->CheckOnShow);

  // The allocated read-only area ends a word early.
  Image().SetRORSize(9);
  // Nine words from R5000 end at R5008, while the table's tenth word lies at R5009.
  Click(dialog->BitBtnCheck);
  EXPECT_EQ(CheckLines(), QStringList{QString::fromUtf8("范围跨越ROR")});
}

TEST_F(TableConfig, DeleteAsksAndKeepsTheSelectedPlace) {
  // All four hold one word at D0, so they overlap and the check has something to list before the
  // delete.
  for (const char* name : {"a", "b", "c", "d"}) Add(name, "D0", 1);
  TFormTableConfig& d = Open();
  Click(d.BitBtnCheck);
  Select(1);
  answers = {QMessageBox::No};
  Click(d.BitBtnDel);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, QString::fromUtf8("请确定是否删除 b 表格"));
  EXPECT_EQ(boxes[0].caption, QString::fromUtf8("删除表格"));
  EXPECT_EQ(boxes[0].icon, QMessageBox::Question);
  EXPECT_EQ(boxes[0].defaultButton, QMessageBox::No);
  // Answered No, the tables and the Modified flag stay, but the check group is emptied and hidden
  // whatever the answer.
  EXPECT_EQ(form->Tables.Count(), 4);
  EXPECT_FALSE(form->Modified);
  EXPECT_FALSE(d.GroupBoxCheck->isVisible()) << "its findings may no longer hold";
  EXPECT_EQ(d.ListBox->count(), 0);

  answers = {QMessageBox::Yes};
  // No new selection is made here: the refused delete left row 1 selected.
  Click(d.BitBtnDel);
  EXPECT_EQ(Names(), (QStringList{"a", "c", "d"}));
  EXPECT_EQ(SelectedRow(), 1) << "a middle row: the same place";
  EXPECT_TRUE(form->Modified);

  // Row 2 is the last of three, so after its delete no row stands at that place and the buttons
  // that need a row go off.
  Select(2);
  answers = {QMessageBox::Yes};
  Click(d.BitBtnDel);
  EXPECT_EQ(Names(), (QStringList{"a", "c"}));
  EXPECT_EQ(SelectedRow(), -1) << "the last row: none";
  EXPECT_FALSE(d.BitBtnDel->isEnabled());
}

TEST_F(TableConfig, SetupRenamesAndTheRowMovesAtOnce) {
  Add("alpha", "R0", 1);
  Add("beta", "R10", 1);
  TFormTableConfig& d = Open();
  Select(0);
  // Queued before the double click, because the step runs inside the modal dialog which that click
  // opens.
  modal.Add([](QDialog& dlg) {
    auto& f = static_cast<TFormTableEdit&>(dlg);
    EXPECT_EQ(f.EditName->text(), "alpha");
    EXPECT_TRUE(f.EditLen->isVisible()) << "an existing table";
    f.EditName->setText("zeta");
    QTest::mouseClick(f.TvBtnPanel->OkButton(), Qt::LeftButton);
  });
  // A double click on the row is the setup command too.
  QTreeWidgetItem* item = d.ListView->topLevelItem(0);
  QTest::mouseDClick(d.ListView->viewport(), Qt::LeftButton, {}, d.ListView->visualItemRect(item).center());
  ASSERT_EQ(modal.shown, std::vector<QString>{QString::fromUtf8("表格编辑")});
  EXPECT_EQ(Names(), (QStringList{"beta", "zeta"}));
  // The project's own list is reordered too, not just the rows shown.
  EXPECT_EQ(form->Tables.Items(1)->Name, "zeta");
  EXPECT_TRUE(form->Modified);

  // Cancelled: nothing changes.
  form->Modified = false;
  // No step is queued this time, so the setup dialog closes without an OK; the count of two shows
  // that it did open.
  Select(1);
  Click(d.BitBtnSteup);
  EXPECT_EQ(modal.shown.size(), 2u);
  EXPECT_EQ(Names(), (QStringList{"beta", "zeta"}));
  EXPECT_FALSE(form->Modified);
}

TEST_F(TableConfig, EditOpensTheKindsEditorAndWritesOnOk) {
  TTableInf* t = Add("regs", "R5010", 3);
  t->MonitorRef = "D1";
  TFormTableConfig& d = Open();
  Select(0);
  // The program has no editor of this kind yet: as if cancelled.
  Click(d.BitBtnEdit);
  EXPECT_TRUE(link.calls.empty());
  // The result register is dropped by the command even though no editor opened.
  EXPECT_EQ(t->MonitorRef, "");
  EXPECT_EQ(t->OSVersion, 0x500);

  StandInTableUI ui;
  form->Tables.UI = &ui;
  Select(0);
  Click(d.BitBtnEdit);
  // 1280 is 0x500 in decimal, the project's OS version as the editor finds it in the table.
  EXPECT_EQ(ui.edited, Calls{"regs os 1280 []"});
  EXPECT_EQ(link.calls, Calls{"values R5010 3"}) << "offline: the mirror and the image";
  EXPECT_TRUE(form->Modified);

  ui.ok = false;
  link.calls.clear();
  Select(0);
  Click(d.BitBtnEdit);
  EXPECT_TRUE(link.calls.empty());
  // ui is local to the test and the form outlives it, so the pointer is taken back.
  form->Tables.UI = nullptr;
}

TEST_F(TableConfig, UpdatePLCWritesEveryTableInListOrder) {
  Add("b", "R20", 2);
  Add("a", "R10", 1);
  Add("c", "D0", 3);
  TFormTableConfig& d = Open();
  EXPECT_FALSE(d.BitBtnUpdatePLC->isEnabled()) << "offline";

  link.connected = true;
  // The first dialog was opened offline, so a new one is opened now that the link is up.
  Open();
  ASSERT_TRUE(dialog->BitBtnUpdatePLC->isEnabled());
  // An older OS asks to edit in RUN or stop first; refused, nothing goes.
  Image().OSVersion = 0x3F0;
  link.runEdit = false;
  Click(dialog->BitBtnUpdatePLC);
  EXPECT_TRUE(link.calls.empty());

  link.runEdit = true;
  Click(dialog->BitBtnUpdatePLC);
  // For each table the mirror and image take the words before the controller does, and the tables
  // go by name, not in the order they were added.
  EXPECT_EQ(link.calls, (Calls{"values R10 1", "write R10 1", "values R20 2", "write R20 2", "values D0 3",
                               "write D0 3"}));

  // From OS 0x400 the question isn't asked.
  Image().OSVersion = 0x500;
  link.runEdit = false;
  link.calls.clear();
  Click(dialog->BitBtnUpdatePLC);
  // Two calls for each of three tables, although runEdit would refuse.
  EXPECT_EQ(link.calls.size(), 6u);
}

}  // namespace
