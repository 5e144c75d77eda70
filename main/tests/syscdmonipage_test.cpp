// The diagnosis page window as a user drives it: references typed into the
// grid, formats by key and pick list, values written, the refresh period
// set, against a link that records every request and answers from words
// the test sets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <deque>
#include <map>
#include <memory>

#include "editor/dialogs/TFormInputName.h"
#include "editor/dialogs/TFormListBox.h"
#include "model/TTvPLC.h"
#include "monitor/StatusGridModel.h"
#include "monitor/TFormDockSysCdMoniPage.h"
#include "monitor/core/DiagRefs.h"
#include "platform/StringTable.h"
#include "support/FrameFixture.h"
#include "tvutil/HexText.h"
#include "widgets/CommandForms.h"
#include "widgets/ModalHook.h"

namespace {

// Records request bodies; a read is answered with the word set for its
// address (0 when none), R4042 from its own word.
class RecordingDiagLink : public DiagLink {
 public:
  bool connected = true;
  unsigned cpu = 1024;
  std::map<unsigned, uint16_t> words;
  uint16_t r4042 = 0;
  QStringList sent;
  bool Connected() const override { return connected; }
  unsigned CPUType() const override { return cpu; }
  bool Busy() const override { return false; }
  // The body is two command digits, four hex digits of address, then the data. The address's top
  // bit is masked off, so 0192340000 and 0112340000 both read the word at 0x1234. A write gets the
  // same kind of answer and leaves words as it was.
  bool SendAndWait(const AnsiString& body) override {
    sent << QString::fromStdString(body);
    const unsigned address = std::stoul(body.substr(2, 4), nullptr, 16) & 0x7FFF;
    // The start byte is a literal of its own: written together with the digits, its hex escape
    // would swallow them.
    reply_ =
        "\x02"
        "0101"
        "0" +
        Hex4(words.count(address) ? words[address] : 0) + "00\x03";
    return true;
  }
  AnsiString ReplyFrame() const override { return reply_; }
  // Whatever reference is asked for, the answer is r4042. WriteRegister only records, so a written
  // value does not come back on the next read.
  bool ReadRegister(const AnsiString& ref, uint16_t& value) override {
    sent << QString("read %1").arg(QString::fromStdString(ref));
    value = r4042;
    return true;
  }
  bool WriteRegister(const AnsiString& ref, uint16_t value) override {
    sent << QString("write %1 %2").arg(QString::fromStdString(ref)).arg(value);
    return true;
  }

 private:
  static AnsiString Hex4(uint16_t w) { return Format("%04X", w); }
  AnsiString reply_;
};

// Shows the window on a new page with the recording link and a one-second clock timer. A test
// queues entries in typed or sets pick, moves with At and sends keys with Type; Answer then plays
// the user in each dialog, and the link's sent list and the cells show the outcome.
class SysCdMoniPage : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    PLC->ResetProgramState(16, 0x400);
    window = std::make_unique<TFormDockSysCdMoniPage>();
    window->Link = &link;
    // The clock runs from the start, so that Answer can see it stopped during a dialog and
    // TimersRunning can see it come back.
    clock.setInterval(1000);
    clock.start();
    window->ClockTimer = &clock;
    window->OnModified = [this] { ++modified; };
    previous = SetModalAnswer([this](QDialog& d) { return Answer(d); });
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    page = window->AddPage("SysCdMoniPage1");
    window->StringGrid->setFocus();
  }
  void TearDown() override {
    // The answer hook captures this fixture, so the former one is put back before the fixture
    // goes. The window is destroyed before the base class tears down its own part.
    SetModalAnswer(previous);
    window.reset();
    FrameTest::TearDown();
  }
  int Answer(QDialog& dialog) {
    ++dialogs;
    if (auto* list = dynamic_cast<TFormListBox*>(&dialog)) {
      // A negative pick cancels the list; otherwise it is the row chosen, counted from 0.
      if (pick < 0) return QDialog::Rejected;
      list->ListBox->setCurrentRow(pick);
      return QDialog::Accepted;
    }
    // The cast to a reference throws std::bad_cast for a dialog of another kind, so an unexpected
    // one is not answered silently.
    auto& form = dynamic_cast<TFormInputName&>(dialog);
    captions << form.windowTitle();
    prompts << form.LabelName->text();
    // Both timers rest while the dialog is up.
    EXPECT_FALSE(clock.isActive());
    EXPECT_FALSE(window->TimerRefresh->isActive());
    // Each input dialog takes one entry; with the queue empty it is cancelled, so a dialog shown
    // again does not wait for input.
    if (typed.empty()) return QDialog::Rejected;
    const QString text = typed.front();
    typed.pop_front();
    if (text.isNull()) return QDialog::Rejected;
    QTest::qWait(0);  // the key that opened the dialog arrives
    // Selecting everything makes the typed text replace both what the field held and the key that
    // opened the dialog.
    form.EditName->selectAll();
    QTest::keyClicks(form.EditName, text);
    return QDialog::Accepted;
  }
  void At(int col, int row) { window->StringGrid->setCurrentIndex(window->GridModel->PageIndex(col, row)); }
  void Type(const char* keys) { QTest::keyClicks(window->StringGrid, keys); }
  QString Cell(int col, int row) const { return window->GridModel->Cell(col, row); }
  QStringList Column(int col) const {
    QStringList out;
    // Row 0 is left out, and the list ends at the first empty cell: an item behind a gap is not
    // reported.
    for (int row = 1; row < kPageRows && !Cell(col, row).isEmpty(); ++row) out << Cell(col, row);
    return out;
  }
  bool TimersRunning() const { return clock.isActive() && window->TimerRefresh->isActive(); }
  // The expected text comes from WordToFmtStr, so the tests check which word and format are shown,
  // not the formatting itself.
  static QString Shown(uint16_t word, int format) {
    char text[64] = {};
    WordToFmtStr(text, word, uint16_t(format));
    return text;
  }

  RecordingDiagLink link;
  QTimer clock;
  std::unique_ptr<TFormDockSysCdMoniPage> window;
  TTvSysCdMoniPage* page = nullptr;
  std::deque<QString> typed;  // null: Cancel
  int pick = -1;
  int dialogs = 0, modified = 0;
  QStringList captions, prompts;
  TModalAnswer previous;
};

TEST_F(SysCdMoniPage, TypedReferencesArePlacedAndEachFailingPieceIsTold) {
  At(0, 1);
  // R alone gives R4042, lower case turns upper, and the range 1000-1006 steps by 2 and fills four
  // rows. The failing pieces take no row, so the eight good items stand in rows 1 to 8.
  typed = {"R,R4041,r4042,1a2b,1A2BR,12R4,1000-1006"};
  Type("R");
  EXPECT_EQ(dialogs, 1) << "the dialog is not shown again";
  EXPECT_EQ(captions, QStringList{QString::fromUtf8("系统监视")});
  EXPECT_EQ(prompts, QStringList{QString()});
  // R4041 and 12R4 fail, one message each.
  EXPECT_EQ(Boxes, (QStringList{QString::fromUtf8("输入错误"), QString::fromUtf8("输入错误")}));
  EXPECT_EQ(Column(0), (QStringList{"R4042", "R4042", "1A2B", "1A2BR", "1000", "1002", "1004", "1006"}));
  EXPECT_EQ(page->FindItem(0, 3)->RefType, dkAddr);
  EXPECT_EQ(page->FindItem(0, 4)->RefType, dkAddrR);
  // Only a program-memory address's reference cell is on the button face.
  const auto background = [this](int row) {
    return window->GridModel->data(window->GridModel->PageIndex(0, row), Qt::BackgroundRole).value<QColor>();
  };
  const QColor face = QApplication::palette().color(QPalette::Button);
  EXPECT_EQ(background(3), face);
  EXPECT_NE(background(1), face);
  EXPECT_NE(background(4), face);
  EXPECT_EQ(Cell(1, 3), QString::fromUtf8("十六进制")) << "hexadecimal";
  EXPECT_EQ(FormOf(FormInputName).EditName->validator(), nullptr) << "back to normal input";
  EXPECT_GT(modified, 0);
  EXPECT_TRUE(TimersRunning());
}

TEST_F(SysCdMoniPage, ReadsMarkOldControllersAndValuesShowInTheItemsFormat) {
  link.words[0x1234] = 0xABCD;
  link.r4042 = 77;
  link.cpu = 1023;
  // An item spans three columns: reference, format, value. Placed at column 0 its value shows in
  // column 2, at column 3 in column 5.
  ASSERT_NE(page->AddItem("1234", 0, 1), nullptr);
  ASSERT_NE(page->AddItem("1234R", 0, 2), nullptr);
  ASSERT_NE(page->AddItem("R4042", 3, 1), nullptr);
  page->FindItem(0, 1)->Format = 2;
  window->TimerRefreshTimer();
  // With a CPU type of 1023 the address goes out with its top bit set: 0x1234 + 0x8000 = 0x9234.
  // With 1024, checked below, it is sent unchanged. A plain address is read with 01, one with the
  // R suffix with 05.
  EXPECT_EQ(link.sent, (QStringList{"0192340000", "0592340000", "read R4042"}));
  EXPECT_EQ(Cell(2, 1), Shown(0xABCD, 2));
  EXPECT_EQ(Cell(2, 2), Shown(0xABCD, 0));
  EXPECT_EQ(Cell(5, 1), Shown(77, 0));

  link.sent.clear();
  link.cpu = 1024;
  window->TimerRefreshTimer();
  EXPECT_EQ(link.sent.mid(0, 2), (QStringList{"0112340000", "0512340000"}));

  // Offline nothing is asked and the values are empty.
  link.sent.clear();
  link.connected = false;
  window->TimerRefreshTimer();
  EXPECT_TRUE(link.sent.isEmpty());
  EXPECT_EQ(Cell(2, 1), "");
  EXPECT_EQ(Cell(5, 1), "");
}

TEST_F(SysCdMoniPage, AWrittenWordGoesHighByteFirstAndIntoTheImageLowByteFirst) {
  ASSERT_NE(page->AddItem("1234", 0, 1), nullptr);
  ASSERT_NE(page->AddItem("R4042", 0, 2), nullptr);
  At(2, 1);
  typed = {"43981"};  // 0xABCD
  Type("4");
  EXPECT_TRUE(link.sent.contains("031234ABCD"));
  EXPECT_EQ(PLC->ProjectMem->Image[0x1234], 0xCD);
  EXPECT_EQ(PLC->ProjectMem->Image[0x1235], 0xAB);
  EXPECT_EQ(captions.back(), QString::fromUtf8("系统监视"));
  EXPECT_EQ(prompts.back(), QString::fromUtf8("请输入数值"));

  link.sent.clear();
  At(2, 2);
  typed = {"70000"};  // the low 16 bits
  Type("7");
  // 70000 - 65536 = 4464 is what reaches the link, and the write is the first request after the
  // key.
  EXPECT_EQ(link.sent.front(), QString("write R4042 %1").arg(70000 & 0xFFFF));

  // Cancel and a text that is no number write nothing.
  for (const QString& t : {QString(), QString("X1")}) {
    link.sent.clear();
    typed = {t};
    Type("1");
    // The current cell is still R4042's value, whose writes are recorded with the word write;
    // reads in the list do not disturb the check.
    EXPECT_FALSE(link.sent.join(" ").contains("write")) << t.toStdString();
    EXPECT_TRUE(TimersRunning());
  }
}

TEST_F(SysCdMoniPage, FormatKeysAndThePickListChangeOnlyTheFormat) {
  ASSERT_NE(page->AddItem("10", 0, 1), nullptr);
  // References are hexadecimal, so the item 10 reads address 0x10, not ten.
  link.words[0x10] = 5;
  At(1, 1);
  Type("E");
  EXPECT_EQ(page->FindItem(0, 1)->Format, 0) << "E is no format letter";
  EXPECT_TRUE(TimersRunning());
  Type("B");
  EXPECT_EQ(page->FindItem(0, 1)->Format, 1);
  EXPECT_EQ(Cell(2, 1), Shown(5, 1));
  Type("A");
  EXPECT_EQ(page->FindItem(0, 1)->Format, 3);
  pick = 3;  // the text entry
  Type(" ");
  EXPECT_EQ(page->FindItem(0, 1)->Format, 3);
  pick = 4;
  Type(" ");
  EXPECT_EQ(page->FindItem(0, 1)->Format, 4);
  EXPECT_EQ(Cell(1, 1), QString::fromUtf8("十进制(正数)"));
  EXPECT_TRUE(TimersRunning());

  // Ctrl+Up in the reference cell leaves the item.
  At(0, 1);
  QTest::keyClick(window->StringGrid, Qt::Key_Up, Qt::ControlModifier);
  ASSERT_NE(page->FindItem(0, 1), nullptr);
  EXPECT_EQ(page->FindItem(0, 1)->RefText, "10");
}

TEST_F(SysCdMoniPage, TheRefreshPeriodIsSetInSecondsAndZeroStopsIt) {
  EXPECT_EQ(window->TimerRefresh->interval(), 5000);
  struct Case {
    QString typed;
    int interval;
    bool running;
  };
  // The order matters: the cancelled entry must keep the 2000 ms set just before it, and 7 must
  // start a timer that the entries before it have stopped.
  const Case cases[] = {{"2", 2000, true}, {QString(), 2000, true}, {"0", 0, false},
                        {"-3", 0, false},  {"X", 0, false},         {"7", 7000, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    typed = {c.typed};
    window->ActionSetRefreshTime->trigger();
    EXPECT_EQ(window->TimerRefresh->interval(), c.interval);
    EXPECT_EQ(window->TimerRefresh->isActive(), c.running);
    // The clock rests during the dialog and must run again afterwards, even when the entry stops
    // the refresh.
    EXPECT_TRUE(clock.isActive());
  }
  EXPECT_EQ(captions.front(), QString::fromUtf8("设定更新时间"));
}

}  // namespace
