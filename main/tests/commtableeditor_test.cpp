// The link, high-speed link, Modbus master and general communication table
// editors with their command dialogs and result views, on the real table
// list, the program's link (registers the test fills) and real widgets,
// driven by keys and clicks.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest/QTest>

#include "model/TableType.h"
#include "support/CommandFixture.h"
#include "support/TableEditorInput.h"
#include "tables/CommItemForm.h"
#include "tables/TFormLinkCommand.h"
#include "tables/TFormTableConfig.h"
#include "tables/TFormULink.h"
#include "tables/TableEditors.h"
#include "tables/core/TTableInf.h"
#include "tvwin/BtnPanel.h"

namespace {

using namespace command_test;
using namespace table_input;
using Words = std::vector<uint16_t>;

// Drives the communication table editors as a user would and compares the words they store. A test
// makes a table in the form's list with NewTable, opens its editor with Open, and uses Next or
// modal.Add to queue what happens in the command dialog. That has to come before the click or key
// that opens the dialog, because the click doesn't return until the dialog closes. OK in the
// editor then writes the table, and RecordWords reads it back from Data or Source. For the result
// views, the test fills the link's registers and the editor reads them through the recording link.
// ClickRow clicks on the viewport, where an item view receives its mouse events.
void ClickRow(QTreeWidget* view, int row) {
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                    view->visualItemRect(view->topLevelItem(row)).center());
}

// The fields of a command dialog, in the order the user fills them.
struct ItemInput {
  int entry;  // -1 leaves the command as it is
  // A null slave is skipped by Fill; the high-speed dialog hides that field.
  const char *station, *length, *master, *slave;
};
// The command comes first because the fields depend on it. In the link dialog, typing station 0
// after choosing a read turns the command into a write.
void Fill(TFormCommItem& d, const ItemInput& in) {
  if (in.entry >= 0) Choose(d.ComboBoxCommand, in.entry);
  Retype(d.EditStation, in.station);
  Retype(d.EditLen, in.length);
  Retype(d.EditMaster, in.master);
  if (in.slave) Retype(d.EditServant, in.slave);
}

class CommTables : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    NewProject(0x400);
  }
  void TearDown() override {
    // The editor works on a table of the form's list, so it is destroyed before the base fixture
    // is torn down.
    editor.reset();
    CommandTest::TearDown();
  }
  // The name takes the current table count, so tables made one after another get different names.
  // fixedSize is in words, and 0 sets no limit of its own. The table stays in the form's list and
  // tests don't delete the pointer.
  TTableInf* NewTable(uint32_t type, uint16_t fixedSize = 0, const char* ref = "R100") {
    TTableInf* t = form->Tables.NewTable(tfNoDialog, type, "T" + std::to_string(form->Tables.Count()), ref);
    t->SetFixedSize(fixedSize);
    return t;
  }
  // Puts an editor of the given class on the table and shows it. The fixture keeps one editor at a
  // time: opening another destroys the one before, and references to it must not be used
  // afterwards.
  template <class Editor>
  Editor& Open(TTableInf* t) {
    auto e = std::make_unique<Editor>();
    Editor& ref = *e;
    editor = std::move(e);
    ref.SetTable(t);
    ref.show();
    return ref;
  }
  // The next command dialog: filled, then OK (and Cancel when OK was refused).
  template <class Dialog>
  void Next(ItemInput in, std::function<void(Dialog&)> check = nullptr) {
    // The script runs later, inside the click that opens the dialog, so it takes copies of in and
    // check.
    modal.Add([in, check](QDialog& dialog) {
      // Casting to a reference throws std::bad_cast when a dialog of another class appears, so the
      // wrong dialog can't be filled in silently.
      auto& d = dynamic_cast<Dialog&>(dialog);
      Fill(d, in);
      Click(d.TvBtnPanel->OkButton());
      // check runs between OK and Cancel, where a refused dialog is still visible with its focus
      // where the refusal put it. Without the Cancel a refused dialog would stay open and the
      // click that opened it would never return.
      if (check) check(d);
      if (d.isVisible()) Click(d.TvBtnPanel->CancelButton());
    });
  }
  std::unique_ptr<QDialog> editor;
};

// ---- link tables -----------------------------------------------------------

TEST_F(CommTables, ANewLinkTableHasNoCommandsAndStoresItsCount) {
  TTableInf* t = NewTable(ttLinkTable);
  auto& e = Open<TFormLinkCommand>(t);
  EXPECT_EQ(e.ListView->topLevelItemCount(), 0);
  // A link table is one count word followed by seven words for each command, so an empty one has
  // length 1.
  EXPECT_EQ(t->DataLen, 1);
  EXPECT_EQ(e.ListView->headerItem()->text(2), QString::fromUtf8("仆站"));
  EXPECT_EQ(e.GroupBox->title(), QString::fromUtf8("通讯命令"));
  Click(e.TvBtnPanel->OkButton());
  EXPECT_EQ(e.result(), QDialog::Accepted);
  EXPECT_EQ(RecordWords(t->Data), Words{0});
  EXPECT_EQ(RecordWords(t->Source), Words{0});
}

TEST_F(CommTables, LinkCommandsAreAddedWithinTheRoomAndMovedWithinTheList) {
  TTableInf* t = NewTable(ttLinkTable, 15);  // (15 - 1) / 7 = two commands
  auto& e = Open<TFormLinkCommand>(t);
  Next<TFormLinkItem>({0, "3", "8", "X0", "Y10"});
  Click(e.BitBtnAdd);
  Next<TFormLinkItem>({1, "4", "2", "WX0", "R0"});
  QTest::keyClick(e.ListView, Qt::Key_Insert);
  ASSERT_EQ(e.ListView->topLevelItemCount(), 2);
  EXPECT_EQ(Row(e.ListView, 0),
            (QStringList{"0", QString::fromUtf8("读取(Read)"), "3", "X0", "<-", "Y10", "8"}));
  EXPECT_EQ(Row(e.ListView, 1),
            (QStringList{"1", QString::fromUtf8("写入(write)"), "4", "WX0", "->", "R0", "2"}));
  // 1 + 2 * 7 words, exactly the fixed size. Deleting a command later brings it down to 8 and Add
  // is enabled again.
  EXPECT_EQ(t->DataLen, 15);
  EXPECT_FALSE(e.ActionAdd->isEnabled()) << "the fixed size is full";
  EXPECT_FALSE(e.BitBtnAdd->isEnabled());

  ClickRow(e.ListView, 0);
  EXPECT_FALSE(e.BitBtnUp->isEnabled()) << "the first row can't move up";
  EXPECT_TRUE(e.BitBtnDown->isEnabled());
  EXPECT_FALSE(e.BitBtnInsert->isEnabled());
  Click(e.BitBtnDown);
  // The selection moves with the command, so pressing Down again would go on moving the same one.
  EXPECT_EQ(e.Selected(), 1);
  EXPECT_FALSE(e.BitBtnDown->isEnabled()) << "the last row can't move down";
  EXPECT_EQ(Row(e.ListView, 0)[2], "4");

  QTest::keyClick(e.ListView, Qt::Key_Delete);
  EXPECT_EQ(e.ListView->topLevelItemCount(), 1);
  EXPECT_TRUE(e.ActionAdd->isEnabled());
  Click(e.TvBtnPanel->OkButton());
  // The count, then the remaining command: station 4, code 2 for a write, length 2, WX0 as 6 and
  // 0, R0 as 12 and 0. An element is stored as a family number and an index.
  EXPECT_EQ(RecordWords(t->Data), (Words{1, 4, 2, 2, 6, 0, 12, 0}));
}

TEST_F(CommTables, TwoHundredFiftyFiveCommandsLeaveNoRoom) {
  // The table starts at R0 because it is long: 1 + 255 * 7 = 1786 words. It has no fixed size, so
  // the limit met here is the number of commands.
  TTableInf* t = NewTable(ttLinkTable, 0, "R0");
  Words w = {255};
  for (int i = 0; i < 255; ++i) w.insert(w.end(), {1, 1, 1, 0, 0, 0, 0});
  StoreRecordWords(t->Data, w);
  auto& e = Open<TFormLinkCommand>(t);
  ASSERT_EQ(e.ListView->topLevelItemCount(), 255);
  // With a row selected, Insert can't be off merely for lack of a selection, and Edit has a
  // command to work on.
  ClickRow(e.ListView, 3);
  EXPECT_FALSE(e.ActionAdd->isEnabled());
  EXPECT_FALSE(e.ActionInsert->isEnabled());
  EXPECT_TRUE(e.ActionEdit->isEnabled());
}

TEST_F(CommTables, StationZeroIsAWriteAndAReadCannotStoreIt) {
  TTableInf* t = NewTable(ttLinkTable);
  auto& e = Open<TFormLinkCommand>(t);
  modal.Add([](QDialog& dialog) {
    auto& d = dynamic_cast<TFormLinkItem&>(dialog);
    EXPECT_EQ(d.windowTitle(), QString::fromUtf8("通讯命令项目 [一般]"));
    EXPECT_EQ(d.ComboBoxCommand->currentIndex(), 0);
    Retype(d.EditStation, "0");
    EXPECT_EQ(d.ComboBoxCommand->currentIndex(), 1) << "station 0 switches to write";
    EXPECT_EQ(Colour(d.EditStation), kGreen);
    // Puts the read back after station 0 had switched it away. OK doesn't refuse the pair; it
    // stores the command as a write, as the row below shows.
    Choose(d.ComboBoxCommand, 0);
    Click(d.TvBtnPanel->OkButton());
  });
  Click(e.BitBtnAdd);
  ASSERT_EQ(e.ListView->topLevelItemCount(), 1);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(Row(e.ListView, 0),
            (QStringList{"0", QString::fromUtf8("写入(write)"), "0", "X0", "->", "X0", "1"}))
      << "stored as a write";

  // 256 is one past the highest station. OK leaves the dialog open with a message, and Next then
  // cancels it, so no row is added.
  Next<TFormLinkItem>({0, "256", "1", "X0", "X0"}, [](TFormLinkItem& d) { EXPECT_TRUE(d.isVisible()); });
  Click(e.BitBtnAdd);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, QString::fromUtf8("输入数值错误或超出范围,请重新输入!"));
  EXPECT_EQ(boxes[0].caption, QString::fromUtf8("站号信息"));
  EXPECT_EQ(e.ListView->topLevelItemCount(), 1);
}

TEST_F(CommTables, MasterAndSlaveMustBeOfOneFamily) {
  TTableInf* t = NewTable(ttLinkTable);
  auto& e = Open<TFormLinkCommand>(t);
  // X0 is a single bit and R0 a register. Further down WX0, the word form of X, is accepted with
  // R0.
  Next<TFormLinkItem>({0, "1", "1", "X0", "R0"}, [](TFormLinkItem& d) {
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.focusWidget(), d.EditMaster);
  });
  Click(e.BitBtnAdd);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, QString::fromUtf8("主站资料与仆站资料属不同型别,请重新输入!"));
  EXPECT_EQ(boxes[0].caption, QString::fromUtf8("资料型别"));
  Next<TFormLinkItem>({0, "1", "1", "WX0", "R0"});
  Click(e.BitBtnAdd);
  // Still the one message from the refused pair, so the second pair went through without a box.
  EXPECT_EQ(boxes.size(), 1u);
  ASSERT_EQ(e.ListView->topLevelItemCount(), 1);

  // Editing keeps what Cancel leaves and takes what OK confirms.
  ClickRow(e.ListView, 0);
  // -1 leaves the read chosen, so the row must keep its command while the other fields change. R5
  // and D6 are different letters but both registers, which is enough for one family.
  Next<TFormLinkItem>({-1, "9", "64", "R5", "D6"});
  QTest::keyClick(e.ListView, Qt::Key_Space);
  EXPECT_EQ(Row(e.ListView, 0),
            (QStringList{"0", QString::fromUtf8("读取(Read)"), "9", "R5", "<-", "D6", "64"}));
}

TEST_F(CommTables, HighSpeedCommandsCopyTheMasterAndShowItTwice) {
  TTableInf* t = NewTable(ttHSLinkTable);
  auto& e = Open<TFormLinkCommand>(t);
  EXPECT_EQ(e.ListView->headerItem()->text(2), QString::fromUtf8("发出站号"));
  EXPECT_EQ(e.ListView->headerItem()->text(5), QString::fromUtf8("所有站号"));
  modal.Add([](QDialog& dialog) {
    auto& d = dynamic_cast<TFormLinkItem&>(dialog);
    EXPECT_EQ(d.windowTitle(), QString::fromUtf8("通讯命令项目 [高速联机]"));
    EXPECT_EQ(d.LabelStation->text(), QString::fromUtf8("发出站号:"));
    EXPECT_FALSE(d.ComboBoxCommand->isEnabled());
    EXPECT_FALSE(d.EditServant->isVisible());
    EXPECT_EQ(d.EditMaster->text(), "R0");
    // A high-speed command moves registers: bits are refused, and so is WX0, although the ordinary
    // link dialog takes it.
    const std::pair<const char*, QColor> starts[] = {
        {"X0", kRed}, {"R0", kGreen}, {"D0", kGreen}, {"WX0", kRed}};
    for (const auto& [text, colour] : starts) {
      Retype(d.EditMaster, text);
      EXPECT_EQ(Colour(d.EditMaster), colour) << text;
    }
    Retype(d.EditStation, "0");
    EXPECT_EQ(Colour(d.EditStation), kRed) << "a sending station is 1-255";
    // No slave is typed; the stored command gets the master's address in both places.
    Fill(d, {-1, "5", "32", "D100", nullptr});
    Click(d.TvBtnPanel->OkButton());
  });
  Click(e.BitBtnAdd);
  ASSERT_EQ(e.ListView->topLevelItemCount(), 1);
  EXPECT_EQ(Row(e.ListView, 0),
            (QStringList{"0", QString::fromUtf8("高速联机(H_Link)"), "5", "D100", "->", "D100", "32"}));
  Click(e.TvBtnPanel->OkButton());
  // Station 5, code 4 for the high-speed link, length 32, then D100 as 13 and 100 twice.
  EXPECT_EQ(RecordWords(t->Data), (Words{1, 5, 4, 32, 13, 100, 13, 100}));
}

// The result view of each kind: its words, rows and texts.
struct ResultCase {
  uint32_t type;
  // Number of words the view must request from the link in one read, beginning at the result
  // reference.
  int words;
  // Contents of R3000 and R3001. The high byte of word0 is the result code: 0x0201 shows as 02H.
  // The low byte of word1 is the command code, where the view has a row for it.
  uint16_t word0, word1;
  QStringList firstRow;  // caption, value, description
  int rows;
  QString command;  // the command code's text (fourth row), when there is one
};

class ResultViews : public CommTables {
 protected:
  // Opens the editor of the table's kind and shows its result view.
  QDialog* OpenWithView(TTableInf* t) {
    // The three editor classes are opened by table type and returned as QDialog, so the caller
    // finds their widgets by object name. The reference, the PLC flag and the connection must be
    // set beforehand, or the monitor button is disabled and the click does nothing.
    if (t->Type == ttULink) {
      auto& e = Open<TFormULink>(t);
      Click(e.TBMonitor);
      return &e;
    }
    if (t->Type == ttMBus) {
      auto& e = Open<TFormMBusCommand>(t);
      Click(e.TBMonitor);
      return &e;
    }
    auto& e = Open<TFormLinkCommand>(t);
    Click(e.TBMonitor);
    return &e;
  }
};

TEST_F(ResultViews, ResultCodesAndCommandCodesByKind) {
  // The same code reads differently by kind: the length error names a limit of 64, 32 or 511, and
  // code 01H has a text for Modbus but none for a general table. Codes without a text, such as
  // 0x0C or command 0x99, still get their row with an empty description.
  const ResultCase cases[] = {
      {ttLinkTable,
       8,
       0x0201,
       0x0344,
       {QString::fromUtf8("结果码"), "02H", QString::fromUtf8("资料长度错误(值为0,或一次交易量大于64)")},
       4,
       QString::fromUtf8("读取仆站连续多个单点之状态")},
      {ttLinkTable, 8, 0x0C00, 0x0399, {QString::fromUtf8("结果码"), "0cH", ""}, 4, ""},
      {ttHSLinkTable,
       8,
       0x0200,
       0x0344,
       {QString::fromUtf8("结果码"), "02H", QString::fromUtf8("资料长度错误(值为0,或一次交易量大于32)")},
       1,
       ""},
      {ttMBus,
       7,
       0x0100,
       0x0310,
       {QString::fromUtf8("结果码"), "01H", QString::fromUtf8("CPU板DIP开关设定错误(使用Port1时)")},
       4,
       QString::fromUtf8("写入仆站连续多个缓存器之状态")},
      {ttULink,
       7,
       0x0200,
       0,
       {QString::fromUtf8("结果码"), "02H", QString::fromUtf8("资料长度错误(值为0,或一次交易量大于511)")},
       1,
       ""},
      {ttULink, 7, 0x0100, 0, {QString::fromUtf8("结果码"), "01H", ""}, 1, ""},
      {ttULink, 7, 0x0C00, 0, {QString::fromUtf8("结果码"), "0cH", ""}, 1, ""},
  };
  for (const ResultCase& c : cases) {
    TTableInf* t = NewTable(c.type);
    t->MonitorRef = "R3000";
    t->Flags |= tfFromPLC;
    link.connected = true;
    link.calls.clear();
    link.registers.clear();
    // All eight registers need a value, because a read that meets a missing register fails and the
    // view would stay empty.
    for (int i = 0; i < 8; ++i) link.registers[RecordingLink::At("R3000", i)] = 0;
    link.registers["R3000"] = c.word0;
    link.registers["R3001"] = c.word1;
    QDialog* e = OpenWithView(t);
    auto* view = e->findChild<QTreeWidget*>("ListViewUpdate");
    auto* group = e->findChild<QGroupBox*>("GroupBoxMonitor");
    ASSERT_TRUE(group->isVisible()) << std::hex << c.type;
    EXPECT_TRUE(link.Called("read R3000 " + std::to_string(c.words))) << std::hex << c.type;
    ASSERT_EQ(view->topLevelItemCount(), c.rows) << std::hex << c.type;
    EXPECT_EQ(Row(view, 0), c.firstRow) << std::hex << c.type << " " << c.word0;
    // Only the views with four rows break down the second word: 0x0344 gives 03H in the third row
    // and the text of command 0x44 in the fourth.
    if (c.rows == 4) {
      EXPECT_EQ(Row(view, 2)[1], "03H");
      EXPECT_EQ(Row(view, 3)[2], c.command) << std::hex << c.type;
    }
    // Closes this kind's editor before the next pass changes the registers and makes another
    // table.
    editor.reset();
  }
}

TEST_F(ResultViews, TheViewRunsOnlyWhileConnectedWithAResultReference) {
  for (uint32_t type : {uint32_t(ttLinkTable), uint32_t(ttMBus), uint32_t(ttULink)}) {
    TTableInf* t = NewTable(type);
    link.connected = false;
    link.registers.clear();
    t->MonitorRef = "R3000";
    // Register i holds 0x0200 + i, so the first one gives result code 02H, which has a description
    // in all three kinds.
    for (int i = 0; i < 8; ++i) link.registers[RecordingLink::At("R3000", i)] = uint16_t(0x0200 + i);
    QDialog* e = nullptr;
    if (type == ttULink)
      e = &Open<TFormULink>(t);
    else if (type == ttMBus)
      e = &Open<TFormMBusCommand>(t);
    else
      e = &Open<TFormLinkCommand>(t);
    auto* button = e->findChild<QToolButton*>("TBMonitor");
    auto* group = e->findChild<QGroupBox*>("GroupBoxMonitor");
    auto* timer = e->findChild<QTimer*>("TimerUpdate");
    auto* view = e->findChild<QTreeWidget*>("ListViewUpdate");
    // Calls the timer's handler directly, so the test needn't wait out the one-second interval.
    // TFormULink isn't derived from TFormMotionList, the base of the other two, and so is tried
    // first.
    auto refresh = [&] {
      if (auto* u = dynamic_cast<TFormULink*>(e)) return u->TimerUpdateTimer();
      static_cast<TFormMotionList*>(e)->TimerUpdateTimer();
    };
    refresh();
    EXPECT_FALSE(button->isEnabled()) << "offline " << std::hex << type;
    link.connected = true;
    refresh();
    EXPECT_FALSE(button->isEnabled()) << "not read from the PLC " << std::hex << type;
    // The last of the three conditions. The reference was set from the start and the connection
    // came next, so each refresh shows that the missing one alone keeps the button off.
    t->Flags |= tfFromPLC;
    refresh();
    ASSERT_TRUE(button->isEnabled()) << std::hex << type;
    Click(button);
    EXPECT_TRUE(group->isVisible());
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 1000);
    ASSERT_GE(view->topLevelItemCount(), 1);
    const QString shown = Row(view, 0)[2];

    // A failed read leaves the view as it was.
    link.registers.erase("R3001");
    // R3000 gets a new result code while R3001 is missing. A view that took over part of a failed
    // read would change its first row.
    link.registers["R3000"] = 0x0B00;
    refresh();
    EXPECT_EQ(Row(view, 0)[2], shown) << std::hex << type;
    EXPECT_TRUE(group->isVisible());
    EXPECT_TRUE(timer->isActive()) << "the timer runs on after a failed read";

    // Without the result reference the view closes.
    t->MonitorRef = "";
    refresh();
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(button->isChecked());
    EXPECT_FALSE(group->isVisible());
    EXPECT_FALSE(timer->isActive());
    editor.reset();
  }
}

// ---- Modbus master tables --------------------------------------------------

TEST_F(CommTables, ModbusTablesStoreHeaderCommandsAndChecksum) {
  TTableInf* t = NewTable(ttMBus);
  {
    auto& e = Open<TFormMBusCommand>(t);
    // Even an empty Modbus table has three words: the mark 0xA550, a word with the number of
    // commands in its low byte, and the checksum.
    EXPECT_EQ(t->DataLen, 3);
    Click(e.TvBtnPanel->OkButton());
    EXPECT_EQ(RecordWords(t->Data), (Words{0xA550, 0x0700, 0x0000}));
  }
  {
    auto& e = Open<TFormMBusCommand>(t);
    modal.Add([](QDialog& dialog) {
      auto& d = dynamic_cast<TFormMBusItem&>(dialog);
      EXPECT_EQ(d.windowTitle(),
                QString::fromUtf8("命令项目[%s]").replace("%s", QString::fromUtf8("ModBus Master表格")));
      EXPECT_EQ(d.ComboBoxCommand->count(), 3);
      EXPECT_EQ(d.EditMaster->text(), "Y0");
      EXPECT_EQ(d.EditServant->text(), "000001");
      Click(d.TvBtnPanel->OkButton());
    });
    Click(e.BitBtnAdd);
    EXPECT_EQ(Row(e.ListView, 0),
              (QStringList{"0", QString::fromUtf8("读取(Read)"), "1", "Y0", "<-", "000001", "1"}));
    EXPECT_EQ(t->DataLen, 10);
    Click(e.TvBtnPanel->OkButton());
    // Station 1, code 1 for a read, length 1, Y0 as 1 and 0, slave 000001 as area 0 and address 1.
    // The checksum 5 is the sum 1+1+1+1+0+0+1 of these seven words; the two head words aren't in
    // it.
    EXPECT_EQ(RecordWords(t->Data), (Words{0xA550, 0x0701, 1, 1, 1, 1, 0, 0, 1, 5}));
    EXPECT_EQ(RecordWords(t->Source), RecordWords(t->Data));
  }
  // Makes the next editor load from Source instead of Data.
  t->Flags |= tfSourceValid;
  auto& e = Open<TFormMBusCommand>(t);
  ASSERT_EQ(e.ListView->topLevelItemCount(), 1);
  Click(e.TvBtnPanel->OkButton());
  // The old checksum must not be taken into the new sum, which would then come to 10.
  EXPECT_EQ(RecordWords(t->Data).back(), 5) << "the same checksum again";
}

TEST_F(CommTables, ModbusCommandDialogChecksItsFields) {
  struct Case {
    const char* name;
    ItemInput in;
    bool stored;
    const char *message, *caption;  // nullptr: none
    // The seven words: station, command code, length, master family and index, slave area and
    // address.
    Words command;                  // when stored
  };
  // The first digit of the slave address is its area and the rest the address, counted from 1, so
  // 40001 and 400001 both store 4 and 1. Five-digit 65535 means area 6 and is refused, while
  // 065535 is address 65535 of area 0. Bits may go up to 255 in one command, but 126 registers are
  // too many. Station 0 is accepted for both writes and refused for a read, and a single write has
  // length 1.
  const Case cases[] = {
      {"5 digits", {0, "1", "1", "R0", "40001"}, true, nullptr, nullptr, {1, 1, 1, 12, 0, 4, 1}},
      {"6 digits", {0, "1", "1", "R0", "400001"}, true, nullptr, nullptr, {1, 1, 1, 12, 0, 4, 1}},
      {"area 0 top", {0, "1", "1", "M0", "065535"}, true, nullptr, nullptr, {1, 1, 1, 2, 0, 0, 65535}},
      {"address 0",
       {0, "1", "1", "R0", "40000"},
       false,
       "输入数值错误或超出范围,请重新输入!",
       "数据起始位置",
       {}},
      {"area 5",
       {0, "1", "1", "R0", "50000"},
       false,
       "输入数值错误或超出范围,请重新输入!",
       "数据起始位置",
       {}},
      {"5 digits from 6",
       {0, "1", "1", "R0", "65535"},
       false,
       "输入数值错误或超出范围,请重新输入!",
       "数据起始位置",
       {}},
      {"register to coil",
       {0, "1", "1", "D0", "000001"},
       false,
       "主站资料与仆站资料属不同型别,请重新输入!",
       "数据起始位置",
       {}},
      {"bit to input", {0, "1", "1", "M0", "100001"}, true, nullptr, nullptr, {1, 1, 1, 2, 0, 1, 1}},
      {"126 registers",
       {0, "1", "126", "R0", "400001"},
       false,
       "输入数值错误或超出范围,请重新输入!",
       "资料长度",
       {}},
      {"255 bits", {0, "1", "255", "M0", "000001"}, true, nullptr, nullptr, {1, 1, 255, 2, 0, 0, 1}},
      {"write to all", {1, "0", "1", "Y0", "000001"}, true, nullptr, nullptr, {0, 2, 1, 1, 0, 0, 1}},
      {"read from all",
       {0, "0", "1", "Y0", "000001"},
       false,
       "输入数值错误或超出范围,请重新输入!",
       "站号信息",
       {}},
      {"single write", {2, "0", "1", "D3", "400010"}, true, nullptr, nullptr, {0, 3, 1, 13, 3, 4, 10}},
      {"single write of 2",
       {2, "1", "2", "D3", "400010"},
       false,
       "输入数值错误或超出范围,请重新输入!",
       "资料长度",
       {}},
      {"X as master",
       {0, "1", "1", "X0", "100001"},
       false,
       "输入数值错误或超出范围,请重新输入!",
       "数据起始位置",
       {}},
  };
  for (const Case& c : cases) {
    TTableInf* t = NewTable(ttMBus);
    auto& e = Open<TFormMBusCommand>(t);
    boxes.clear();
    Next<TFormMBusItem>(c.in);
    Click(e.BitBtnAdd);
    EXPECT_EQ(e.ListView->topLevelItemCount(), c.stored ? 1 : 0) << c.name;
    if (c.stored) {
      EXPECT_TRUE(boxes.empty()) << c.name;
      Click(e.TvBtnPanel->OkButton());
      const Words w = RecordWords(t->Data);
      // Cuts off the two head words in front and the checksum behind, leaving the one command.
      EXPECT_EQ(Words(w.begin() + 2, w.end() - 1), c.command) << c.name;
    } else {
      ASSERT_EQ(boxes.size(), 1u) << c.name;
      EXPECT_EQ(boxes[0].text, QString::fromUtf8(c.message)) << c.name;
      EXPECT_EQ(boxes[0].caption, QString::fromUtf8(c.caption)) << c.name;
    }
    editor.reset();
  }
}

TEST_F(CommTables, ModbusFieldsTurnRedWhileTyped) {
  TTableInf* t = NewTable(ttMBus);
  auto& e = Open<TFormMBusCommand>(t);
  modal.Add([](QDialog& dialog) {
    auto& d = dynamic_cast<TFormMBusItem&>(dialog);
    Choose(d.ComboBoxCommand, 2);
    Retype(d.EditLen, "2");
    EXPECT_EQ(Colour(d.EditLen), kRed) << "a single write moves one element";
    Retype(d.EditLen, "1");
    EXPECT_EQ(Colour(d.EditLen), kGreen);
    Choose(d.ComboBoxCommand, 0);
    Retype(d.EditStation, "0");
    EXPECT_EQ(Colour(d.EditStation), kRed);
    // Station 0 is still in its field from the read. Nothing is typed there, so the colour can
    // change only because choosing a write runs the check again.
    Choose(d.ComboBoxCommand, 1);
    EXPECT_EQ(Colour(d.EditStation), kGreen) << "the command re-runs the station check";
    Retype(d.EditServant, "4000001");
    EXPECT_EQ(d.EditServant->text(), "400000") << "six characters at most";
    // The seventh character is dropped, which leaves area 4 with address 0, and addresses start at
    // 1.
    EXPECT_EQ(Colour(d.EditServant), kRed);
    Retype(d.EditMaster, "x5");
    EXPECT_EQ(d.EditMaster->text(), "X5");
    // The field turns the typed letter into a capital, but X can't be the master of a Modbus
    // command, so it stays red.
    EXPECT_EQ(Colour(d.EditMaster), kRed);
    // The fields are left invalid on purpose, so the dialog is closed without OK.
    d.reject();
  });
  Click(e.BitBtnAdd);
  // Shows that the script really ran; had no dialog opened, the checks inside it would have been
  // skipped without a failure.
  EXPECT_EQ(modal.shown.size(), 1u);
}

TEST_F(CommTables, ModbusTablesWithoutTheirHeaderShowNoCommands) {
  TTableInf* t = NewTable(ttMBus);
  // A complete table with one command, except that its first word is 0xA551 instead of 0xA550. The
  // editor takes it as empty, and OK then writes an empty table over it.
  StoreRecordWords(t->Data, {0xA551, 0x0701, 1, 1, 1, 1, 0, 0, 1, 5});
  auto& e = Open<TFormMBusCommand>(t);
  EXPECT_EQ(e.ListView->topLevelItemCount(), 0);
  Click(e.TvBtnPanel->OkButton());
  EXPECT_EQ(RecordWords(t->Data), (Words{0xA550, 0x0700, 0}));
}

// ---- general communication tables ------------------------------------------

QStringList GridRow(QTableWidget* grid, int row) {
  QStringList texts;
  // A cell without an item counts as empty text, so the result has one entry per column and can be
  // compared as a whole.
  for (int c = 0; c < grid->columnCount(); ++c)
    texts << (grid->item(row, c) ? grid->item(row, c)->text() : "");
  return texts;
}

TEST_F(CommTables, ANewGeneralTableShowsItsThreeHeadWords) {
  TTableInf* t = NewTable(ttULink);
  auto& e = Open<TFormULink>(t);
  EXPECT_EQ(e.ComboBoxMode->currentIndex(), 0);
  EXPECT_EQ(e.EditStart->text(), "0");
  EXPECT_EQ(e.EditEnd->text(), "0");
  EXPECT_EQ(e.MemoEdit->toPlainText(), "");
  EXPECT_EQ(Colour(e.MemoEdit), kRed);
  EXPECT_EQ(t->DataLen, 3);
  ASSERT_EQ(e.StringGrid->rowCount(), 5) << "the captions, three words and one empty row";
  EXPECT_EQ(GridRow(e.StringGrid, 0),
            (QStringList{QString::fromUtf8("编号"), QString::fromUtf8("十进制"),
                         QString::fromUtf8("十六进制"), QString::fromUtf8("字符串")}));
  // Row 0 holds the captions, so word n of the table is in row n + 1. The names count up from the
  // table's own reference, R100 here.
  EXPECT_EQ(GridRow(e.StringGrid, 1)[0], "R100");
  EXPECT_EQ(GridRow(e.StringGrid, 3)[0], "R102");
  EXPECT_EQ(GridRow(e.StringGrid, 4), (QStringList{"", "", "", ""}));
  // The empty message is shown red, yet OK accepts it and stores length 0.
  Click(e.TvBtnPanel->OkButton());
  EXPECT_EQ(RecordWords(t->Data), (Words{0, 0, 0}));
}

TEST_F(CommTables, TypedCodesAndMessageBecomeTheTableWords) {
  TTableInf* t = NewTable(ttULink);
  auto& e = Open<TFormULink>(t);
  Choose(e.ComboBoxMode, 1);
  Retype(e.EditStart, "2");
  Retype(e.EditEnd, "3");
  e.MemoEdit->setFocus();
  // Text in quotes gives one word per character: A is 65 or 0x41, B is 0x42. With the three head
  // words the table has 5.
  QTest::keyClicks(e.MemoEdit, "'AB'");
  EXPECT_EQ(Colour(e.MemoEdit), kGreen);
  EXPECT_EQ(t->DataLen, 5);
  ASSERT_EQ(e.StringGrid->rowCount(), 6);
  // The start code is the high byte of the second word and the end code the low byte, so 2 and 3
  // give 0203H.
  EXPECT_EQ(GridRow(e.StringGrid, 2)[2], "0203H");
  EXPECT_EQ(GridRow(e.StringGrid, 4)[1], "65");
  // 258 is 0x0102. The field accepts it, but only 2 goes into the word, so the grid doesn't
  // change.
  Retype(e.EditStart, "258");
  EXPECT_EQ(Colour(e.EditStart), kGreen);
  EXPECT_EQ(GridRow(e.StringGrid, 2)[2], "0203H") << "the low byte of 258";
  Retype(e.EditEnd, "Q");
  EXPECT_EQ(Colour(e.EditEnd), kRed);
  // Puts a valid end code back before OK; the stored word needs both codes.
  Retype(e.EditEnd, "3");
  Click(e.TvBtnPanel->OkButton());
  EXPECT_EQ(e.result(), QDialog::Accepted) << (boxes.empty() ? QString() : boxes[0].text).toStdString();
  EXPECT_EQ(RecordWords(t->Data), (Words{1, 0x0203, 2, 0x41, 0x42}));

  // The typed texts come back from Source as they were.
  t->Flags |= tfSourceValid;
  auto& again = Open<TFormULink>(t);
  // Data holds just the byte 2, so 258 can only have come from the text kept in Source.
  EXPECT_EQ(again.EditStart->text(), "258");
  EXPECT_EQ(again.MemoEdit->toPlainText(), "'AB'");
  EXPECT_EQ(again.ComboBoxMode->currentIndex(), 1);
}

TEST_F(CommTables, AGeneralTableFromDataShowsItsBytesAndStoresThemAgain) {
  TTableInf* t = NewTable(ttULink);
  StoreRecordWords(t->Data, {0, 0x0D0A, 3, 65, 66, 67});
  auto& e = Open<TFormULink>(t);
  // Source isn't marked valid, so the texts are made from Data: bytes in decimal, with a comma
  // after the last one too. Storing them again gives length 3, so that comma adds no empty byte.
  EXPECT_EQ(e.MemoEdit->toPlainText(), "65,66,67,");
  EXPECT_EQ(e.EditStart->text(), "13");
  EXPECT_EQ(e.EditEnd->text(), "10");
  Click(e.TvBtnPanel->OkButton());
  EXPECT_EQ(RecordWords(t->Data), (Words{0, 0x0D0A, 3, 65, 66, 67}));
}

TEST_F(CommTables, AGeneralTableKeepsStoredWordsItsTextShowsAsBytes) {
  TTableInf* t = NewTable(ttULink);
  // Three message words are larger than a byte, and the text shows their low bytes: 1000 is 0x03E8
  // and gives 232, 0x1234 gives 52, and 300 is 0x012C and gives 44.
  const Words stored = {1, 0x0D0A, 4, 65, 1000, 0x1234, 300};
  StoreRecordWords(t->Data, stored);
  auto& e = Open<TFormULink>(t);
  EXPECT_EQ(e.MemoEdit->toPlainText(), "65,232,52,44,");
  EXPECT_EQ(Colour(e.MemoEdit), kGreen);
  EXPECT_EQ(GridRow(e.StringGrid, 5)[2], "03E8H");
  Retype(e.EditEnd, "11");  // only the end code changes
  Click(e.TvBtnPanel->OkButton());
  // The message text wasn't touched, so its words keep their high bytes and only the code word
  // changes, from 0x0D0A to 0x0D0B.
  EXPECT_EQ(RecordWords(t->Data), (Words{1, 0x0D0B, 4, 65, 1000, 0x1234, 300}));

  // A message typed anew is made of its bytes.
  auto& again = Open<TFormULink>(t);
  again.MemoEdit->setFocus();
  // The text ends with a comma, so a 7 typed at the end becomes a fifth value and doesn't lengthen
  // the 44.
  again.MemoEdit->moveCursor(QTextCursor::End);
  QTest::keyClicks(again.MemoEdit, "7");
  // Any change to the message rebuilds it all from the text, so 1000 becomes 232 although only the
  // end was edited.
  EXPECT_EQ(GridRow(again.StringGrid, 5)[2], "00E8H");
  Click(again.TvBtnPanel->OkButton());
  EXPECT_EQ(RecordWords(t->Data), (Words{1, 0x0D0B, 5, 65, 232, 52, 44, 7}));
}

TEST_F(CommTables, SelectedRowsShowCountSumAndCrc) {
  TTableInf* t = NewTable(ttULink);
  StoreRecordWords(t->Data, {0, 0, 6, 1, 3, 0, 0, 0, 1});
  auto& e = Open<TFormULink>(t);
  QTableWidget* grid = e.StringGrid;
  // Makes the window tall enough for rows 4 to 9 to be in view; the clicks go to positions in the
  // viewport.
  e.resize(800, 900);
  // The message begins in row 4, after the captions and three head words. The shift click on row 9
  // extends the selection over its six bytes.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(4, 1)).center());
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                    grid->visualItemRect(grid->item(9, 1)).center());
  EXPECT_EQ(e.ViewPanels[0]->text(), QString::fromUtf8("资料长度: %d").replace("%d", "6"));
  EXPECT_EQ(e.ViewPanels[1]->text(), QString::fromUtf8("总和值(字节) = %02X").replace("%02X", "05"));
  // The bytes 1, 3, 0, 0, 0, 1 add up to 5. Their Modbus CRC-16 is 0x0A84, shown low byte first,
  // the order in which it is sent.
  EXPECT_EQ(e.ViewPanels[2]->text(), QString("CRC16 = 84 0A"));
}

TEST_F(CommTables, AMessagePastTheTableIsRefused) {
  TTableInf* t = NewTable(ttULink, 5);  // room for two bytes
  auto& e = Open<TFormULink>(t);
  const Words before = RecordWords(t->Data);
  e.MemoEdit->setFocus();
  // Three bytes need 3 + 3 = 6 words where the table has 5. The two backspaces further down turn
  // the text into "1,2", which fits exactly.
  QTest::keyClicks(e.MemoEdit, "1,2,3");
  EXPECT_EQ(Colour(e.MemoEdit), kRed);
  Click(e.TvBtnPanel->OkButton());
  EXPECT_TRUE(e.isVisible());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, QString::fromUtf8("资料容量超出范围!"));
  EXPECT_EQ(boxes[0].caption, QString::fromUtf8("表格编辑"));
  EXPECT_EQ(RecordWords(t->Data), before) << "nothing stored";
  QTest::keyClick(e.MemoEdit, Qt::Key_Backspace);
  QTest::keyClick(e.MemoEdit, Qt::Key_Backspace);
  EXPECT_EQ(Colour(e.MemoEdit), kGreen);
  Click(e.TvBtnPanel->OkButton());
  EXPECT_EQ(RecordWords(t->Data), (Words{0, 0, 2, 1, 2}));
}

TEST_F(CommTables, TheTableListOpensEachCommunicationEditor) {
  const std::pair<uint32_t, const char*> kinds[] = {{ttLinkTable, "FormLinkCommand"},
                                                    {ttHSLinkTable, "FormLinkCommand"},
                                                    {ttMBus, "FormMBusCommand"},
                                                    {ttULink, "FormULink"}};
  for (const auto& [type, name] : kinds) {
    TTableInf* t = NewTable(type);
    // Looks up the function that builds the editor for a table type. The object name then shows
    // which class it made; link and high-speed link tables share one.
    TableEditorMaker make = FindTableEditor(type);
    ASSERT_NE(make, nullptr) << name;
    std::unique_ptr<QDialog> e = make(*t);
    EXPECT_EQ(e->objectName(), name);
  }
  TTableInf* t = NewTable(ttMBus);
  TFormTableConfig tables(form->FormsHosts());
  tables.show();
  // New tables go to the end of the list, so the last row is the Modbus table just made, after the
  // four from the loop.
  const int row = tables.ListView->topLevelItemCount() - 1;
  ClickRow(tables.ListView, row);
  // Two dialogs open inside one another: this script handles the table editor, and while it runs
  // it queues the script for the command dialog that the editor's Add button opens.
  modal.Add([this](QDialog& d) {
    auto* e = dynamic_cast<TFormMBusCommand*>(&d);
    // A failed ASSERT leaves this lambda and not the test, and then nothing presses OK in the
    // dialog.
    ASSERT_NE(e, nullptr);
    Next<TFormMBusItem>({-1, "1", "1", "Y0", "000001"});
    Click(e->BitBtnAdd);
    Click(e->TvBtnPanel->OkButton());
  });
  // Returns after both dialogs have closed, so the table can be checked right away.
  Click(tables.BitBtnEdit);
  EXPECT_EQ(RecordWords(t->Data), (Words{0xA550, 0x0701, 1, 1, 1, 1, 0, 0, 1, 5}));
}

}  // namespace
