// A floating diagnosis page of the real main form, online to a controller on
// 127.0.0.1: activating its window reads its words again at once, not only
// at the next refresh; while another request waits for its reply the page
// is left as it is.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QStatusBar>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "editor/dialogs/TFormInputName.h"
#include "monitor/StatusGridModel.h"
#include "monitor/TFormDockSysCdMoniPage.h"
#include "support/PeerRoad.h"

namespace {

using peer_road::PeerRoad;

// R4042 among the controller's registers.
constexpr char kRegisterArea = '>';
constexpr unsigned kR4042 = 4042;

class DiagnosisFloat : public PeerRoad {
 protected:
  void SetUp() override {
    PeerRoad::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartPeer(1152));
    registers->SetWord(kRegisterArea, kR4042, 0x1111);
    answers["是否开启对应专案档案?"] = QMessageBox::No;  // a new project of the controller's program
    // 联机至PLC: the controller's program read into a new project, online.
    ClickMenu(Form().MMFile, Form().ActionOpenFromPLC, Form().MMOpen);
    ASSERT_EQ(Form().LinkState, 5) << shown.join("|").toStdString();
    // The View menu's 系统诊断页 adds the first page under its proposed name;
    // "R" typed into its first reference cell places R4042.
    answerDialog = [](QDialog& d) {
      auto* input = dynamic_cast<TFormInputName*>(&d);
      if (!input) return -1;
      const bool filled = QTest::qWaitFor([input] { return !input->EditName->text().isEmpty(); }, 2000);
      return int(filled ? QDialog::Accepted : QDialog::Rejected);
    };
    ClickMenu(Form().MMView, Form().ActionSysCdMoniPage);
    ASSERT_TRUE(QTest::qWaitFor([] { return Page().isVisible(); }, 2000));
    ASSERT_TRUE(Page().Floating());
    Page().StringGrid->setFocus();
    Page().StringGrid->setCurrentIndex(Page().GridModel->PageIndex(0, 1));
    QTest::keyClicks(Page().StringGrid, "R");
    answerDialog = nullptr;
    ASSERT_EQ(Cell(0, 1), "R4042");
    ASSERT_EQ(Cell(2, 1), "1111H");
    // Only an activation reads the words from here on.
    Page().TimerRefresh->stop();
  }

  static TFormDockSysCdMoniPage& Page() { return Quillon->SysCdMoniPageForm(); }
  static QString Cell(int col, int row) { return Page().GridModel->Cell(col, row); }
  // A click into the window (on part, which takes no action from it), and
  // the window active, as when the user clicks it.
  static void Activate(QWidget* window, QWidget* part) {
    QTest::mouseClick(part, Qt::LeftButton, {}, QPoint(2, 2));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 2000));
    Idle();
  }
  static void ActivateMain() { Activate(Quillon, Quillon->statusBar()); }
  static bool ActivatePage() {
    Activate(&Page(), Page().TabSet);
    return QApplication::activeWindow() == &Page();
  }
};

TEST_F(DiagnosisFloat, ActivatingItsWindowReadsTheWordsAgain) {
  ASSERT_NO_FATAL_FAILURE(ActivateMain());
  registers->SetWord(kRegisterArea, kR4042, 0x2222);
  EXPECT_EQ(Cell(2, 1), "1111H") << "the main window's activation is not the page's";
  const QModelIndex next = Page().GridModel->PageIndex(0, 2);
  ASSERT_EQ(Page().StringGrid->currentIndex(), next) << "where the entry left the cursor";
  ASSERT_TRUE(ActivatePage());
  EXPECT_EQ(Cell(2, 1), "2222H");
  EXPECT_EQ(Cell(1, 1), QString::fromUtf8("十六进制"));
  EXPECT_EQ(Page().StringGrid->currentIndex(), next) << "the next entry goes on from there";
}

TEST_F(DiagnosisFloat, NoReadingWhileARequestWaits) {
  ASSERT_NO_FATAL_FAILURE(ActivateMain());
  registers->SetWord(kRegisterArea, kR4042, 0x3333);
  // Another command's register read, its reply held until the page has been
  // activated during the wait.
  QString shownInWait;
  bool activeInWait = false;
  QTimer::singleShot(0, Quillon, [&] {
    if (!QTest::qWaitFor([this] { return Holding(); }, 5000)) return Release();
    activeInWait = ActivatePage();
    shownInWait = Cell(2, 1);
    Release();
  });
  Hold("15");
  uint16_t word = 0;
  EXPECT_TRUE(PLC->ReadRegisters("R100", &word, true, false, 1));
  EXPECT_TRUE(activeInWait);
  EXPECT_EQ(shownInWait, "1111H") << "not emptied by a read that could not be sent";
  Idle();
  EXPECT_EQ(Cell(2, 1), "1111H");
  EXPECT_TRUE(PLC->Connected());
}

}  // namespace
