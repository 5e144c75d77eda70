// The controller's side of the user's road, on the real main form offscreen
// against the simulated controller process: a system backup of every area
// written back by the system restore and read back the same; a restore whose
// writes, and a backup whose reads, the controller refuses, held until 取消;
// a fresh controller of each model read as its empty program and taking an
// edited project of its model; a RUN-mode edit written to the running
// controller and compared. And the serial port as the main form sets it, on
// a pseudo-terminal.
#include "support/ControllerRoad.h"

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
#include "support/ProjectDialogs.h"
#include "tvwin/BtnPanel.h"
#include "tvwin/Comm.h"

namespace {

using namespace controller_road;
using project_dialogs::ModelChoice;

// The cells a backup after a restore reads otherwise than the backup restored
// (but for the cells no newer CPU reads, and the port in use, which a restore
// keeps as the controller has it), told.
std::string RestoredDifferences(const std::vector<uint16_t>& again, const std::vector<uint16_t>& backedUp) {
  return CellDifferences(again, 0, kBackupCells, [&backedUp](size_t cell) {
    const bool unread = (cell >= kUnreadFirst && cell < kUnreadEnd) || cell == kPortInUseCell;
    return unread ? CellWant{0, 0} : CellWant{backedUp[cell]};
  });
}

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
    EXPECT_EQ(RestoredDifferences(again, backedUp), "");
    EXPECT_EQ(backedUp[kPortInUseCell], 0) << "as seeded: the download leaves the port's settings";
    EXPECT_EQ(again[kPortInUseCell], 0) << "as the cleared controller had it";
  });
}

// The cells of a backup that differ from where the seeded controller holds them, told.
std::string SeededDifferences(const std::vector<uint8_t>& image, const std::vector<uint16_t>& table) {
  return CellDifferences(table, 0, kBackupCells,
                         [&image](size_t cell) { return SimulatorCellOf(image.data(), cell); });
}

// With the main unit's register values on screen the controller holds back
// the reply to every request that names R100 until the next request comes
// in: the first request of each command meets a monitoring reply still on its
// way. The backup reads every cell where the controller holds it; 清除资料,
// the restore (a status page watching R100 meanwhile) and a second backup
// read each cell back as the first backup read it.
TEST_F(ControllerRoad, WhileMonitoringABackupAndItsRestoreKeepEveryCellInPlace) {
  SeedRegisterFile();
  const std::string r100 = LinkTextOf("R100", 0x4FF);
  ASSERT_NO_FATAL_FAILURE(StartController({.hold = r100.c_str()}));
  ASSERT_NO_FATAL_FAILURE(OpenFixtureProject("counter.qxl"));
  const QString file = files.path() + "/monitored.jsb";
  std::vector<uint16_t> backedUp;
  Then("储存至PLC, the register values on screen", [&] {
    Download();
    WatchR100();
  });
  Then("系统备份 of every area and the program", [&] {
    Backup(file, true);
    backedUp = PLC->SysBackupTable;
    EXPECT_EQ(SeededDifferences(seeded, backedUp), "");
  });
  Then("清除资料, a status page watching R100", [&] {
    answers["请确定要清除程序+资料?"] = QMessageBox::Yes;
    answers["联机发生错误*,是否继续尝试联机?"] = QMessageBox::No;
    ClickPlc(Form().ActionClearPLC);
    ASSERT_EQ(Form().LinkState, 5) << shown.join("|").toStdString();
    WatchR100OnAStatusPage();
  });
  Then("系统还原", [&] {
    // Counted while the restore runs: the link that closes after it forgets them.
    const int32_t before = PLC->CmdErrors;
    int32_t after = -1;
    watchProgress = [&after](QDialog& w, QAbstractButton&) {
      EXPECT_TRUE(QTest::qWaitFor([&w] { return !w.isVisible(); }, 60000));
      after = PLC->CmdErrors;
    };
    Restore(file);
    EXPECT_TRUE(WasShown(kRestoreDone)) << shown.join("|").toStdString();
    EXPECT_EQ(after, before) << "no reply met another request";
  });
  Then("联机至PLC and 系统备份 again, the register values on screen", [&] {
    ReadController();
    WatchR100();
    std::fill(PLC->SysBackupTable.begin(), PLC->SysBackupTable.end(), uint16_t(0));
    Backup(files.path() + "/again.jsb", false);
    EXPECT_EQ(RestoredDifferences(PLC->SysBackupTable, backedUp), "");
  });
}

// A controller that refuses every register write: the restore's first write
// is refused and the progress window stands, with no message, until 取消;
// then the gauge hides and the chain ends, without "还原完成!", and the link
// stays online with its clock polling.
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
    EXPECT_TRUE(Form().TimerClock->isActive());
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
