// The system backup and restore on the real main form, against a controller
// in this process on 127.0.0.1 that fails one request of the transfer on cue
// (refused, unanswered, the connection dropped, a wrong echo): "还原完成!"
// comes only when every block was written and acknowledged, "备份完成!" only
// when every block was read (a warning digit's box leaves the window standing
// until 取消, and 取消备份! follows), and a transfer
// that ends otherwise leaves the link idle and the window closed. And 取消
// pressed while the transfer goes from one area to the next ends it: nothing
// says done, the previous backup file stays whole.
#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "frame/TFormPLCSysBackSet.h"
#include "link/TFormPLCSysBack.h"
#include "peer/FaultPlan.h"
#include "support/InProcessRoad.h"

namespace {

using namespace controller_road;

constexpr uint16_t kCpu = 0x500;
constexpr const char* kGoOnAsk = "联机发生错误,是否继续尝试联机?";
// The general registers a backup holds, one of each end of each area.
constexpr const char* kSampleRefs[] = {"R0", "R1000", "R3839", "R5000", "R8071", "D0", "D3071"};

class SysTransferFaults : public InProcessRoad {
 protected:
  void SetUp() override {
    InProcessRoad::SetUp();
    peer_->SetScript(
        peer::FaultyReplies([this](const std::string& request) { return Answer(request); }, plan));
  }

  // Every request answered by the controller; the one cueAt picks is held
  // until the user's 取消 has been given in the window, with the window's
  // own look at the link put off until the reply has been taken.
  peer::Answer Answer(const std::string& request) {
    const peer::Answer answer = Respond(request);
    std::function<bool(const std::string&)> cue;
    {
      std::lock_guard<std::mutex> lock(cueMutex);
      cue = cueAt;
    }
    if (cue && cue(peer::BodyOf(request)) && !cued.exchange(true)) {
      std::promise<void> clicked;
      QMetaObject::invokeMethod(
          FormPLCSysBack,
          [&clicked] {
            TFormPLCSysBack& w = *FormPLCSysBack;
            w.TimerCheck->stop();
            const int32_t before = PLC->RecvTotal;
            QTest::mouseClick(w.BitBtnCancel, Qt::LeftButton);
            clicked.set_value();
            EXPECT_TRUE(QTest::qWaitFor([before] { return PLC->RecvTotal != before; }, 3000));
            w.TimerCheck->start();
          },
          Qt::QueuedConnection);
      clicked.get_future().wait();
    }
    return answer;
  }

  // A controller whose general registers hold words of their own, backed up
  // into file; then blank.
  void BackUpTheRegisters(const QString& file) {
    EveryRegisterAWordOfItsOwn();
    Backup(file, false, {FormPLCSysBackSet->LabelBackReg});
    std::lock_guard<std::mutex> lock(registers->mutex);
    registers->words.clear();
    registers->initialWord = nullptr;
  }
  // The registers sampled hold what the backup holds.
  std::string RestoredDifferences() {
    std::string told;
    for (const char* ref : kSampleRefs) {
      const auto key = RegisterKey(ref);
      const uint16_t want = uint16_t((uint8_t(key.first) << 8) ^ (key.second * 40503u + 7u));
      if (Register(ref) != want) told += std::string(" ") + ref;
    }
    return told;
  }
  // The request the cue picks is answered with 取消 given meanwhile.
  void CueCancelAt(std::function<bool(const std::string& body)> at) {
    std::lock_guard<std::mutex> lock(cueMutex);
    cueAt = std::move(at);
    cued = false;
  }
  // No request of the chain's command went out after the one the cue picked.
  static std::string SentAfterCue(const std::vector<std::string>& sent, const std::string& cue,
                                  const char* chainCommand) {
    size_t at = 0;
    while (at < sent.size() && sent[at].find(cue) == std::string::npos) ++at;
    if (at == sent.size()) return "the cued request was not sent";
    for (size_t i = at + 1; i < sent.size(); ++i)
      if (sent[i].rfind(chainCommand, 0) == 0) return sent[i];
    return "";
  }
  // Online again where a case before went offline; goOn answers whether to
  // go on trying after a silence.
  void OnlineAgain(QMessageBox::StandardButton goOn) {
    if (Form().LinkState != 5 || PLC->Medium == lmNone) {
      PLC->CloseLink();
      ASSERT_NO_FATAL_FAILURE(GoOnline(kCpu));
    }
    answers[kGoOnAsk] = goOn;
  }
  // The link as a command that ended leaves it: idle, no chain, the window
  // closed; online with its clock polling, unless the user gave it up.
  void ExpectIdleLink() {
    if (PLC->Medium != lmNone) {
      EXPECT_EQ(PLC->LinkResult, 0);
      EXPECT_EQ(Form().LinkState, 5);
      EXPECT_TRUE(Form().TimerClock->isActive());
    } else {
      EXPECT_EQ(Form().LinkState, 1) << "offline, as the user chose";
    }
    EXPECT_FALSE(PLC->Busy);
    EXPECT_FALSE(PLC->Waiting);
    EXPECT_TRUE(PLC->Job == pjMonitor || PLC->Job == pjPlain) << "no chain job: " << int(PLC->Job);
    EXPECT_FALSE(FormPLCSysBack->isVisible());
    EXPECT_FALSE(Form().Gauge->isVisible());
  }

  std::shared_ptr<peer::FaultPlan> plan = std::make_shared<peer::FaultPlan>();
  std::mutex cueMutex;
  std::function<bool(const std::string& body)> cueAt;
  std::atomic<bool> cued{false};
};

// One request of the restore's register writes fails. A refusal holds the
// window until 取消; an unanswered request or a dropped connection asks
// whether to go on: No ends the restore, Yes sends the block again and the
// restore goes on to its end. A wrong echo has the block sent again. Only a
// restore whose every block was answered says "还原完成!", and then the
// controller holds the backup's words.
TEST_F(SysTransferFaults, ARestoreSaysDoneOnlyWhenEveryBlockWasWritten) {
  ASSERT_NO_FATAL_FAILURE(GoOnline(kCpu));
  const QString file = files.path() + "/registers.jsb";
  ASSERT_NO_FATAL_FAILURE(BackUpTheRegisters(file));
  struct Case {
    const char* fault;
    QMessageBox::StandardButton goOn;  // the answer to whether to go on trying
    bool cancel;                       // the window stands until 取消
    bool done;
  };
  const Case kCases[] = {
      {"17.3=refuse:1", QMessageBox::No, true, false},   {"17.3=refuse:2", QMessageBox::No, true, false},
      {"17.3=silent:15", QMessageBox::No, false, false}, {"17.3=drop", QMessageBox::No, false, false},
      {"17.3=drop", QMessageBox::Yes, false, true},      {"17.3=echo", QMessageBox::No, false, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.fault) + (c.goOn == QMessageBox::Yes ? ", Yes to going on" : ""));
    ASSERT_NO_FATAL_FAILURE(OnlineAgain(c.goOn));
    bool stood = false;
    if (c.cancel)
      watchProgress = [&](QDialog& w, QAbstractButton& cancel) {
        stood = QTest::qWaitFor([&] { return !plan->Fired().empty() && !PLC->AwaitingReply; }, 5000);
        QTest::qWait(50);
        stood = stood && w.isVisible() && !WasShown(kRestoreDone);
        QTest::mouseClick(&cancel, Qt::LeftButton);
      };
    const std::optional<peer::PeerFault> fault = peer::ParseFault(c.fault);
    ASSERT_TRUE(fault.has_value());
    plan->StartStep({*fault});
    Restore(file);
    EXPECT_EQ(plan->Fired().size(), 1u) << "the fault met its request";
    plan->StartStep({});
    if (c.cancel) EXPECT_TRUE(stood) << "the window stands at the refused block";
    EXPECT_EQ(WasShown(kRestoreDone), c.done) << shown.join("|").toStdString();
    if (c.done) EXPECT_EQ(RestoredDifferences(), "");
    // No to going on closes the link; every other way it stays online.
    EXPECT_EQ(PLC->Medium == lmNone, !c.cancel && !c.done);
    ExpectIdleLink();
    std::lock_guard<std::mutex> lock(registers->mutex);
    registers->words.clear();
  }
}

// One request of the backup's register reads fails. A refusal (digit 1, or
// the warning digit 2 with its box) holds the window until 取消; an
// unanswered request or a dropped connection asks whether to go on: No ends
// the backup, Yes reads the block again. Only a backup whose every block was
// read says "备份完成!" and leaves a file; every other says "取消备份!".
TEST_F(SysTransferFaults, ABackupSaysDoneOnlyWhenEveryBlockWasRead) {
  ASSERT_NO_FATAL_FAILURE(GoOnline(kCpu));
  struct Case {
    const char* fault;
    QMessageBox::StandardButton goOn;
    bool cancel, done;
  };
  // The state block's seven reads come first: the tenth "15" is the chain's third block.
  const Case kCases[] = {
      {"15.10=refuse:1", QMessageBox::No, true, false},   {"15.10=refuse:2", QMessageBox::No, true, false},
      {"15.10=silent:15", QMessageBox::No, false, false}, {"15.10=drop", QMessageBox::Yes, false, true},
      {"15.10=echo", QMessageBox::No, false, true},
  };
  int n = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.fault) + (c.goOn == QMessageBox::Yes ? ", Yes to going on" : ""));
    ASSERT_NO_FATAL_FAILURE(OnlineAgain(c.goOn));
    if (c.cancel)
      watchProgress = [&](QDialog&, QAbstractButton& cancel) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !plan->Fired().empty() && !PLC->AwaitingReply; }, 5000));
        QTest::qWait(1500);
        QTest::mouseClick(&cancel, Qt::LeftButton);
      };
    const std::optional<peer::PeerFault> fault = peer::ParseFault(c.fault);
    ASSERT_TRUE(fault.has_value());
    plan->StartStep({*fault});
    const QString file = files.path() + QString("/read%1.jsb").arg(++n);
    backupProgram_ = false;
    backupAreas_ = {FormPLCSysBackSet->LabelBackReg};
    shown.clear();
    WithFile(file, [this] { ClickPlc(Form().ActionReadSysToFile); });
    EXPECT_EQ(plan->Fired().size(), 1u) << "the fault met its request";
    plan->StartStep({});
    EXPECT_EQ(WasShown(kBackupDone), c.done) << shown.join("|").toStdString();
    EXPECT_EQ(WasShown("取消备份!"), !c.done) << shown.join("|").toStdString();
    EXPECT_EQ(QFile::exists(file), c.done);
    EXPECT_EQ(PLC->Medium == lmNone, !c.cancel && !c.done);
    ExpectIdleLink();
  }
}

// A register block of the restore that the controller refused, and 取消: the
// refusal is told once. A window that showed it in its hint says no more; one
// that closed on a 取消 given before its next look leaves it to a box; a
// refusal that answers the block out when 取消 was given answers a write the
// user stopped. Nothing says done, nothing is written after the refused
// block, and the link is idle.
TEST_F(SysTransferFaults, ARefusedBlockIsToldOnceWhenTheUserCancels) {
  ASSERT_NO_FATAL_FAILURE(GoOnline(kCpu));
  const QString file = files.path() + "/registers.jsb";
  ASSERT_NO_FATAL_FAILURE(BackUpTheRegisters(file));
  const std::string third = "170140" + LinkTextOf("R128", kCpu);
  const QString notTaken = QString::fromUtf8("PLC未接受写入的数值!");
  enum class Cancel { AfterTheHint, BeforeTheLook, WhileOnItsWay };
  const struct {
    const char* what;
    Cancel when;
    int boxes;  // of the refusal
  } kCases[] = {
      {"取消 once the hint told the refusal", Cancel::AfterTheHint, 0},
      {"取消 before the window looked at the refusal", Cancel::BeforeTheLook, 1},
      {"取消 while the refusal was on its way", Cancel::WhileOnItsWay, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(OnlineAgain(QMessageBox::No));
    QString hint;
    if (c.when == Cancel::WhileOnItsWay)
      CueCancelAt([third](const std::string& body) { return body.rfind(third, 0) == 0; });
    else
      watchProgress = [&](QDialog& d, QAbstractButton& cancel) {
        auto& w = static_cast<TFormPLCSysBack&>(d);
        if (c.when == Cancel::BeforeTheLook) w.TimerCheck->stop();
        EXPECT_TRUE(QTest::qWaitFor([this] { return !RefusalPending() && !PLC->AwaitingReply; }, 5000));
        if (c.when == Cancel::AfterTheHint)
          (void)QTest::qWaitFor([&] { return w.LabelBackRHint->text() == notTaken; }, 3000);
        hint = w.LabelBackRHint->text();
        QTest::mouseClick(&cancel, Qt::LeftButton);
        w.TimerCheck->start();
      };
    Refuse(third);
    Mark();
    Restore(file);
    EXPECT_FALSE(RefusalPending()) << "the block was refused";
    if (c.when == Cancel::WhileOnItsWay)
      EXPECT_TRUE(cued);
    else
      EXPECT_EQ(hint == notTaken, c.when == Cancel::AfterTheHint) << hint.toStdString();
    CueCancelAt(nullptr);
    EXPECT_EQ(shown.count(notTaken), c.boxes) << shown.join("|").toStdString();
    EXPECT_FALSE(WasShown(kRestoreDone)) << shown.join("|").toStdString();
    EXPECT_EQ(SentAfterCue(Bodies(), third, "17"), "") << "no write after the refused block";
    ExpectIdleLink();
  }
}

// 取消 given while the reply of an area's last block is on its way: the
// transfer goes no further. The backup says "取消备份!" and leaves the
// previous file as it was; the restore writes no more and says nothing done.
TEST_F(SysTransferFaults, CancelBetweenTwoAreasEndsTheTransfer) {
  ASSERT_NO_FATAL_FAILURE(GoOnline(kCpu));
  const std::string lastSpecial = LinkTextOf("R4160", kCpu);
  const QString file = files.path() + "/areas.jsb";
  const std::vector<QCheckBox*> areas = {FormPLCSysBackSet->LabelBackSReg, FormPLCSysBackSet->LabelBackTCReg};
  Then("系统备份 of the special and T/C registers, cancelled after the last special block", [&] {
    {
      QFile previous(file);
      ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
      previous.write("the previous backup");
    }
    CueCancelAt([lastSpecial](const std::string& body) {
      return body.rfind("15", 0) == 0 && body.find(lastSpecial) != std::string::npos;
    });
    backupProgram_ = false;
    backupAreas_ = areas;
    shown.clear();
    Mark();
    WithFile(file, [this] { ClickPlc(Form().ActionReadSysToFile); });
    EXPECT_TRUE(cued);
    EXPECT_EQ(shown, QStringList{QString::fromUtf8("取消备份!")});
    EXPECT_EQ(SentAfterCue(Bodies(), lastSpecial, "15"), "") << "no read after 取消";
    QFile previous(file);
    ASSERT_TRUE(previous.open(QIODevice::ReadOnly));
    EXPECT_EQ(previous.readAll(), QByteArray("the previous backup"));
    ExpectIdleLink();
  });
  Then("系统还原 of a whole backup, cancelled after the last special block", [&] {
    CueCancelAt(nullptr);
    Backup(file, false, areas);
    CueCancelAt([lastSpecial](const std::string& body) {
      return body.rfind("17", 0) == 0 && body.find(lastSpecial) != std::string::npos;
    });
    Mark();
    Restore(file);
    EXPECT_TRUE(cued);
    EXPECT_FALSE(WasShown(kRestoreDone)) << shown.join("|").toStdString();
    EXPECT_EQ(SentAfterCue(Bodies(), lastSpecial, "17"), "") << "no write after 取消";
    ExpectIdleLink();
  });
}

}  // namespace
