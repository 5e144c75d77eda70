// The message pane on a program built by the real model: composed lines,
// the networks' find and check marks, double clicks that open the cell in a
// real editor window, clearing one kind, saving, docking.
#include <QAction>
#include <QFileDialog>
#include <QListWidget>
#include <QMainWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTemporaryDir>

#include "editor/TFormDockMessage.h"
#include "platform/Gbk.h"
#include "platform/QtGbk.h"
#include "support/LadderFixture.h"
#include "tvutil/MsgBoxHook.h"
#include "widgets/ModalHook.h"
#include "widgets/dock/DockOps.h"
#include "widgets/dock/TDockPanel.h"

namespace {

using namespace ladder_test;
using editor_test::SeriesNet;

// Runs the pane against a real editor window. SetUp builds six equal networks, then joins pane and
// window through OnGotoNet, so a double click on a message line ends as a cursor position the
// tests can read back. Message boxes go to a hook that keeps their text.
class MessagePaneTest : public LadderTest {
 protected:
  void SetUp() override {
    LadderTest::SetUp();
    // Six networks, indexes 0 to 5, so a test can mark several and still have Net(5) as the end of
    // the built code.
    Build(std::vector<Words>(6, SeriesNet(3)));
    pane = std::make_unique<TFormDockMessage>(nullptr, *plc);
    form = &Open();
    // Records the request before acting on it, so a test can tell "no goto was asked for" from
    // "the cursor happened to be there already". The row is relative to the network, hence the
    // network's first line is added.
    pane->OnGotoNet = [this](TTvSection* unit, int index, int column, int row) {
      gotos.push_back({index, column, row});
      // As the window list does: the unit shown, the cursor on the cell.
      form->OpenSection(unit);
      form->CurEdit->SetCursor(column, form->LineOfNet(unit, index) + row);
      return true;
    };
    // Answers each box with OK at once, as nobody is there to click it. The hook before it is kept
    // for TearDown.
    previousBox = SetMsgBoxAnswer([this](QMessageBox& box) {
      boxes << box.text();
      return QMessageBox::Ok;
    });
  }
  void TearDown() override {
    // The answer captures this, so it has to be taken out before the fixture is destroyed. The
    // pane was built on *plc and goes before the base class tears down.
    SetMsgBoxAnswer(previousBox);
    pane.reset();
    LadderTest::TearDown();
  }

  // A message about network index of the main unit at a cell.
  void Add(uint16_t code, int index, int column, int row, const char* text) {
    // The code takes the high word and the network's start address the low word; the position has
    // the column in its high byte and the row in the low one. Code 0x5003 at column 2, row 0 gives
    // 0x5003 over the start address, and position 0x0200.
    pane->AddMessage(uint32_t(code) << 16 | Net(index).Start, uint32_t(column << 8 | row), 0,
                     Utf8ToGbk(text));
  }
  QString LineText(int line) const { return pane->ListBox->item(line)->text(); }
  // Double click on a line; the cell the cursor is on afterwards.
  struct Cell {
    int net, column, row;
    bool operator==(const Cell&) const = default;
  };
  // Selects the line and calls the handler directly, without a mouse event. If the message leads
  // nowhere, the result is simply the cell the cursor was on before, so a test of that case looks
  // at gotos instead.
  Cell DoubleClick(int line) {
    pane->ListBox->setCurrentRow(line);
    pane->ListBoxDblClick();
    return {form->CurEdit->NetIndex, form->CurEdit->Column, form->CurEdit->Row};
  }

  std::unique_ptr<TFormDockMessage> pane;
  TFormLadderEdit* form = nullptr;
  // Index, column and row of each OnGotoNet call, in the order they came.
  std::vector<std::array<int, 3>> gotos;
  QStringList boxes;
  TMsgBoxAnswer previousBox;
};

TEST_F(MessagePaneTest, LinesShowTheirKindsFormat) {
  Add(0x5003, 1, 2, 0, "缺少配对 MC 指令");
  Add(0x1007, 2, 0, 0, "bad");
  // The code's leading digit selects the prefix and the rest is the number shown: 0x5003 becomes a
  // warning W3, 0x1007 a network error E7. The error line also names the unit and the network
  // index.
  EXPECT_EQ(LineText(0), QString::fromUtf8("[程序警告] W3  缺少配对 MC 指令"));
  EXPECT_EQ(LineText(1), QString::fromUtf8("[网络错误] ") + FromGbk(MainUnit()->Name) + " (2): E7  bad");
  const TTvMessage* m = pane->MessageAt(0);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->Code, 0x5003);
  EXPECT_EQ(m->Address, Net(1).Start);
  EXPECT_EQ(m->Position, 0x0200);
  EXPECT_EQ(GbkToUtf8(m->Text), "缺少配对 MC 指令");
  // Two lines were added, so index 2 is the first one past the end and yields null.
  EXPECT_EQ(pane->MessageAt(2), nullptr);
}

TEST_F(MessagePaneTest, AMessageOfNoNetworkIsListedAndGoesNowhere) {
  // The low word 0xFFFF stands for "no network". Such a line is kept with FirstLine -1, unlike an
  // ordinary address that matches no network, which is dropped.
  pane->AddMessage(0x2001FFFF, 0, 0, "system");
  ASSERT_EQ(pane->ListBox->count(), 1);
  EXPECT_EQ(pane->MessageAt(0)->FirstLine, -1);
  DoubleClick(0);
  EXPECT_TRUE(gotos.empty());
}

TEST_F(MessagePaneTest, AMessageWhoseAddressLiesInNoNetworkIsDropped) {
  // Start plus Length of the last network built is the first address behind it, so this checks
  // that the end of a network's range is exclusive.
  const uint16_t end = uint16_t(Net(5).Start + Net(5).Length);
  pane->AddMessage(0x50010000u | end, 0, 0, "past the code");
  pane->AddMessage(0x00000000u | 0x0002, 0, 0, "in the system block");
  EXPECT_EQ(pane->ListBox->count(), 0);
  // Dropped messages must not enable saving either, since the list is still empty.
  EXPECT_FALSE(pane->ActionSaveFile->isEnabled());
}

TEST_F(MessagePaneTest, FindingsOfOneNetworkShareItsMarkAndEachReachesItsCell) {
  Add(0x5001, 3, 1, 0, "first");
  Add(0x5002, 3, 2, 0, "second");
  Add(0x0000, 3, 0, 0, "a hit");
  Add(0x5003, 4, 0, 0, "other network");
  // An address inside the network's code, not at its start, names it too.
  pane->AddMessage(0x50040000u | uint16_t(Net(3).Start + 2), 0x0100, 0, "inside");
  EXPECT_EQ(Net(3).CheckMark, 0);
  EXPECT_EQ(Net(3).FindMark, 2);
  EXPECT_EQ(Net(4).CheckMark, 3);
  const int16_t want[] = {0, 0, 2, 3, 0};
  for (int line = 0; line < 5; ++line) EXPECT_EQ(pane->MessageAt(line)->FirstLine, want[line]) << line;

  EXPECT_EQ(DoubleClick(1), (Cell{3, 2, 0}));
  EXPECT_EQ(DoubleClick(0), (Cell{3, 1, 0}));
  EXPECT_EQ(DoubleClick(3), (Cell{4, 0, 0}));
  // Position 0x0100 is column 1, row 0, and the address inside the code still resolves to network
  // 3.
  EXPECT_EQ(DoubleClick(4), (Cell{3, 1, 0}));
}

TEST_F(MessagePaneTest, ClearingFindResultsKeepsTheCheckLinesWorking) {
  Add(0x0000, 0, 0, 0, "hit in 0");
  Add(0x0000, 1, 0, 0, "hit in 1");
  Add(0x5001, 2, 1, 0, "warning in 2");
  Add(0x5002, 5, 2, 0, "warning in 5");
  pane->ClearFindMessages();
  ASSERT_EQ(pane->ListBox->count(), 2);
  EXPECT_EQ(Net(0).FindMark, -1);
  EXPECT_EQ(Net(2).CheckMark, 2) << "marks of the other kind stay";
  EXPECT_EQ(pane->MessageAt(0)->FirstLine, 2);
  EXPECT_EQ(DoubleClick(1), (Cell{5, 2, 0}));
  EXPECT_EQ(DoubleClick(0), (Cell{2, 1, 0}));

  // Check lines added now don't take a mark another network of their kind still
  // holds: line 2 would be network 2's mark.
  Add(0x5003, 3, 1, 0, "warning in 3");
  Add(0x5004, 4, 2, 0, "warning in 4");
  EXPECT_EQ(DoubleClick(2), (Cell{3, 1, 0}));
  EXPECT_EQ(DoubleClick(3), (Cell{4, 2, 0}));
  // The older line must still reach network 2 after the additions; had a new message reused mark
  // 2, the two would be confused.
  EXPECT_EQ(DoubleClick(0), (Cell{2, 1, 0}));

  pane->ClearCheckMessages();
  EXPECT_EQ(pane->ListBox->count(), 0);
  EXPECT_EQ(Net(2).CheckMark, -1);
  Add(0x5001, 1, 0, 0, "after clearing");
  EXPECT_EQ(Net(1).CheckMark, 0) << "numbering starts again";
}

TEST_F(MessagePaneTest, ClearAllDropsEveryLineAndMark) {
  Add(0x0000, 0, 0, 0, "hit");
  Add(0x5001, 1, 0, 0, "warning");
  pane->ClearAll();
  EXPECT_EQ(pane->ListBox->count(), 0);
  EXPECT_EQ(Net(0).FindMark, -1);
  EXPECT_EQ(Net(1).CheckMark, -1);
}

TEST_F(MessagePaneTest, SavingWritesTheLinesAsShownAndIsOffWhileEmpty) {
  EXPECT_FALSE(pane->ActionSaveFile->isEnabled());
  QTemporaryDir dir;
  const QString path = dir.filePath("messages.txt");
  QString shownFilter;
  // Stands in for the user in the file dialog: notes the filters offered, picks the path and
  // accepts. A dialog of another type is rejected, which leaves shownFilter empty.
  const TModalAnswer previous = SetModalAnswer([&](QDialog& d) {
    auto* file = qobject_cast<QFileDialog*>(&d);
    if (file == nullptr) return int(QDialog::Rejected);
    shownFilter = file->nameFilters().join(";");
    file->selectFile(path);
    return int(QDialog::Accepted);
  });
  pane->ActionSaveFile->trigger();  // disabled: nothing asked
  EXPECT_TRUE(shownFilter.isEmpty());
  // Code 0 without a network is shown as bare text, so the file's first line has no prefix.
  pane->AddMessage(0x0000FFFF, 0, 0, Utf8ToGbk("第一行"));
  Add(0x5003, 1, 0, 0, "w");
  EXPECT_TRUE(pane->ActionSaveFile->isEnabled());
  pane->ActionSaveFile->trigger();
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The file is read without text mode, so the comparison covers the raw bytes: GBK text and a CR
  // LF after each line, the last one included.
  EXPECT_EQ(file.readAll().toStdString(), Utf8ToGbk("第一行\r\n[程序警告] W3  w\r\n"));
  EXPECT_EQ(shownFilter, "Text File (*.txt);All File (*.*)");

  // A file that cannot be written is reported.
  SetModalAnswer([&](QDialog& d) {
    // The folder doesn't exist, so opening the file for writing fails.
    qobject_cast<QFileDialog*>(&d)->selectFile(dir.filePath("no such folder/messages.txt"));
    return int(QDialog::Accepted);
  });
  pane->ActionSaveFile->trigger();
  EXPECT_EQ(boxes, QStringList{QString::fromUtf8("档案无法写入!")});
  // previous comes from the first SetModalAnswer call. The second call's result is the test's own
  // first answer and is rightly not the one put back.
  SetModalAnswer(previous);
  pane->ClearAll();
  EXPECT_FALSE(pane->ActionSaveFile->isEnabled());
}

TEST_F(MessagePaneTest, ProducersDockTheHiddenPaneAtTheBottom) {
  QMainWindow window;
  window.setCentralWidget(new QPlainTextEdit);
  const TDockPanels panels = InstallDockPanels(&window);
  window.resize(800, 600);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // ShowDocked needs to know its panel; the bottom panel is set before the first call.
  pane->DockTarget = panels.PanelBottom;
  ASSERT_TRUE(pane->isHidden());
  pane->ShowDocked();
  EXPECT_FALSE(pane->isHidden());
  EXPECT_FALSE(pane->Floating());
  EXPECT_TRUE(pane->isVisible());
  EXPECT_GT(panels.PanelBottom->height(), 0);
  pane->ShowDocked();  // shown already: stays where it is
  EXPECT_FALSE(pane->Floating());
  // window is a local and is destroyed before TearDown resets the pane. A QWidget deletes its
  // children, so the pane has to be out of the panel by then, or its unique_ptr would delete it a
  // second time.
  ManualFloat(pane.get());
}

}  // namespace
