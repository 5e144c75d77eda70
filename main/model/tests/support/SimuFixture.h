#pragma once
// The real simulator library (libSimvane.so from the build's bin/) as the
// controller of a central PLC object on a recording link host: a project of
// networks compiled by the code engine, cold-started and in RUN.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "model/SimvaneBinding.h"
#include "model/TTvPLC.h"
#include "simvane/Simvane.h"
#include "support/LinkTestHost.h"
#include "support/ModelFixture.h"
#include "support/RecordingHost.h"

namespace model_test {

inline const char* const kBin = QUILLON_BIN_DIR;
// "LD X0, OUT Y0".
inline const std::vector<uint16_t> kLdX0OutY0 = {0x4000, 0xC100};

class SimuFixture : public testing::Test {
 protected:
  // The library reads and writes its register file in the working folder.
  static void SetUpTestSuite() {
    std::string pattern = (std::filesystem::temp_directory_path() / "simubridgeXXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
  }
  static void TearDownTestSuite() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
  }

  void SetUp() override {
    ModelHost h = link.Host();
    h.editors = &rec;
    h.mainWindow = &rec;
    h.modules = &rec.modules;
    plc.SetHost(h);
    link.Attach(plc);
  }

  // A project of these networks (seed code compiled by the engine) in the
  // simulator, cold-started and in RUN.
  void Start(const std::vector<std::vector<uint16_t>>& seeds) {
    plc.ClearProgram();
    plc.ResetProgramState(16, 0x400);
    TPLCMem& m = *plc.ProjectMem;
    uint32_t p = m.GetLadderHead();
    starts.clear();
    for (const auto& seed : seeds) {
      const std::vector<uint8_t> code = CompileNet(seed);
      ASSERT_FALSE(code.empty());
      starts.push_back(uint16_t(p));
      std::memcpy(m.Image + p, code.data(), code.size());
      p += uint32_t(code.size());
    }
    m.Image[p] = m.Image[p + 1] = 0xFF;
    p += 2;
    m.SubStart = uint16_t(p);
    m.ProgramEnd = uint16_t(p);
    m.UpdateChecksums(false);
    ASSERT_TRUE(plc.ImageToSections(nullptr, nullptr));
    ASSERT_TRUE(plc.LoadSimulator(kBin));
    plc.ResetSimuBreak();
    plc.SetBreakCondition(0, 0, 0, 0, 0);
    ASSERT_TRUE(plc.StartSimulator());
    plc.SimColdStart = true;
    plc.SimuClearStop();
    plc.SimuLoadProgram(true, true);
    plc.SimRun = true;
    link.boxes.clear();
    link.messages.clear();
  }

  uint8_t* Image() { return plc.SimInterface()->SimRegImage; }
  uint8_t* Code() { return plc.SimInterface()->SimProgramArea; }
  uint16_t Word(uint32_t off) { return uint16_t(Image()[off] | Image()[off + 1] << 8); }
  bool Ask(const std::string& body) { return plc.SendAndWait(body.data(), int(body.size()), false, false); }
  std::string Panel(int n) { return link.panels.count(n) != 0 ? std::string(link.panels[n]) : std::string(); }

  model_test::LinkTestHost link;
  model_test::RecordingHost rec;
  TTvPLC plc;
  std::vector<uint16_t> starts;
  static inline std::filesystem::path folder_, previous_;
};

}  // namespace model_test
