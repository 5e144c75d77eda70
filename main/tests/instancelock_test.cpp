// The auto-saved project reopens only in the first instance, and a lock left
// by a crashed instance counts as none. The other instance is a second run
// of this test program holding the lock.
#include "frame/InstanceLock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "frame/TQuillon.h"
#include "support/FrameFixture.h"

namespace {

constexpr const char* kHoldLock = "QUILLON_TEST_HOLD_INSTANCE_LOCK";

// Runs only as the second process: takes the lock, says so, and keeps it
// until its input closes.
TEST(InstanceLockHolder, HoldsTheLock) {
  if (!qEnvironmentVariableIsSet(kHoldLock)) GTEST_SKIP() << "runs as the other instance only";
  std::printf("%s\n", HoldInstanceLock() ? "locked" : "refused");
  std::fflush(stdout);
  std::string line;
  while (std::getline(std::cin, line)) {
  }
}

class InstanceLock : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    if (qEnvironmentVariableIsSet(kHoldLock)) GTEST_SKIP();
    ShipModules();
    Reg.SaveString("", "TempFile", "/home/user/Temp3.qxm");
  }

  // Starts the other instance and waits until it holds the lock.
  void StartOtherInstance() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kHoldLock, "1");
    other_.setProcessEnvironment(env);
    other_.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=InstanceLockHolder.HoldsTheLock"});
    ASSERT_TRUE(other_.waitForStarted(10000));
    // Its test framework writes lines of its own around the answer.
    QByteArray said;
    while (!said.contains("locked\n") && !said.contains("refused\n") && other_.waitForReadyRead(10000))
      said += other_.readAllStandardOutput();
    ASSERT_TRUE(said.contains("\nlocked\n")) << said.toStdString();
  }

  void TearDown() override {
    if (other_.state() != QProcess::NotRunning) {
      other_.closeWriteChannel();
      other_.waitForFinished(10000);
    }
    FrameTest::TearDown();
  }

  QProcess other_;
};

TEST_F(InstanceLock, FirstInstanceReopensTheAutoSavedProject) {
  TQuillon form;
  EXPECT_TRUE(form.ProjectToOpen.Flag);
  EXPECT_EQ(form.ProjectToOpen.Text, "/home/user/Temp3.qxm");
}

TEST_F(InstanceLock, SecondInstanceDoesNot) {
  StartOtherInstance();
  TQuillon form;
  EXPECT_FALSE(form.ProjectToOpen.Flag);
  other_.closeWriteChannel();
  ASSERT_TRUE(other_.waitForFinished(10000));
  EXPECT_EQ(other_.exitCode(), 0);
}

TEST_F(InstanceLock, LockOfACrashedInstanceCountsAsNone) {
  StartOtherInstance();
  other_.kill();
  ASSERT_TRUE(other_.waitForFinished(10000));
  TQuillon form;
  EXPECT_TRUE(form.ProjectToOpen.Flag);
  EXPECT_EQ(form.ProjectToOpen.Text, "/home/user/Temp3.qxm");
}

TEST_F(InstanceLock, NoStoredProjectLeavesNothingPending) {
  Reg.SaveString("", "TempFile", "");
  TQuillon form;
  EXPECT_FALSE(form.ProjectToOpen.Flag);
}

}  // namespace
