#pragma once
// The user's road with a controller, on the real main form offscreen: the
// simulated controller as a process of its own on 127.0.0.1 and the
// connection manager's profile aimed at it. Message boxes are recorded and
// answered by their text; the connection manager, the progress window and
// the clear dialog are answered as a user answers them; a transfer can be
// watched and its controller held still.
#include <signal.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editor/core/EditConfig.h"
#include "editor/dialogs/TFormInputName.h"
#include "frame/TFormSectionSeq.h"
#include "link/TFormClearPLC.h"
#include "link/TFormLink.h"
#include "link/TFormOnline.h"
#include "monitor/StatusGridModel.h"
#include "monitor/TFormDockStatusPage.h"
#include "peer/PeerProcess.h"
#include "support/CommandFixture.h"
#include "support/MainFormDriver.h"
#include "support/RoadSteps.h"
#include "tvutil/MsgBoxHook.h"

namespace link_road {

using command_test::MatchesText;
using main_form_test::MainFormDriver;

// R100 in the monitor's table of register values.
inline constexpr size_t kR100Cell = 4096 + 100;

// How the simulated controller starts: the model it answers as, a command
// whose every request it refuses, and a text whose requests' replies it holds
// back until the next request comes in (at most 200 ms).
struct ControllerSetup {
  const char* model = "MA";
  const char* refuse = nullptr;
  const char* hold = nullptr;
};

class LinkRoad : public MainFormDriver, protected main_form_test::RoadSteps {
 protected:
  void SetUp() override {
    MainFormDriver::SetUp();
    Quillon->resize(1100, 720);
    previousBox_ = SetMsgBoxAnswer([this](QMessageBox& box) {
      shown << box.text();
      captions << box.windowTitle();
      for (const auto& [pattern, button] : answers)
        if (MatchesText(box.text(), pattern.c_str())) return button;
      return box.defaultButton() ? box.standardButton(box.defaultButton()) : QMessageBox::Ok;
    });
    // The connection manager closes with OK on its profile; the progress
    // window runs until its transfer ends (watched when a step asks); the
    // clear dialog clears everything; the status list is read and closed.
    OnModal = [this](QDialog& d) {
      if (answerDialog) {
        const int answer = answerDialog(d);
        if (answer >= 0) return answer;
      }
      if (auto* link = dynamic_cast<TFormLink*>(&d)) {
        link->BitBtnOK->click();
        return d.result();
      }
      if (auto* online = dynamic_cast<TFormOnline*>(&d)) {
        ++transfers;
        if (watch_.holdAtJob != 0) QTimer::singleShot(0, online, [this, online] { WatchTransfer(*online); });
        return RunTransferWindow(d, *online->BitBtnCancel);
      }
      if (auto* clear = dynamic_cast<TFormClearPLC*>(&d)) clear->RadioButtonClearAll->click();
      return int(QDialog::Accepted);
    };
    // Options a test turns on go back as they were for the next test.
    viewRegData_ = EditConfig.ViewRegData;
    runEditMode_ = EditConfig.RunEditMode != 0;
  }
  void TearDown() override {
    if (held_) HoldController(false);
    EditConfig.SetViewRegData(viewRegData_);
    EditConfig.SetRunEditMode(runEditMode_);
    if (PLC->Simulating()) Form().ActionSimuLadStopExecute();
    PLC->CloseLink();
    PLC->SetConnected(false);
    MainFormDriver::TearDown();
    SetMsgBoxAnswer(previousBox_);
    controller_.reset();
  }

  // The simulated controller as a process of its own, working in the program
  // folder, and the connection manager's only profile aimed at it. A fresh or
  // cleared one holds the empty program of a project of its model (OS 0x4F0).
  void StartController(const ControllerSetup& setup = {}) {
    auto blank = std::make_unique<TPLCMem>();
    blank->Init(std::string(setup.model) == "MC" ? 64 : 16, 0x4F0);
    cleared.assign(blank->Image, blank->Image + 0x10000);
    std::vector<std::string> args = {QUILLON_BIN_DIR, "--model", setup.model};
    if (setup.refuse) args.insert(args.end(), {"--refuse", setup.refuse});
    if (setup.hold) args.insert(args.end(), {"--hold", setup.hold});
    controller_ = peer::PeerProcess::Start(std::string(QUILLON_BIN_DIR) + "/quillon_simcontroller", args,
                                           ProgramDir().toStdString());
    std::ofstream(ProgramFile("Link.ini")) << "[LINK]\nL00=Net\nDefault=Net\n[Net]\nNAME=Net\nTYPE=TCP\n"
                                           << "STATION=1\nIP=127.0.0.1\nPORT=" << controller_->Port() << "\n";
  }

  // The simulated controller's process that StartController started, for the
  // commands it takes on its standard input.
  peer::PeerProcess& ControllerProcess() const { return *controller_; }

  // A transfer's progress window shown again by its own modal loop, as the
  // program shows it. A transfer that stands for a minute fails the test and
  // is cancelled.
  static int RunTransferWindow(QDialog& d, QAbstractButton& cancel) {
    QTimer standing;
    standing.setSingleShot(true);
    QObject::connect(&standing, &QTimer::timeout, &d, [&cancel] {
      ADD_FAILURE() << "the transfer stands: job " << int(PLC->Job);
      cancel.click();
    });
    standing.start(60000);
    d.hide();
    return d.exec();
  }

  bool WasShown(const char* pattern) const {
    return std::any_of(shown.begin(), shown.end(),
                       [pattern](const QString& s) { return MatchesText(s, pattern); });
  }
  // A PLC-menu item clicked, its state brought up to date as opening the menu does.
  void ClickPlc(QAction* item) {
    Form().UpdateActions();
    ASSERT_TRUE(item->isEnabled()) << item->objectName().toStdString();
    ClickMenu(Form().MMPLC, item);
  }
  // 离线, then 程序比对: the project and the controller hold the same program.
  void ExpectOfflineSameProgram() {
    ClickPlc(Form().ActionOffLine);
    ASSERT_EQ(Form().LinkState, 1);
    shown.clear();
    ClickPlc(Form().ActionCmpPLCLad);
    EXPECT_EQ(shown, QStringList{QString::fromUtf8("程序检查相同")});
  }
  // The Project menu's submenu of the main program's units.
  QMenu* UnitsMenu() const {
    for (QMenu* m : Form().MMProject->findChildren<QMenu*>())
      if (m->actions().contains(Form().ActionAddMainSection)) return m;
    ADD_FAILURE() << "no units menu";
    return nullptr;
  }
  // A click on the unit in row `row` of the unit list.
  static void ClickUnit(int row) {
    QListWidget& list = *FormSectionSeq->ListBoxItem;
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(row)).center());
  }
  // The main unit's editor shows register values ("显示缓存器资料"): it watches R100.
  void WatchR100() {
    if (!EditConfig.ViewRegData) ClickMenu(Form().MMView, Form().ActionViewRegData);
    ASSERT_TRUE(EditConfig.ViewRegData);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Editor()->MonitorRefs.IndexOf("R100") >= 0; }, 3000))
        << "the editor draws R100 and watches it";
  }
  // The editor watches R100, and R100 rises in it.
  void WatchR100Rise() {
    ASSERT_NO_FATAL_FAILURE(WatchR100());
    ASSERT_TRUE(QTest::qWaitFor([] { return PLC->ElementStatusTable[kR100Cell] > 0; }, 5000));
    const uint16_t first = PLC->ElementStatusTable[kR100Cell];
    EXPECT_TRUE(QTest::qWaitFor([first] { return PLC->ElementStatusTable[kR100Cell] > first; }, 5000))
        << "still " << first;
  }
  // In the running controller's first network, the first contact changed to
  // X1 and the edit block written with 编辑区块存入PLC: reading the program
  // back corrects nothing.
  void WriteARunModeEdit() {
    BackToTheMainWindow();
    QTest::mouseClick(Editor()->TvPaintPanel, Qt::LeftButton, {}, CellPoint(0, 0));
    TypeElement(Qt::Key_A, "X1");
    ASSERT_TRUE(PLC->IsRunEditOpen()) << "the edit opened a block";
    shown.clear();
    ClickPlc(Form().ActionRunEditCR);
    EXPECT_FALSE(PLC->IsRunEditOpen()) << "the block was written";
    EXPECT_FALSE(WasShown("资料校正OK")) << shown.join("|").toStdString();
  }
  // R100 keeps its value across a few rounds once the program stopped.
  void ExpectR100Holds() {
    QTest::qWait(300);
    const uint16_t stopped = PLC->ElementStatusTable[kR100Cell];
    QTest::qWait(400);
    EXPECT_EQ(PLC->ElementStatusTable[kR100Cell], stopped);
  }

  // A status page added from the Project menu with ref (a letter and its
  // number, "R100") typed into its first row, as a user watches an element.
  void AddStatusPageWith(const char* ref) {
    const std::function<int(QDialog&)> backup = answerDialog;
    // The page's name as proposed; then, after the typed letter, the number.
    int asked = 0;
    answerDialog = [&asked, ref](QDialog& d) {
      auto* input = dynamic_cast<TFormInputName*>(&d);
      if (input == nullptr) return -1;
      if (asked++ == 1) {
        EXPECT_TRUE(
            QTest::qWaitFor([input, ref] { return input->EditName->text() == QString(ref).left(1); }, 2000));
        input->EditName->deselect();
        QTest::keyClicks(input->EditName, ref + 1);
      }
      return int(QDialog::Accepted);
    };
    ClickMenu(Form().MMProject, Form().ActionAddStatusPage, Form().findChild<QMenu*>("MMStatusPage"));
    TFormDockStatusPage& page = *FormDockStatusPage;
    ASSERT_TRUE(page.isVisible());
    page.StringGrid->setFocus();
    page.StringGrid->setCurrentIndex(page.GridModel->PageIndex(0, 1));
    QTest::keyClicks(page.StringGrid, QString(ref).left(1).toLower());
    answerDialog = backup;
    ASSERT_EQ(page.GridModel->Cell(0, 1), ref);
  }

  // The controller process stops answering (SIGSTOP) or goes on (SIGCONT).
  void HoldController(bool hold) {
    ASSERT_EQ(0, kill(controller_->Pid(), hold ? SIGSTOP : SIGCONT));
    held_ = hold;
  }
  // The next progress window is watched: once its transfer has sent a
  // request of job `job` or later (a block), the controller stops answering
  // until the gauge shows where the transfer stands; then the user cancels,
  // or the controller goes on. The gauge's values are kept.
  void WatchNextTransfer(int job, bool cancel) {
    watch_ = {};
    watch_.holdAtJob = job;
    watch_.cancel = cancel;
  }
  void WatchTransfer(TFormOnline& w) {
    Watch& t = watch_;
    t.modal = QApplication::activeModalWidget() == &w;
    const int job = t.holdAtJob;
    t.holdAtJob = 0;
    QProgressBar& bar = *Form().Gauge;
    const auto note = [&] {
      if (bar.isVisible() && (t.gauge.empty() || t.gauge.back() != bar.value()))
        t.gauge.push_back(bar.value());
      return !w.isVisible();
    };
    QElapsedTimer clock;
    clock.start();
    while (!note() && !(PLC->Job >= job && PLC->Job <= 9 && PLC->AwaitingReply) && clock.elapsed() < 5000)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (!w.isVisible()) return;
    HoldController(true);
    // The window's timer shows the step counter of the request that waits (5
    // from the status stage on).
    t.held = QTest::qWaitFor(
                 [&] {
                   note();
                   return !w.isVisible() || (bar.value() == PLC->StepCount && bar.value() >= 5);
                 },
                 3000) &&
             w.isVisible();
    t.heldAt = bar.value();
    ScreenShot("online_download");
    if (t.cancel) {
      static_cast<TFormOnline&>(w).BitBtnCancel->click();
      EXPECT_TRUE(QTest::qWaitFor(note, 3000)) << "Cancel closes the window";
    }
    HoldController(false);
    EXPECT_TRUE(QTest::qWaitFor(note, 5000)) << "the window closes at the transfer's end";
  }

  QStringList shown, captions;  // the message boxes' texts and captions, in turn
  std::map<std::string, QMessageBox::StandardButton> answers;
  // Consulted first for every dialog run through the modal hook; -1 leaves
  // the dialog to the fixture's own answers.
  std::function<int(QDialog&)> answerDialog;
  std::vector<uint8_t> cleared;  // what a clear leaves in the controller
  int transfers = 0;             // progress windows shown

 protected:
  struct Watch {
    int holdAtJob = 0;
    bool cancel = false, modal = false, held = false;
    int heldAt = -1;
    std::vector<int> gauge;
  };
  Watch watch_;

 private:
  std::unique_ptr<peer::PeerProcess> controller_;
  TMsgBoxAnswer previousBox_;
  bool viewRegData_ = false;
  bool runEditMode_ = false;
  bool held_ = false;
};

}  // namespace link_road
