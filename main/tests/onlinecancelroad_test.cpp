// 取消 of the progress window of 联机, on the real main form over TCP to a
// controller in the test: given before the controller's answer to the
// transfer's first request is taken, it closes the window; a first block
// read refused ("不合法数值") closes it once its box is answered, with no 取消.
// Either way nothing says done, the link is closed, the project is as
// before, and the transfer sends nothing more.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "link/TFormOnline.h"
#include "support/PeerRoad.h"

namespace {

using peer_road::PeerRoad;

constexpr uint16_t kCpu = 1152;
constexpr int kIllegalValue = 2;  // the error digit of "不合法数值"
constexpr const char* kRefusedBox = "不合法数值";
constexpr const char* kLinkFailed = "联机发生错误或取消联机动作!";
constexpr uint8_t kJobXferStart = 1;

enum class CancelAt : uint8_t {
  BeforeFirstReply,  // the answer to the first "02" arrives after 取消
  AfterRefusedBox,   // no 取消: the refused "11" told, the window closes by itself
};

struct CancelCase {
  const char* name;
  bool projectOpen;  // 联机 goes online with it; else it reads the controller
  CancelAt at;
};
const CancelCase kCases[] = {
    {"project open, before the first reply", true, CancelAt::BeforeFirstReply},
    {"project open, after the refused block's box", true, CancelAt::AfterRefusedBox},
    {"no project, before the first reply", false, CancelAt::BeforeFirstReply},
    {"no project, after the refused block's box", false, CancelAt::AfterRefusedBox},
};

class OnlineCancel : public PeerRoad {
 protected:
  void SetUp() override {
    PeerRoad::SetUp();
    // Boxes go on to the road's answers after the case has seen them.
    const TMsgBoxAnswer road = SetMsgBoxAnswer({});
    roadBox_ = road;
    SetMsgBoxAnswer([this, road](QMessageBox& box) {
      const QMessageBox::StandardButton answer = road(box);
      if (onBox) onBox(box.text());
      return answer;
    });
  }
  void TearDown() override {
    SetMsgBoxAnswer(roadBox_);
    PeerRoad::TearDown();
  }

  std::function<void(const QString&)> onBox;

 private:
  TMsgBoxAnswer roadBox_;
};

TEST_F(OnlineCancel, CancelClosesTheWindowAndEndsTheLink) {
  ASSERT_NO_FATAL_FAILURE(StartPeer(kCpu));
  answers["是否开启对应专案档案?"] = QMessageBox::No;
  for (const CancelCase& c : kCases) {
    SCOPED_TRACE(c.name);
    if (c.projectOpen) {
      if (Form().LinkState == 0) ASSERT_NO_FATAL_FAILURE(OpenRoadProject());
      ASSERT_NO_FATAL_FAILURE(ControllerHoldsTheProject());
    } else if (Form().LinkState != 0) {
      ClickMenu(Form().MMFile, Form().ActionClose);
      ASSERT_EQ(Form().LinkState, 0);
    }
    const std::vector<uint8_t> before(PLC->ProjectMem->Image, PLC->ProjectMem->Image + TPLCMem::kImageSize);
    RefuseWith(kIllegalValue, "11", 0, 1);
    if (c.at == CancelAt::BeforeFirstReply) Hold("02");
    shown.clear();
    transfers = 0;
    Mark();

    TFormOnline* window = nullptr;
    answerDialog = [&](QDialog& d) {
      window = dynamic_cast<TFormOnline*>(&d);
      if (window == nullptr) return -1;
      ++transfers;
      if (c.at == CancelAt::BeforeFirstReply) {
        // 取消 before the window's first look at the link; the controller's
        // answer is taken after it.
        EXPECT_TRUE(QTest::qWaitFor([this] { return Holding(); }, 5000)) << "the first request is out";
        window->BitBtnCancel->click();
        Release();
        EXPECT_TRUE(QTest::qWaitFor([] { return !(PLC->Job == kJobXferStart && PLC->AwaitingReply); }, 5000))
            << "the answer to the first request was taken";
      }
      return RunTransferWindow(d, *window->BitBtnCancel);
    };
    onBox = [&](const QString& text) {
      if (text != QString::fromUtf8(kRefusedBox) || window == nullptr) return;
      // A lost 取消 lets the transfer run on to the refused block: the
      // window closes there, and the case has failed.
      if (c.at == CancelAt::BeforeFirstReply) ADD_FAILURE() << "the transfer ran on after 取消";
    };

    ClickPlc(Form().ActionOnLine);
    answerDialog = nullptr;
    onBox = nullptr;

    EXPECT_EQ(transfers, 1);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isVisible()) << "取消 closed the window";
    EXPECT_EQ(shown.contains(QString::fromUtf8(kRefusedBox)), c.at == CancelAt::AfterRefusedBox)
        << shown.join("|").toStdString();
    EXPECT_FALSE(shown.contains(QString::fromUtf8(kLinkFailed))) << "取消 is no link error";
    EXPECT_EQ(Form().LinkState, c.projectOpen ? 1 : 0) << shown.join("|").toStdString();
    EXPECT_FALSE(PLC->Connected());
    EXPECT_EQ(PLC->Medium, lmNone);
    EXPECT_FALSE(Form().Gauge->isVisible());
    if (c.projectOpen)
      EXPECT_TRUE(std::equal(before.begin(), before.end(), PLC->ProjectMem->Image))
          << "the project is as before";
    const std::vector<std::string> commands = Commands();
    const auto sent = [&commands](const char* cmd) {
      return std::find(commands.begin(), commands.end(), cmd) != commands.end();
    };
    EXPECT_EQ(sent("2A"), c.at == CancelAt::AfterRefusedBox) << "the transfer went no further than 取消";
    // A tick and more later the controller still hears nothing.
    Mark();
    QTest::qWait(1500);
    EXPECT_TRUE(Commands().empty());
  }
}

}  // namespace
