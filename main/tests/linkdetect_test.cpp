// Automatic detection from the connection manager against a scripted
// controller on a real pseudo-terminal. The controller answers only when the
// station and the line settings match its own: the speed it reads from the
// terminal; data bits and parity (a pseudo-terminal always reports 8 bits
// without parity) from the serial component as the link opened it.
#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <memory>
#include <mutex>

#include "link/TFormLink.h"
#include "link/TFormProgressBar.h"
#include "platform/StringTable.h"
#include "support/SerialLinkFixture.h"

namespace {

// The line settings of a request as the controller saw them.
struct SeenTry {
  int station;
  int baud;
  int bits;
  char parity;  // 'N', 'O', 'E'
  bool operator==(const SeenTry&) const = default;
};

// GoogleTest prints a mismatch through this operator, so a failed comparison shows the settings
// rather than raw bytes.
std::ostream& operator<<(std::ostream& os, const SeenTry& t) {
  return os << "{" << t.station << ", " << t.baud << ", " << t.bits << ", " << t.parity << "}";
}

// Ties the dialog, the serial component and the scripted controller together: Opened notes the
// line settings, Answer pairs them with the next request, and the tests compare the resulting list
// in Tries with the expected search order.
class LinkDetect : public SerialLinkTest {
 protected:
  void SetUp() override {
    SerialLinkTest::SetUp();
    Script([this](const std::string& request) { return Answer(request); });
    // These values must agree with Original(), which the tests use to tell whether the profile was
    // put back.
    WriteLinkIni("[LINK]\nL00=联机1\nDefault=联机1\n[联机1]\nTYPE=RS232\nSTATION=1\nPORT=" +
                 peer->DevicePath() + "\nBAUD=9600\nPARITY=0\nDATA=3\nSTOP=0\n");
    form = std::make_unique<TFormLink>(host);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  }
  void TearDown() override {
    // The form was built on host, so it goes before the base fixture takes its parts down.
    form.reset();
    SerialLinkTest::TearDown();
  }
  void Opened() override {
    std::lock_guard<std::mutex> lock(mutex_);
    // ByteSize counts from 5 bits: code 2 is 7 bits, code 3 is 8. Parity codes index "NOE", and
    // the clamp keeps a code above 2 inside the string.
    lineBits_ = int(comm.ByteSize()) + 5;
    lineParity_ = "NOE"[std::min(int(comm.Parity()), 2)];
  }

  // The controller: station 3 at 19200 baud, 7 data bits, even parity.
  peer::Answer Answer(const std::string& request) {
    // Zeroed first, so a failed ioctl leaves speed 0, which matches nothing.
    termios2 t{};
    ::ioctl(slave, TCGETS2, &t);
    const int station = StationOf(request);
    std::lock_guard<std::mutex> lock(mutex_);
    // Recorded before the match is decided, so unanswered tries count too.
    tries.push_back({station, int(t.c_ospeed), lineBits_, lineParity_});
    if (!answering || !(tries.back() == SeenTry{3, 19200, 7, 'E'})) return {};
    const std::string body = peer::BodyOf(request);
    // The literal is split because a hex escape would swallow the digits after it. Its "61" is the
    // low byte of the sum from 0x02 through "0336003", which is 0x161.
    if (body == "36")
      return {
          {"\x02"
           "033600361"
           "\x03"}};
    return {{peer::ReplyTo(request, 0)}};
  }

  void Detect(const ProbePlan& plan) {
    host.searchAnswer = ProbeSearch{plan, ""};
    QTest::mouseClick(form->ButtonAuto, Qt::LeftButton);
  }
  // Returns a copy taken under the lock that Answer holds while it appends.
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
    // The form keeps the name in GBK, while the literals here are UTF-8.
    p.Name = GbkToUtf8(p.Name);
    return p;
  }

  std::unique_ptr<TFormLink> form;
  bool answering = true;
  std::vector<SeenTry> tries;

 private:
  std::mutex mutex_;
  // Until a port is opened, these starting values match no setting the controller accepts.
  int lineBits_ = 0;
  char lineParity_ = '?';
};

const ProbePlan kVkeStations3To4{ProbeSeries::Vke, false, true, 3, 4};

TEST_F(LinkDetect, FindsTheControllerAndGoesOnlineOnYes) {
  answers = {QMessageBox::Yes};
  Detect(kVkeStations3To4);
  ASSERT_EQ(host.searchPorts, std::vector<AnsiString>{peer->DevicePath()});
  const std::vector<std::string> requests = peer->Requests();
  // Speeds 9600 and 14400 stay silent, 19200 answers, and the fourth request is the follow-up
  // "36".
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(Tries()[0], (SeenTry{3, 9600, 7, 'E'}));
  EXPECT_EQ(Tries()[1], (SeenTry{3, 14400, 7, 'E'}));
  // Station "03", command "2A", then the checksum: 02+30+33+32+41 is D8 in hex.
  EXPECT_EQ(peer::Hex(requests[2]), "02 30 33 32 41 44 38 03");
  EXPECT_EQ(peer::BodyOf(requests[3]), "36");

  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, Question());
  EXPECT_EQ(boxes[0].caption, std::string("PLC联机检知"));
  EXPECT_EQ(boxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_FALSE(form->isVisible());
  LinkIniInf found = Original();
  found.ValueA = 19200;
  // Codes, not quantities: 2 stands for 7 data bits here and for even parity in ValueB.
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
  // Speed changes fastest, then data bits, parity and station: 15 speeds by 2 sizes by 3 parities
  // make 90 tries a station, so index 90 starts station 4.
  ASSERT_EQ(seen.size(), 180u);
  EXPECT_EQ(seen[15], (SeenTry{3, 9600, 8, 'E'}));
  EXPECT_EQ(seen[30], (SeenTry{3, 9600, 7, 'O'}));
  EXPECT_EQ(seen[89], (SeenTry{3, 4800, 8, 'N'}));
  EXPECT_EQ(seen[90], (SeenTry{4, 9600, 7, 'E'}));
  EXPECT_EQ(seen[179], (SeenTry{4, 4800, 8, 'N'}));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text,
            std::string(
                "无可联机之PLC,请检查PLC电源或连接线,\n或PLC此通讯端口已被程序占用(请由其它通讯端口联机)!"));
  EXPECT_EQ(boxes[0].caption, std::string("PLC联机检知"));
  EXPECT_EQ(Profile(), Original());
  // One opening per try.
  EXPECT_EQ(host.opened.size(), 180u);
}

TEST_F(LinkDetect, VksOnPortZeroTriesFiveRatesAtStation255) {
  // The plan's range 1 to 1 is not used: requests go to station 255, which the controller at
  // station 3 leaves unanswered.
  Detect({ProbeSeries::Vks, true, false, 1, 1});
  const std::vector<SeenTry> want = {{255, 9600, 7, 'E'},
                                     {255, 19200, 7, 'E'},
                                     {255, 38400, 7, 'E'},
                                     {255, 57600, 7, 'E'},
                                     {255, 115200, 7, 'E'}};
  EXPECT_EQ(Tries(), want);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text,
            std::string(
                "无可联机之PLC,请检查PLC电源或连接线,\n或PLC此通讯端口已被程序占用(请由其它通讯端口联机)!"));
}

TEST_F(LinkDetect, PortThatDoesNotOpenEndsWithAnError) {
  // Set directly because Detect leaves the port field empty.
  host.searchAnswer = ProbeSearch{kVkeStations3To4, "/nonexistent/tty"};
  QTest::mouseClick(form->ButtonAuto, Qt::LeftButton);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, std::string("通讯端口开启发生错误,请检查设定或其它程序是否有使用通讯端口!"));
  EXPECT_EQ(boxes[0].caption, std::string("联机至PLC"));
  // A failed opening ends the search at once instead of running through the remaining settings.
  ASSERT_EQ(host.opened.size(), 1u);
  EXPECT_EQ(host.opened[0].Address, "/nonexistent/tty");
  EXPECT_EQ(Profile(), Original());
  EXPECT_TRUE(peer->Requests().empty());
}

}  // namespace
