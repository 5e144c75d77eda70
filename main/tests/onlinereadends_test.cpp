// How a whole-controller transfer under the progress window ends, on the real
// main form over TCP to a controller in the test. 从PLC开启 whose final
// check finds the controller's program changed under it ("目前项目与联机PLC
// 资料不一致...") ends as a cancelled read: no project, the link closed. A
// 取消 given after the window reported the transfer done stops nothing: the
// link goes on, and a silent controller is asked about as ever.
#include <gtest/gtest.h>

#include <QTimer>
#include <atomic>
#include <mutex>
#include <string>

#include "link/TFormOnline.h"
#include "support/PeerRoad.h"

namespace {

using peer_road::PeerRoad;

constexpr uint16_t kCpu = 1152;
constexpr const char* kProgramDiffers = "目前项目与联机PLC资料不一致或PLC程序密码封锁!\n 请重新联机";
constexpr const char* kAskRetry = "联机发生错误,是否继续尝试联机?";
constexpr const char* kLinkFailed = "联机发生错误或取消联机动作!";
constexpr uint8_t kFinishedJob = 10;

class OnlineReadEnds : public PeerRoad {
 protected:
  void TearDown() override {
    PLC->Retry = retry_;
    PeerRoad::TearDown();
  }

  int32_t retry_ = PLC->Retry;
};

// The program changes in the controller between the read of its second
// system block and the check that reads those bytes again.
TEST_F(OnlineReadEnds, AReadWhoseCheckFailsLeavesNoProject) {
  ASSERT_NO_FATAL_FAILURE(StartPeer(kCpu));
  auto reads = std::make_shared<std::atomic<int>>(0);
  peer->SetScript([this, reads](const std::string& request) {
    const std::string body = peer::BodyOf(request);
    if (body.rfind("11", 0) == 0 && body.substr(body.size() - 4) == "0100" && ++*reads == 2) {
      std::lock_guard<std::mutex> lock(controller->mutex);
      controller->memory[300] ^= 0xFF;
    }
    return AnswerAsEver(request);
  });
  answers["是否开启对应专案档案?"] = QMessageBox::No;
  shown.clear();
  ClickMenu(Form().MMFile, Form().ActionOpenFromPLC, Form().MMOpen);
  EXPECT_GE(*reads, 2) << "the check read the bytes again";
  EXPECT_TRUE(shown.contains(QString::fromUtf8(kProgramDiffers))) << shown.join("|").toStdString();
  EXPECT_EQ(Form().LinkState, 0) << "no project";
  EXPECT_EQ(Editor(), nullptr);
  EXPECT_EQ(PLC->MainSections.Count(), 0);
  EXPECT_FALSE(PLC->Connected());
  EXPECT_EQ(PLC->Medium, lmNone);
  EXPECT_FALSE(Form().Gauge->isVisible());
}

// The controller refuses the check's read of those bytes (digit 1): the
// read ends as failed, told once, and leaves no project.
TEST_F(OnlineReadEnds, ACheckReadRefusedIsToldAndLeavesNoProject) {
  ASSERT_NO_FATAL_FAILURE(StartPeer(kCpu));
  auto reads = std::make_shared<std::atomic<int>>(0);
  peer->SetScript([this, reads](const std::string& request) {
    const std::string body = peer::BodyOf(request);
    if (body.rfind("11", 0) == 0 && body.substr(body.size() - 4) == "0100" && ++*reads == 2)
      return peer::Answer{{peer::ReplyTo(request, 1)}};
    return AnswerAsEver(request);
  });
  answers["是否开启对应专案档案?"] = QMessageBox::No;
  shown.clear();
  ClickMenu(Form().MMFile, Form().ActionOpenFromPLC, Form().MMOpen);
  EXPECT_GE(*reads, 2) << "the check read the bytes again";
  EXPECT_EQ(shown.count(QString::fromUtf8("联机发生错误或取消联机动作!")), 1)
      << shown.join("|").toStdString();
  EXPECT_FALSE(shown.contains(QString::fromUtf8(kProgramDiffers)));
  EXPECT_EQ(Form().LinkState, 0) << "no project";
  EXPECT_EQ(Editor(), nullptr);
  EXPECT_FALSE(PLC->Connected());
}

// 联机 with the project; the user's 取消 comes in the moment between the
// window's full gauge and its closing.
TEST_F(OnlineReadEnds, ACancelAfterTheWindowReportedTheEndStopsNothing) {
  ASSERT_NO_FATAL_FAILURE(StartPeer(kCpu));
  ASSERT_NO_FATAL_FAILURE(OpenRoadProject());
  ASSERT_NO_FATAL_FAILURE(ControllerHoldsTheProject());
  bool late = false;
  answerDialog = [&](QDialog& d) {
    auto* window = dynamic_cast<TFormOnline*>(&d);
    if (window == nullptr) return -1;
    // Runs right after the window's own look at the link on the same tick.
    const QMetaObject::Connection c = QObject::connect(window->TimerCheck, &QTimer::timeout, window, [&] {
      if (late || PLC->Job != kFinishedJob) return;
      late = true;
      window->BitBtnCancel->click();
    });
    const int result = RunTransferWindow(d, *window->BitBtnCancel);
    QObject::disconnect(c);
    return result;
  };
  shown.clear();
  ClickPlc(Form().ActionOnLine);
  answerDialog = nullptr;
  ASSERT_TRUE(late) << "取消 after the window saw the end";
  EXPECT_EQ(Form().LinkState, 5) << shown.join("|").toStdString();
  EXPECT_FALSE(shown.contains(QString::fromUtf8(kLinkFailed)));
  EXPECT_EQ(PLC->LinkResult, 0);
  EXPECT_TRUE(PLC->Connected());

  // The controller falls silent: the link asks about it at its retry count.
  PLC->Retry = 1;
  answers[kAskRetry] = QMessageBox::Yes;
  shown.clear();
  Silence("02", 1);
  EXPECT_TRUE(QTest::qWaitFor([this] { return WasShown(kAskRetry); }, 8000)) << shown.join("|").toStdString();
  EXPECT_EQ(Form().LinkState, 5);
  ClickPlc(Form().ActionOffLine);
  EXPECT_EQ(Form().LinkState, 1);
}

}  // namespace
