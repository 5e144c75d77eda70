// Editing the status page window offscreen as a user does: references typed
// into the grid, items deleted and stepped, formats by key and from the pick
// list, forcing and value writes, with a link that records what it is sent.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <deque>
#include <memory>

#include "editor/dialogs/TFormInputName.h"
#include "editor/dialogs/TFormListBox.h"
#include "model/TTvPLC.h"
#include "monitor/StatusGridModel.h"
#include "monitor/TFormDockStatusPage.h"
#include "platform/StringTable.h"
#include "support/FrameFixture.h"
#include "widgets/ModalHook.h"

namespace {

// What the controller was sent: one line per request.
class RecordingLink : public StatusWriteLink {
 public:
  // The op arrives as a character and is printed as it is: forcing X0 with '2' gives "bit X0 2".
  // The 1 returned counts as success.
  int SendBitControl(const AnsiString& ref, char op) override {
    Sent << QString("bit %1 %2").arg(QString::fromStdString(ref)).arg(op);
    return 1;
  }
  // The value is written as four hex digits with leading zeros, so 26 reads 001a. The 32-bit write
  // uses eight.
  bool WriteRegister(const AnsiString& ref, uint16_t value) override {
    Sent << QString("w16 %1 %2").arg(QString::fromStdString(ref)).arg(value, 4, 16, QChar('0'));
    return true;
  }
  bool WriteRegister32(const AnsiString& ref, uint32_t value) override {
    Sent << QString("w32 %1 %2").arg(QString::fromStdString(ref)).arg(value, 8, 16, QChar('0'));
    return true;
  }
  QStringList Sent;
};

// One showing of a modal dialog: what the user types (after the key that
// opened it has arrived), and OK or Cancel.
struct DialogTurn {
  // Also the signal to start typing: Answer waits until the edit holds this text.
  QString expectShown;  // the edit's text when it shows
  QString typed;
  bool ok = true;
  bool replace = false;  // typing replaces the text shown
};

// The fixture drives one status page by keys and clicks, with the dialogs answered from a script.
// A test queues a DialogTurn for each name dialog, or sets pick for the pick list, and then
// presses the key. Answer takes the turns in order. What the controller would receive ends up in
// link.Sent, and modified counts the calls that mark the project as changed.
class StatusPageEntry : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    ModelHost host;
    host.link = PLC;
    PLC->SetHost(host);
    // The offline program state is set to 0x400, which is new enough for D registers. One test
    // lowers it to 0x2FF to see them refused.
    PLC->ResetProgramState(16, 0x400);
    window = std::make_unique<TFormDockStatusPage>();
    window->WriteLink = &link;
    window->OnModified = [this] { ++modified; };
    previous = SetModalAnswer([this](QDialog& dialog) { return Answer(dialog); });
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    page = window->AddPage("Main");
    window->StringGrid->setFocus();
  }
  // The hook captures this fixture, so it goes first, and the window goes before the PLC model it
  // reads. PLC is shared between tests, so the connection, CPU type and host are set back for the
  // next one.
  void TearDown() override {
    SetModalAnswer(previous);
    window.reset();
    PLC->SetConnected(false);
    PLC->SetCPUType(0);
    PLC->SetHost({});
    FrameTest::TearDown();
  }

  int Answer(QDialog& dialog) {
    if (auto* list = dynamic_cast<TFormListBox*>(&dialog)) {
      // Counted before pick is looked at, so a cancelled list is recorded too.
      listShown << list->ListBox->count();
      listAt = list->pos();
      if (pick < 0) return QDialog::Rejected;
      list->ListBox->setCurrentRow(pick);
      return QDialog::Accepted;
    }
    // A cast to a reference throws for any other kind of dialog, so an unexpected one fails the
    // test.
    auto& form = dynamic_cast<TFormInputName&>(dialog);
    EXPECT_FALSE(turns.empty()) << "a dialog nobody expected";
    // EXPECT does not stop the function, and front() on an empty deque is undefined.
    if (turns.empty()) return QDialog::Rejected;
    // The turn is copied before it is popped, and popped before the typing starts.
    const DialogTurn turn = turns.front();
    turns.pop_front();
    QLineEdit* edit = form.EditName;
    // The opening key is delivered only after the dialog shows, so its letter is waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return edit->text() == turn.expectShown; }, 2000))
        << edit->text().toStdString() << " shown, expected " << turn.expectShown.toStdString();
    if (turn.replace) {
      edit->selectAll();
    } else {
      // Without a selection and with the cursor at the end, typing adds to the opening letter: X
      // and then 0,R8 gives X0,R8.
      edit->deselect();
      edit->end(false);
    }
    QTest::keyClicks(edit, turn.typed);
    shownTexts << edit->text();
    return turn.ok ? QDialog::Accepted : QDialog::Rejected;
  }

  void Connect(uint16_t cpuType = 0x400) {
    PLC->SetConnected(true);
    PLC->SetCPUType(cpuType);
  }
  void At(int col, int row) { window->StringGrid->setCurrentIndex(window->GridModel->PageIndex(col, row)); }
  void Type(const char* keys) { QTest::keyClicks(window->StringGrid, keys); }
  void Key(Qt::Key key, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(window->StringGrid, key, mods); }
  QString Cell(int col, int row) const { return window->GridModel->Cell(col, row); }
  // PageRow turns the model's index into the row numbering that At and Cell use.
  QPoint Cursor() const {
    const QModelIndex c = window->StringGrid->currentIndex();
    return {c.column(), TStatusGridModel::PageRow(c)};
  }
  // The references of a group's cells, top down to the first empty one.
  QStringList Column(int col) const {
    QStringList out;
    for (int row = 1; row < kPageRows && !Cell(col, row).isEmpty(); ++row) out << Cell(col, row);
    return out;
  }
  // Formats start at 0, so -1 can stand for an empty cell.
  int FormatAt(int col, int row) const {
    const TTvStatusItem* item = page->FindItem(col, row);
    return item ? item->Format : -1;
  }
  // Places references directly, as a loaded page holds them.
  void Fill(std::initializer_list<std::tuple<const char*, int, int>> items) {
    // The items go straight into the page without the dialog, so the grid has to be refreshed
    // afterwards to show them.
    for (auto [ref, col, row] : items) ASSERT_NE(page->AddItem(ref, col, row), nullptr) << ref;
    window->ActionRefreshExecute();
  }

  RecordingLink link;
  std::unique_ptr<TFormDockStatusPage> window;
  TTvStatusPage* page = nullptr;
  TModalAnswer previous;
  std::deque<DialogTurn> turns;
  QStringList shownTexts;
  QList<int> listShown;
  QPoint listAt;
  // A negative pick cancels the list; otherwise it is the row to choose.
  int pick = -1;
  int modified = 0;
};

TEST_F(StatusPageEntry, TypingAListFillsCellsDownwardsInDecimal) {
  At(0, 1);
  turns = {{"X", "0,R8,D0-D4"}};
  Type("x");
  EXPECT_TRUE(turns.empty());
  EXPECT_EQ(Column(0), (QStringList{"X0", "R8", "D0", "D1", "D2", "D3", "D4"}));
  for (int row = 1; row <= 7; ++row) EXPECT_EQ(FormatAt(0, row), 0) << row;
  // Seven references fill rows 1 to 7, and the cursor waits on the next free cell.
  EXPECT_EQ(Cursor(), QPoint(0, 8));
  EXPECT_GT(modified, 0);
  EXPECT_TRUE(Boxes.isEmpty());
  // Upper-case input ends with the entry.
  EXPECT_EQ(FormInputName->EditName->validator(), nullptr);
}

TEST_F(StatusPageEntry, RangesStepByTheirKind) {
  // D0-4 takes the letter from its first end, and R10-R5 counts down. WX steps by 16, so 0, 16, 32
  // and the next, 48, is past 40. DD covers two registers and steps by 2, so 0, 2, 4 and 6 is past
  // 5.
  const struct {
    const char* typed;
    QStringList refs;
  } cases[] = {
      {"D0-4", {"D0", "D1", "D2", "D3", "D4"}},
      {"R10-R5", {"R10", "R9", "R8", "R7", "R6", "R5"}},
      {"WX0-WX40", {"WX0", "WX16", "WX32"}},
      {"DD0-DD5", {"DD0", "DD2", "DD4"}},
  };
  for (const auto& c : cases) {
    window->ActionAllClearExecute();
    At(3, 1);
    turns = {{"", c.typed}};
    Key(Qt::Key_Return);
    EXPECT_EQ(Column(3), c.refs) << c.typed;
  }
}

TEST_F(StatusPageEntry, ABadPieceShowsTheErrorAndTheDialogAgain) {
  // Two ranges mix kinds and the third has no letter at all.
  for (const char* bad : {"X0-Y5", "T0-C5", "5-9"}) {
    window->ActionAllClearExecute();
    Boxes.clear();
    At(0, 1);
    const QString typed = QString("R1,") + bad + ",R2";
    // The second showing keeps the text; Cancel ends the entry.
    turns = {{"R", typed.mid(1)}, {typed, "", false}};
    Type("r");
    EXPECT_TRUE(turns.empty()) << bad;
    EXPECT_EQ(Boxes, QStringList{QString::fromUtf8("输入错误")}) << bad;
    EXPECT_EQ(Column(0), QStringList{"R1"}) << bad;  // placed before the failing piece
    // Only R1 was placed, so the cursor moved one row and the failing piece did not move it
    // further.
    EXPECT_EQ(Cursor(), QPoint(0, 2)) << bad;
    EXPECT_EQ(FormInputName->EditName->validator(), nullptr);
  }
}

TEST_F(StatusPageEntry, EntryWrapsFormatLettersAndSkipsNonElements) {
  // Column 9, row 23 is the last item cell, so the next placement goes on at column 0, row 1.
  At(9, 23);
  turns = {{"", "R0B,R100H,R0U,X1"}};
  Key(Qt::Key_Space);
  EXPECT_EQ(Cell(9, 23), "R0");
  // The B behind R0 chooses format 1, and the H behind R100 format 2.
  EXPECT_EQ(FormatAt(9, 23), 1);
  EXPECT_EQ(Cell(0, 1), "R100");
  EXPECT_EQ(FormatAt(0, 1), 2);
  EXPECT_EQ(Cell(0, 2), "X1");  // R0U skipped, the cell unmoved
  EXPECT_TRUE(Boxes.isEmpty());

  // 92 placements come back to the first cell.
  window->ActionAllClearExecute();
  At(0, 1);
  // Four groups of 23 rows make 92 cells. R0 to R91 fills each one, with R91 in the last.
  turns = {{"", "R0-R91"}};
  Key(Qt::Key_Return);
  EXPECT_EQ(Cursor(), QPoint(0, 1));
  EXPECT_EQ(Cell(9, 23), "R91");
}

TEST_F(StatusPageEntry, DRegistersNeedANewerController) {
  PLC->ResetProgramState(16, 0x2FF);
  At(0, 1);
  // The refused D0 is shown again with its text kept, and the second turn cancels.
  turns = {{"D", "0"}, {"D0", "", false}};
  Type("d");
  EXPECT_EQ(Boxes, QStringList{QString::fromUtf8("输入错误")});
  EXPECT_TRUE(Cell(0, 1).isEmpty());

  // Online the controller's CPU type decides.
  Boxes.clear();
  // The offline state is still 0x2FF here, so D0 can only be accepted because of the connected
  // type 0x300.
  Connect(0x300);
  turns = {{"D", "0"}};
  Type("d");
  EXPECT_TRUE(Boxes.isEmpty());
  EXPECT_EQ(Cell(0, 1), "D0");
}

TEST_F(StatusPageEntry, DeleteAndStepItems) {
  Fill({{"X255", 0, 1}, {"WX16", 0, 2}, {"R5", 3, 1}});
  At(0, 1);
  Key(Qt::Key_Up, Qt::ControlModifier);
  // Stepping up from 255 wraps round to 0.
  EXPECT_EQ(Cell(0, 1), "X0");
  At(0, 2);
  Key(Qt::Key_Down, Qt::ControlModifier);
  // The step keys move a WX item by 8, not by the 16 used for typed ranges: 16 - 8 = 8.
  EXPECT_EQ(Cell(0, 2), "WX8");
  EXPECT_EQ(FormatAt(0, 2), 0);
  EXPECT_EQ(Cursor(), QPoint(0, 2));
  EXPECT_EQ(modified, 0);

  At(3, 1);
  Type(".");
  EXPECT_EQ(page->FindItem(3, 1), nullptr);
  EXPECT_TRUE(Cell(3, 1).isEmpty() && Cell(4, 1).isEmpty() && Cell(5, 1).isEmpty());
  // A deleted item must also leave the monitored references.
  EXPECT_LT(window->MonitorRefs.IndexOf("R5"), 0);
  EXPECT_EQ(modified, 1);
  // The main window's Delete sends the same key; on an empty cell nothing.
  window->GridKeyPress('.');
  EXPECT_EQ(modified, 1);
  At(0, 1);
  window->GridKeyPress('.');
  EXPECT_EQ(page->FindItem(0, 1), nullptr);
  EXPECT_EQ(modified, 2);
}

TEST_F(StatusPageEntry, PickListByKind) {
  Fill({{"X0", 0, 1}, {"T0", 0, 2}, {"R0", 0, 3}, {"DD0", 0, 4}});
  // Column 1 is the status cell of the group that starts at column 0.
  At(1, 1);
  Key(Qt::Key_Space);
  EXPECT_EQ(Boxes, QStringList{QString::fromUtf8("目前为离线状态,无法做致能或抑能动作")});
  Boxes.clear();
  Connect();
  At(1, 2);
  Key(Qt::Key_Space);
  EXPECT_EQ(Boxes, QStringList{QString::fromUtf8("无法做ON或OFF动作")});
  EXPECT_TRUE(listShown.isEmpty());

  // The second row of the list sends op 2 for a bit item and sets format 1 for a register.
  pick = 1;
  At(1, 1);
  Key(Qt::Key_Space);
  EXPECT_EQ(link.Sent, QStringList{"bit X0 2"});
  At(1, 3);
  Key(Qt::Key_Space);
  EXPECT_EQ(FormatAt(0, 3), 1);
  pick = 5;
  At(1, 4);
  QTest::mouseDClick(window->StringGrid->viewport(), Qt::LeftButton, {},
                     window->StringGrid->visualRect(window->GridModel->PageIndex(1, 4)).center());
  EXPECT_EQ(FormatAt(0, 4), 5);
  // The lists had 2 rows for the bit, 5 for the register and 6 for the double register. The two
  // refusals above opened none.
  EXPECT_EQ(listShown, (QList<int>{2, 5, 6}));
  EXPECT_EQ(modified, 0);
}

TEST(PickListPlace, KeepsToTheScreen) {
  const QRect screen(0, 0, 800, 600);
  const QSize list(160, 120);
  // The list goes right under the cell: 100 + 16 = 116.
  EXPECT_EQ(PickListPlace(QRect(100, 100, 48, 16), list, screen), QPoint(100, 116));
  // 700 + 160 would pass the right edge, so x moves back to 800 - 160 = 640.
  EXPECT_EQ(PickListPlace(QRect(700, 100, 48, 16), list, screen), QPoint(640, 116));
  // 516 + 120 = 636 passes the bottom, so the list goes above the cell: 500 - 120 - 1 = 379.
  EXPECT_EQ(PickListPlace(QRect(100, 500, 48, 16), list, screen), QPoint(100, 379));
  // Too tall for below (66 + 590 = 656) and for above, so the top is held at 0.
  EXPECT_EQ(PickListPlace(QRect(100, 50, 48, 16), QSize(160, 590), screen), QPoint(100, 0));
}

TEST_F(StatusPageEntry, ForceLettersAndActions) {
  Fill({{"X0", 0, 1}, {"T0", 0, 2}, {"R0", 0, 3}});
  // Offline nothing is sent.
  At(1, 1);
  Type("t");
  EXPECT_TRUE(link.Sent.isEmpty());
  Connect();
  for (const char* letters : {"detf"}) {
    At(1, 1);
    Type(letters);
    At(1, 2);
    Type(letters);
  }
  // d, e, t and f send ops 1 to 4: disable, enable, ON and OFF.
  EXPECT_EQ(link.Sent, (QStringList{"bit X0 1", "bit X0 2", "bit X0 3", "bit X0 4", "bit T0 1", "bit T0 2",
                                    "bit T0 3", "bit T0 4"}));
  link.Sent.clear();
  // The value cell takes F and T for its group's item.
  At(2, 1);
  Type("f");
  EXPECT_EQ(link.Sent, QStringList{"bit X0 4"});
  link.Sent.clear();
  // Register items take the letters as formats; Ctrl+D sends nothing for X items.
  At(1, 3);
  Type("h");
  EXPECT_EQ(FormatAt(0, 3), 2);
  Key(Qt::Key_D, Qt::ControlModifier);
  EXPECT_EQ(FormatAt(0, 3), 0);
  EXPECT_TRUE(link.Sent.isEmpty());

  // The pop-up force actions name the item's canonical reference.
  At(1, 1);
  // Opening the menu sets up the actions for the current item, so it comes before they are
  // triggered.
  window->PopupMenuPopup();
  for (QAction* a : {window->ActionEnabled, window->ActionDisabled, window->ActionON, window->ActionOFF}) {
    ASSERT_TRUE(a->isVisible());
    a->trigger();
  }
  EXPECT_EQ(link.Sent, (QStringList{"bit X0 2", "bit X0 1", "bit X0 3", "bit X0 4"}));
}

TEST_F(StatusPageEntry, ValuesWriteByKindAndFormat) {
  Fill({{"DD0", 0, 1}, {"X0", 0, 2}, {"R0", 0, 3}, {"DWX0", 0, 4}, {"DD2", 0, 5}});
  At(2, 3);
  Type("5");
  EXPECT_EQ(Boxes, QStringList{QString::fromUtf8("目前为离线状态,无法修改数值")});
  EXPECT_TRUE(link.Sent.isEmpty());
  Connect();
  // Format 5 is float for DD0, while DD2 keeps decimal, so the same 1.5 can be tried on both.
  page->FindItem(0, 1)->Format = 5;
  // Double-clicks show the value cell's text; keys start the entry with the key.
  const struct {
    int row;
    const char* key;  // null: a double-click
    DialogTurn turn;
  } steps[] = {
      {1, nullptr, {"", "1.5"}},  // the float format writes the bit pattern
      {5, nullptr, {"", "1.5"}},  // decimal: nothing
      {2, "0", {"0", ""}},       {2, "7", {"7", ""}},      {3, "-", {"-", "1"}},
      {3, "1", {"1", "AH"}},     {4, nullptr, {"", "-1"}},
  };
  for (const auto& step : steps) {
    DialogTurn turn = step.turn;
    if (!step.key) {
      // The cell's text is read only now, because it is what the dialog should offer at this step.
      turn.expectShown = Cell(2, step.row);
      turn.replace = true;
    }
    turns = {turn};
    At(2, step.row);
    if (step.key) {
      Type(step.key);
    } else {
      QTest::mouseDClick(window->StringGrid->viewport(), Qt::LeftButton, {},
                         window->StringGrid->visualRect(window->GridModel->PageIndex(2, step.row)).center());
    }
    EXPECT_TRUE(turns.empty()) << step.row;
  }
  // Seven entries give six requests, as the decimal DD2 takes no 1.5. As a float 1.5 is 3fc00000.
  // For the bit, 0 sends op 4 and 7, like other non-zero values, op 3. -1 becomes ffff in 16 bits
  // and ffffffff in 32, and 1AH is read as hex.
  EXPECT_EQ(link.Sent, (QStringList{"w32 DD0 3fc00000", "bit X0 4", "bit X0 3", "w16 R0 ffff", "w16 R0 001a",
                                    "w32 DWX0 ffffffff"}));
  // Writing values to the controller does not change the page, so the project stays unmodified.
  EXPECT_EQ(modified, 0);
  EXPECT_EQ(FormInputName->EditName->validator(), nullptr);

  // A bit item shows 1 for ON and 0 otherwise.
  turns = {{"0", "", false}};
  At(2, 2);
  QTest::mouseDClick(window->StringGrid->viewport(), Qt::LeftButton, {},
                     window->StringGrid->visualRect(window->GridModel->PageIndex(2, 2)).center());
  EXPECT_TRUE(turns.empty());
  EXPECT_EQ(FormInputName->EditName->validator(), nullptr);
}

}  // namespace
