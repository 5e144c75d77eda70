// 系统备份 of every data area while a status page watches R100 and the
// controller holds its reply to the monitoring read for 2.5 clock periods
// (a modem, a busy controller), on the real main form offscreen against a
// controller in this process on 127.0.0.1: a backup started with the read
// fresh, one started after the link resent it, and one whose held reply the
// controller sends just before its answer to the chain's first request,
// each read every cell where a backup without a held reply reads it, and
// none is given up.
#include <QCheckBox>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "frame/TFormPLCSysBackSet.h"
#include "support/InProcessRoad.h"
#include "tvwin/BtnPanel.h"
#include "widgets/SystemBeep.h"

namespace {

using namespace controller_road;
using Clock = std::chrono::steady_clock;

constexpr uint16_t kCpu = 1100;

// The controller's side of a monitoring read held back: the next request
// naming R100 waits, at least holdMs and until the chain's wait has begun,
// before its answer goes out; the same request sent again (the link's
// resend) is answered at once, or only just before the answer to the next
// request, the chain's first, whose answers (to it and to the same request
// sent again) then come a little later, each on its own.
class HeldMonitorRead {
 public:
  void Arm(const std::string& text, int holdMs, bool untilNext) {
    std::lock_guard<std::mutex> lock(mutex_);
    text_ = text;
    holdMs_ = holdMs;
    untilNext_ = untilNext;
    armed_ = true;
    chainWaits_ = false;
    copies_ = 0;
    first_.clear();
  }
  void Disarm() {
    std::lock_guard<std::mutex> lock(mutex_);
    armed_ = false;
    chainWaits_ = true;
    wake_.notify_all();
  }
  // The test saw the chain wait for the held reply.
  void ChainWaits() {
    std::lock_guard<std::mutex> lock(mutex_);
    chainWaits_ = true;
    wake_.notify_all();
  }
  // Copies of the held request the controller got.
  int Copies() {
    std::lock_guard<std::mutex> lock(mutex_);
    return copies_;
  }

  peer::Answer Respond(const std::string& request, const peer::Script& answer) {
    const std::string body = peer::BodyOf(request);
    std::unique_lock<std::mutex> lock(mutex_);
    const bool names = body.find(text_) != std::string::npos;
    // The chain's first request after the read's reply still owed: its
    // answers wait a little, so that the link takes the owed reply first.
    if (armed_ && untilNext_ && copies_ == 2 && !names && (first_.empty() || body == first_)) {
      first_ = body;
      lock.unlock();
      peer::Answer a = answer(request);
      a.holdMs = kFirstAnswerMs;
      return a;
    }
    // Another request after the held one: the chain runs, the read was sent for the last time.
    if (armed_ && copies_ > 0 && !names) armed_ = false;
    if (armed_ && copies_ == 0 && names) {
      held_ = body;
      copies_ = 1;
      const Clock::time_point since = Clock::now();
      wake_.wait_until(lock, since + std::chrono::milliseconds(holdMs_), [] { return false; });
      // A chain that never waits would hold the controller for ever: it
      // answers after a while all the same.
      wake_.wait_until(lock, since + std::chrono::seconds(20), [this] { return chainWaits_; });
      lock.unlock();
      return answer(request);
    }
    if (armed_ && copies_ == 1 && body == held_) {
      copies_ = 2;
      const bool untilNext = untilNext_;
      lock.unlock();
      peer::Answer a = answer(request);
      if (untilNext) a.holdMs = 60000;
      return a;
    }
    lock.unlock();
    return answer(request);
  }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  static constexpr int kFirstAnswerMs = 100;
  std::string text_, held_, first_;
  int holdMs_ = 0, copies_ = 0;
  bool armed_ = false, untilNext_ = false, chainWaits_ = false;
};

class HeldMonitorReply : public InProcessRoad {
 protected:
  void SetUp() override {
    InProcessRoad::SetUp();
    EveryRegisterAWordOfItsOwn();
    peer_->SetScript([this](const std::string& q) {
      return held.Respond(q, [this](const std::string& r) { return Respond(r); });
    });
  }
  void TearDown() override {
    held.Disarm();
    InProcessRoad::TearDown();
  }

  // 系统备份 of every data area, without the program and the system state
  // (whose reads would come before the chain).
  void BackupEveryArea(const QString& file) {
    answerDialog = [this](QDialog& d) {
      auto* set = dynamic_cast<TFormPLCSysBackSet*>(&d);
      if (set == nullptr) return AnswerBackupDialogs(d);
      for (QCheckBox* box : set->findChildren<QCheckBox*>()) {
        const bool wanted = box->isVisible() && box != set->LabelBackPLCSys && box != set->LabelBackLad;
        if (box->isChecked() != wanted)
          QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        EXPECT_EQ(box->isChecked(), wanted) << box->text().toStdString();
      }
      QTest::mouseClick(set->TvBtnPanel1->OkButton(), Qt::LeftButton);
      return set->result();
    };
    // While the backup runs, the chain's wait for a reply still out is seen.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [this] {
      if (PLC->Waiting && !PLC->Busy) held.ChainWaits();
    });
    watch.start(5);
    Backup(file, false);
    watch.stop();
    answerDialog = [this](QDialog& d) { return AnswerBackupDialogs(d); };
  }

  HeldMonitorRead held;
};

// While the backup's chain waits for the held reply (no request of its own
// out yet), 关闭专案 clicked in the menu is refused with the busy beep, as
// while any request waits: the chain goes on in the project it began in.
TEST_F(HeldMonitorReply, ClosingTheProjectWaitsOutTheChainsWaitForTheHeldReply) {
  ASSERT_NO_FATAL_FAILURE(GoOnline(kCpu));
  Then("a status page watching R100", [&] { WatchR100OnAStatusPage(); });
  int beeps = 0, heard = -1;
  const TBeepHook previous = SetBeepHook([&] { ++beeps; });
  Then("系统备份 started with the monitoring read held, 关闭专案 clicked during the wait", [&] {
    held.Arm(LinkTextOf("R100", kCpu), 2500, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.Copies() == 1; }, 5000)) << "a read is held";
    QTimer click;
    QObject::connect(&click, &QTimer::timeout, [&] {
      if (heard >= 0 || !PLC->Waiting || PLC->Busy) return;
      heard = beeps;
      ClickMenu(Form().MMFile, Form().ActionClose);
      heard = beeps - heard;
    });
    click.start(5);
    BackupEveryArea(files.path() + "/held.jsb");
    click.stop();
    held.Disarm();
  });
  SetBeepHook(previous);
  EXPECT_EQ(heard, 1) << "the busy beep while the chain waited";
  EXPECT_EQ(Form().LinkState, 5) << "the project stays, online";
  EXPECT_TRUE(WasShown("备份完成!")) << shown.join("|").toStdString();
}

TEST_F(HeldMonitorReply, BackupsReadEveryCellInPlaceWhateverTheHeldReplyMeets) {
  ASSERT_NO_FATAL_FAILURE(GoOnline(kCpu));
  const std::string r100 = LinkTextOf("R100", kCpu);
  std::vector<uint16_t> reference;
  Then("a status page watching R100", [&] { WatchR100OnAStatusPage(); });
  Then("系统备份 with no reply held", [&] {
    std::fill(PLC->SysBackupTable.begin(), PLC->SysBackupTable.end(), uint16_t(0));
    BackupEveryArea(files.path() + "/reference.jsb");
    reference = PLC->SysBackupTable;
  });
  // The twenty runs on a quicker clock, with the patience of the link as
  // long as the others' in time, so that the dialogs before the chain never
  // outlast it.
  struct Case {
    const char* name;
    bool resent;     // the backup starts after the link resent the read
    bool untilNext;  // the resend's reply comes just before the next answer
    int period;      // of the link's clock, ms
    int retry;       // its ticks before the user is asked
    int runs;
  };
  const int32_t retry = PLC->Retry;
  const Case kCases[] = {
      {"the monitoring read fresh", false, false, 1000, retry, 1},
      {"the monitoring read resent once", true, false, 1000, retry, 1},
      {"the held reply just before the answer to the chain's first request", true, true, 250, 4 * retry, 20},
  };
  for (const Case& c : kCases) {
    for (int run = 0; run < c.runs; ++run) {
      Then(c.name, [&] {
        SCOPED_TRACE("run " + std::to_string(run));
        Form().TimerClock->setInterval(c.period);
        PLC->Retry = c.retry;
        held.Arm(r100, c.period * 5 / 2, c.untilNext);
        ASSERT_TRUE(QTest::qWaitFor([&] { return held.Copies() == 1; }, 5000)) << "a read is held";
        if (c.resent)
          ASSERT_TRUE(QTest::qWaitFor([] { return PLC->TickCount >= 2; }, 4 * c.period)) << "resent";
        std::fill(PLC->SysBackupTable.begin(), PLC->SysBackupTable.end(), uint16_t(0));
        BackupEveryArea(files.path() + "/held.jsb");
        EXPECT_EQ(held.Copies(), c.resent ? 2 : 1);
        held.Disarm();
        EXPECT_EQ(CellDifferences(PLC->SysBackupTable, 0, kBackupCells,
                                  [&](size_t cell) { return CellWant{reference[cell]}; }),
                  "");
      });
    }
  }
  Form().TimerClock->setInterval(PLC->TimeOut * 1000);
  PLC->Retry = retry;
}

}  // namespace
