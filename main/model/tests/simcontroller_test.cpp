// The simulated controller as a process of its own (testing/peer): a project
// compiled by the code engine goes to it over 127.0.0.1 as to any controller,
// RUN starts the simulator library's scans on its clock, and what the program
// drives is read back through the link.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "model/TTvPLC.h"
#include "peer/PeerProcess.h"
#include "support/LinkTestHost.h"
#include "support/ProgramImages.h"
#include "support/RecordingHost.h"

namespace {

using model_test::CompileNet;

// C0 counts the rising edges of M1921, the relay that toggles every 50 ms;
// X1 (off) resets it.
const std::vector<uint16_t> kCountTenthSeconds = {0x4F91, 0x6001, 0xF140, 30000, 0x0590};
// "LD X0, OUT Y0".
const std::vector<uint16_t> kLdX0OutY0 = {0x4000, 0xC100};

class SimulatedControllerTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "simcontrollerXXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    process = peer::PeerProcess::Start(std::string(QUILLON_BIN_DIR) + "/quillon_simcontroller", {}, folder_);
    ModelHost h = link.Host();
    h.mainWindow = &window;
    h.editors = &window;
    h.modules = &window.modules;
    plc.SetHost(h);
    link.Attach(plc);
    link.ConnectTcp(process->Port());
    plc.TimeOut = 1;
    plc.Retry = 5;
    plc.ResetProgramState(16, 0x400);
    ASSERT_TRUE(plc.OpenTCPClient());
    plc.SetConnected(true);
    plc.SetCPUType(0x4FF);
    plc.RefreshStatus(false);
    ASSERT_TRUE(plc.StatusValid);
  }
  void TearDown() override {
    process.reset();
    std::filesystem::remove_all(folder_);
  }

  // The project of these networks, downloaded as a whole.
  void Download(const std::vector<std::vector<uint16_t>>& seeds) {
    TPLCMem& m = *plc.ProjectMem;
    uint32_t p = m.GetLadderHead();
    for (const auto& seed : seeds) {
      const std::vector<uint8_t> code = CompileNet(seed);
      ASSERT_FALSE(code.empty());
      std::memcpy(m.Image + p, code.data(), code.size());
      p += uint32_t(code.size());
    }
    m.Image[p] = m.Image[p + 1] = 0xFF;
    m.SubStart = m.ProgramEnd = uint16_t(p + 2);
    m.UpdateChecksums(false);
    ASSERT_TRUE(plc.ImageToSections(nullptr, nullptr));
    ASSERT_TRUE(plc.StartWriteToPLC(1));
    for (int pumps = 0; plc.AwaitingReply && pumps < 4000; ++pumps) link.Pump(0);
    ASSERT_EQ(plc.XferMode, xmIdle);
    ASSERT_EQ(plc.LinkResult, 0);
  }

  uint16_t Read(const char* ref) {
    uint16_t word = 0xEEEE;
    EXPECT_TRUE(plc.ReadRegisters(ref, &word, false, false, 1)) << ref;
    return word;
  }
  // The register read again until it holds more than value (5 s at most).
  uint16_t ReadAbove(const char* ref, uint16_t value) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    uint16_t word = Read(ref);
    while (word <= value && std::chrono::steady_clock::now() < end) {
      Wait(20);
      word = Read(ref);
    }
    return word;
  }
  static void Wait(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

  std::string folder_;
  std::unique_ptr<peer::PeerProcess> process;
  model_test::LinkTestHost link;
  model_test::RecordingHost window;
  TTvPLC plc;
};

TEST_F(SimulatedControllerTest, ADownloadedCounterRisesInRunAndHoldsInStop) {
  Download({kLdX0OutY0, kCountTenthSeconds});
  EXPECT_EQ(Read("C0"), 0) << "nothing counts before RUN";
  ASSERT_TRUE(plc.RunPLC(3));
  const uint16_t first = ReadAbove("C0", 0);
  EXPECT_GT(first, 0);
  EXPECT_GT(ReadAbove("C0", first), first);

  ASSERT_TRUE(plc.StopPLC(3));
  const uint16_t stopped = Read("C0");
  Wait(300);
  EXPECT_EQ(Read("C0"), stopped) << "no scans in STOP";
}

// The registers the link writes are the library's: the program sees them.
TEST_F(SimulatedControllerTest, AWrittenRegisterReachesTheProgram) {
  // LDI M1000 (always on), MOV D0 D1.
  Download({{0x5BF8, 0xF4AC, 0x4000, 0x4002}});
  ASSERT_TRUE(plc.RunPLC(3));
  ASSERT_TRUE(plc.WriteRegister("D0", 0x1234, false));
  EXPECT_EQ(ReadAbove("D1", 0), 0x1234);
}

// A monitor round asks for bit areas beside registers: the relay the program
// toggles is seen both on and off, and the count it drives rises with it.
TEST_F(SimulatedControllerTest, AMonitorRoundReadsBitsAndRegisters) {
  Download({kLdX0OutY0, kCountTenthSeconds});
  ASSERT_TRUE(plc.RunPLC(3));
  TStringList refs;
  for (const char* ref : {"X0", "M1921", "C0", "Y0"}) refs.Add(ref);
  ASSERT_TRUE(plc.AddMonitorList(&refs));
  constexpr size_t kM1921Cell = 2064 + 1921;
  const uint16_t before = plc.ElementStatusTable[kM1921Cell];
  bool seenOn = false, seenOff = false;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  ASSERT_TRUE(plc.SendMonitorRequest());
  while (!(seenOn && seenOff) && std::chrono::steady_clock::now() < end) {
    link.Pump(5);
    if (!plc.AwaitingReply) plc.SendMonitorRequest();
    const uint16_t cell = plc.ElementStatusTable[kM1921Cell];
    (cell & 0x01 ? seenOn : seenOff) = true;
    EXPECT_EQ(cell & 0x10, 0) << "nothing is disabled";
  }
  EXPECT_TRUE(seenOn && seenOff) << "M1921 started as " << before;
  EXPECT_EQ(plc.MonitorErrors, 0);
  EXPECT_TRUE(plc.RemoveMonitorList(&refs));
}

// A program that names no port (it printed something else, ended, or was
// never there) is an error that says what it printed, not a wait forever.
TEST(PeerProcessTest, AProgramThatNamesNoPortIsRefused) {
  const struct {
    const char* program;
    std::vector<std::string> args;
    const char* said;
  } cases[] = {
      {"/bin/echo", {"listening"}, "\"listening\n\""},
      {"/bin/true", {}, "\"\""},
      {"/nonexistent/quillon_simcontroller", {}, "\"\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    try {
      peer::PeerProcess::Start(c.program, c.args, std::filesystem::temp_directory_path().string());
      ADD_FAILURE() << "started";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.said), std::string::npos) << e.what();
    }
  }
}

}  // namespace
