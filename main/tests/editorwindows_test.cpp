// Two ladder editor windows on one unit, on the real main form: every edit,
// paste, delete, undo and network command in one window is followed by the
// other one, whose cursor never keeps a network the edit replaced; a RUN-mode
// edit block given up with Esc and written with Ctrl+W in the running
// simulation; and the editors after a refused close of the main window. Only
// keys, clicks and menus reach the program.
#include <QMdiSubWindow>
#include <algorithm>
#include <functional>
#include <vector>

#include "editor/LadderColors.h"
#include "editor/TFormLadderEdit.h"
#include "editor/core/EditConfig.h"
#include "editor/core/TTvSectionEdit.h"
#include "frame/TFormDockProjView.h"
#include "frame/TQuillon.h"
#include "model/TTvPLC.h"
#include "support/EditorPair.h"
#include "support/MainFormDriver.h"
#include "support/RoadSteps.h"

namespace {

using main_form_test::Fingerprint;
using main_form_test::MainFormDriver;

class EditorWindows : public main_form_test::EditorPair<MainFormDriver>, protected main_form_test::RoadSteps {
 protected:
  void SetUp() override {
    MainFormDriver::SetUp();
    Quillon->resize(1100, 900);
  }
  void TearDown() override {
    if (PLC->Simulating()) Form().ActionSimuLadStopExecute();
    MainFormDriver::TearDown();
  }

  // The window's face, painted now, shows no cell of a RUN-mode edit block.
  static void ExpectNoBlockMark(TFormLadderEdit& w) {
    w.PaintView(false);
    const QRgb mark = LadderQColor(EditConfig.RunEditBackColor).rgb();
    const QImage& face = w.PaintBitmap;
    int marked = 0;
    for (int y = 0; y < face.height(); ++y)
      for (int x = 0; x < face.width(); ++x) marked += (face.pixel(x, y) & 0xFFFFFF) == (mark & 0xFFFFFF);
    EXPECT_EQ(marked, 0) << "pixels in the colour of a changed network";
  }
};

// Each kind of change made in one window, the other window's cursor on the
// network it changes: afterwards that cursor is on a network of the unit,
// and keys and painting there go on.
TEST_F(EditorWindows, EveryChangeInOneWindowIsFollowedByTheOther) {
  struct Change {
    const char* name;
    int net, column;  // where the editing window's cursor is put first
    std::function<void()> work;
  };
  auto type = [this](int letter, const char* operand) {
    return [this, letter, operand] { TypeElement(letter, operand); };
  };
  auto keys = [](std::vector<std::pair<int, Qt::KeyboardModifiers>> list) {
    return [list] {
      for (const auto& [key, mods] : list) Key(key, mods);
    };
  };
  const Qt::KeyboardModifiers none = Qt::NoModifier, shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier;
  const std::vector<Change> changes = {
      {"a contact (A)", 0, 0, type(Qt::Key_A, "X0")},
      {"a coil (O)", 0, 1, type(Qt::Key_O, "Y0")},
      {"a contact on the line (A)", 0, 2, type(Qt::Key_A, "X1")},
      {"a cell copied and pasted (Ctrl+C, Right, Ctrl+V)", 0, 2,
       keys({{Qt::Key_C, ctrl}, {Qt::Key_Right, none}, {Qt::Key_V, ctrl}})},
      {"the element deleted (Del)", 0, 2, keys({{Qt::Key_Delete, none}})},
      {"lines to the right (Shift+H)", 0, 2, keys({{Qt::Key_H, shift}})},
      {"a vertical link (V)", 0, 1, keys({{Qt::Key_V, none}})},
      {"the link taken away again (V)", 0, 1, keys({{Qt::Key_V, none}})},
      {"a timer (Shift+T)", 1, 0, [] { ASSERT_TRUE(main_form_test::PlaceTimer("5", "100")); }},
      {"a MOV (F)", 2, 0,
       [] {
         main_form_test::PickFunction("MOV", {"R0", "R1"});
       }},
      {"the MOV deleted (Del)", 2, 7, keys({{Qt::Key_Delete, none}})},
      {"22 columns (F4)", 0, 0, keys({{Qt::Key_F4, none}})},
      {"11 columns (Shift+F4)", 0, 0, keys({{Qt::Key_F4, shift}})},
      {"a row inserted (F5)", 0, 0, keys({{Qt::Key_F5, none}})},
      {"a column inserted (F6)", 0, 0, keys({{Qt::Key_F6, none}})},
      {"undone (Ctrl+Z)", 0, 0, keys({{Qt::Key_Z, ctrl}})},
      {"a network above (Shift+Insert)", 0, 0, keys({{Qt::Key_Insert, shift}})},
      {"a network below (Ctrl+Insert)", 0, 0, keys({{Qt::Key_Insert, ctrl}})},
      {"the adding undone (Ctrl+Z)", 0, 0, keys({{Qt::Key_Z, ctrl}})},
      {"a network deleted (Ctrl+Delete in the ladder)", 0, 0, keys({{Qt::Key_Delete, ctrl}})},
      {"a network selected and deleted (Shift+Down, Shift+Up, Del)", 0, 0,
       keys({{Qt::Key_Down, shift}, {Qt::Key_Up, shift}, {Qt::Key_Delete, none}})},
      {"the network deletion undone (Ctrl+Z)", 0, 0, keys({{Qt::Key_Z, ctrl}})},
      {"a network copied and pasted (Shift+Down, Shift+Up, Ctrl+C, Down, Ctrl+V)", 0, 0,
       keys({{Qt::Key_Down, shift},
             {Qt::Key_Up, shift},
             {Qt::Key_C, ctrl},
             {Qt::Key_Down, none},
             {Qt::Key_V, ctrl}})},
      {"the paste undone (Ctrl+Z)", 1, 0, keys({{Qt::Key_Z, ctrl}})},
      {"a network cut (Shift+Down, Shift+Up, Ctrl+X)", 0, 0,
       keys({{Qt::Key_Down, shift}, {Qt::Key_Up, shift}, {Qt::Key_X, ctrl}})},
      {"the cut undone (Ctrl+Z)", 0, 0, keys({{Qt::Key_Z, ctrl}})},
  };
  Then("the road project in two tiled windows on its main unit", [&] {
    OpenRoadProject();
    OpenSecondWindow();
    ASSERT_EQ(editing_->CurEdit->Section, other_->CurEdit->Section);
  });
  for (const Change& c : changes) {
    Then(c.name, [&] {
      ClickInto(*other_);
      CursorToNet(c.net);
      ClickInto(*editing_);
      CursorToNet(c.net);
      CursorToColumn(c.column);
      const auto before = Fingerprint(*editing_->CurEdit->Section);
      c.work();
      ASSERT_NE(Fingerprint(*editing_->CurEdit->Section), before) << "the unit changed";
      ExpectCursorOnItsUnit(*other_);
      ASSERT_FALSE(HasFailure());
      ExpectScrollRangeOfTheUnit(*other_);
      WorkIn(*other_);
    });
  }
  Beside("the two windows as the user sees them", [&] { ScreenShot("two-windows-after-edits"); });
  // The adding undone leaves the empty network added above in place: Ctrl+Delete
  // takes that one without asking.
  Beside("only the deletions asked, no edit failed", [&] {
    EXPECT_EQ(Boxes.join("|").toStdString(), "请确定是否删除解题网络?|请确定是否删除解题网络?");
  });
}

// The simulated controller running the counter project, two windows on its
// main unit. A contact typed opens a RUN-mode edit block; Esc in the ladder
// asks whether to give it up, and Yes puts the networks back as they were.
// Another block written with Ctrl+W leaves no mark and no stale scroll range
// in either window.
TEST_F(EditorWindows, EscGivesTheEditBlockUpAndCtrlWLeavesNoMark) {
  Form().SimulatorDir = QUILLON_BIN_DIR;
  std::vector<std::vector<uint8_t>> before;
  int placeholder = 0;
  Then("the counter project in two windows, the simulation running", [&] {
    OpenFixtureProject("counter.qxl");
    OpenSecondWindow();
    SimulateAndRun();
    placeholder = editing_->CurEdit->Section->GetFirstEmptyNet();
    ASSERT_GT(placeholder, 0);
  });
  auto openBlock = [&] {
    // The offscreen platform leaves the closed menu the active window; on a
    // desktop the main window is active again once the menu has gone.
    QApplication::setActiveWindow(Quillon);
    ClickInto(*other_);
    CursorToNet(placeholder);
    ClickInto(*editing_);
    CursorToNet(placeholder);
    CursorToColumn(0);
    before = Fingerprint(*editing_->CurEdit->Section);
    TypeElement(Qt::Key_A, "X7");
    ASSERT_TRUE(PLC->IsRunEditOpen()) << Boxes.join("|").toStdString();
    ASSERT_NE(Fingerprint(*editing_->CurEdit->Section), before);
  };
  Then("a contact typed into the placeholder opens a block", openBlock);
  Then("Esc asks to give the block up; Yes puts the networks back", [&] {
    Boxes.clear();
    Answer = QMessageBox::Yes;
    Key(Qt::Key_Escape);
    EXPECT_EQ(Boxes.join("|").toStdString(), "是否放弃编辑之区块内容?");
    EXPECT_FALSE(PLC->RunEditEntered);
    EXPECT_EQ(Fingerprint(*editing_->CurEdit->Section), before) << "the networks as they were";
    EXPECT_EQ(editing_->CurTool, 0) << "back to the cursor tool";
    ExpectCursorOnItsUnit(*other_);
    ASSERT_FALSE(HasFailure());
    WorkIn(*other_);
  });
  Then("another block, written with Ctrl+W", [&] {
    openBlock();
    ASSERT_FALSE(HasFailure());
    Boxes.clear();
    Key(Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(Boxes.join("|").toStdString(), "是否将修改之编辑区块存入PLC?");
    EXPECT_FALSE(PLC->RunEditEntered) << "the block is written";
  });
  Then("no mark is left in either window", [&] {
    for (TFormLadderEdit* w : {editing_, other_}) {
      SCOPED_TRACE(w == editing_ ? "the window written from" : "the other window");
      ExpectCursorOnItsUnit(*w);
      ExpectScrollRangeOfTheUnit(*w);
      ExpectNoBlockMark(*w);
    }
  });
}

// Closing the main window with the project changed and the focus in the
// project tree: Cancel at the save question keeps the program open, and the
// first editor window takes the keys again.
TEST_F(EditorWindows, ARefusedCloseGivesTheFirstEditorTheFocus) {
  Then("the road project in two windows, a contact typed", [&] {
    OpenRoadProject();
    OpenSecondWindow();
    ClickInto(*editing_);
    CursorToColumn(0);
    TypeElement(Qt::Key_A, "X3");
    ASSERT_TRUE(Form().Modified);
  });
  Then("the focus in the project tree", [&] {
    QTreeWidget& tree = *FormDockProjView->TreeView;
    QTreeWidgetItem* root = tree.topLevelItem(0);
    ASSERT_NE(root, nullptr);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(root).center());
    Idle();
    ASSERT_EQ(QApplication::focusWidget(), tree.viewport()->parentWidget());
    ASSERT_EQ(List().GetFocusedEdit(), nullptr);
  });
  Then("离开, Cancel at the save question", [&] {
    Boxes.clear();
    Answer = QMessageBox::Cancel;
    ClickMenu(Form().MMFile, Form().ActionExit);
    EXPECT_EQ(Boxes.join("|").toStdString(), "资料已变更! 是否要存盘?");
    EXPECT_TRUE(Quillon->isVisible());
    ASSERT_EQ(List().Windows.size(), 2u) << "the program stays open";
    BackToTheMainWindow();
    EXPECT_EQ(QApplication::focusWidget(), List().Windows.front()->TvPaintPanel) << "the first editor";
    Key(Qt::Key_Down);
    EXPECT_EQ(List().GetFocusedEdit(), List().Windows.front()) << "the keys go to it";
  });
}

}  // namespace
