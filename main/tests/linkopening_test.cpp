// Opening the controller link from a connection profile on the real main
// form: a pseudo-terminal, UDP and TCP on 127.0.0.1, the form as a TCP
// server, refused profile types and a port that can't be opened; the connect
// sequences under the real progress window.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <QHostAddress>
#include <QLabel>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "link/LinkTransports.h"
#include "link/TFormOnline.h"
#include "peer/ControllerPeer.h"
#include "peer/TransferController.h"
#include "support/CommandFixture.h"
#include "support/PeerFormFixture.h"
#include "tvwin/Comm.h"

namespace {

using command_test::ModalSteps;
using command_test::Text;

// The defaults describe a plain line: data bits code 3 gives 8 bits, parity code 0 none and stop
// bits code 0 no second stop bit. valueA is the speed for a serial profile and the port number for
// a network one, so network callers can leave out the rest.
LinkIniInf Profile(const char* type, const std::string& address, int valueA, int valueB = 0, int dataBits = 3,
                   int stopBits = 0) {
  LinkIniInf p;
  p.Name = "P";
  p.Type = type;
  p.Address = address;
  p.ValueA = valueA;
  p.ValueB = valueB;
  p.DataBits = dataBits;
  p.StopBits = stopBits;
  p.Station = 1;
  return p;
}

class LinkOpening : public LinkFormTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    OpenForm(0x400);
    form->LinkState = 1;
  }
  // The form goes before the base fixture is torn down, the reverse of the order in SetUp.
  void TearDown() override {
    CloseForm();
    FrameTest::TearDown();
  }
  LinkTransports& Transports() { return *dynamic_cast<LinkTransports*>(PLC->Host().transport); }
  bool SendStatusRequest() { return PLC->SendFrame(1, "02", 2); }
  // Each turn waits in the event loop, which the form's sockets need to make progress. The
  // condition is tested once more after the last turn, so one that comes true during the final
  // wait still counts.
  static bool Until(const std::function<bool()>& done) {
    for (int i = 0; i < 3000 && !done(); ++i) QTest::qWait(1);
    return done();
  }
  QString Hint() const { return form->Image1->toolTip(); }

  ModalSteps modal;
};

// A pseudo-terminal keeps 8 data bits and no parity enable whatever it is
// given: those show on the serial component; speed, the parity kind and the
// stop bits on the device.
struct LineCase {
  // These are the profile's codes, not counts: data bits 3 stands for 8 bits and 2 for 7.
  int parity, dataBits, stopBits;
  TParity expectParity;
  TByteSize expectSize;
  tcflag_t expectFlags;  // within PARODD | CSTOPB
};

TEST_F(LinkOpening, ASerialProfileSetsTheLineAndOpensThePort) {
  auto peer = peer::ControllerPeer::OpenPty();
  // Parity 3 keeps the line's previous parity, data bits 4 the previous size.
  const LineCase cases[] = {
      {1, 3, 2, TParity::Odd, TByteSize::_8, PARODD | CSTOPB},
      {3, 2, 0, TParity::Odd, TByteSize::_7, PARODD},
      {2, 4, 1, TParity::Even, TByteSize::_7, CSTOPB},  // 1.5 stop bits: two
      {0, 0, 0, TParity::None, TByteSize::_5, 0},
  };
  // The order of the rows matters, because each opening starts from the line settings the row
  // before left. The second row is Odd only because the first set it, and the third has 7 bits
  // only because the second did.
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.parity);
    PLC->CloseLink();
    ASSERT_TRUE(
        form->OpenLink(Profile("RS232", peer->DevicePath(), 19200, c.parity, c.dataBits, c.stopBits)));
    EXPECT_EQ(form->LinkState, 2);
    EXPECT_EQ(
        Hint(),
        QString::fromUtf8("联机编辑:RS232[%s]").replace("%s", QString::fromStdString(peer->DevicePath())));
    EXPECT_EQ(form->Comm->Parity(), c.expectParity);
    EXPECT_EQ(form->Comm->ByteSize(), c.expectSize);
    // Line settings belong to the device and not to one descriptor, so a second descriptor reads
    // what the form set through its own. O_NOCTTY keeps the terminal from becoming the test
    // process's controlling one.
    const int fd = ::open(peer->DevicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    termios t{};
    ASSERT_EQ(tcgetattr(fd, &t), 0);
    ::close(fd);
    EXPECT_EQ(cfgetospeed(&t), B19200);
    EXPECT_EQ(t.c_cflag & (PARODD | CSTOPB), c.expectFlags);
  }
  // The link of the last row is still open and carries this frame.
  ASSERT_TRUE(SendStatusRequest());
  EXPECT_TRUE(Until([&] { return peer->RequestCount() >= 1u; })) << "the controller gets the frame";
}

TEST_F(LinkOpening, NetworkProfilesOpenTheirSockets) {
  struct Case {
    const char* type;
    int state;
  };
  for (const Case c : {Case{"UDP", 4}, Case{"TCP", 5}}) {
    SCOPED_TRACE(c.type);
    // A new peer for each type starts with no requests counted, so the one awaited below must have
    // come over this transport.
    auto peer =
        std::string(c.type) == "UDP" ? peer::ControllerPeer::OpenUdp() : peer::ControllerPeer::ListenTcp();
    PLC->CloseLink();
    ASSERT_TRUE(form->OpenLink(Profile(c.type, "127.0.0.1", peer->Port())));
    EXPECT_EQ(form->LinkState, c.state);
    EXPECT_TRUE(Hint().contains("[127.0.0.1]")) << Hint().toStdString();
    ASSERT_TRUE(SendStatusRequest());
    EXPECT_TRUE(Until([&] { return peer->RequestCount() >= 1u; })) << "the controller gets the frame";
  }
}

TEST_F(LinkOpening, AsServerTheFormListensOnTheProfilesPort) {
  PLC->CloseLink();
  ASSERT_TRUE(form->OpenLink(Profile("TCPS", "0.0.0.0", 0)));
  EXPECT_EQ(form->LinkState, 6);
  ASSERT_TRUE(form->ServerSocket1->isListening());
  ASSERT_NE(form->ServerSocket1->serverPort(), 0) << "port 0 took a free port";
  QTcpSocket client;
  client.connectToHost(QHostAddress::LocalHost, form->ServerSocket1->serverPort());
  // The system completes the connection from the listening socket's queue, so the form need not
  // have accepted it yet.
  EXPECT_TRUE(client.waitForConnected(5000));
}

TEST_F(LinkOpening, AClientSocketErrorIsShownAsTheSocketTellsIt) {
  // Listening and closing again yields a port number that was just free and now has no listener,
  // so a connection to it is refused.
  QTcpServer closed;
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
  const uint16_t port = closed.serverPort();
  closed.close();
  // Opening succeeds and the state becomes 5 although nobody listens: the connection is made in
  // the background, and its error arrives later through the event loop.
  ASSERT_TRUE(form->OpenLink(Profile("TCP", "127.0.0.1", port)));
  EXPECT_EQ(form->LinkState, 5);
  ASSERT_TRUE(Until([&] { return !Boxes.isEmpty(); }));
  EXPECT_TRUE(Boxes[0].contains("refused", Qt::CaseInsensitive)) << Boxes[0].toStdString();
}

TEST_F(LinkOpening, OtherTypesAreRefusedWithTheStateKept) {
  // The lower-case name and the longer one show that a type must match exactly, in case and in
  // length.
  for (const char* type : {"tcp", "TCP-XKVM", "", "RS485"}) {
    SCOPED_TRACE(type);
    form->SetLinkState(1);
    EXPECT_FALSE(form->OpenLink(Profile(type, "127.0.0.1", 1)));
    EXPECT_EQ(form->LinkState, 1);
    EXPECT_EQ(PLC->Host().transport->Active(lmTCPClient), false);
  }
}

TEST_F(LinkOpening, APortThatCantOpenIsReportedAndTheStateCleared) {
  // Starts true so that the false expected below can only have been written by the call.
  bool dialBack = true;
  EXPECT_FALSE(form->EstablishLink(Profile("RS232", "/nonexistent/ttyQ9", 9600), dialBack));
  EXPECT_FALSE(dialBack);
  EXPECT_EQ(Boxes,
            QStringList{QString::fromUtf8("通讯端口开启发生错误,请检查设定或其它程序是否有使用通讯端口!")});
  // Unlike a refused type, which keeps the state, a failed opening replaces the 1 from SetUp with
  // 0.
  EXPECT_EQ(form->LinkState, 0);
}

TEST_F(LinkOpening, ConnectSequencesRunUnderTheProgressWindow) {
  auto controller = std::make_shared<peer::TransferController>();
  // The controller starts with the same 64 KB image as the project.
  std::copy(PLC->ProjectMem->Image, PLC->ProjectMem->Image + 0x10000, controller->memory.begin());
  controller->cpu = 1152;
  controller->statusVersion = 0x45;
  auto peer = peer::ControllerPeer::ListenTcp();
  // The script holds its own shared pointer, so the controller lives as long as the peer can call
  // it.
  peer->SetScript([controller](const std::string& r) { return controller->Respond(r); });
  const LinkIniInf tcp = Profile("TCP", "127.0.0.1", peer->Port());
  // Left alone, the window closes at the transfer's end.
  form->SetLinkState(1);
  // The step does nothing to the window, so the call below returns only if the window closes by
  // itself.
  modal.Add([](QDialog&) {});
  EXPECT_TRUE(form->ConnectAndWrite(tcp));
  EXPECT_EQ(form->LinkState, 5);
  ASSERT_FALSE(modal.shown.empty());
  EXPECT_EQ(modal.shown.back(), OnlineForm()->windowTitle());
}

}  // namespace
