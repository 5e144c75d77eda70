// The stand-alone simulated controller as the tester drives it: a fault plan
// per step on its standard input, the faults that met their request, a dump
// of its memory and its RUN state, the copies it took after a fault, and the
// register file's blocks, all over a real TCP connection on 127.0.0.1.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "peer/PeerProcess.h"
#include "peer/PeerScript.h"
#include "simvane/Simvane.h"

namespace {

class SimulatedControllerPlan : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    process_ = peer::PeerProcess::Start(std::string(QUILLON_BIN_DIR) + "/quillon_simcontroller",
                                        {QUILLON_BIN_DIR}, folder_.path().toStdString());
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(process_->Port());
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(fd_, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
  }
  void TearDown() override {
    if (fd_ >= 0) close(fd_);
    process_.reset();
  }

  // The body of the controller's answer to a request of body; "" when none
  // comes within a second.
  std::string Ask(const std::string& body) {
    const std::string frame = peer::Frame(1, body);
    EXPECT_EQ(write(fd_, frame.data(), frame.size()), ssize_t(frame.size()));
    std::string reply;
    while (reply.empty() || reply.back() != peer::kETX) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 1000) <= 0) return "";
      char buf[1024];
      const ssize_t n = read(fd_, buf, sizeof buf);
      if (n <= 0) return "";
      reply.append(buf, size_t(n));
    }
    return peer::BodyOf(reply);
  }

  QTemporaryDir folder_;
  std::unique_ptr<peer::PeerProcess> process_;
  int fd_ = -1;
};

TEST_F(SimulatedControllerPlan, FaultsOfTheStepMeetTheirRequestsAndTheMemoryIsDumped) {
  // D0 written with "17", read with "15" and in the register file's block 108 ("21").
  const std::string writeD0 =
                        "1701"
                        "01=0000"
                        "1234",
                    readD0 =
                        "1501"
                        "01=0000";
  EXPECT_EQ(process_->Ask("plan 17.1=refuse:1 15.2=silent:1"), "ok");
  EXPECT_EQ(Ask(writeD0), "171") << "the first write refused";
  EXPECT_EQ(Ask(readD0).substr(0, 3), "150");
  EXPECT_EQ(Ask(readD0), "") << "the second read unanswered";
  EXPECT_EQ(Ask(writeD0), "170");
  EXPECT_EQ(Ask(readD0), "1501234");
  EXPECT_EQ(process_->Ask("fired"), "ok 17.1=refuse:1 15.2=silent:1");
  EXPECT_EQ(Ask("2100").substr(0, 7), "2101234") << "block 108 begins with D0";

  // A new step counts from 1 again; the plan it had is gone.
  EXPECT_EQ(process_->Ask("plan 15.1=drop"), "ok");
  EXPECT_EQ(process_->Ask("fired"), "ok");
  EXPECT_EQ(process_->Ask("state"), "ok stop");

  const std::string dump = (folder_.path() + "/memory.bin").toStdString();
  ASSERT_EQ(process_->Ask("dump " + dump), "ok");
  std::ifstream in(dump, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), simvane::kProgramAreaSize + simvane::kRegImageSize);
  EXPECT_EQ(bytes.substr(simvane::kProgramAreaSize + simvane::kRegD0, 2), "\x34\x12");

  EXPECT_EQ(process_->Ask("plan 15.1=nonsense"), "bad 15.1=nonsense");
  EXPECT_EQ(process_->Ask("what"), "bad what");
}

// A write refused and sent again: the controller tells which request the
// fault met and that it took the copy, both bodies as hex words.
TEST_F(SimulatedControllerPlan, ACopyTakenAfterARefusalIsTold) {
  const std::string writeD0 = "170101=00001234";
  const std::string hex = peer::HexWord(writeD0);
  EXPECT_EQ(process_->Ask("plan 17.1=refuse:2"), "ok");
  EXPECT_EQ(Ask(writeD0), "172");
  EXPECT_EQ(process_->Ask("answered"), "ok") << "nothing taken yet";
  EXPECT_EQ(Ask("150101=0000").substr(0, 3), "150");
  EXPECT_EQ(Ask(writeD0), "170");
  EXPECT_EQ(process_->Ask("firedbodies"), "ok " + hex);
  EXPECT_EQ(process_->Ask("answered"), "ok 17.2=0:" + hex) << "the read had no fault";
  EXPECT_EQ(process_->Ask("plan"), "ok");
  EXPECT_EQ(process_->Ask("answered"), "ok");
}

// A program change whose answer was lost comes again byte for byte, as the
// link sends it on its clock: the controller takes it once. A change that
// happens to carry the same bytes later, over memory changed since, is taken.
TEST_F(SimulatedControllerPlan, AProgramChangeSentAgainIsTakenOnce) {
  // Four bytes at 0x0200; then four more inserted before them, the code
  // behind moving up two words.
  const std::string put =
      "1D5A3C01"
      "00"
      "00040200"
      "AABBCCDD"
      "0";
  const std::string insert =
      "1D5A3C02"
      "020"
      "02000204"
      "00040200"
      "11223344"
      "0";
  const std::string other =
      "1D5A3C03"
      "00"
      "00040300"
      "55667788"
      "0";
  const auto programAt = [this](size_t at, size_t count) {
    const std::string dump = (folder_.path() + "/memory.bin").toStdString();
    EXPECT_EQ(process_->Ask("dump " + dump), "ok");
    std::ifstream in(dump, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes.size() < at + count ? std::string() : bytes.substr(at, count);
  };
  EXPECT_EQ(Ask(put).substr(0, 3), "1D0");
  EXPECT_EQ(process_->Ask("plan 1D.1=lost"), "ok");
  EXPECT_EQ(Ask(insert), "") << "the answer lost";
  EXPECT_EQ(Ask(insert).substr(0, 3), "1D0") << "the copy answered";
  EXPECT_EQ(programAt(0x200, 12), std::string("\x11\x22\x33\x44\xAA\xBB\xCC\xDD\xFF\xFF\xFF\xFF", 12));

  EXPECT_EQ(process_->Ask("plan"), "ok");
  EXPECT_EQ(Ask(other).substr(0, 3), "1D0");
  EXPECT_EQ(Ask(insert).substr(0, 3), "1D0");
  // Taken: its move shifts the four bytes it wrote the first time.
  EXPECT_EQ(programAt(0x200, 12), std::string("\x11\x22\x33\x44\x11\x22\x33\x44\xFF\xFF\xFF\xFF", 12));
  EXPECT_EQ(programAt(0x300, 4), "\x55\x66\x77\x88");
}

}  // namespace
