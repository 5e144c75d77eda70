// What the user does while an online edit waits for the controller, on the
// real main form: X2 typed into the first placeholder, the controller (over
// TCP) holding its reply to "1D". A window closed meanwhile (the editor's
// close button, the main window's close) stands until the reply has come and
// the edit has ended, and then closes (the main window asks to save first);
// 关闭专案, 开新专案, 开启专案, 复原, the project tree's unit commands, the
// ladder menu's close and 清除资料 are refused with the busy beep. Afterwards the unit holds the edit once,
// and the controller's program, read back by 程序比对, is the project's; 复原 after the wait takes the edit
// back in both.
#include <gtest/gtest.h>

#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTimer>
#include <functional>
#include <vector>

#include "support/OnlineEditRoad.h"
#include "support/TreePopup.h"
#include "widgets/SystemBeep.h"

namespace {

using main_form_test::Fingerprint;

class WaitingEdit : public online_edit_road::OnlineEditRoad {
 protected:
  void SetUp() override {
    OnlineEditRoad::SetUp();
    previousBeep_ = SetBeepHook([this] { ++beeps; });
  }
  void TearDown() override {
    OnlineEditRoad::TearDown();
    SetBeepHook(previousBeep_);
  }

  // Online in two windows, to a controller that takes the edits' program
  // changes into its memory.
  void Online() {
    ASSERT_NO_FATAL_FAILURE(OnlineInTwoWindows());
    controller->takesProgramChanges = true;
  }
  // X2 typed into the first placeholder in the editing window, work done
  // while its request waits for the reply the controller holds.
  void TypeX2While(const std::function<void()>& work) {
    BothOn(placeholder_);
    before_ = Fingerprint(*Edit().Section);
    withCode_ = NetsWithCode();
    shown.clear();
    Dialogs.clear();
    beeps = 0;
    QTimer watch;
    WhileHeld(watch, work);
    Hold("1D");
    TypeElement(Qt::Key_A, "X2");
    watch.stop();
    ASSERT_TRUE(ranWhileHeld_) << "the request waited";
  }
  // The main unit holds the edit once: X2 in the first placeholder, the
  // networks before it as they were, one network with code more.
  void ExpectTheEditOnce() const {
    const TTvSection& unit = *PLC->MainSections.Objects(0);
    const auto now = Fingerprint(unit);
    ASSERT_GT(now.size(), size_t(placeholder_));
    for (int i = 0; i < placeholder_; ++i) EXPECT_EQ(now[size_t(i)], before_[size_t(i)]) << "network " << i;
    const TTvNet& edited = *unit.Nets[size_t(placeholder_)];
    EXPECT_EQ(edited.Rows[0].cells[0].kind, quillcore::nkContact);
    EXPECT_EQ(edited.Rows[0].cells[0].slotA, 2) << "X2";
    const auto withCode =
        std::count_if(unit.Nets.begin(), unit.Nets.end(), [](const auto& n) { return n->Length > 0; });
    EXPECT_EQ(size_t(withCode), withCode_ + 1);
  }
  // A click on the close button in the title bar of the window's frame.
  static void ClickCloseButton(TFormLadderEdit& w) {
    auto* frame = qobject_cast<QMdiSubWindow*>(w.parentWidget());
    ASSERT_NE(frame, nullptr);
    QStyleOptionTitleBar bar;
    bar.initFrom(frame);
    bar.subControls = QStyle::SC_All;
    bar.titleBarFlags = frame->windowFlags();
    bar.titleBarState = int(frame->windowState());
    bar.rect.setHeight(frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, frame));
    const QRect button =
        frame->style()->subControlRect(QStyle::CC_TitleBar, &bar, QStyle::SC_TitleBarCloseButton, frame);
    ASSERT_TRUE(button.isValid());
    QTest::mouseMove(frame, button.center());
    QTest::mouseClick(frame, Qt::LeftButton, {}, button.center());
    QCoreApplication::processEvents();
  }

  int beeps = 0;
  std::vector<std::vector<uint8_t>> before_;
  size_t withCode_ = 0;

 private:
  TBeepHook previousBeep_;
};

TEST_F(WaitingEdit, TheLadderWindowsCloseButtonWaitsForTheReply) {
  Then("online in two windows", [&] { Online(); });
  Then("X2 typed, the editing window's close button clicked while its request waits", [&] {
    TFormLadderEdit* closing = editing_;
    TypeX2While([&] {
      ClickCloseButton(*closing);
      EXPECT_EQ(List().Windows.size(), 2u) << "the window stands";
      EXPECT_TRUE(closing->isVisible());
    });
    EXPECT_TRUE(QTest::qWaitFor([this] { return List().Windows.size() == 1; }, 3000))
        << "the window closes once the edit has ended";
    EXPECT_EQ(List().Windows.front(), other_);
  });
  Then("the unit holds the edit once", [&] { ExpectTheEditOnce(); });
  Then("the other window goes on", [&] { WorkIn(*other_); });
  Then("the controller's program is the project's", [&] { ExpectOfflineSameProgram(); });
}

TEST_F(WaitingEdit, TheMainWindowsCloseWaitsForTheReply) {
  Then("online in two windows", [&] { Online(); });
  Then("X2 typed, the main window closed while its request waits", [&] {
    answers["资料已变更! 是否要存盘?"] = QMessageBox::Cancel;
    TypeX2While([&] {
      Quillon->close();
      QCoreApplication::processEvents();
      EXPECT_TRUE(Quillon->isVisible()) << "the window stands";
      EXPECT_FALSE(WasShown("资料已变更! 是否要存盘?")) << "nothing asked yet";
    });
    EXPECT_TRUE(QTest::qWaitFor([this] { return WasShown("资料已变更! 是否要存盘?"); }, 3000))
        << "the close asks once the edit has ended";
    EXPECT_TRUE(Quillon->isVisible()) << "取消 keeps it";
    EXPECT_EQ(Form().LinkState, 5);
    EXPECT_EQ(List().Windows.size(), 2u);
  });
  Then("the unit holds the edit once", [&] { ExpectTheEditOnce(); });
  Then("the controller's program is the project's", [&] { ExpectOfflineSameProgram(); });
}

// While the request waits: 关闭专案, 开新专案 and 开启专案 of the File menu,
// 复原 of the Edit menu, the project tree's 新增主程式单元, the close item of
// the ladder's own menu and 清除资料 of the PLC menu, each clicked. Each beeps
// and changes nothing; afterwards 复原 takes the edit back, in the project
// and in the controller.
TEST_F(WaitingEdit, ProjectUnitAndUndoCommandsAreRefusedWithTheBusyBeep) {
  Then("online in two windows", [&] { Online(); });
  Then("X2 typed, the commands clicked while its request waits", [&] {
    const int units = PLC->MainSections.Count();
    TypeX2While([&] {
      auto* edit = Form().findChild<QMenu*>("MMEdit");
      const std::vector<std::function<void()>> commands = {
          [this] { ClickMenu(Form().MMFile, Form().ActionClose); },
          [this] { ClickMenu(Form().MMFile, Form().ActionNew); },
          // The submenu opened by a click on its item: keys wait with the request.
          [this] {
            QMenu* file = Form().MMFile;
            QMenuBar* bar = Quillon->menuBar();
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file->menuAction()).center());
            ASSERT_TRUE(QTest::qWaitFor([file] { return file->isVisible(); }, 2000));
            QTest::mouseClick(file, Qt::LeftButton, {},
                              file->actionGeometry(Form().MMOpen->menuAction()).center());
            QMenu* open = Form().MMOpen;
            ASSERT_TRUE(QTest::qWaitFor([open] { return open->isVisible(); }, 2000));
            QTest::mouseClick(open, Qt::LeftButton, {},
                              open->actionGeometry(Form().ActionOpenFromFile).center());
            QCoreApplication::processEvents();
          },
          [this, edit] {
            Form().UpdateActions();
            ClickMenu(edit, Form().ActionUndo);
          },
          [] { tree_popup::Click(10, "ActionAddMainSection"); },
          [this] { RightClickIn(*editing_, "PMCloseWindow"); },
          [this] { ClickPlc(Form().ActionClearPLC); },
      };
      for (const auto& command : commands) {
        const int heard = beeps;
        command();
        EXPECT_EQ(beeps, heard + 1) << "the busy beep";
      }
      EXPECT_TRUE(Dialogs.isEmpty()) << "no dialog asked: " << Dialogs.join("|").toStdString();
      EXPECT_TRUE(shown.isEmpty()) << shown.join("|").toStdString();
    });
    EXPECT_EQ(Form().LinkState, 5) << "the project stays, online";
    EXPECT_EQ(PLC->MainSections.Count(), units);
    EXPECT_EQ(List().Windows.size(), 2u);
  });
  Then("the unit holds the edit once", [&] { ExpectTheEditOnce(); });
  Then("复原 after the wait takes it back", [&] {
    BackToTheMainWindow();
    Form().UpdateActions();
    ClickMenu(Form().findChild<QMenu*>("MMEdit"), Form().ActionUndo);
    BackToTheMainWindow();
    EXPECT_EQ(Fingerprint(*PLC->MainSections.Objects(0)), before_);
    ExpectLinkIdle();
  });
  Then("the controller's program is the project's", [&] { ExpectOfflineSameProgram(); });
}

}  // namespace
