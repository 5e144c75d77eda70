// The simulated controller's server on the real main form: the settings
// dialog switches it on, a TCP client on 127.0.0.1 and a pseudo-terminal at
// 9600 7E1 ask the public commands, the real libSimvane.so's image answers,
// and the test drives the simulation ticks.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <QCheckBox>
#include <QComboBox>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "link/TFormLinkEdit.h"
#include "link/TFormSimuScanMode.h"
#include "model/TTvPLC.h"
#include "model/tests/support/SlaveCases.h"
#include "peer/PeerScript.h"
#include "simvane/Simvane.h"
#include "support/CommandFixture.h"
#include "support/PeerFormFixture.h"
#include "support/SerialSysfs.h"
#include "widgets/ModalHook.h"

namespace {

using slave_cases::kCases;
using slave_cases::SlaveCase;

// The far end of the served link: an HMI under test.
class Client {
 public:
  virtual ~Client() = default;
  virtual void Send(const std::string& bytes) = 0;
  // What arrived within ms milliseconds (waiting for at least want bytes).
  virtual std::string Take(size_t want, int ms) = 0;
};

// The socket lives in the same thread as the server it talks to, so every wait for an answer has
// to keep the event loop running.
class TcpClient final : public Client {
 public:
  explicit TcpClient(uint16_t port) {
    socket.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_TRUE(socket.waitForConnected(5000));
  }
  void Send(const std::string& bytes) override {
    socket.write(bytes.data(), qint64(bytes.size()));
    socket.flush();
  }
  // The wait's result is dropped on purpose: on a timeout the caller gets whatever came, perhaps
  // nothing. That lets Take(1, 20) check for silence, and since all pending bytes are read, an
  // exact comparison also catches surplus ones.
  std::string Take(size_t want, int ms) override {
    (void)QTest::qWaitFor([&] { return size_t(socket.bytesAvailable()) >= want; }, ms);
    const QByteArray got = socket.readAll();
    return got.toStdString();
  }
  QTcpSocket socket;
};

// The master side of a pseudo-terminal whose device the server opens.
class PtyClient final : public Client {
 public:
  PtyClient() {
    char name[256] = {};
    EXPECT_EQ(openpty(&master_, &slave_, name, nullptr, nullptr), 0);
    path = name;
    termios t{};
    tcgetattr(master_, &t);
    // Raw mode keeps the terminal layer from echoing, translating or acting on bytes. Without it
    // the 0x03 that ends a frame would count as the interrupt character and never reach the
    // server.
    cfmakeraw(&t);
    tcsetattr(master_, TCSANOW, &t);
    // Reads must not block: the server runs in this thread, and the loop in Take() ends only when
    // a read finds nothing.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  }
  ~PtyClient() override {
    ::close(master_);
    ::close(slave_);
  }
  void Send(const std::string& bytes) override {
    size_t at = 0;
    // A write may take only part of the bytes or none when the terminal's buffer is full. Waiting
    // in the event loop gives the server the chance to read and make room.
    while (at < bytes.size()) {
      const ssize_t n = ::write(master_, bytes.data() + at, bytes.size() - at);
      if (n > 0)
        at += size_t(n);
      else
        QTest::qWait(1);
    }
  }
  std::string Take(size_t want, int ms) override {
    std::string got;
    (void)QTest::qWaitFor(
        [&] {
          // The lambda is polled repeatedly, so each call drains what is there and adds it to got
          // until enough has come.
          char buf[4096];
          ssize_t n;
          while ((n = ::read(master_, buf, sizeof buf)) > 0) got.append(buf, size_t(n));
          return got.size() >= want;
        },
        ms);
    return got;
  }
  // The device path a test puts into the serial profile, which is why the client is made before
  // the server starts.
  std::string path;

 private:
  // The slave end stays open here although only the master is used: on Linux, reading the master
  // fails once no one holds the slave, as when the server closes its port.
  int master_ = -1, slave_ = -1;
};

class SimServer : public LinkFormTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    OpenForm(0x400);
    // 1 is the state with no server open, to which the link returns when the server is switched
    // off; the tests see 2 for the serial server and 6 for the TCP server.
    form->LinkState = 1;
    form->SimulatorDir = QUILLON_BIN_DIR;
    // A start-up form, as the program makes it.
    FormSimuScanMode = new TFormSimuScanMode();
  }
  void TearDown() override {
    // The link goes offline while the form still exists, and only then are the form and the dialog
    // destroyed. The global pointer is cleared so that it does not dangle into the next test.
    PLC->GoOffline();
    form.reset();
    delete FormSimuScanMode;
    FormSimuScanMode = nullptr;
    PLC->ClearProgram();
    FrameTest::TearDown();
  }

  // Starts the simulation, the timer left to the test, and switches the
  // server on with the profile.
  void Serve(bool tcp, const LinkIniInf& profile) {
    ASSERT_TRUE(form->StartSimulation(true));
    // With the timer stopped, time passes only through PLC->SimuTick(). Otherwise a tick could
    // send an answer while a test is checking that none has left yet.
    form->TimerClockSimu->stop();
    TFormSimuScanMode& d = *FormSimuScanMode;
    d.CheckBoxSimuComm->setChecked(true);
    (tcp ? d.RadioButtonTCP : d.RadioButton232)->setChecked(true);
    (tcp ? d.TcpProfile : d.SerialProfile) = profile;
    // Applying the dialog's settings is what opens the server, so the check box, the medium and
    // the profile have to be set before it.
    ASSERT_TRUE(form->ApplySimuScanMode());
    ASSERT_TRUE(PLC->SlaveMode);
  }
  static LinkIniInf TcpProfile() {
    LinkIniInf p = TSimSettings::DefaultTcpServer();
    // With port 0 the system picks a free one, so tests read the real number from SimServerPort()
    // once the server is open.
    p.ValueA = 0;  // a free port
    return p;
  }
  static LinkIniInf SerialProfile(const std::string& path) {
    LinkIniInf p = TSimSettings::DefaultSerialServer();
    p.Address = path;
    return p;
  }
  QString Panel(int n) const { return form->StatusPanels[size_t(n)]->text(); }
  // The pointer is fetched anew on each call and needs a started simulation.
  uint8_t* Image() const { return PLC->SimInterface()->SimRegImage; }

  // Sends the frame and waits until the server has taken it (panel 5 set).
  void Ask(Client& c, const std::string& frame) {
    // The marker makes each frame's result visible even if it equals the previous one. Refused
    // frames set the panel too, so this wait also works for those that get no answer.
    form->SetStatusPanelText(5, "?");
    c.Send(frame);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Panel(5) != "?"; }, 5000));
  }

  // For each case this patches the register image, sends the request, checks the result shown,
  // ticks once, and then compares the image and the reply. Replies leave on the tick, not on
  // receipt.
  void RunTable(Client& c) {
    for (const SlaveCase& k : kCases) {
      SCOPED_TRACE(k.name);
      for (const auto& p : k.before) std::memcpy(Image() + p.offset, p.bytes.data(), p.bytes.size());
      std::string frame = peer::Frame(k.station, k.request);
      // Flipping the lowest bit of the byte before the last spoils the frame but keeps its length
      // and both ends; a '4' there becomes a '5'.
      if (k.corrupt) frame[frame.size() - 2] ^= 1;
      // Panel 4 changes only for an answered request, to "Cmd:44" for one beginning with 44, and
      // otherwise keeps this dash.
      form->SetStatusPanelText(4, "-");
      Ask(c, frame);
      EXPECT_EQ(Panel(5).toStdString(), SlaveResultText(k.result));
      EXPECT_TRUE(c.Take(1, 20).empty()) << "nothing leaves before the tick";
      PLC->SimuTick();
      for (const auto& p : k.after)
        EXPECT_EQ(std::vector<uint8_t>(Image() + p.offset, Image() + p.offset + p.bytes.size()), p.bytes);
      if (k.result == srAnswered) {
        // The reply is expected from the fixed reply station, whatever station the request named.
        const std::string want = peer::Frame(slave_cases::kReplyStation, k.reply);
        EXPECT_EQ(c.Take(want.size(), 5000), want);
        EXPECT_EQ(Panel(4).toStdString(), "Cmd:" + k.request.substr(0, 2));
      } else {
        EXPECT_TRUE(c.Take(1, 30).empty());
        EXPECT_EQ(Panel(4), "-");
      }
    }
    EXPECT_TRUE(Boxes.isEmpty());
  }
};

TEST_F(SimServer, TcpClientGetsTheTable) {
  Serve(true, TcpProfile());
  ASSERT_NE(form->SimServerPort(), 0);
  EXPECT_EQ(form->LinkState, 6);
  TcpClient client(form->SimServerPort());
  RunTable(client);
}

TEST_F(SimServer, SerialClientGetsTheTable) {
  // The terminal must exist before Serve(), which opens its device by path.
  PtyClient client;
  Serve(false, SerialProfile(client.path));
  EXPECT_EQ(form->LinkState, 2);
  EXPECT_EQ(form->SimServerPort(), 0);
  RunTable(client);
}

// Each client's bytes are cut into frames of their own; each answer goes to its sender.
TEST_F(SimServer, TcpClientsAreServedApart) {
  Serve(true, TcpProfile());
  TcpClient a(form->SimServerPort()), b(form->SimServerPort());
  Image()[0] = 0x00;   // X0 OFF
  Image()[32] = 0x01;  // Y0 ON
  const std::string fa = peer::Frame(1, "4401X0000"), fb = peer::Frame(1, "4401Y0000");
  // The first client stops in the middle of its frame, and the wait lets the server read that part
  // before the second client's whole frame comes. With a buffer shared between them the two would
  // run together.
  a.Send(fa.substr(0, 5));
  QTest::qWait(20);
  Ask(b, fb);
  Ask(a, fa.substr(5));
  // One tick answers both requests. The last digit is the state asked for, 0 for X0 and 1 for Y0,
  // so an answer sent to the wrong client would show.
  PLC->SimuTick();
  EXPECT_EQ(a.Take(10, 5000), peer::Frame(1, "4400"));
  EXPECT_EQ(b.Take(10, 5000), peer::Frame(1, "4401"));
}

TEST_F(SimServer, HostileClientsLeaveTheNextFrameAnswered) {
  Serve(true, TcpProfile());
  const std::string good = peer::Frame(1, "4400X0000"), answer = peer::Frame(1, "440");
  // Each row is sent ahead of a good frame on the same connection. The row with NUL bytes gives
  // its length, since a string made from a plain literal would end at the first NUL. The "\x02"
  // stands apart from the digits after it because a hex escape would swallow them.
  const struct {
    const char* name;
    std::string bytes;
  } rows[] = {
      {"NoEtxIn3000Bytes", "\x02" + std::string(2999, '7')},
      {"StxInsideAFrame",
       "\x02"
       "0144"},
      {"FrameCutBeforeItsValues", peer::Frame(1, "4504X0000")},
      {"CountZZ", peer::Frame(1, "44ZZX0000")},
      {"NulBytes", std::string("\x02\0\0\0\x03", 5)},
      {"FrameOf2048Bytes", "\x02" + std::string(2046, '1') + "\x03"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    TcpClient c(form->SimServerPort());
    c.Send(r.bytes);
    // The server handles the odd bytes first, so the panel change that Ask() then waits for
    // belongs to the good frame.
    QTest::qWait(20);
    Ask(c, good);
    PLC->SimuTick();
    EXPECT_EQ(c.Take(answer.size(), 5000), answer);
  }
  {
    SCOPED_TRACE("Disconnect");
    auto gone = std::make_unique<TcpClient>(form->SimServerPort());
    Ask(*gone, good);
    // The client disconnects between its request and the tick that would answer it, and the wait
    // lets the server notice. The next client must then get exactly one answer, its own.
    gone.reset();
    QTest::qWait(20);
    PLC->SimuTick();  // its answer has nowhere to go
    TcpClient c(form->SimServerPort());
    Ask(c, good);
    PLC->SimuTick();
    EXPECT_EQ(c.Take(answer.size(), 5000), answer);
  }
  EXPECT_TRUE(Boxes.isEmpty());
}

// With the debug display on, panel 17 counts the answers written to the
// clients since the server opened: "Tx" on the TCP server, "Mk" on the serial
// port. A request that gets no answer counts for nothing.
struct DebugCountCase {
  // The name becomes part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  bool tcp;
  bool debug;
  const char* panel;  // nullptr: left as it was
};
class SimServerDebug : public SimServer, public testing::WithParamInterface<DebugCountCase> {};

TEST_P(SimServerDebug, PanelSeventeenCountsTheAnswersSent) {
  const DebugCountCase& c = GetParam();
  // Debug display is set before the server opens, as the count runs from that moment.
  form->DebugMode = c.debug;
  PtyClient pty;
  Serve(c.tcp, c.tcp ? TcpProfile() : SerialProfile(pty.path));
  std::unique_ptr<TcpClient> tcp;
  if (c.tcp) tcp = std::make_unique<TcpClient>(form->SimServerPort());
  // The cast gives both branches the common type Client, without which the conditional would not
  // compile.
  Client& client = c.tcp ? static_cast<Client&>(*tcp) : pty;
  const QString before = Panel(17);
  const std::string good = peer::Frame(1, "4400X0000"), answer = peer::Frame(1, "440");
  std::string bad = good;
  bad[bad.size() - 2] ^= 1;
  // Two of the three frames are good, so the count must end at 2; counting requests instead of
  // answers would give 3.
  for (const std::string& frame : {good, bad, good}) {
    Ask(client, frame);
    PLC->SimuTick();
    if (frame == good) EXPECT_EQ(client.Take(answer.size(), 5000), answer);
  }
  // Without debug display the panel must still hold the text read before the first frame.
  EXPECT_EQ(Panel(17).toStdString(), c.panel ? std::string(c.panel) : before.toStdString());
}

const DebugCountCase kDebugCountCases[] = {
    {"Serial", false, true, "Mk:2"},
    {"Tcp", true, true, "Tx:2"},
    {"SerialWithoutDebug", false, false, nullptr},
    {"TcpWithoutDebug", true, false, nullptr},
};
INSTANTIATE_TEST_SUITE_P(SimServer, SimServerDebug, testing::ValuesIn(kDebugCountCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The count is of the server that is open: switched off and on, it starts again.
TEST_F(SimServer, TheAnswerCountStartsAgainWithTheServer) {
  form->DebugMode = true;
  Serve(true, TcpProfile());
  const std::string good = peer::Frame(1, "4400X0000");
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    // The port is read again in each round, because with port 0 the reopened server may get
    // another one.
    TcpClient client(form->SimServerPort());
    Ask(client, good);
    PLC->SimuTick();
    EXPECT_FALSE(client.Take(good.size(), 5000).empty());
    // The second round shows 1 again; a count carried over would show 2.
    EXPECT_EQ(Panel(17).toStdString(), "Tx:1");
    FormSimuScanMode->CheckBoxSimuComm->setChecked(false);
    ASSERT_TRUE(form->ApplySimuScanMode());
    FormSimuScanMode->CheckBoxSimuComm->setChecked(true);
    ASSERT_TRUE(form->ApplySimuScanMode());
  }
}

TEST_F(SimServer, APortThatCantOpenShows1117AndStoresNothing) {
  // The simulation is started directly because Serve() asserts that the server opens, which must
  // fail here.
  ASSERT_TRUE(form->StartSimulation(false));
  TFormSimuScanMode& d = *FormSimuScanMode;
  d.CheckBoxSimuComm->setChecked(true);
  d.RadioButton232->setChecked(true);
  d.SerialProfile = SerialProfile("/nonexistent/ttyQ9");
  // The flag is cleared first, so that finding it still false afterwards shows the failed attempt
  // stored nothing.
  form->SimSettings.Changed = false;
  EXPECT_FALSE(form->ApplySimuScanMode());
  EXPECT_EQ(Boxes,
            QStringList{QString::fromUtf8("通讯端口开启发生错误,请检查设定或其它程序是否有使用通讯端口!")});
  EXPECT_FALSE(form->SimSettings.Changed);
  EXPECT_FALSE(PLC->SlaveMode);
  EXPECT_TRUE(PLC->Simulating()) << "the simulation runs on";
  EXPECT_EQ(form->LinkState, 1);
}

TEST_F(SimServer, SwitchingFromSerialToTcpClosesTheSerialLinkFirst) {
  PtyClient pty;
  Serve(false, SerialProfile(pty.path));
  EXPECT_EQ(PLC->Medium, lmSerial);
  TFormSimuScanMode& d = *FormSimuScanMode;
  d.RadioButtonTCP->setChecked(true);
  d.TcpProfile = TcpProfile();
  // The settings are applied while the serial server is still open, so this one call has to close
  // that link and open the TCP server.
  ASSERT_TRUE(form->ApplySimuScanMode());
  EXPECT_EQ(PLC->Medium, lmTCPServer);
  EXPECT_EQ(form->LinkState, 6);
  EXPECT_NE(form->SimServerPort(), 0);
  d.CheckBoxSimuComm->setChecked(false);
  ASSERT_TRUE(form->ApplySimuScanMode());
  EXPECT_FALSE(PLC->SlaveMode);
  EXPECT_EQ(form->SimServerPort(), 0);
  EXPECT_EQ(form->LinkState, 1);
}

// The server's serial page offers the devices present and takes a typed
// path, within the width the settings keep; the server answers on it.
TEST_F(SimServer, TheSerialPageOffersTheDevicesPresentAndServesATypedPath) {
  SerialSysfs sys;
  sys.AddPort("ttyUSB0", "USB Serial");
  TFormSimuScanMode& d = *FormSimuScanMode;
  // The root must point at the made-up device tree before the dialog lists ports; otherwise the
  // machine's own devices would appear.
  d.SysRoot = sys.Path();
  d.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  // The click goes to the button's indicator at the left edge, since the middle of a wide radio
  // button can lie beyond its text, where a click does nothing.
  QTest::mouseClick(d.RadioButton232, Qt::LeftButton, {}, QPoint(8, d.RadioButton232->height() / 2));
  PtyClient client;
  QStringList items;
  bool refusedStaysOpen = false;
  // The hook plays the user inside the modal link dialog: it notes the ports offered, types a path
  // that is refused, then one that is accepted.
  SetModalAnswer([&](QDialog& dialog) {
    auto& e = dynamic_cast<TFormLinkEdit&>(dialog);
    for (int i = 0; i < e.ComboBoxComPort->count(); ++i) items << e.ComboBoxComPort->itemText(i);
    QLineEdit& typed = *e.ComboBoxComPort->lineEdit();
    typed.selectAll();
    // This path has 23 characters, over the limit of 15, so OK shows a box and leaves the dialog
    // open.
    QTest::keyClicks(&typed, "/dev/serial/by-id/usb-1");
    QTest::mouseClick(e.BitBtnOK, Qt::LeftButton);
    // The focus may be reported as the combo box or as the line edit inside it, and either lets
    // the user type on.
    refusedStaysOpen = e.isVisible() && (e.focusWidget() == e.ComboBoxComPort || e.focusWidget() == &typed);
    typed.selectAll();
    QTest::keyClicks(&typed, QString::fromStdString(client.path));
    QTest::mouseClick(e.BitBtnOK, Qt::LeftButton);
    return e.result();
  });
  QTest::mouseClick(d.BitBtnCommEdit, Qt::LeftButton);
  // The hook refers to local variables of this test and must not outlive them.
  SetModalAnswer(nullptr);
  // One device found, one empty row, and 64 names from COM1 on.
  ASSERT_EQ(items.size(), 1 + 1 + 64);
  EXPECT_EQ(items.mid(0, 3), (QStringList{"/dev/ttyUSB0", "", "COM1"}));
  EXPECT_EQ(Boxes, QStringList{QString::fromUtf8("通讯端口名称最多15个字符!")});
  EXPECT_TRUE(refusedStaysOpen) << "open with the port's text to mend";
  EXPECT_EQ(d.SerialProfile.Address, client.path);
  // The refusal's box is cleared because RunTable() expects that no box was shown.
  Boxes.clear();
  Serve(false, d.SerialProfile);
  EXPECT_EQ(form->LinkState, 2);
  RunTable(client);
}

}  // namespace
