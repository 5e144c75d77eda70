#include "tvwin/Comm.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "comm/CommBits.h"
#include "comm/CommPort.h"
#include "support/pty_pair.h"

namespace {

constexpr int kWaitMs = 5000;  // upper bound for anything the tests wait on

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = kWaitMs) {
  return QTest::qWaitFor(condition, timeoutMs);
}

// Everything a component reports, as its owner sees it.
struct Recorder {
  std::vector<std::string> chunks;
  bool terminated = true;  // every buffer had a 0 byte after its bytes
  bool onUiThread = true;  // every event ran on the application's thread
  int sendEmpty = 0;
  int hangups = 0;
  std::vector<uint32_t> modemEvents;

  void Attach(TComm& comm) {
    comm.OnReceiveData = [this, &comm](QObject* sender, const char* buffer, uint16_t length) {
      Note(sender == &comm);
      terminated = terminated && buffer[length] == 0;
      chunks.emplace_back(buffer, length);
    };
    comm.OnSendDataEmpty = [this, &comm](QObject* sender) {
      Note(sender == &comm);
      ++sendEmpty;
    };
    comm.OnRequestHangup = [this, &comm](QObject* sender) {
      Note(sender == &comm);
      ++hangups;
    };
    comm.OnModemStateChange = [this, &comm](QObject* sender, uint32_t bits) {
      Note(sender == &comm);
      modemEvents.push_back(bits);
    };
  }
  void Note(bool rightSender) {
    onUiThread =
        onUiThread && rightSender && QThread::currentThread() == QCoreApplication::instance()->thread();
  }
  std::string All() const {
    std::string all;
    for (const std::string& c : chunks) all += c;
    return all;
  }
};

std::string Pattern(size_t size) {
  std::string bytes(size, 0);
  for (size_t i = 0; i < size; ++i) bytes[i] = char(i * 7 + 1);
  return bytes;
}

termios Attr(int fd) {
  termios t{};
  EXPECT_EQ(::tcgetattr(fd, &t), 0);
  return t;
}

speed_t Speed(int fd) {
  const termios t = Attr(fd);
  return ::cfgetospeed(&t);
}

class CommTest : public ::testing::Test {
 protected:
  // The settings the main form gives its port: no flow control, DTR off,
  // chunks ended 10 ms after the last byte.
  void SetUp() override {
    comm.CommName = pty.SlavePath();
    comm.SetDtrControl(TDtrControl::DtrDisable);
    comm.SetTxContinueOnXoff(false);
    comm.SetOutx_XonXoffFlow(false);
    comm.SetInx_XonXoffFlow(false);
    comm.SetReadIntervalTimeout(10);
    record.Attach(comm);
  }

  void StartAndSettle() {
    ASSERT_NO_THROW(comm.StartComm());
    ASSERT_TRUE(WaitUntil([&] { return record.sendEmpty == 1; }));
  }

  PtyPair pty;
  TComm comm;
  Recorder record;
};

AnsiString StartError(TComm& comm) {
  try {
    comm.StartComm();
  } catch (const ECommsError& e) {
    return e.Message();
  }
  return "(opened)";
}

// --- opening and closing ---------------------------------------------------

TEST_F(CommTest, OpenFailuresRaiseTheirMessageAndLeaveThePortClosed) {
  std::string name = (std::filesystem::temp_directory_path() / "comm_test_XXXXXX").string();
  char* file = name.data();
  const int fd = ::mkstemp(file);
  ASSERT_GE(fd, 0);
  ::close(fd);
  struct Case {
    std::string name;
    const char* message;
  };
  const Case cases[] = {
      {"/nonexistent/ttyS99", "Error opening serial port"},
      {"/tmp", "Error opening serial port"},  // a folder
      {file, "File handle is not a comm handle "},
      {"/dev/null", "Cannot setup comm buffer"},  // a character device but no terminal
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    comm.CommName = c.name;
    EXPECT_EQ(StartError(comm), c.message);
    EXPECT_FALSE(comm.WriteCommData("x", 1));
  }
  ::unlink(file);
  // Closed, so the next opening goes ahead.
  comm.CommName = pty.SlavePath();
  StartAndSettle();
}

TEST_F(CommTest, SecondStartRaisesAndTheFirstOpeningKeepsWorking) {
  StartAndSettle();
  EXPECT_EQ(StartError(comm), "This serial port already opened");
  pty.Send("ping");
  ASSERT_TRUE(WaitUntil([&] { return record.All() == "ping"; }));
  ASSERT_TRUE(comm.WriteCommData("pong", 4));
  EXPECT_EQ(pty.Receive(4, kWaitMs), "pong");
}

TEST_F(CommTest, ADeviceInUseIsNotShared) {
  StartAndSettle();
  TComm other;
  other.CommName = pty.SlavePath();
  EXPECT_EQ(StartError(other), "Error opening serial port");
  comm.StopComm();
  EXPECT_NO_THROW(other.StartComm());
}

TEST_F(CommTest, StopAndWriteOnAClosedPortDoNothing) {
  comm.StopComm();
  EXPECT_FALSE(comm.WriteCommData("abc", 3));
  EXPECT_EQ(comm.GetModemState(), 0u);
  StartAndSettle();
  EXPECT_FALSE(comm.WriteCommData("abc", 0));
  comm.StopComm();
  comm.StopComm();
  EXPECT_FALSE(comm.WriteCommData("abc", 3));
  // A restart after a stop works as the first start did.
  ASSERT_NO_THROW(comm.StartComm());
  ASSERT_TRUE(comm.WriteCommData("x", 1));
  EXPECT_EQ(pty.Receive(1, kWaitMs), "x");
}

TEST_F(CommTest, StopAndDestroyPutTheDeviceSettingsBack) {
  for (const bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "destroyed while open" : "stopped");
    termios before = Attr(pty.Slave());
    ::cfsetospeed(&before, B1200);
    ::cfsetispeed(&before, B1200);
    before.c_lflag |= ICANON | ECHO;
    ASSERT_EQ(::tcsetattr(pty.Slave(), TCSANOW, &before), 0);

    auto open = std::make_unique<TComm>();
    open->CommName = pty.SlavePath();
    open->SetBaudRate(19200);
    ASSERT_NO_THROW(open->StartComm());
    EXPECT_EQ(Speed(pty.Slave()), speed_t(B19200));
    EXPECT_FALSE(Attr(pty.Slave()).c_lflag & ICANON);
    if (!destroy) open->StopComm();
    open.reset();

    const termios after = Attr(pty.Slave());
    EXPECT_EQ(::cfgetospeed(&after), speed_t(B1200));
    EXPECT_TRUE(after.c_lflag & ICANON);
    EXPECT_TRUE(after.c_lflag & ECHO);
    // The lock went with the descriptor.
    TComm next;
    next.CommName = pty.SlavePath();
    EXPECT_NO_THROW(next.StartComm());
  }
}

// --- receiving -------------------------------------------------------------

// A burst can reach the slave side in pieces; on a busy machine the pieces
// may lie more than the main form's 10 ms apart, so the burst tests give the
// chunk a wider interval to end in.
constexpr uint32_t kBurstIntervalMs = 150;

TEST_F(CommTest, ABurstArrivesAsOneTerminatedChunkOnTheUiThread) {
  comm.SetReadIntervalTimeout(kBurstIntervalMs);
  StartAndSettle();
  for (const size_t size : {size_t(1), size_t(255), size_t(2048)}) {
    SCOPED_TRACE(size);
    record.chunks.clear();
    const std::string burst = Pattern(size);
    pty.Send(burst);
    ASSERT_TRUE(WaitUntil([&] { return record.All().size() >= size; }));
    ASSERT_EQ(record.chunks.size(), 1u);
    EXPECT_EQ(record.chunks[0], burst);
  }
  EXPECT_TRUE(record.terminated);
  EXPECT_TRUE(record.onUiThread);
}

TEST_F(CommTest, ALongBurstIsCutInto2048ByteChunks) {
  comm.SetReadIntervalTimeout(kBurstIntervalMs);
  StartAndSettle();
  const std::string burst = Pattern(3000);
  pty.Send(burst);
  ASSERT_TRUE(WaitUntil([&] { return record.All().size() >= burst.size(); }));
  EXPECT_EQ(record.All(), burst);
  ASSERT_EQ(record.chunks.size(), 2u);
  EXPECT_EQ(record.chunks[0].size(), 2048u);
}

TEST_F(CommTest, APauseLongerThanTheIntervalEndsAChunk) {
  comm.SetReadIntervalTimeout(300);
  StartAndSettle();
  // Two writes well inside the interval make one chunk...
  pty.Send("abc");
  pty.Send("def");
  ASSERT_TRUE(WaitUntil([&] { return record.All() == "abcdef"; }));
  EXPECT_EQ(record.chunks.size(), 1u);
  // ...a write after the first chunk was handed over starts another.
  comm.SetReadIntervalTimeout(20);
  record.chunks.clear();
  pty.Send("ghi");
  ASSERT_TRUE(WaitUntil([&] { return record.chunks.size() == 1; }));
  pty.Send("jkl");
  ASSERT_TRUE(WaitUntil([&] { return record.chunks.size() == 2; }));
  EXPECT_EQ(record.chunks, (std::vector<std::string>{"ghi", "jkl"}));
}

TEST_F(CommTest, AQuietLineNeverStopsReception) {
  // The main form's one-day total time-out, shortened: many empty reads end
  // while the line is quiet.
  comm.SetReadTotalTimeoutConstant(5);
  StartAndSettle();
  QTest::qWait(200);
  pty.Send("late");
  ASSERT_TRUE(WaitUntil([&] { return record.All() == "late"; }));
  EXPECT_EQ(record.hangups, 0);
}

TEST_F(CommTest, TheTotalTimeOutEndsAChunkOfATricklingLine) {
  comm.SetReadIntervalTimeout(0);
  comm.SetReadTotalTimeoutConstant(50);
  StartAndSettle();
  pty.Send("abc");
  ASSERT_TRUE(WaitUntil([&] { return record.All() == "abc"; }));
  EXPECT_EQ(record.chunks.size(), 1u);
}

TEST_F(CommTest, NoDataReachesTheOwnerAfterStopCommReturned) {
  // 0xFFFFFFFF: each read is handed over at once. The read thread queues the
  // "characters arrived" event and then the data; a handler of the first
  // stops the port, so the data is already queued when StopComm returns.
  comm.SetReadIntervalTimeout(0xFFFFFFFF);
  for (const bool stop : {false, true}) {
    SCOPED_TRACE(stop ? "stopped in between" : "left open");
    record = Recorder();
    bool arrived = false;
    comm.OnModemStateChange = [&](QObject*, uint32_t) {
      arrived = true;
      if (stop) comm.StopComm();
    };
    StartAndSettle();
    pty.Send("data");
    ASSERT_TRUE(WaitUntil([&] { return arrived; }));
    if (stop) {
      QCoreApplication::sendPostedEvents(&comm);
      EXPECT_EQ(record.All(), "");
    } else {
      EXPECT_TRUE(WaitUntil([&] { return record.All() == "data"; }));
      comm.StopComm();
    }
  }
}

TEST_F(CommTest, NullBytesAreDroppedWhenAsked) {
  comm.SetIgnoreNullChar(true);
  StartAndSettle();
  pty.Send(std::string("a\0b\0", 4));
  ASSERT_TRUE(WaitUntil([&] { return !record.chunks.empty(); }));
  EXPECT_EQ(record.chunks[0], "ab");
  // A chunk of nothing but null bytes is not handed over and reading goes on.
  pty.Send(std::string(3, '\0'));
  QTest::qWait(100);  // well past the 10 ms interval that ends that chunk
  pty.Send("c");
  ASSERT_TRUE(WaitUntil([&] { return record.chunks.size() == 2; }));
  EXPECT_EQ(record.chunks[1], "c");
}

TEST_F(CommTest, ArrivingCharactersRaiseAModemEvent) {
  StartAndSettle();
  pty.Send("x");
  ASSERT_TRUE(WaitUntil([&] { return !record.modemEvents.empty(); }));
  EXPECT_EQ(record.modemEvents[0], kModemCharsArrived);
  // A pseudo-terminal has no modem lines.
  EXPECT_EQ(comm.GetModemState(), 0u);
}

TEST_F(CommTest, AHangUpIsReportedAndThePortStaysOpenUntilStopped) {
  StartAndSettle();
  pty.CloseMaster();
  ASSERT_TRUE(WaitUntil([&] { return record.hangups >= 1; }));
  EXPECT_TRUE(record.onUiThread);
  EXPECT_EQ(StartError(comm), "This serial port already opened");
  comm.StopComm();
  EXPECT_FALSE(comm.WriteCommData("x", 1));
}

TEST_F(CommTest, AFailedWriteEndsTheWriteThreadWithAHangUp) {
  StartAndSettle();
  // The read thread reports the hang-up first; the write thread only meets it
  // with its next write.
  pty.CloseMaster();
  ASSERT_TRUE(WaitUntil([&] { return record.hangups >= 1; }));
  const int readSide = record.hangups;
  comm.WriteCommData("x", 1);
  ASSERT_TRUE(WaitUntil([&] { return record.hangups > readSide; }));
  EXPECT_TRUE(WaitUntil([&] { return !comm.WriteCommData("y", 1); }));
}

// --- sending ---------------------------------------------------------------

TEST_F(CommTest, SendDataEmptyFiresAfterTheStartAndAfterEachDrain) {
  StartAndSettle();
  ASSERT_TRUE(comm.WriteCommData("hello", 5));
  ASSERT_TRUE(WaitUntil([&] { return record.sendEmpty == 2; }));
  EXPECT_EQ(pty.Receive(5, kWaitMs), "hello");
  ASSERT_TRUE(comm.WriteCommData("again", 5));
  ASSERT_TRUE(WaitUntil([&] { return record.sendEmpty == 3; }));
  EXPECT_EQ(pty.Receive(5, kWaitMs), "again");
  EXPECT_TRUE(record.onUiThread);
}

TEST_F(CommTest, XoffHoldsWritesUntilXonAndStopCommStillReturns) {
  comm.SetOutx_XonXoffFlow(true);
  StartAndSettle();
  // The device sends XOFF; once the byte after it has arrived, the XOFF has
  // been acted on.
  pty.Send("\x13z");
  ASSERT_TRUE(WaitUntil([&] { return record.All() == "z"; }));
  ASSERT_TRUE(comm.WriteCommData("held", 4));
  EXPECT_EQ(pty.Receive(4, 200), "");
  EXPECT_EQ(record.sendEmpty, 1);
  pty.Send("\x11");  // XON
  EXPECT_EQ(pty.Receive(4, kWaitMs), "held");
  ASSERT_TRUE(WaitUntil([&] { return record.sendEmpty == 2; }));
  // Held again: stopping cancels the write that waits for XON.
  pty.Send("\x13y");
  ASSERT_TRUE(WaitUntil([&] { return record.All() == "zy"; }));
  ASSERT_TRUE(comm.WriteCommData("lost", 4));
  comm.StopComm();
  EXPECT_FALSE(comm.WriteCommData("x", 1));
}

TEST_F(CommTest, QueuedFramesGoOutInCallOrder) {
  StartAndSettle();
  std::string expected;
  for (int i = 0; i < 50; ++i) {
    const std::string frame = "frame" + std::to_string(i) + ";";
    ASSERT_TRUE(comm.WriteCommData(frame.data(), uint16_t(frame.size())));
    expected += frame;
  }
  EXPECT_EQ(pty.Receive(expected.size(), kWaitMs), expected);
}

// --- line settings ---------------------------------------------------------

// A pseudo-terminal forces 8 data bits and clears PARENB whatever it is
// given, so the data bits and parity enable are checked on the translation;
// speed, stop bits and the parity kind show on the device.
struct LineCase {
  uint32_t baud;
  TByteSize size;
  TParity parity;
  TStopBits stop;
  speed_t speed;
  tcflag_t cflags;  // within CSIZE | PARENB | PARODD | CMSPAR | CSTOPB
};
// clang-format off
const LineCase kLineCases[] = {
  {9600,   TByteSize::_8, TParity::None,  TStopBits::_1,   B9600,   CS8},
  {19200,  TByteSize::_7, TParity::Even,  TStopBits::_1,   B19200,  CS7 | PARENB},
  {38400,  TByteSize::_7, TParity::Odd,   TStopBits::_2,   B38400,  CS7 | PARENB | PARODD | CSTOPB},
  {115200, TByteSize::_6, TParity::Mark,  TStopBits::_1,   B115200, CS6 | PARENB | PARODD | CMSPAR},
  {1200,   TByteSize::_5, TParity::Space, TStopBits::_1_5, B1200,   CS5 | PARENB | CMSPAR | CSTOPB},
};
// clang-format on
constexpr tcflag_t kLineMask = CSIZE | PARENB | PARODD | CMSPAR | CSTOPB;

TEST(CommTranslateTest, LineSettingsBecomeTerminalFlags) {
  for (const LineCase& c : kLineCases) {
    SCOPED_TRACE(c.baud);
    TCommLineSettings settings;
    settings.ByteSize = c.size;
    settings.Parity = c.parity;
    settings.StopBits = c.stop;
    CommTermios t;
    t.cflag = kLineMask | HUPCL;  // whatever was there before
    TranslateLineSettings(settings, t);
    EXPECT_EQ(t.cflag & kLineMask, c.cflags);
    EXPECT_EQ(t.cflag & (CREAD | CLOCAL | HUPCL), tcflag_t(CREAD | CLOCAL | HUPCL));
  }
}

TEST(CommTranslateTest, OptionsBecomeTerminalFlags) {
  struct Case {
    const char* name;
    std::function<void(TCommLineSettings&)> set;
    tcflag_t iflag;  // within IXON | IXOFF | INPCK
    bool hardwareFlow;
  };
  const Case cases[] = {
      {"defaults", [](TCommLineSettings&) {}, IXON | IXOFF, false},
      {"no XON/XOFF", [](TCommLineSettings& s) { s.Outx_XonXoffFlow = s.Inx_XonXoffFlow = false; }, 0, false},
      {"XOFF sent only", [](TCommLineSettings& s) { s.Outx_XonXoffFlow = false; }, IXOFF, false},
      {"CTS flow", [](TCommLineSettings& s) { s.Outx_CtsFlow = true; }, IXON | IXOFF, true},
      {"RTS handshake", [](TCommLineSettings& s) { s.RtsControl = TRtsControl::RtsHandshake; }, IXON | IXOFF,
       true},
      {"parity check alone passes bytes as received", [](TCommLineSettings& s) { s.ParityCheck = true; },
       IXON | IXOFF, false},
      {"parity check with replacement",
       [](TCommLineSettings& s) { s.ParityCheck = s.ReplaceWhenParityError = true; }, IXON | IXOFF | INPCK,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCommLineSettings settings;
    c.set(settings);
    CommTermios t{~0u, ~0u, ~0u, ~0u, 0, 0, 0, 5};  // a fully cooked terminal
    TranslateLineSettings(settings, t);
    EXPECT_EQ(t.iflag & (IXON | IXOFF | INPCK | ICRNL | INLCR | IGNCR | ISTRIP | PARMRK | IGNPAR), c.iflag);
    EXPECT_EQ(bool(t.cflag & CRTSCTS), c.hardwareFlow);
    EXPECT_FALSE(t.oflag & OPOST);
    EXPECT_FALSE(t.lflag & (ICANON | ECHO | ISIG | IEXTEN));
    EXPECT_EQ(t.min, 1);
    EXPECT_EQ(t.time, 0);
  }
}

TEST_F(CommTest, LineSettingsShowOnTheDevice) {
  constexpr tcflag_t kPtyKeeps = PARODD | CMSPAR | CSTOPB;
  for (const bool whileOpen : {false, true}) {
    if (whileOpen) StartAndSettle();
    for (const LineCase& c : kLineCases) {
      SCOPED_TRACE(testing::Message() << c.baud << (whileOpen ? " set while open" : " set before open"));
      comm.SetBaudRate(c.baud);
      comm.SetByteSize(c.size);
      comm.SetParity(c.parity);
      comm.SetStopBits(c.stop);
      if (!whileOpen) {
        ASSERT_NO_THROW(comm.StartComm());
      }
      const termios t = Attr(pty.Slave());
      EXPECT_EQ(::cfgetospeed(&t), c.speed);
      EXPECT_EQ(t.c_cflag & kPtyKeeps, c.cflags & kPtyKeeps);
      if (!whileOpen) comm.StopComm();
    }
  }
}

TEST_F(CommTest, FlowControlAndRawModeShowOnTheDevice) {
  TComm defaults;  // XON/XOFF both ways, no hardware flow
  defaults.CommName = pty.SlavePath();
  ASSERT_NO_THROW(defaults.StartComm());
  termios t = Attr(pty.Slave());
  EXPECT_EQ(t.c_iflag & (IXON | IXOFF), tcflag_t(IXON | IXOFF));
  EXPECT_EQ(t.c_cc[VSTART], 0x11);
  EXPECT_EQ(t.c_cc[VSTOP], 0x13);
  EXPECT_FALSE(t.c_cflag & CRTSCTS);
  EXPECT_FALSE(t.c_lflag & (ICANON | ECHO | ISIG));
  EXPECT_FALSE(t.c_oflag & OPOST);
  EXPECT_FALSE(t.c_iflag & (ICRNL | INLCR | IGNCR | ISTRIP));
  defaults.SetXonChar('Q');
  defaults.SetXoffChar('S');
  defaults.SetOutx_XonXoffFlow(false);
  defaults.SetOutx_CtsFlow(true);
  t = Attr(pty.Slave());
  EXPECT_EQ(t.c_iflag & (IXON | IXOFF), tcflag_t(IXOFF));
  EXPECT_EQ(t.c_cc[VSTART], 'Q');
  EXPECT_EQ(t.c_cc[VSTOP], 'S');
  EXPECT_TRUE(t.c_cflag & CRTSCTS);
  defaults.SetOutx_CtsFlow(false);
  defaults.SetRtsControl(TRtsControl::RtsHandshake);
  EXPECT_TRUE(Attr(pty.Slave()).c_cflag & CRTSCTS);
}

TEST_F(CommTest, ARateOutsideTheStandardListIsSetExactly) {
  comm.SetBaudRate(250000);
  StartAndSettle();
  EXPECT_EQ(CommPortBaudRate(pty.Slave()), 250000u);
  comm.SetBaudRate(76800);
  EXPECT_EQ(CommPortBaudRate(pty.Slave()), 76800u);
  comm.SetBaudRate(57600);
  EXPECT_EQ(Speed(pty.Slave()), speed_t(B57600));
  EXPECT_EQ(CommPortBaudRate(pty.Slave()), 57600u);
}

TEST_F(CommTest, ASetterGivenItsCurrentValueLeavesThePortAlone) {
  StartAndSettle();
  // Someone else changes the device behind the component's back.
  termios t = Attr(pty.Slave());
  ::cfsetospeed(&t, B1200);
  t.c_cflag |= CSTOPB;
  t.c_lflag |= ICANON;
  ASSERT_EQ(::tcsetattr(pty.Slave(), TCSANOW, &t), 0);
  comm.SetBaudRate(9600);  // unchanged: nothing is applied
  t = Attr(pty.Slave());
  EXPECT_EQ(::cfgetospeed(&t), speed_t(B1200));
  EXPECT_TRUE(t.c_cflag & CSTOPB);
  EXPECT_TRUE(t.c_lflag & ICANON);
  comm.SetBaudRate(4800);  // changed: all line settings are applied again
  t = Attr(pty.Slave());
  EXPECT_EQ(::cfgetospeed(&t), speed_t(B4800));
  EXPECT_FALSE(t.c_cflag & CSTOPB);
  EXPECT_FALSE(t.c_lflag & ICANON);
}

// --- pure translations -----------------------------------------------------

TEST(CommDevicePathTest, StoredPortNamesMapToDevices) {
  struct Case {
    const char* name;
    const char* path;
  };
  // clang-format off
  const Case cases[] = {
    {"COM1", "/dev/ttyS0"}, {"COM2", "/dev/ttyS1"}, {"com3", "/dev/ttyS2"}, {"COM10", "/dev/ttyS9"},
    {"\\\\.\\COM12", "/dev/ttyS11"}, {"COM256", "/dev/ttyS255"},
    {"COM0", "COM0"}, {"COM", "COM"}, {"COM01", "COM01"}, {"COM1x", "COM1x"}, {"COM257", "COM257"},
    {"/dev/ttyUSB0", "/dev/ttyUSB0"}, {"/dev/pts/3", "/dev/pts/3"}, {"", ""},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(CommDevicePath(c.name), c.path) << c.name;
}

// Modem-line events and line errors can't be produced on a pseudo-terminal;
// what the read thread makes of two looks at the lines is checked here.
TEST(CommLineEventsTest, MovedCountersGiveTheirEventBits) {
  struct Case {
    uint32_t LineCounters::*count;
    uint32_t modem;
    uint32_t errors;
  };
  // clang-format off
  const Case cases[] = {
    {&LineCounters::ring,          0x04, 0},
    {&LineCounters::carrier,       0x08, 0},
    {&LineCounters::bufferOverrun, 0,    0x01},
    {&LineCounters::overrun,       0,    0x02},
    {&LineCounters::parity,        0,    0x04},
    {&LineCounters::frame,         0,    0x08},
    {&LineCounters::breaks,        0,    0x10},
  };
  // clang-format on
  LineSnapshot before;
  before.counted = true;
  before.counters = LineCounters{5, 5, 5, 5, 5, 5, 5};
  before.modemState = kModemCarrierOn;  // levels don't count when counters do
  EXPECT_EQ(ModemEventBits(before, before), 0u);
  EXPECT_EQ(LineErrorBits(before, before), 0u);
  LineSnapshot all = before;
  all.modemState = kModemRingOn;
  for (const Case& c : cases) {
    LineSnapshot after = before;
    ++(after.counters.*c.count);
    all.counters.*c.count = 0;  // a counter that wrapped still moved
    EXPECT_EQ(ModemEventBits(before, after), c.modem);
    EXPECT_EQ(LineErrorBits(before, after), c.errors);
  }
  EXPECT_EQ(ModemEventBits(before, all), 0x0Cu);
  EXPECT_EQ(LineErrorBits(before, all), 0x1Fu);
}

TEST(CommLineEventsTest, WithoutCountersTheLevelsGiveModemEvents) {
  struct Case {
    uint32_t before;
    uint32_t after;
    uint32_t modem;
  };
  // clang-format off
  const Case cases[] = {
    {0,               kModemRingOn,    0x04},  // ring comes on
    {kModemRingOn,    0,               0},     // ring goes off
    {kModemRingOn,    kModemRingOn,    0},
    {0,               kModemCarrierOn, 0x08},  // carrier comes...
    {kModemCarrierOn, 0,               0x08},  // ...and goes
    {0x10,            0x30,            0},     // CTS and DSR raise no event
    {0,               kModemRingOn | kModemCarrierOn, 0x0C},
  };
  // clang-format on
  for (const Case& c : cases) {
    LineSnapshot before, after;
    before.modemState = c.before;
    after.modemState = c.after;
    after.counted = true;  // counters on one side only are not compared
    after.counters.parity = 9;
    EXPECT_EQ(ModemEventBits(before, after), c.modem) << c.before << " -> " << c.after;
    EXPECT_EQ(LineErrorBits(before, after), 0u);
  }
}

}  // namespace
