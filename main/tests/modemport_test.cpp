// The AT modem port on a real pseudo-terminal: the test plays the modem on
// the terminal's other end, answering the commands it reads, then speaks as
// the controller behind the call. The clock is the test's.
#include "link/ModemPort.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <string>
#include <vector>

namespace {

class ModemPortTest : public testing::Test {
 protected:
  void SetUp() override {
    char name[128] = {};
    ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
    termios raw{};
    ::tcgetattr(master, &raw);
    cfmakeraw(&raw);
    ::tcsetattr(master, TCSANOW, &raw);
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    line = {"Office", name};
    port.receiver = [this](const uint8_t* b, int n) {
      pieces.push_back(n);
      received.append(reinterpret_cast<const char*>(b), size_t(n));
    };
  }
  void TearDown() override {
    port.Close();
    ::close(master);
    ::close(slave);
  }

  // What the port wrote since the last look, once it holds want (at most 2 s).
  std::string Heard(const std::string& want = "") {
    QElapsedTimer t;
    t.start();
    std::string all;
    do {
      QApplication::processEvents();
      char buf[4096];
      const ssize_t n = ::read(master, buf, sizeof buf);
      if (n > 0) all.append(buf, size_t(n));
    } while ((want.empty() ? all.empty() : all.find(want) == std::string::npos) && t.elapsed() < 2000);
    return all;
  }
  void Say(const std::string& s) { ASSERT_EQ(::write(master, s.data(), s.size()), ssize_t(s.size())); }
  // Lets the port read what was said: until the receiver has want bytes, or state is reached.
  void Settle(size_t want = 0, ModemState state = ModemState::Idle) {
    QElapsedTimer t;
    t.start();
    while (received.size() < want && t.elapsed() < 2000)
      QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    while (state != ModemState::Idle && port.State() != state && t.elapsed() < 2000)
      QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  }
  void Connect() {
    ASSERT_TRUE(port.Open(line));
    ASSERT_EQ(Heard("ATZ\r"), "ATZ\r");
    Say("ATZ\r\r\nOK\r\n");
    Settle(0, ModemState::LineOpen);
    ASSERT_TRUE(port.Dial("021234567"));
    ASSERT_EQ(Heard("\r"), "ATD021234567\r");
    Say("\r\nCONNECT 9600\r\n");
    Settle(0, ModemState::Connected);
    ASSERT_EQ(port.State(), ModemState::Connected);
  }

  int master = -1, slave = -1;
  uint32_t now = 1000;
  uint32_t step = 0;  // how far the clock moves each time the port looks
  ModemPort port{[this] { return now += step; }};
  ModemLine line;
  std::vector<int> pieces;
  std::string received;
};

TEST_F(ModemPortTest, OpensWithTheLineSettingsAndPutsThemBack) {
  termios before{};
  ::tcgetattr(slave, &before);
  line.Baud = 19200;
  line.DataBits = 7;
  line.Parity = 2;
  line.StopBits = 2;
  ASSERT_TRUE(port.Open(line));
  termios t{};
  ::tcgetattr(slave, &t);
  EXPECT_EQ(cfgetospeed(&t), speed_t(B19200));
  // A pseudo-terminal keeps only the speed: it reports 8 bits without parity whatever is set.
  port.Close();
  ::tcgetattr(slave, &t);
  EXPECT_EQ(cfgetospeed(&t), cfgetospeed(&before));
  EXPECT_EQ(t.c_lflag, before.c_lflag);
  EXPECT_FALSE(port.Open({"Gone", "/nonexistent/ttyX"}));
  EXPECT_FALSE(port.IsOpen());
}

TEST_F(ModemPortTest, ALineWithoutOkFailsItsOpening) {
  ASSERT_TRUE(port.Open(line));
  EXPECT_EQ(Heard("ATZ\r"), "ATZ\r");
  now += 5000;
  port.Poll();
  EXPECT_TRUE(port.Dialogue().InitFailed());
}

TEST_F(ModemPortTest, DialsAndCarriesTheCallsData) {
  Connect();
  // A frame from the controller, then 1,500 bytes at once.
  Say("\x02"
      "0102AB\x03");
  Settle(9);
  EXPECT_EQ(received,
            "\x02"
            "0102AB\x03");
  pieces.clear();
  received.clear();
  const std::string big(1500, 'x');
  Say(big);
  int waiting = 0;
  QElapsedTimer t;
  t.start();
  while (waiting < 1500 && t.elapsed() < 5000) ::ioctl(slave, FIONREAD, &waiting);
  Settle(1500);
  EXPECT_EQ(received, big);
  EXPECT_EQ(pieces, (std::vector<int>{1024, 476}));

  // Frames sent reach the controller unchanged.
  const std::string frame =
      "\x02"
      "01"
      "36"
      "\x03";
  ASSERT_TRUE(port.Write(reinterpret_cast<const uint8_t*>(frame.data()), frame.size()));
  EXPECT_EQ(Heard(frame), frame);

  // The carrier lost: the call ends.
  Say("\r\nNO CARRIER\r\n");
  Settle(0, ModemState::Disconnected);
  EXPECT_EQ(port.State(), ModemState::Disconnected);
  EXPECT_FALSE(port.IsOpen()) << "the call's data stream is gone";
  EXPECT_FALSE(port.Write(reinterpret_cast<const uint8_t*>(frame.data()), frame.size()));
}

TEST_F(ModemPortTest, WaitsForACallAndAnswersRing) {
  ASSERT_TRUE(port.Open(line));
  Heard("ATZ\r");
  Say("\r\nOK\r\n");
  Settle(0, ModemState::LineOpen);
  Say("\r\nRING\r\n");
  Settle();
  EXPECT_EQ(Heard(), "") << "not waiting: no answer";
  ASSERT_TRUE(port.WaitForCall());
  Say("\r\nRING\r\n");
  EXPECT_EQ(Heard("ATA\r"), "ATA\r");
  Say("\r\nCONNECT\r\n");
  Settle(0, ModemState::Connected);
  EXPECT_EQ(port.State(), ModemState::Connected);
}

TEST_F(ModemPortTest, HangsUpBetweenGuardTimes) {
  Connect();
  port.HangUp();
  EXPECT_EQ(port.State(), ModemState::Closing);
  now += 1000;
  port.Poll();
  EXPECT_EQ(Heard("+++"), "+++");
  Say("\r\nOK\r\n");
  Settle();
  now += 999;
  port.Poll();
  now += 1000;
  port.Poll();
  EXPECT_EQ(Heard("ATH\r"), "ATH\r");
  EXPECT_EQ(port.State(), ModemState::Closed);
}

TEST_F(ModemPortTest, AWriteTheModemDoesntTakeTimesOut) {
  Connect();
  // The modem reads nothing: the line fills up, and the clock runs on.
  step = 1000;
  const std::vector<uint8_t> flood(1 << 20, 'x');
  EXPECT_FALSE(port.Write(flood.data(), flood.size()));
  EXPECT_GE(now - 1000, ModemPort::kWriteTimeoutMs);
  // The port was flushed: the next frame goes out whole.
  step = 0;
  Heard();
  const std::string frame =
      "\x02"
      "0102"
      "\x03";
  EXPECT_TRUE(port.Write(reinterpret_cast<const uint8_t*>(frame.data()), frame.size()));
  EXPECT_EQ(Heard(frame), frame);
}

}  // namespace
