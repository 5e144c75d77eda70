// What a stopped command leaves of the controller link, on the real main
// form offscreen against a controller in this process on 127.0.0.1 (CPU
// 0x500 with a MEMORY_PACK): after an entry on the diagnosis page, or 取消 of
// a register or system backup or restore whose block the controller refused,
// the link is idle: a controller that falls silent is asked about (4303),
// and 离线 still asks about the MEMORY_PACK burn and saves the Flash copy.
// After a system backup or restore given up at any of its steps the clock
// polls again, and the ladder's values follow the controller. A block still
// out at 取消 of a register backup or restore is not sent again, also when
// its answer comes afterwards with another command's echo. A page
// activated during a register backup reads nothing beside it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "editor/core/EditConfig.h"
#include "editor/dialogs/TFormInputName.h"
#include "frame/TFormFileDes.h"
#include "frame/TFormPLCSysBackPsw.h"
#include "frame/TFormPLCSysBackSet.h"
#include "frame/TFormProgress.h"
#include "frame/core/RegBackupFile.h"
#include "monitor/StatusGridModel.h"
#include "monitor/TFormDockSysCdMoniPage.h"
#include "support/DiagnosisRoad.h"
#include "tvwin/BtnPanel.h"

namespace {

using namespace controller_road;
using link_road::kR100Cell;

constexpr uint16_t kCpu = 0x500;
constexpr const char* kAskRetry = "联机发生错误,是否继续尝试联机?";
constexpr const char* kAskBurn = "PLC存在MEMORY_PACK且编辑后尚未执行烧录!\n 是否进入MEMORY_PACK烧录?";
// The first requests of the chains the tests have refused: the register
// file's first block read and written, the general registers' first block
// read and written by the system backup and restore.
const std::string kRegFileRead = "2000", kRegFileWrite = "2200";
const std::string kSysRead = "150140>0000", kSysWrite = "170140>0000";

class LinkStops : public DiagnosisRoad {
 protected:
  void SetUp() override {
    DiagnosisRoad::SetUp();
    controller->statusByte0 = 0x08;  // a MEMORY_PACK
    retry_ = PLC->Retry;
    // A silent controller is asked about at the second tick.
    PLC->Retry = 1;
    answers[kAskRetry] = QMessageBox::Yes;
    answers[kAskBurn] = QMessageBox::No;
  }
  void TearDown() override {
    PLC->Retry = retry_;
    DiagnosisRoad::TearDown();
  }

  // Online with a program edit since a download to the MEMORY_PACK controller.
  void OnlineWithAnEdit() {
    ASSERT_NO_FATAL_FAILURE(GoOnline(kCpu));
    PLC->PackBurnPending = true;  // as the download to it left the link
    Form().SetModified(true, '2');
    ASSERT_TRUE(PLC->FlashOutOfDate);
  }
  // The next progress window stands at the refused request; then 取消.
  void CancelOnceRefused() {
    watchProgress = [this](QDialog&, QAbstractButton& cancel) {
      EXPECT_TRUE(QTest::qWaitFor([this] { return !RefusalPending() && !PLC->AwaitingReply; }, 5000));
      QTest::mouseClick(&cancel, Qt::LeftButton);
    };
  }
  // A register backup file of zeros, chosen by the next file dialog.
  QString RegisterFile() {
    const QString path = files.path() + "/zeros.xrd";
    const std::vector<uint16_t> words(size_t(reg_backup::kBlocks) * reg_backup::kBlockWords, 0);
    const std::vector<uint8_t> bytes = reg_backup::Pack(words.data());
    std::ofstream(path.toStdString(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
  }
  // A system backup of the general registers only.
  QString RegistersBackup() {
    const QString path = files.path() + "/registers.jsb";
    Backup(path, false, {FormPLCSysBackSet->LabelBackReg});
    return path;
  }

  // The page with item 1234, and its window closed afterwards.
  void OnThePage(const std::function<void(TFormDockSysCdMoniPage&)>& entry) {
    TFormDockSysCdMoniPage& page = DiagnosisPage();
    if (page.CurrentPage->FindItem(0, 1) == nullptr) TypeIntoPage(0, 1, "1", "234");
    ASSERT_NE(page.CurrentPage->FindItem(0, 1), nullptr);
    entry(page);
    page.hide();
  }
  // A silent controller is asked about; Yes, and it answers again.
  void ASilentControllerIsAskedAbout() {
    shown.clear();
    Silence(1);
    EXPECT_TRUE(QTest::qWaitFor([this] { return WasShown(kAskRetry); }, 8000))
        << shown.join("|").toStdString();
  }
  // 离线: the burn is asked about (No) and the Flash copy saved.
  void OfflineAsksAndSaves() {
    shown.clear();
    Mark();
    ClickPlc(Form().ActionOffLine);
    EXPECT_TRUE(WasShown(kAskBurn)) << shown.join("|").toStdString();
    const std::vector<std::string> bodies = Bodies();
    EXPECT_TRUE(std::any_of(bodies.begin(), bodies.end(), [](const std::string& b) {
      return b.rfind("33", 0) == 0;
    })) << "the Flash save went out";
    EXPECT_EQ(Form().LinkState, 1);
  }

  int32_t retry_ = 5;
};

TEST_F(LinkStops, AfterEachStopTheLinkIsIdleAndGoingOfflineAsksAndSaves) {
  struct Stop {
    const char* name;
    std::function<void()> stop;
  };
  const Stop kStops[] = {
      {"a reference typed into a diagnosis page", [&] { OnThePage([](TFormDockSysCdMoniPage&) {}); }},
      {"a format key on a diagnosis page",
       [&] { OnThePage([&](TFormDockSysCdMoniPage&) { TypeIntoPage(1, 1, "b", ""); }); }},
      {"a value written on a diagnosis page",
       [&] { OnThePage([&](TFormDockSysCdMoniPage&) { TypeIntoPage(2, 1, "5", ""); }); }},
      {"the refresh period of a diagnosis page",
       [&] { OnThePage([&](TFormDockSysCdMoniPage& page) { SetRefreshPeriod(page); }); }},
      {"the diagnosis window freed",
       [&] {
         OnThePage([](TFormDockSysCdMoniPage&) {});
         delete FormDockSysCdMoniPage;
         FormDockSysCdMoniPage = nullptr;
       }},
      {"缓存器备份 cancelled at a refused block",
       [&] {
         Refuse(kRegFileRead);
         CancelOnceRefused();
         WithFile(files.path() + "/refused.xrd", [&] { ClickPlc(Form().ActionReadRegToFile); });
         EXPECT_TRUE(WasShown("取消备份!"));
       }},
      {"缓存器还原 cancelled at a refused block",
       [&] {
         Refuse(kRegFileWrite);
         CancelOnceRefused();
         WithFile(RegisterFile(), [&] { ClickPlc(Form().ActionReadFileToReg); });
         EXPECT_TRUE(WasShown("取消还原!"));
       }},
      {"系统备份 cancelled at a refused block",
       [&] {
         Refuse(kSysRead);
         CancelOnceRefused();
         backupProgram_ = false;
         backupAreas_ = {FormPLCSysBackSet->LabelBackReg};
         WithFile(files.path() + "/refused.jsb", [&] { ClickPlc(Form().ActionReadSysToFile); });
         EXPECT_TRUE(WasShown("取消备份!"));
       }},
      {"系统还原 of the registers cancelled at a refused block",
       [&] {
         const QString file = RegistersBackup();
         Refuse(kSysWrite);
         CancelOnceRefused();
         Restore(file);
         EXPECT_FALSE(WasShown(kRestoreDone));
       }},
  };
  for (const Stop& s : kStops) {
    SCOPED_TRACE(s.name);
    ASSERT_NO_FATAL_FAILURE(OnlineWithAnEdit());
    shown.clear();
    s.stop();
    EXPECT_FALSE(RefusalPending());
    EXPECT_EQ(PLC->LinkResult, 0);
    EXPECT_EQ(Form().LinkState, 5);
    ASSERT_NO_FATAL_FAILURE(BackToTheMainWindow());
    ASilentControllerIsAskedAbout();
    OfflineAsksAndSaves();
  }
}

// The floating diagnosis page's window activated while 缓存器备份 runs (as
// when the file dialog closes over it): the backup's blocks take every reply,
// so the page's read does not go out beside them and its words stay as shown.
// The backup ends, the link is back to monitoring, and the page reads again.
TEST_F(LinkStops, APageActivatedDuringARegisterBackupReadsNothingBesideIt) {
  ASSERT_NO_FATAL_FAILURE(GoOnline(kCpu));
  OnThePage([&](TFormDockSysCdMoniPage& page) {
    ASSERT_TRUE(page.Floating());
    const QString word = page.GridModel->Cell(2, 1);
    ASSERT_FALSE(word.isEmpty());
    bool duringBackup = false, nothingSent = false;
    watchProgress = [&](QDialog&, QAbstractButton&) {
      duringBackup = PLC->Job == pjRegFileRead && !PLC->RegFileFinished();
      const uint32_t sent = uint32_t(PLC->SentTotal);
      QEvent activate(QEvent::WindowActivate);
      QApplication::sendEvent(&page, &activate);
      nothingSent = uint32_t(PLC->SentTotal) == sent && page.GridModel->Cell(2, 1) == word;
    };
    shown.clear();
    WithFile(files.path() + "/beside.xrd", [&] { ClickPlc(Form().ActionReadRegToFile); });
    EXPECT_TRUE(duringBackup) << "the page was activated while the backup ran";
    EXPECT_TRUE(nothingSent) << "no read of the page's went out, its word stayed";
    EXPECT_TRUE(WasShown(kBackupDone)) << shown.join("|").toStdString();
    EXPECT_EQ(PLC->Job, pjMonitor);
    EXPECT_EQ(PLC->LinkResult, 0);
    EXPECT_FALSE(PLC->Busy || PLC->Waiting);
    Mark();
    QEvent again(QEvent::WindowActivate);
    QApplication::sendEvent(&page, &again);
    const std::vector<std::string> after = Bodies();
    EXPECT_NE(std::find(after.begin(), after.end(), "0112340000"), after.end()) << "the page reads again";
  });
}

// 取消 of a register backup or restore, or of a system backup, while the
// controller leaves a block unanswered, or while the link opens its socket
// anew after a block was answered with another command's echo: the job ends
// before its 取消 box, which the user leaves standing for more than two clock
// periods. Neither while it stands nor after it does the controller get
// another block (a restore's would write registers the user no longer wants
// written), no silence is asked about, and the clock's polls are answered
// again.
TEST_F(LinkStops, ABlockStillOutAtCancelIsNotSentAgain) {
  PLC->Retry = 5;  // one poll's reply may be taken for the block's
  struct Case {
    const char* name;
    QAction* TQuillon::*command;
    std::function<QString()> file;
    const char* told;
    const char* block;  // how the job's block requests begin
  };
  const Case kCases[] = {
      {"缓存器备份", &TQuillon::ActionReadRegToFile, [&] { return files.path() + "/cancelled.xrd"; },
       "取消备份!", "2"},
      {"缓存器还原", &TQuillon::ActionReadFileToReg, [&] { return RegisterFile(); }, "取消还原!", "2"},
      {"系统备份", &TQuillon::ActionReadSysToFile, [&] { return files.path() + "/cancelled.jsb"; },
       "取消备份!", "150140"},
  };
  ASSERT_NO_FATAL_FAILURE(GoOnline(kCpu));
  backupProgram_ = false;
  backupAreas_ = {FormPLCSysBackSet->LabelBackReg};
  const int period = PLC->TimeOut * 1000;
  // The block out at 取消 is never answered, or answered after it with
  // another command's echo (no reason to send it once more); or the wrong
  // echo came before the 取消, which the user gives while the link opens its
  // socket anew to send the block again (a second it waits with events
  // running).
  enum Stop { kUnanswered, kWrongEchoAfter, kDuringReopen };
  const char* const kStops[] = {", unanswered", ", answered late with a wrong echo",
                                ", given while the socket reopens after a wrong echo"};
  for (const Stop stop : {kUnanswered, kWrongEchoAfter, kDuringReopen})
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(c.name) + kStops[stop]);
      bool cancelledWhileOut = false;
      int connections = 0;
      const auto cancelNow = [&](QAbstractButton& cancel) {
        Mark();
        connections = peer_->Connections();
        cancelledWhileOut = PLC->AwaitingReply;
        QTest::mouseClick(&cancel, Qt::LeftButton);
      };
      watchProgress = [&](QDialog&, QAbstractButton& cancel) {
        EXPECT_TRUE(QTest::qWaitFor([] { return PLC->BlockIndex >= 2; }, 5000));
        if (stop == kDuringReopen) {
          // The click comes within the link's wait to reopen, not after it.
          AnswerLateWithWrongEcho(c.block, 60);
          QTimer::singleShot(460, &cancel, [&] { cancelNow(cancel); });
          return;
        }
        if (stop == kWrongEchoAfter) {
          // The answer comes while the progress window closes after the 取消.
          AnswerLateWithWrongEcho(c.block, 60);
          EXPECT_TRUE(QTest::qWaitFor([this] { return !WrongEchoPending(); }, 5000));
        } else {
          Silence(1);
          EXPECT_TRUE(QTest::qWaitFor([this] { return SilenceLeft() == 0; }, 5000));
        }
        cancelNow(cancel);
      };
      // The 取消 box stands two and a half clock periods before the user answers it.
      std::vector<std::string> after;
      bool stood = false;
      const TMsgBoxAnswer road = SetMsgBoxAnswer({});
      SetMsgBoxAnswer([&](QMessageBox& box) {
        if (box.text() == QString::fromUtf8(c.told)) {
          QTest::qWait(period * 5 / 2);
          const std::vector<std::string> meanwhile = Bodies();
          after.insert(after.end(), meanwhile.begin(), meanwhile.end());
          stood = true;
        }
        return road(box);
      });
      shown.clear();
      WithFile(c.file(), [&] { ClickPlc(Form().*c.command); });
      SetMsgBoxAnswer(road);
      // Within the reopening wait no request is out: the answer came.
      EXPECT_EQ(cancelledWhileOut, stop != kDuringReopen);
      EXPECT_TRUE(stood);
      EXPECT_TRUE(WasShown(c.told)) << shown.join("|").toStdString();
      EXPECT_TRUE(QTest::qWaitFor(
          [&] {
            const std::vector<std::string> more = Bodies();
            after.insert(after.end(), more.begin(), more.end());
            return std::count(after.begin(), after.end(), "02") >= 3 && !PLC->AwaitingReply;
          },
          10000));
      for (const std::string& body : after)
        EXPECT_TRUE(body.rfind(c.block, 0) != 0) << "sent after the 取消: " << body;
      // Nor was the connection opened anew to send it once more (the copy
      // may not reach this controller before the test looks); the one
      // reopening at the click goes on, as the link stays online.
      EXPECT_EQ(peer_->Connections(), connections + (stop == kDuringReopen ? 1 : 0));
      EXPECT_FALSE(WasShown(kAskRetry));
      EXPECT_EQ(PLC->LinkResult, 0);
      EXPECT_EQ(PLC->Job, pjMonitor);
      EXPECT_EQ(Form().LinkState, 5);
    }
}

// A system backup given up at its protection or description dialog or at a
// refused block, and a restore of registers given up at a refused block:
// the link stays online and its clock polls the idle controller again
// within two ticks; the ladder's values follow the controller.
TEST_F(LinkStops, AfterASystemBackupOrRestoreGivenUpTheClockPollsAgain) {
  // A project whose ladder shows R100.
  ASSERT_NO_FATAL_FAILURE(OpenFixtureProject("counter.qxl"));
  ASSERT_NO_FATAL_FAILURE(GoOnline(kCpu));
  const QString file = RegistersBackup();
  // The user's Cancel in the dialog of this kind, the others answered as ever.
  const auto cancelIn = [this](auto* kind) {
    using Kind = decltype(kind);
    answerDialog = [this](QDialog& d) {
      if (dynamic_cast<Kind>(&d) == nullptr) return AnswerBackupDialogs(d);
      QTest::mouseClick(static_cast<Kind>(&d)->TvBtnPanel1->CancelButton(), Qt::LeftButton);
      return d.result();
    };
  };
  struct GivingUp {
    const char* name;
    std::function<void()> giveUp;
  };
  const GivingUp kCases[] = {
      {"系统备份, its protection dialog cancelled",
       [&] {
         cancelIn(static_cast<TFormPLCSysBackPsw*>(nullptr));
         WithFile(files.path() + "/psw.jsb", [&] { ClickPlc(Form().ActionReadSysToFile); });
       }},
      {"系统备份, its description cancelled",
       [&] {
         cancelIn(static_cast<TFormFileDes*>(nullptr));
         WithFile(files.path() + "/des.jsb", [&] { ClickPlc(Form().ActionReadSysToFile); });
       }},
      {"系统备份 cancelled at a refused block",
       [&] {
         Refuse(kSysRead);
         CancelOnceRefused();
         backupAreas_ = {FormPLCSysBackSet->LabelBackReg};
         WithFile(files.path() + "/refused.jsb", [&] { ClickPlc(Form().ActionReadSysToFile); });
       }},
      {"系统还原 of the registers cancelled at a refused block",
       [&] {
         Refuse(kSysWrite);
         CancelOnceRefused();
         Restore(file);
       }},
  };
  for (const GivingUp& c : kCases) {
    SCOPED_TRACE(c.name);
    // The ladder shows no values: only the clock polls the controller.
    if (EditConfig.ViewRegData) ClickMenu(Form().MMView, Form().ActionViewRegData);
    ASSERT_FALSE(EditConfig.ViewRegData);
    shown.clear();
    backupProgram_ = false;
    c.giveUp();
    answerDialog = [this](QDialog& d) { return AnswerBackupDialogs(d); };
    EXPECT_FALSE(WasShown(kBackupDone) || WasShown(kRestoreDone)) << shown.join("|").toStdString();
    EXPECT_EQ(Form().LinkState, 5);
    EXPECT_TRUE(Form().TimerClock->isActive()) << "the clock runs";
    Mark();
    const int period = Form().TimerClock->interval();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !Bodies().empty(); }, 2 * period + 200))
        << "the controller is polled within two ticks";
    ASSERT_NO_FATAL_FAILURE(WatchR100());
    const uint16_t value = uint16_t(0x4100 + (&c - kCases));
    SetRegister("R100", value);
    EXPECT_TRUE(QTest::qWaitFor([value] { return PLC->ElementStatusTable[kR100Cell] == value; }, 4 * period))
        << "the ladder's R100 follows the controller";
  }
}

// 取消 of a register backup or restore while its next block waits for the
// answer still owed to a copy of the block before (that block was answered
// late, after the link had sent it again): when the owed answer comes, the
// waiting block is not sent (a restore's would write registers after the
// 取消), and the link polls again.
TEST_F(LinkStops, ABlockWaitingForAnOwedAnswerAtCancelIsNotSent) {
  PLC->Retry = 5;
  struct Case {
    const char* name;
    QAction* TQuillon::*command;
    std::function<QString()> file;
    const char* told;
  };
  const Case kCases[] = {
      {"缓存器备份", &TQuillon::ActionReadRegToFile, [&] { return files.path() + "/cancelled.xrd"; },
       "取消备份!"},
      {"缓存器还原", &TQuillon::ActionReadFileToReg, [&] { return RegisterFile(); }, "取消还原!"},
  };
  ASSERT_NO_FATAL_FAILURE(GoOnline(kCpu));
  const int period = PLC->TimeOut * 1000;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    bool heldBack = false, outAtClick = false;
    watchProgress = [&](QDialog& window, QAbstractButton& cancel) {
      EXPECT_TRUE(QTest::qWaitFor([] { return PLC->BlockIndex >= 2; }, 5000));
      // The next block and its copy (sent two periods later) are both
      // answered two and a half periods late: the first answer takes the
      // block, and the block after it waits for the copy's.
      const int next = PLC->BlockIndex + 1;
      AnswerLate("2", period * 5 / 2, 2);
      heldBack = QTest::qWaitFor(
          [&] { return PLC->BlockIndex >= next && !PLC->AwaitingReply && !PLC->RegFileFinished(); }, 10000);
      // A clock period after that answer the link stops waiting for the
      // copy's and sends the block: the user clicks just before that tick,
      // before the progress window looks again and closes.
      QTest::qWait(period * 6 / 10);
      auto* progress = dynamic_cast<TFormProgress*>(&window);
      ASSERT_NE(progress, nullptr);
      // (A moment that fits both may not come within the time: the click
      // goes then anyway; the window may then close before the tick.)
      (void)QTest::qWaitFor(
          [&] {
            const int tick = Form().TimerClock->remainingTime(), look = progress->Timer->remainingTime();
            return tick >= 0 && tick < 30 && look > tick + 20;
          },
          2 * period);
      Mark();
      // On a busy machine the waiting block may have gone before the click:
      // the one then out may still reach the controller after it, once.
      outAtClick = PLC->AwaitingReply;
      QTest::mouseClick(&cancel, Qt::LeftButton);
    };
    shown.clear();
    WithFile(c.file(), [&] { ClickPlc(Form().*c.command); });
    ASSERT_TRUE(heldBack) << "a block waited for the copy's answer";
    EXPECT_TRUE(WasShown(c.told)) << shown.join("|").toStdString();
    std::vector<std::string> after;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          const std::vector<std::string> more = Bodies();
          after.insert(after.end(), more.begin(), more.end());
          return std::count(after.begin(), after.end(), "02") >= 2 && !PLC->AwaitingReply;
        },
        10000))
        << "the link polls again";
    // The register file's blocks are "20" to "23" requests.
    std::vector<std::string> blocks;
    for (const std::string& body : after)
      if (body.size() >= 2 && body[0] == '2' && body[1] >= '0' && body[1] <= '3')
        blocks.push_back(body.substr(0, 12));
    EXPECT_LE(blocks.size(), outAtClick ? 1u : 0u)
        << "sent after the 取消: " << testing::PrintToString(blocks);
    EXPECT_EQ(PLC->LinkResult, 0);
    EXPECT_EQ(PLC->Job, pjMonitor);
    EXPECT_EQ(Form().LinkState, 5);
  }
}

}  // namespace
