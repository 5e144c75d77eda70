// The link-health and run pictures at the left of the main window's status
// bar, on the real main form offscreen, as the link and the simulator change
// them: a controller over TCP stopped, a request waiting for its reply, in
// RUN, falling silent and answering again, stopped and started at its own
// switch while monitored; the simulator running (its
// picture blinking with the scan count), held and stopped; and the link
// panel of a TCP link that follows a serial one.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <fstream>

#include "link/TFormLink.h"
#include "support/PeerRoad.h"

namespace {

using peer_road::PeerRoad;

// The status label shows picture number image of the status image list
// (pictures that look alike count as one).
bool Shows(const QLabel* label, int image) {
  return !label->isHidden() &&
         label->pixmap().toImage() == Quillon->ImageListStatus[size_t(image)].pixmap(16, 16).toImage();
}

// The pictures a label shows, for a failure's message.
std::string Pictures(const QLabel* label) {
  if (label->isHidden()) return "hidden";
  std::string numbers;
  for (size_t i = 0; i < Quillon->ImageListStatus.size(); ++i)
    if (Shows(label, int(i))) numbers += std::to_string(i) + " ";
  return numbers.empty() ? "no status picture" : numbers;
}

class StatusBarRoad : public PeerRoad {
 protected:
  // The label comes to show the picture (within ms), with its hint.
  static void ExpectPicture(const QLabel* label, int image, const char* hint, int ms = 3000) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return Shows(label, image); }, ms))
        << "shows " << Pictures(label) << ", not " << image;
    EXPECT_EQ(label->toolTip(), QString::fromUtf8(hint));
  }
  // 联机至PLC: the link is well and the controller stopped.
  void GoOnline() {
    answers["是否开启对应专案档案?"] = QMessageBox::No;
    ClickMenu(Form().MMFile, Form().ActionOpenFromPLC, Form().MMOpen);
    ASSERT_EQ(Form().LinkState, 5) << shown.join("|").toStdString();
    ExpectPicture(Form().Image2, 5, "联机正常");
    ExpectPicture(Form().Image3, 8, "停止状态");
  }
  // The idle poll and its resend two ticks later go unanswered (联机错误);
  // the next resend is answered (联机正常), with no box on the way.
  void FallSilentAndAnswerAgain() {
    shown.clear();
    Silence("02", 2);
    ExpectPicture(Form().Image2, 6, "联机错误", 8000);
    ScreenShot("statusbar_silent");
    ExpectPicture(Form().Image2, 5, "联机正常", 8000);
    EXPECT_TRUE(shown.isEmpty()) << shown.join("|").toStdString();
  }
};

TEST_F(StatusBarRoad, TheControllerStoppedSilentWaitingAndRunning) {
  ASSERT_NO_FATAL_FAILURE(StartPeer(1152));
  Then("联机至PLC: the link is well and the controller stopped", [&] { GoOnline(); });
  Then("the controller silent for two ticks: 联机错误; answering again: 联机正常", [&] {
    FallSilentAndAnswerAgain();
    ExpectPicture(Form().Image3, 8, "停止状态");
  });
  Then("执行: while the RUN request waits for its reply, 更新状态; then 执行状态", [&] {
    answers["请确认PLC是否要执行运转!"] = QMessageBox::Yes;
    Hold("1A");
    // Looked at from inside the command's wait, while the controller holds its reply.
    bool updating = false;
    QString hint;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (!Holding()) return;
      updating = Shows(Form().Image3, 9);
      hint = Form().Image3->toolTip();
      watch.stop();
      Release();
    });
    watch.start();
    ClickPlc(Form().ActionRun);
    EXPECT_TRUE(updating);
    EXPECT_EQ(hint, QString::fromUtf8("更新状态"));
    ExpectPicture(Form().Image3, 7, "执行状态");
    ExpectPicture(Form().Image2, 5, "联机正常");
    ScreenShot("statusbar_run");
  });
}

// An older controller (OS 0x300) has its program checked after no wait:
// only the clock shows it answering again.
TEST_F(StatusBarRoad, AnOlderControllerFallsSilentAndAnswersAgain) {
  ASSERT_NO_FATAL_FAILURE(StartPeer(0x300));
  Then("联机至PLC", [&] { GoOnline(); });
  Then("silent for two ticks, then answering", [&] { FallSilentAndAnswerAgain(); });
}

TEST_F(StatusBarRoad, TheSimulatorBlinksWhileItRunsAndStandsStillWhenHeld) {
  ASSERT_NO_FATAL_FAILURE(OpenFixtureProject("counter.qxl"));
  Form().SimulatorDir = QUILLON_BIN_DIR;
  ASSERT_NO_FATAL_FAILURE(SimulateAndRun());
  Then("running: 更新状态, shown and hidden in turn as the scans go on", [&] {
    bool showed = false, hid = false;
    const bool both = QTest::qWaitFor(
        [&] {
          const bool running = Shows(Form().Image3, 10), hidden = Form().Image3->isHidden();
          EXPECT_TRUE(running || hidden) << Pictures(Form().Image3);
          showed = showed || running;
          hid = hid || hidden;
          return showed && hid;
        },
        5000);
    EXPECT_TRUE(both) << "shown " << showed << ", hidden " << hid << ", scans " << PLC->SimCounters[0];
    EXPECT_EQ(Form().Image3->toolTip(), QString::fromUtf8("更新状态"));
    EXPECT_TRUE(Form().Image2->isHidden()) << "no link health while simulating";
  });
  Then("暂停扫描 holds it: a steady 更新状态", [&] {
    ClickMenu(Form().PlcMenu(), Form().ActionSimuRunPause);
    ExpectPicture(Form().Image3, 11, "更新状态");
    const uint16_t scans = PLC->SimCounters[0];
    QTest::qWait(1500);
    EXPECT_TRUE(Shows(Form().Image3, 11)) << Pictures(Form().Image3);
    EXPECT_EQ(PLC->SimCounters[0], scans) << "no scans while held";
  });
  Then("停止运转: 停止状态", [&] {
    ClickPlc(Form().ActionStop);
    ExpectPicture(Form().Image3, 12, "停止状态");
  });
}

// While the ladder is monitored the requests follow each other faster than
// the clock's period, so the clock never ticks: a controller stopped and
// started again at its own switch still shows within a few periods, and the
// monitoring goes on.
TEST_F(StatusBarRoad, AMonitoredControllerStoppedAtItsSwitchShowsIt) {
  {
    std::lock_guard<std::mutex> lock(controller->mutex);
    controller->running = true;
  }
  ASSERT_NO_FATAL_FAILURE(OpenFromPeer(1152, {frame_test::Plain()}));
  ExpectPicture(Form().Image3, 7, "执行状态");
  const auto monitored = [this] {
    const std::vector<std::string> commands = Commands();
    return std::count(commands.begin(), commands.end(), "15");
  };
  Mark();
  ASSERT_TRUE(QTest::qWaitFor([&] { return monitored() > 0; }, 5000)) << "the contact is monitored";
  const struct {
    bool running;
    int image;
    const char* hint;
  } rows[] = {{false, 8, "停止状态"}, {true, 7, "执行状态"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.hint);
    {
      std::lock_guard<std::mutex> lock(controller->mutex);
      controller->running = r.running;
    }
    Mark();
    ExpectPicture(Form().Image3, r.image, r.hint, 5000);
    EXPECT_EQ(PLC->IsRun(), r.running);
    EXPECT_GT(monitored(), 0) << "the monitoring went on";
  }
}

// A serial link leaves "Close" in the link panel when it ends; a link over
// TCP opened after it says nothing there.
TEST_F(StatusBarRoad, ALinkOverTcpAfterASerialOneShowsNoClose) {
  ASSERT_NO_FATAL_FAILURE(StartPeer(1152));
  const auto line = peer::ControllerPeer::OpenPty();
  line->SetScript([this](const std::string& request) { return controller->Respond(request); });
  std::ofstream(ProgramFile("Link.ini"))
      << "[LINK]\nL00=Line\nL01=Net\nDefault=Line\n[Line]\nNAME=Line\nTYPE=RS232\nSTATION=1\nPORT="
      << line->DevicePath() << "\nBAUD=115200\nPARITY=0\nDATA=3\nSTOP=0\n"
      << "[Net]\nNAME=Net\nTYPE=TCP\nSTATION=1\nIP=127.0.0.1\nPORT=" << peer->Port() << "\n";
  const auto panel = [this] { return Form().StatusPanels[17]->text(); };
  Then("联机至PLC over the serial line, then 离线: Close", [&] {
    answers["是否开启对应专案档案?"] = QMessageBox::No;
    ClickMenu(Form().MMFile, Form().ActionOpenFromPLC, Form().MMOpen);
    ASSERT_EQ(Form().LinkState, 2) << shown.join("|").toStdString();
    ClickPlc(Form().ActionOffLine);
    ASSERT_EQ(Form().LinkState, 1);
    EXPECT_EQ(panel(), "Close");
  });
  Then("联机 over TCP: nothing in the link panel", [&] {
    answerDialog = [](QDialog& d) {
      auto* link = dynamic_cast<TFormLink*>(&d);
      if (link == nullptr) return -1;
      link->ComboBoxName->setCurrentIndex(link->ComboBoxName->findText("Net"));
      link->BitBtnOK->click();
      return d.result();
    };
    ClickPlc(Form().ActionOnLine);
    answerDialog = nullptr;
    ASSERT_EQ(Form().LinkState, 5) << shown.join("|").toStdString();
    EXPECT_EQ(panel(), "");
  });
}

}  // namespace
