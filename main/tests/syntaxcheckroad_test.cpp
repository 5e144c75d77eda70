// 语法检查 (F8) on the real main form: refused while the controller over TCP
// or the simulator runs, the rule following a RUN the status poll brings
// with no input at all; and the note about stray bytes in the image's unused
// areas after the user's own check, but not after the check RUN makes; and
// the limits of 0 that 选项 keeps, handed to the engine as its own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "editor/TFormDockMessage.h"
#include "editor/dialogs/TFormCheck.h"
#include "editor/dialogs/TFormOption.h"
#include "support/PeerRoad.h"
#include "tvwin/BtnPanel.h"

namespace {

using peer_road::PeerRoad;

constexpr const char* kStrayBytes =
    "程序未使用区有乱码存在(不影响程序运转结果);\n尝试执行[另存项目]再[开启项目]来校正";

// Dialogs that run a modal loop of their own (the check's count window)
// while it lives: their names recorded, each closed with OK.
class ModalWatch {
 public:
  ModalWatch() {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        seen << d->objectName();
        d->accept();
      }
    });
    timer_.start();
  }
  QStringList seen;

 private:
  QTimer timer_;
};

class SyntaxCheckRoad : public PeerRoad {
 protected:
  // F8, then the Project menu's 语法检查: no check runs (no count window, no box).
  void ExpectNoCheck() {
    ModalWatch watch;
    shown.clear();
    ASSERT_NO_FATAL_FAILURE(BackToTheMainWindow());
    Key(Qt::Key_F8);
    EXPECT_FALSE(Form().ActionSyntaxCheck->isEnabled());
    ClickMenu(Form().MMProject, Form().ActionSyntaxCheck);
    QTest::qWait(100);
    EXPECT_TRUE(watch.seen.isEmpty()) << watch.seen.join("|").toStdString();
    EXPECT_TRUE(shown.isEmpty()) << shown.join("|").toStdString();
  }
  // F8 runs the check: its count window shows.
  void ExpectCheckByF8() {
    ModalWatch watch;
    ASSERT_NO_FATAL_FAILURE(BackToTheMainWindow());
    Key(Qt::Key_F8);
    EXPECT_TRUE(QTest::qWaitFor([&] { return watch.seen.contains("FormCheck"); }, 3000));
  }
};

TEST_F(SyntaxCheckRoad, NotWhileTheControllerRuns) {
  ASSERT_NO_FATAL_FAILURE(StartPeer(1152));
  answers["是否开启对应专案档案?"] = QMessageBox::No;
  ClickMenu(Form().MMFile, Form().ActionOpenFromPLC, Form().MMOpen);
  ASSERT_EQ(Form().LinkState, 5) << shown.join("|").toStdString();
  Then("stopped: F8 checks", [&] { ExpectCheckByF8(); });
  Then("put in RUN at the controller: the command goes off with no input", [&] {
    {
      std::lock_guard<std::mutex> lock(controller->mutex);
      controller->running = true;
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Form().ActionSyntaxCheck->isEnabled(); }, 5000));
    EXPECT_TRUE(PLC->IsRun());
  });
  Then("in RUN: F8 and the menu item do nothing", [&] { ExpectNoCheck(); });
}

TEST_F(SyntaxCheckRoad, NotWhileTheSimulatorRuns) {
  ASSERT_NO_FATAL_FAILURE(OpenFixtureProject("counter.qxl"));
  Form().SimulatorDir = QUILLON_BIN_DIR;
  ASSERT_NO_FATAL_FAILURE(SimulateAndRun());
  Then("running: F8 and the menu item do nothing", [&] { ExpectNoCheck(); });
  Then("停止运转: F8 checks again", [&] {
    ClickPlc(Form().ActionStop);
    ExpectCheckByF8();
  });
}

TEST_F(SyntaxCheckRoad, StrayBytesInTheUnusedAreasAreToldByTheUsersCheckOnly) {
  ASSERT_NO_FATAL_FAILURE(OpenFixtureProject("counter.qxl"));
  Form().SimulatorDir = QUILLON_BIN_DIR;
  // The image as a file of an older tool brings it: a byte other than 0xFF
  // behind the program's end, and the program not checked since.
  TPLCMem& m = *PLC->ProjectMem;
  const uint32_t stray = m.GetProgramEnd() + 16u;
  ASSERT_LT(stray, uint32_t(m.GetProgramStart()) + 2u * m.GetProgramCapacity());
  m.Image[stray] = 0x00;
  m.Image[m.GetSyntaxFlagOffset()] = 0;
  Then("执行 in the simulator checks the program and says nothing of them", [&] {
    ModalWatch watch;
    SimulateAndRun();
    EXPECT_TRUE(m.IsSyntaxOK()) << "RUN ran the check";
    EXPECT_FALSE(shown.contains(QString::fromUtf8(kStrayBytes))) << shown.join("|").toStdString();
    ClickMenu(Form().PlcMenu(), Form().ActionSimuLadStop);
    ASSERT_FALSE(PLC->Simulating());
  });
  Then("F8: the count window, then the note", [&] {
    shown.clear();
    captions.clear();
    ExpectCheckByF8();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty(); }, 3000));
    EXPECT_EQ(shown, QStringList{QString::fromUtf8(kStrayBytes)});
    EXPECT_EQ(captions, QStringList{QString::fromUtf8("语法检查")});
  });
}

// The check settles header bytes from the program (the OS version it needs,
// byte 258). When the image held them otherwise, as a program read from a
// controller whose header an online edit left behind does, the project
// differs from its file after F8 and is marked; a check that settles nothing
// new leaves it unmarked.
TEST_F(SyntaxCheckRoad, ACheckThatSettlesAChangedHeaderMarksTheProject) {
  ASSERT_NO_FATAL_FAILURE(OpenFixtureProject("counter.qxl"));
  TPLCMem& m = *PLC->ProjectMem;
  Then("F8 on the project as opened: unmarked", [&] {
    ExpectCheckByF8();
    EXPECT_FALSE(Form().Modified);
  });
  Then("the needed OS version byte behind the program's, F8: marked", [&] {
    const uint8_t settled = m.Image[258];
    m.Image[258] = 0x00;
    ExpectCheckByF8();
    EXPECT_EQ(m.Image[258], settled) << "the check settled it again";
    EXPECT_TRUE(Form().Modified);
  });
}

// Limits of 0 in 选项 are the engine's own: F8 lists every finding of a
// program with three errors and three warnings, not one of each.
TEST_F(SyntaxCheckRoad, LimitsOfZeroListEveryFinding) {
  ASSERT_NO_FATAL_FAILURE(OpenRoadProject());
  Then("选项: both limits 0, OK", [&] {
    OnModal = [](QDialog& d) {
      auto* options = dynamic_cast<TFormOption*>(&d);
      if (options == nullptr) return int(QDialog::Rejected);
      options->EditE->setText("0");
      options->EditW->setText("0");
      options->TvBtnPanel->OkButton()->click();
      return options->result();
    };
    ClickMenu(Form().MMTool, Form().findChild<QAction*>("ActionOption"));
    OnModal = nullptr;
    EXPECT_EQ(Form().ErrorCnt, 0);
    EXPECT_EQ(Form().WarningCnt, 0);
  });
  Then("three MCE without their MC and four coils Y7, each in a network of its own", [&] {
    for (int i = 0; i < 7; ++i) {
      const int empty = Edit().Section->GetFirstEmptyNet();
      ASSERT_GE(empty, 0);
      CursorToNet(empty);
      CursorToColumn(0);
      if (i < 3) {
        main_form_test::PickFunction("MCE", "5");
      } else {
        TypeElement(Qt::Key_A, "X7");
        TypeElement(Qt::Key_O, "Y7");
      }
      ASSERT_GT(Net(empty).Length, 0) << i;
    }
  });
  Then("F8 lists them all", [&] {
    ModalWatch watch;
    ASSERT_NO_FATAL_FAILURE(BackToTheMainWindow());
    Key(Qt::Key_F8);
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch.seen.contains("FormCheck"); }, 3000));
    EXPECT_EQ(QStringList({FormCheck->PanelError->text(), FormCheck->PanelWarring->text()}),
              (QStringList{"3", "3"}));
    EXPECT_EQ(FormDockMessage->ListBox->count(), 6);
  });
}

}  // namespace
