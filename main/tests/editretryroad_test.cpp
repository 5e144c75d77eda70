// An online edit whose network change ("1D") the simulated controller leaves
// unanswered past both retry questions of the link, or answers only when the
// next request comes in, on the real main form over TCP: the user says Yes
// to trying again, and afterwards the link is idle (monitoring, no result
// left, the clock running) and the controller holds the project's program,
// the change made once.
#include <gtest/gtest.h>

#include <QMenu>
#include <string>

#include "model/TTvPLC.h"
#include "support/ControllerRoad.h"

namespace {

using controller_road::ControllerRoad;

struct EditFault {
  const char* name;
  const char* plan;  // the controller's fault on the edit's request
};

class EditRetryRoad : public ControllerRoad, public testing::WithParamInterface<EditFault> {
 protected:
  // 插入网络 (above the cursor's network) from the Edit menu.
  void AddNetAbove() {
    auto* edit = Form().findChild<QMenu*>("MMEdit");
    ASSERT_NE(edit, nullptr);
    QMenu* nets = nullptr;
    for (QMenu* m : edit->findChildren<QMenu*>())
      if (m->actions().contains(Form().ActionAddUpNet)) nets = m;
    Form().UpdateActions();
    ClickMenu(edit, Form().ActionAddUpNet, nets);
    BackToTheMainWindow();
  }
  // Once the edit is done the link is idle and monitoring: no request of the
  // edit's left as its job, no result left, the clock running, online.
  void ExpectLinkIdle() {
    EXPECT_TRUE(PLC->Job == pjNone || PLC->Job == pjMonitor) << "job " << int(PLC->Job);
    EXPECT_FALSE(PLC->Busy);
    EXPECT_FALSE(PLC->Waiting);
    EXPECT_EQ(PLC->LinkResult, 0);
    EXPECT_TRUE(Form().TimerClock->isActive());
    EXPECT_EQ(Form().LinkState, 5);
  }
};

// The road project downloaded and online; the network change of an added
// network meets the fault, every retry question answered Yes.
TEST_P(EditRetryRoad, TheLinkIsIdleAndTheControllerHoldsTheProjectsProgram) {
  ASSERT_NO_FATAL_FAILURE(StartController());
  ASSERT_NO_FATAL_FAILURE(OpenRoadProject());
  Then("储存至PLC", [&] { Download(); });
  Then("a network added above the first while the controller keeps its reply back", [&] {
    answers["联机发生错误*,是否继续尝试联机?"] = QMessageBox::Yes;
    answers["联机发生错误,是否继续尝试联机?"] = QMessageBox::Yes;
    // A clock a little faster than the wait's own limit: the clock's retry
    // question comes while the wait's restarts the transport.
    Form().TimerClock->setInterval(900);
    ASSERT_EQ(ControllerProcess().Ask(std::string("plan ") + GetParam().plan), "ok");
    const size_t nets = Editor()->CurEdit->Section->Nets.size();
    shown.clear();
    AddNetAbove();
    EXPECT_EQ(Editor()->CurEdit->Section->Nets.size(), nets + 1);
    ExpectLinkIdle();
  });
  Then("离线 and 程序比对: the controller holds the project's program", [&] {
    ASSERT_EQ(ControllerProcess().Ask("plan"), "ok");
    ExpectOfflineSameProgram();
  });
}

const EditFault kFaults[] = {
    {"SilentPastBothQuestions", "1D.1=silent:4"},
    {"SilentPastTheWait", "1D.1=silent:3"},
    {"Held", "1D.1=hold"},
};

INSTANTIATE_TEST_SUITE_P(Each, EditRetryRoad, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<EditFault>& i) {
                           return std::string(i.param.name);
                         });

}  // namespace
