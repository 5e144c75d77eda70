// The controller's side of the user's road, on the real main form offscreen
// against the simulated controller process: a system backup of every area
// written back by the system restore and read back the same; a restore whose
// writes, and a backup whose reads, the controller refuses, held until 取消;
// a fresh controller of each model read as its empty program and taking an
// edited project of its model; a RUN-mode edit written to the running
// controller and compared. And the serial port as the main form sets it, on
// a pseudo-terminal.
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <QCheckBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "frame/TFormFileDes.h"
#include "frame/TFormPLCSysBackPsw.h"
#include "frame/TFormPLCSysBackSet.h"
#include "link/TFormPLCSysBack.h"
#include "model/TTvPLC.h"
#include "peer/ControllerPeer.h"
#include "peer/TransferController.h"
#include "simvane/Simvane.h"
#include "support/LinkRoad.h"
#include "support/ProjectDialogs.h"
#include "tvwin/BtnPanel.h"
#include "tvwin/Comm.h"

namespace {

using link_road::LinkRoad;
using project_dialogs::ModelChoice;

constexpr const char* kRestoreDone = "还原完成!";
constexpr const char* kBackupDone = "备份完成!";

// SysBackupTable: the T and C contacts and TR bits (never read by the newer
// CPUs), then every cell the areas fill.
constexpr size_t kUnreadFirst = 512, kUnreadEnd = 1064, kBackupCells = 24162;
// R4146, the settings of port 1, the port the link uses: a restore leaves
// them as the controller has them.
constexpr size_t kPortInUseCell = 14050 + (4146 - 3840);

class ControllerRoad : public LinkRoad {
 protected:
  void SetUp() override {
    LinkRoad::SetUp();
    answerDialog = [this](QDialog& d) { return AnswerBackupDialogs(d); };
  }

  // The register file the simulated controller starts with: every bit,
  // disable flag and register holding a value of its own, but for the
  // communication registers of the ports (the restore keeps the port in use
  // as the controller has it).
  void SeedRegisterFile() {
    std::vector<uint8_t> image(simvane::kRegImageSize, 0);
    for (uint32_t i = 0; i < simvane::kDisableFlags + 512; ++i) image[i] = uint8_t(i * 37 + 11 + (i >> 8));
    for (unsigned r : {4043u, 4044u, 4047u, 4050u, 4146u, 4158u, 4161u}) {
      const uint32_t at = simvane::kRegR3840 + 2 * (r - 3840);
      image[at] = image[at + 1] = 0;
    }
    std::ofstream(ProgramFile(simvane::kRegStatusFileName), std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
  }

  // 储存至PLC: the project written, the link online in this state (5 TCP).
  void Download(int state = 5) {
    ClickMenu(Form().MMFile, Form().ActionSaveAsToPLC, Form().MMSaveAs);
    ASSERT_EQ(Form().LinkState, state) << shown.join("|").toStdString();
  }
  // 联机至PLC, No to opening a project file: the controller read into a new project.
  void ReadController() {
    answers["是否开启对应专案档案?"] = QMessageBox::No;
    ClickMenu(Form().MMFile, Form().ActionOpenFromPLC, Form().MMOpen);
    ASSERT_EQ(Form().LinkState, 5) << shown.join("|").toStdString();
  }
  // 系统备份 of the areas given (all when none) into file, the program too
  // when asked; the progress window runs to its end.
  void Backup(const QString& file, bool program, std::vector<QCheckBox*> areas = {}) {
    backupProgram_ = program;
    backupAreas_ = std::move(areas);
    shown.clear();
    WithFile(file, [this] { ClickPlc(Form().ActionReadSysToFile); });
    EXPECT_EQ(shown, QStringList{QString::fromUtf8(kBackupDone)}) << Dialogs.join("|").toStdString();
  }
  // 系统还原 of file, No to running the controller afterwards.
  void Restore(const QString& file) {
    answers["请确认PLC是否要执行运转!"] = QMessageBox::No;
    shown.clear();
    WithFile(file, [this] { ClickPlc(Form().ActionReadFileToSys); });
  }
  // The file dialogs choose file while work runs.
  void WithFile(const QString& file, const std::function<void()>& work) {
    const QString project = FilePath;
    FilePath = file;
    work();
    FilePath = project;
  }

  // The backup's and the restore's dialogs: the area choice (only the areas
  // asked checked, by mouse), no protection, a description; the
  // progress window in its own loop, watched when the test asks.
  int AnswerBackupDialogs(QDialog& d) {
    if (auto* set = dynamic_cast<TFormPLCSysBackSet*>(&d)) {
      for (QCheckBox* box : set->findChildren<QCheckBox*>()) {
        const bool wanted = box == set->LabelBackLad
                                ? backupProgram_
                                : box == set->LabelBackPLCSys || backupAreas_.empty() ||
                                      std::count(backupAreas_.begin(), backupAreas_.end(), box) > 0;
        // A click on the box itself, at the left of its text.
        if (box->isVisible() && box->isChecked() != wanted)
          QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        EXPECT_EQ(box->isChecked(), wanted) << box->text().toStdString();
      }
      QTest::mouseClick(set->TvBtnPanel1->OkButton(), Qt::LeftButton);
      return set->result();
    }
    if (auto* psw = dynamic_cast<TFormPLCSysBackPsw*>(&d)) {
      EXPECT_TRUE(psw->RadioButton1->isChecked()) << "不保护";
      QTest::mouseClick(psw->TvBtnPanel1->OkButton(), Qt::LeftButton);
      return psw->result();
    }
    if (auto* des = dynamic_cast<TFormFileDes*>(&d)) {
      if (!des->Memo1->isReadOnly()) QTest::keyClicks(des->Memo1, "road");
      QTest::mouseClick(des->TvBtnPanel1->OkButton(), Qt::LeftButton);
      return des->result();
    }
    if (auto* progress = dynamic_cast<TFormPLCSysBack*>(&d)) {
      if (watchProgress)
        QTimer::singleShot(0, progress, [watch = std::move(watchProgress), progress] { watch(*progress); });
      watchProgress = nullptr;
      return RunTransferWindow(d, *progress->BitBtnCancel);
    }
    return -1;
  }

  // The next progress window: once a request of its transfer has been
  // refused (refused_), the link's clock ticks past; the window still shows,
  // at the same step and with no message (stood_); then the user cancels.
  void CancelWhenRefused() {
    watchProgress = [this](TFormPLCSysBack& w) {
      refused_ = QTest::qWaitFor([] { return PLC->ErrorDigit == 1 && !PLC->AwaitingReply; }, 5000);
      const uint8_t job = PLC->Job;
      QTest::qWait(1500);
      stood_ = w.isVisible() && PLC->Job == job && shown.isEmpty();
      QTest::mouseClick(w.BitBtnCancel, Qt::LeftButton);
    };
  }

  // Runs while the next progress window shows, when set.
  std::function<void(TFormPLCSysBack&)> watchProgress;
  QTemporaryDir files;
  bool backupProgram_ = false;
  std::vector<QCheckBox*> backupAreas_;
  bool refused_ = false, stood_ = false;
};

// Every area of a controller whose bits, flags and registers all hold values
// goes into a backup with the program; 清除资料 empties the controller; the
// restore writes it all back: "还原完成!", and a second backup of the
// controller reads what the first one read.
TEST_F(ControllerRoad, EveryAreaRestoredReadsBackAsItWasBackedUp) {
  SeedRegisterFile();
  ASSERT_NO_FATAL_FAILURE(StartController());
  ASSERT_NO_FATAL_FAILURE(OpenFixtureProject("counter.qxl"));
  const QString file = files.path() + "/all.jsb";
  std::vector<uint16_t> backedUp;
  Then("储存至PLC", [&] { Download(); });
  Then("系统备份 of every area and the program", [&] {
    Backup(file, true);
    backedUp = PLC->SysBackupTable;
    ASSERT_GE(backedUp.size(), kBackupCells);
    EXPECT_NE(std::count(backedUp.begin(), backedUp.begin() + kBackupCells, 0), ptrdiff_t(kBackupCells))
        << "the controller's values were read";
  });
  Then("清除资料 of program and data", [&] {
    answers["请确定要清除程序+资料?"] = QMessageBox::Yes;
    answers["联机发生错误*,是否继续尝试联机?"] = QMessageBox::No;
    ClickPlc(Form().ActionClearPLC);
    ASSERT_EQ(Form().LinkState, 5) << shown.join("|").toStdString();
  });
  Then("系统还原 writes program and areas back", [&] {
    Restore(file);
    EXPECT_TRUE(WasShown(kRestoreDone)) << shown.join("|").toStdString();
    EXPECT_EQ(Form().LinkState, 0) << "the restored program's project is closed";
  });
  Then("联机至PLC and 系统备份 again read every area as the first backup did", [&] {
    ReadController();
    std::fill(PLC->SysBackupTable.begin(), PLC->SysBackupTable.end(), uint16_t(0));
    Backup(files.path() + "/again.jsb", false);
    const std::vector<uint16_t>& again = PLC->SysBackupTable;
    size_t differ = 0, first = 0;
    for (size_t cell = 0; cell < kBackupCells; ++cell) {
      if ((cell >= kUnreadFirst && cell < kUnreadEnd) || cell == kPortInUseCell ||
          again[cell] == backedUp[cell])
        continue;
      if (differ++ == 0) first = cell;
    }
    EXPECT_EQ(differ, 0u) << "first at cell " << first << ": " << again[first] << " != " << backedUp[first];
    EXPECT_NE(backedUp[kPortInUseCell], 0) << "the download set the port";
    EXPECT_EQ(again[kPortInUseCell], 0) << "as the cleared controller had it";
  });
}

// A controller that refuses every register write: the restore's first write
// is refused and the progress window stands, with no message, until 取消;
// then the clock stops, the gauge hides and the chain ends, without
// "还原完成!", and the link stays online.
TEST_F(ControllerRoad, ARefusedWriteHoldsTheRestoreUntilCancel) {
  ASSERT_NO_FATAL_FAILURE(StartController({.refuse = "17"}));
  const QString file = files.path() + "/registers.jsb";
  Then("联机至PLC and 系统备份 of the general registers", [&] {
    ReadController();
    Backup(file, false, {FormPLCSysBackSet->LabelBackReg});
  });
  Then("系统还原: the first write is refused; 取消 ends the restore", [&] {
    ASSERT_TRUE(Form().TimerClock->isActive()) << "the link's clock runs";
    CancelWhenRefused();
    Restore(file);
    EXPECT_TRUE(refused_);
    EXPECT_TRUE(stood_) << shown.join("|").toStdString();
    EXPECT_FALSE(WasShown(kRestoreDone)) << shown.join("|").toStdString();
    EXPECT_FALSE(FormPLCSysBack->isVisible());
    EXPECT_FALSE(Form().TimerClock->isActive());
    EXPECT_FALSE(Form().Gauge->isVisible());
    EXPECT_EQ(PLC->Job, pjMonitor) << "the chain ended";
    EXPECT_EQ(Form().LinkState, 5);
    EXPECT_TRUE(PLC->Connected());
  });
}

// A controller that refuses the reads of the file registers: the backup
// stands at them, with no message, until 取消, which ends it as cancelled
// ("取消备份!") and writes no file. The link's idle status poll does not
// take the waiting chain's place and pass it off as finished.
TEST_F(ControllerRoad, ARefusedReadHoldsTheBackupUntilCancel) {
  ASSERT_NO_FATAL_FAILURE(StartController({.refuse = "154001?"}));
  const QString file = files.path() + "/file-registers.jsb";
  Then("联机至PLC", [&] { ReadController(); });
  Then("系统备份 of the file registers: the first read is refused; 取消 ends the backup", [&] {
    ASSERT_TRUE(Form().TimerClock->isActive()) << "the link's clock runs";
    CancelWhenRefused();
    backupProgram_ = false;
    backupAreas_ = {FormPLCSysBackSet->LabelBackFReg};
    shown.clear();
    WithFile(file, [this] { ClickPlc(Form().ActionReadSysToFile); });
    EXPECT_TRUE(refused_);
    EXPECT_TRUE(stood_) << shown.join("|").toStdString();
    EXPECT_EQ(shown, QStringList{QString::fromUtf8("取消备份!")});
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(PLC->Job, pjMonitor) << "the chain ended";
    EXPECT_EQ(Form().LinkState, 5);
  });
}

// A fresh controller of a model reads as the empty program of its model; a
// new project of the other model, changed to the controller's in 专案信息
// and given a network, is written to it without a question.
class ControllerModel : public ControllerRoad {
 protected:
  void ReadsEmptyAndTakesAnEditedProject(const char* model, const ModelChoice& created,
                                         const ModelChoice& edited, const char* name) {
    ASSERT_NO_FATAL_FAILURE(StartController({.model = model}));
    Then("联机至PLC reads the empty program of its model", [&] {
      shown.clear();
      ReadController();
      EXPECT_EQ(shown, QStringList{QString::fromUtf8("是否开启对应专案档案?")});
      EXPECT_EQ(0, std::memcmp(PLC->ProjectMem->Image, cleared.data(), cleared.size()));
      EXPECT_EQ(Form().ModelName, name);
      ClickPlc(Form().ActionOffLine);
      ASSERT_EQ(Form().LinkState, 1);
    });
    Then("a new project, its model changed in 专案信息, a network added", [&] {
      answerDialog = [&](QDialog& d) { return project_dialogs::AnswerProjectDialog(d, "Edited", &created); };
      BackToTheMainWindow();
      Key(Qt::Key_N, Qt::ControlModifier);
      answerDialog = [&](QDialog& d) { return project_dialogs::AnswerProjectDialog(d, "Edited", &edited); };
      ClickMenu(Form().MMProject, Form().ActionProjectInf);
      answerDialog = nullptr;
      ASSERT_EQ(Form().ModelName, name);
      ASSERT_NE(Editor(), nullptr);
      BackToTheMainWindow();
      QTest::mouseClick(Editor()->TvPaintPanel, Qt::LeftButton, {}, CellPoint(0, 0));
      TypeElement(Qt::Key_A, "X1");
      TypeElement(Qt::Key_O, "Y1");
      ASSERT_GT(Net(0).Length, 0);
    });
    Then("储存至PLC writes it without a question", [&] {
      shown.clear();
      Download();
      EXPECT_TRUE(shown.isEmpty()) << shown.join("|").toStdString();
    });
  }
};

TEST_F(ControllerModel, AnMAControllerReadsEmptyAndTakesAnEditedMAProject) {
  ReadsEmptyAndTakesAnEditedProject("MA", project_dialogs::kVksMC, project_dialogs::kVksMA, "Vks-20MA");
}

TEST_F(ControllerModel, AnMCControllerReadsEmptyAndTakesAnEditedMCProject) {
  ReadsEmptyAndTakesAnEditedProject("MC", project_dialogs::kVksMA, project_dialogs::kVksMC, "Vks-20MC");
}

// A contact changed while the controller runs, written with 编辑区块存入PLC:
// the controller takes the change with its check words, so reading it back
// corrects nothing, and 程序比对 finds project and controller the same.
TEST_F(ControllerRoad, ARunModeEditLeavesProjectAndControllerTheSame) {
  ASSERT_NO_FATAL_FAILURE(StartController());
  ASSERT_NO_FATAL_FAILURE(OpenFixtureProject("counter.qxl"));
  Then("储存至PLC and 执行", [&] {
    Download();
    answers["请确认PLC是否要执行运转!"] = QMessageBox::Yes;
    ClickPlc(Form().ActionRun);
    ASSERT_TRUE(PLC->IsRun());
  });
  Then("运转中编辑, a contact changed, 编辑区块存入PLC", [&] {
    ClickPlc(Form().ActionRunEditMode);
    ASSERT_TRUE(Form().ActionRunEditMode->isChecked());
    WriteARunModeEdit();
  });
  Then("停止运转, 离线 and 程序比对: project and controller are one", [&] {
    answers["请确认PLC是否要停止运转!"] = QMessageBox::Yes;
    ClickPlc(Form().ActionStop);
    ExpectOfflineSameProgram();
  });
}

// The serial port as the main form sets it: 储存至PLC over an RS232 profile
// to a controller on a pseudo-terminal. The line carries no flow control
// (neither XON/XOFF nor RTS/CTS), DTR stays off, and the port hands a reply
// over 10 ms after its last byte, never ending a read on its own.
TEST_F(ControllerRoad, TheSerialLinkRunsWithoutFlowControlAndAShortReadInterval) {
  auto controller = std::make_shared<peer::TransferController>();
  controller->cpu = 0x4FF;
  controller->statusByte0 = 0x20;  // of the MA kind, as the project
  const auto line = peer::ControllerPeer::OpenPty();
  line->SetScript([controller](const std::string& request) { return controller->Respond(request); });
  // The controller's end, from which the line's settings are read.
  const int end = ::open(line->DevicePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(end, 0);
  std::ofstream(ProgramFile("Link.ini"))
      << "[LINK]\nL00=Line\nDefault=Line\n[Line]\nNAME=Line\nTYPE=RS232\n"
      << "STATION=1\nPORT=" << line->DevicePath() << "\nBAUD=115200\nPARITY=0\nDATA=3\nSTOP=0\n";
  ASSERT_NO_FATAL_FAILURE(OpenFixtureProject("counter.qxl"));
  Then("储存至PLC over the serial profile", [&] { Download(2); });
  Beside("the line has no flow control", [&] {
    termios t{};
    ASSERT_EQ(tcgetattr(end, &t), 0);
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF), 0u);
    EXPECT_EQ(t.c_cflag & CRTSCTS, 0u);
  });
  Beside("the port's settings", [&] {
    const TComm& comm = *Form().Comm;
    EXPECT_EQ(comm.DtrControl(), TDtrControl::DtrDisable);
    EXPECT_FALSE(comm.Outx_CtsFlow() || comm.Outx_DsrFlow() || comm.TxContinueOnXoff() ||
                 comm.Outx_XonXoffFlow() || comm.Inx_XonXoffFlow());
    EXPECT_EQ(comm.ReadIntervalTimeout(), 10u);
    EXPECT_EQ(comm.ReadTotalTimeoutConstant(), 86'400'000u);
  });
  Then("离线", [&] { ClickPlc(Form().ActionOffLine); });
  ::close(end);
}

}  // namespace
