// The RUN guards of the central PLC object: what a change may do to a running
// controller, starting it with its program bytes, and the editing port.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/TTvPLC.h"
#include "model/TextFormat.h"
#include "platform/Gbk.h"
#include "platform/StringTable.h"
#include "support/ControllerFixture.h"

namespace {

using model_test::ControllerTest;
using List = std::vector<std::string>;
// The values boxAnswer hands back for a message box, numbered as Windows numbers its Yes and No
// buttons.
constexpr int kYes = 6, kNo = 7;

class RunGuardTest : public ControllerTest {
 protected:
  // The controller runs and the link knows it.
  void Running(uint16_t cpu) {
    // The flag is set before the link goes online and polls, so the status reply already says RUN.
    // Forget comes last to drop the bodies of this setup, which would otherwise show up in the
    // lists the tests compare.
    controller->running = true;
    Online(cpu);
    ASSERT_TRUE(plc.PollStatus());
    ASSERT_TRUE(plc.IsRun());
    Forget();
  }
};

// The offsets follow from the segments: 7 characters of command, access word and segment count,
// then per segment 7 characters of head and two per data byte. The first segment's 8 bytes end at
// 30, the 1F hex (31) bytes of the second at 99 and the 2 bytes of the third at 110.
TEST_F(RunGuardTest, RunSendsTheProgramBytesFirst) {
  Online(1100);
  EXPECT_TRUE(plc.SetPLCRun(true));
  const List b = Bodies();
  ASSERT_EQ(b.size(), 4u);
  ASSERT_EQ(b[0].size(), 110u);
  EXPECT_EQ(b[0].substr(0, 14), "0F5A3C308p00C8");
  EXPECT_EQ(b[0].substr(30, 7), "1Fp0101");
  EXPECT_EQ(b[0].substr(99, 7), "02p01EC");
  EXPECT_EQ(List(b.begin() + 1, b.end()), (List{"1A1", "02", "00"}));
  EXPECT_EQ(plc.ProjectMem->Image[257] & 1, 1) << "the syntax flag is set";
  EXPECT_EQ(link.Interval(LinkTimer::CheckRunFlag), 3000u);
  EXPECT_TRUE(link.Enabled(LinkTimer::CheckRunFlag));

  Forget();
  EXPECT_TRUE(plc.SetPLCRun(true)) << "already running";
  EXPECT_TRUE(Bodies().empty());
}

TEST_F(RunGuardTest, StopEndsRunModeEditing) {
  Running(1100);
  plc.RunEditEntered = plc.RunEditPending = plc.RunEditWriting = true;
  EXPECT_TRUE(plc.SetPLCRun(false));
  EXPECT_EQ(Bodies(), (List{"1A0", "02"}));
  EXPECT_FALSE(plc.RunEditEntered || plc.RunEditPending || plc.RunEditWriting);
}

TEST_F(RunGuardTest, NotConnectedLetsEverythingGo) {
  Running(1100);
  plc.SetConnected(false);
  EXPECT_TRUE(plc.CheckRunEdit(true, true));
  EXPECT_TRUE(plc.CheckRunEdit(false, false));
  EXPECT_TRUE(Bodies().empty());
  EXPECT_TRUE(guard.calls.empty());
}

TEST_F(RunGuardTest, OlderRunningCPUAsksToStop) {
  Running(1000);
  link.boxAnswer = kNo;
  EXPECT_FALSE(plc.CheckRunEdit(true, true));
  EXPECT_EQ(link.boxes, List{"4321:" + Utf8ToGbk("PLC运转中,无法进行程序编辑!\n是否停止PLC并继续编辑?")});
  EXPECT_TRUE(Bodies().empty());

  link.boxAnswer = kYes;
  EXPECT_TRUE(plc.CheckRunEdit(true, true));
  EXPECT_EQ(Bodies(), (List{"1A0", "02", "02"}));
  EXPECT_FALSE(plc.IsRun());
}

TEST_F(RunGuardTest, NewerCPUEntersRunModeEditing) {
  const struct {
    const char* name;
    ModelRunGuard::Choice choice;
    bool warnOK;
    bool result;
    List calls;
    List bodies;
  } cases[] = {
      {"cancel", ModelRunGuard::Cancel, true, false, {"mode"}, {}},
      {"run edit", ModelRunGuard::RunEdit, true, true, {"mode", "warn", "option on"}, {}},
      {"warning cancelled", ModelRunGuard::RunEdit, false, false, {"mode", "warn"}, {}},
      {"stop and edit", ModelRunGuard::StopEdit, true, true, {"mode"}, {"1A0", "02", "02"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Running(1100);
    // The "run edit" row leaves RunEditEntered set, and once it is set CheckRunEdit asks nothing,
    // so the warning row would fail without this reset.
    plc.RunEditEntered = false;
    guard.calls.clear();
    guard.choice = c.choice;
    guard.warnOK = c.warnOK;
    // This call must leave no entry in guard.calls: the list is compared after the second call and
    // has to hold that one's questions alone.
    EXPECT_TRUE(plc.CheckRunEdit(true, false)) << "a data change needs no RUN-mode edit";
    EXPECT_EQ(plc.CheckRunEdit(true, true), c.result);
    EXPECT_EQ(guard.calls, c.calls);
    EXPECT_EQ(Bodies(), c.bodies);
    EXPECT_EQ(plc.RunEditEntered, c.name == std::string("run edit"));
  }
}

TEST_F(RunGuardTest, WithTheOptionOnOnlyTheWarningIsShown) {
  Running(1100);
  window.runEditOption = true;
  EXPECT_TRUE(plc.CheckRunEdit(true, true));
  EXPECT_EQ(guard.calls, List{"warn"});
  EXPECT_TRUE(plc.RunEditEntered);
  guard.calls.clear();
  EXPECT_TRUE(plc.CheckRunEdit(true, true)) << "already entered";
  EXPECT_TRUE(guard.calls.empty());

  // The two values of abandon take different ways: 0 makes CheckRunEditDone refuse, while -1 lets
  // it succeed after a message.
  guard.abandon = 0;
  EXPECT_FALSE(plc.CheckRunEditDone()) << "the editor kept its block";
  guard.abandon = -1;
  EXPECT_TRUE(plc.CheckRunEditDone());
  EXPECT_EQ(link.boxes, List{"4245:" + Utf8ToGbk("程序编辑")}) << "no active editor";
}

TEST_F(RunGuardTest, HangingPlainRequestRefusesWithABeep) {
  Online(1100);
  // Sent without waiting, so the request is still unanswered when the edit is asked for.
  ASSERT_TRUE(plc.SendFrame(pjPlain, "02", 2));
  EXPECT_FALSE(plc.CheckRunEdit(true, true));
  EXPECT_EQ(link.events.back(), "beep");
}

TEST_F(RunGuardTest, AnotherPortHoldingEditingIsReported) {
  controller->editPortNo = 2;
  Online(1100);
  EXPECT_FALSE(plc.CheckEditPort(false));
  // The argument decides whether the refusal is shown, not its result. The text names port 2,
  // which holds editing, and port 1, the link's own.
  EXPECT_TRUE(link.boxes.empty());
  EXPECT_FALSE(plc.CheckEditPort(true));
  EXPECT_EQ(link.boxes, List{"4095:" + FormatStrId(4477, 2, 1)});
  Online(1000);
  EXPECT_TRUE(plc.CheckEditPort(true)) << "older CPUs have one editing port";
}

}  // namespace
