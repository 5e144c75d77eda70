// Automatic detection from the connection manager against a scripted
// controller on a real pseudo-terminal. The controller answers only when the
// station and the line settings match its own: the speed it reads from the
// terminal; data bits and parity (a pseudo-terminal always reports 8 bits
// without parity) from the serial component as the link opened it.
#include <asm/termbits.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>

#include "link/LinkProfileComm.h"
#include "link/LinkTransports.h"
#include "link/TFormLink.h"
#include "link/TFormProgressBar.h"
#include "peer/ControllerPeer.h"
#include "platform/StringTable.h"
#include "support/LinkManagerFixture.h"
#include "tvwin/Comm.h"

namespace {

using peer::ControllerPeer;

std::string Str(int id) { return LoadStrUtf8(id); }

// The line settings of a request as the controller saw them.
struct SeenTry {
  int station;
  int baud;
  int bits;
  char parity;  // 'N', 'O', 'E'
  bool operator==(const SeenTry&) const = default;
};

std::ostream& operator<<(std::ostream& os, const SeenTry& t) {
  return os << "{" << t.station << ", " << t.baud << ", " << t.bits << ", " << t.parity << "}";
}

// Counts the frames the link writes, so a pump can wait for the controller to read them.
class CountingTransport final : public ModelTransport {
 public:
  explicit CountingTransport(ModelTransport& inner) : inner_(inner) {}
  bool Open(TLinkMedium m) override { return inner_.Open(m); }
  void Close(TLinkMedium m) override { inner_.Close(m); }
  bool Write(TLinkMedium m, const uint8_t* b, size_t n) override {
    ++writes;
    return inner_.Write(m, b, n);
  }
  bool Active(TLinkMedium m) const override { return inner_.Active(m); }
  void Rebind(TLinkMedium m) override { inner_.Rebind(m); }
  bool HasModemLine(const AnsiString& n) const override { return inner_.HasModemLine(n); }
  bool OpenModemLine(const AnsiString& n) override { return inner_.OpenModemLine(n); }
  size_t writes = 0;

 private:
  ModelTransport& inner_;
};

class LinkDetect : public LinkManagerTest {
 protected:
  void SetUp() override {
    LinkManagerTest::SetUp();
    peer = ControllerPeer::OpenPty();
    slave_ = ::open(peer->DevicePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(slave_, 0);
    transports.SetReceiver([this](const uint8_t* b, int n) { return host.plc.RecvData(b, n); });
    host.Attach(&counting);
    host.openLink = [this](const LinkIniInf& p) {
      comm.StopComm();
      ApplyProfileToComm(p, comm);
      const bool open = host.plc.OpenSerial();
      std::lock_guard<std::mutex> lock(mutex_);
      lineBits_ = int(comm.ByteSize()) + 5;
      lineParity_ = "NOE"[std::min(int(comm.Parity()), 2)];
      return open;
    };
    host.settle = [this] { Settle(); };
    peer->SetScript([this](const std::string& request) { return Answer(request); });
    WriteLinkIni("[LINK]\nL00=联机1\nDefault=联机1\n[联机1]\nTYPE=RS232\nSTATION=1\nPORT=" +
                 peer->DevicePath() + "\nBAUD=9600\nPARITY=0\nDATA=3\nSTOP=0\n");
    form = std::make_unique<TFormLink>(host);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  }
  void TearDown() override {
    form.reset();
    host.plc.CloseLink();
    comm.StopComm();
    peer.reset();
    if (slave_ >= 0) ::close(slave_);
    LinkManagerTest::TearDown();
  }

  // The controller: station 3 at 19200 baud, 7 data bits, even parity.
  peer::Answer Answer(const std::string& request) {
    termios2 t{};
    ::ioctl(slave_, TCGETS2, &t);
    const int station = std::stoi(request.substr(1, 2), nullptr, 16);
    std::lock_guard<std::mutex> lock(mutex_);
    tries.push_back({station, int(t.c_ospeed), lineBits_, lineParity_});
    if (!answering || !(tries.back() == SeenTry{3, 19200, 7, 'E'})) return {};
    ++answers_;
    const std::string body = peer::BodyOf(request);
    if (body == "36")
      return {
          {"\x02"
           "033600361"
           "\x03"}};
    return {{peer::ReplyTo(request, 0)}};
  }

  // Waits (in real time, at most 5 s) until the controller has read every
  // frame written and a reply it sent has reached the link.
  void Settle() {
    QElapsedTimer real;
    real.start();
    while (peer->RequestCount() < counting.writes && real.elapsed() < 5000)
      QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    while (answers_.load() > answersSeen_ && host.plc.AwaitingReply && real.elapsed() < 5000)
      QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    answersSeen_ = answers_.load();
  }

  void Detect(const ProbePlan& plan) {
    host.searchAnswer = ProbeSearch{plan, ""};
    QTest::mouseClick(form->ButtonAuto, Qt::LeftButton);
  }
  std::vector<SeenTry> Tries() {
    std::lock_guard<std::mutex> lock(mutex_);
    return tries;
  }
  std::string Question() const {
    return "检知PLC可联机(通讯端口:" + peer->DevicePath() +
           ",站号:3,鲍率:19200,资料长度:7-Bit,同位检查:Even),\n是否进入联机?";
  }
  LinkIniInf Original() const { return {"联机1", "RS232", peer->DevicePath(), "", "", "", 9600, 0, 3, 0, 1}; }
  LinkIniInf Profile() const {
    LinkIniInf p = form->Profiles.at(0);
    p.Name = GbkToUtf8(p.Name);
    return p;
  }

  std::unique_ptr<ControllerPeer> peer;
  TComm comm;
  LinkTransports transports{&comm, nullptr};
  CountingTransport counting{transports};
  std::unique_ptr<TFormLink> form;
  bool answering = true;
  std::vector<SeenTry> tries;

 private:
  int slave_ = -1;
  std::mutex mutex_;
  int lineBits_ = 0;
  char lineParity_ = '?';
  std::atomic<int> answers_{0};
  int answersSeen_ = 0;
};

const ProbePlan kVkeStations3To4{ProbeSeries::Vke, false, true, 3, 4};

TEST_F(LinkDetect, FindsTheControllerAndGoesOnlineOnYes) {
  answers = {QMessageBox::Yes};
  Detect(kVkeStations3To4);
  ASSERT_EQ(host.searchPorts, std::vector<AnsiString>{peer->DevicePath()});
  const std::vector<std::string> requests = peer->Requests();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(Tries()[0], (SeenTry{3, 9600, 7, 'E'}));
  EXPECT_EQ(Tries()[1], (SeenTry{3, 14400, 7, 'E'}));
  EXPECT_EQ(peer::Hex(requests[2]), "02 30 33 32 41 44 38 03");
  EXPECT_EQ(peer::BodyOf(requests[3]), "36");

  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, Question());
  EXPECT_EQ(boxes[0].caption, Str(1050));
  EXPECT_EQ(boxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_FALSE(form->isVisible());
  LinkIniInf found = Original();
  found.ValueA = 19200;
  found.DataBits = 2;
  found.ValueB = 2;
  found.Station = 3;
  EXPECT_EQ(Profile(), found);
  EXPECT_EQ(host.panels[4], "3");
  EXPECT_EQ(host.panels[5], "19200");
  EXPECT_EQ(host.panels[6], "7-Bit ,Even");
  EXPECT_EQ(host.interval, 1000u);
  EXPECT_FALSE(form->ProgressForm()->isVisible());
}

TEST_F(LinkDetect, NoPutsTheProfileBackWithoutAnotherBox) {
  answers = {QMessageBox::No};
  Detect(kVkeStations3To4);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, Question());
  EXPECT_EQ(Profile(), Original());
  EXPECT_NE(form->result(), QDialog::Accepted);
  EXPECT_EQ(host.interval, 1000u);
}

TEST_F(LinkDetect, SilentControllerGetsEveryTryThenTheWarning) {
  answering = false;
  Detect(kVkeStations3To4);
  const std::vector<SeenTry> seen = Tries();
  ASSERT_EQ(seen.size(), 180u);
  EXPECT_EQ(seen[15], (SeenTry{3, 9600, 8, 'E'}));
  EXPECT_EQ(seen[30], (SeenTry{3, 9600, 7, 'O'}));
  EXPECT_EQ(seen[89], (SeenTry{3, 4800, 8, 'N'}));
  EXPECT_EQ(seen[90], (SeenTry{4, 9600, 7, 'E'}));
  EXPECT_EQ(seen[179], (SeenTry{4, 4800, 8, 'N'}));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, Str(1052));
  EXPECT_EQ(boxes[0].caption, Str(1050));
  EXPECT_EQ(Profile(), Original());
  EXPECT_EQ(host.opened.size(), 180u);
}

TEST_F(LinkDetect, VksOnPortZeroTriesFiveRatesAtStation255) {
  Detect({ProbeSeries::Vks, true, false, 1, 1});
  const std::vector<SeenTry> want = {{255, 9600, 7, 'E'},
                                     {255, 19200, 7, 'E'},
                                     {255, 38400, 7, 'E'},
                                     {255, 57600, 7, 'E'},
                                     {255, 115200, 7, 'E'}};
  EXPECT_EQ(Tries(), want);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, Str(1052));
}

TEST_F(LinkDetect, PortThatDoesNotOpenEndsWithAnError) {
  host.searchAnswer = ProbeSearch{kVkeStations3To4, "/nonexistent/tty"};
  QTest::mouseClick(form->ButtonAuto, Qt::LeftButton);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, Str(1117));
  EXPECT_EQ(boxes[0].caption, Str(1023));
  ASSERT_EQ(host.opened.size(), 1u);
  EXPECT_EQ(host.opened[0].Address, "/nonexistent/tty");
  EXPECT_EQ(Profile(), Original());
  EXPECT_TRUE(peer->Requests().empty());
}

}  // namespace
