// The simulator library in place of a controller: the real libSimvane.so from
// the build's bin/, programs compiled by the code engine, one scan per tick,
// answers to requests from the simulator's memory and where a scan stopped.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "model/LinkFrame.h"
#include "model/SimvaneBinding.h"
#include "model/TTvPLC.h"
#include "platform/Gbk.h"
#include "support/LinkTestHost.h"
#include "support/ModelFixture.h"
#include "support/RecordingHost.h"
#include "support/SimuFixture.h"

namespace {

using model_test::CompileNet;

using SimuBridgeTest = model_test::SimuFixture;
using model_test::kBin;

using model_test::kLdX0OutY0;

TEST_F(SimuBridgeTest, LoadingRefusesMissingAndIncompleteLibraries) {
  const std::string missing = folder_.string() + "/none";
  const std::string incomplete = std::string(kBin) + "/incomplete";
  plc.ResetProgramState(16, 0x400);
  for (const std::string& where : {missing, incomplete}) {
    SCOPED_TRACE(where);
    link.messages.clear();
    EXPECT_FALSE(plc.LoadSimulator(where.c_str()));
    ASSERT_EQ(link.messages.size(), 1u);
    EXPECT_EQ(link.messages[0], "Dll not found");
    EXPECT_EQ(TTvPLC::GetSimulatorVersion(where.c_str()), 0);
  }
  EXPECT_FALSE(plc.SimuLoaded());
  EXPECT_EQ(TTvPLC::GetSimulatorVersion(kBin), 12160224);
  // The program copy stops before the last 512 bytes of the image.
  uint8_t* image = plc.ProjectMem->Image;
  image[0x200] = 0x12;
  image[0xFDFF] = 0x34;
  image[0xFE00] = 0x56;
  image[0xFFFF] = 0x78;
  ASSERT_TRUE(plc.LoadSimulator(kBin));
  Code()[0xFE00] = Code()[0xFFFF] = 0;
  plc.SimuLoadProgram(false, false);
  EXPECT_EQ(Code()[0x200], 0x12);
  EXPECT_EQ(Code()[0xFDFF], 0x34);
  EXPECT_EQ(Code()[0xFE00], 0);
  EXPECT_EQ(Code()[0xFFFF], 0);
  // A refused library later leaves the loaded one bound.
  EXPECT_FALSE(plc.LoadSimulator(incomplete.c_str()));
  EXPECT_EQ(simvane_binding::Current()->SimulatorVersion(), 12160224);
}

TEST_F(SimuBridgeTest, ForcedInputDrivesAnOutputOnTheNextTick) {
  Start({kLdX0OutY0});
  ASSERT_TRUE(plc.SendBitControl("X0", '3'));
  EXPECT_EQ(Image()[0] & 1, 1);
  plc.ElementStatusTable[256] = 0x0100;
  const int rounds = link.roundsDone;
  plc.SimuTick();
  EXPECT_EQ(plc.ElementStatusTable[256], 0x0101);
  EXPECT_EQ(link.roundsDone, rounds + 1);
  EXPECT_EQ(Panel(3), "sc:1");
  // Not in RUN: no scan, the results are still copied.
  ASSERT_TRUE(plc.SendBitControl("X0", '4'));
  plc.SimRun = false;
  plc.SimuTick();
  EXPECT_EQ(plc.ElementStatusTable[256], 0x0101);
  EXPECT_EQ(plc.ElementStatusTable[0] & 1, 0);
}

// The user's pause is the one the run/pause and RUN commands set: while it
// holds, ticks copy results but scan nothing, and a start waits for it when asked to.
TEST_F(SimuBridgeTest, TheUsersPauseHoldsTheScans) {
  Start({kLdX0OutY0});
  rec.scanPaused = true;
  const uint16_t scans = plc.SimCounters[0];
  const int rounds = link.roundsDone;
  plc.SimuTick();
  plc.SimuTick();
  EXPECT_EQ(plc.SimCounters[0], scans);
  EXPECT_EQ(link.roundsDone, rounds + 2) << "the views still refresh";
  rec.scanPaused = false;
  plc.SimuTick();
  EXPECT_EQ(plc.SimCounters[0], scans + 1);
}

// Offline, nothing is simulated any more: the element table is emptied and
// the views told, so no page goes on showing the last simulated values.
TEST_F(SimuBridgeTest, GoingOfflineEmptiesTheSimulatedValues) {
  Start({kLdX0OutY0});
  ASSERT_TRUE(plc.SendBitControl("X0", '3'));
  plc.SimuTick();
  ASSERT_EQ(plc.ElementStatusTable[256] & 1, 1) << "Y0 on";
  const int rounds = link.roundsDone;
  plc.GoOffline();
  EXPECT_TRUE(std::all_of(plc.ElementStatusTable.begin(), plc.ElementStatusTable.end(),
                          [](uint16_t cell) { return cell == 0; }));
  EXPECT_EQ(link.roundsDone, rounds + 1);
}

TEST_F(SimuBridgeTest, BitControlSetsValueAndDisabledMaps) {
  Start({kLdX0OutY0});
  struct Case {
    const char* body;
    uint32_t offset;
    uint8_t mask;
    bool set;
  };
  const Case cases[] = {
      {"103M0100", 270, 0x10, true},     {"101M0100", 0xA00E, 0x10, true},
      {"102M0100", 0xA00E, 0x10, false}, {"104M0100", 270, 0x10, false},
      {"103Y0007", 32, 0x80, true},      {"101S0009", 0x9F00 + 134, 0x02, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    EXPECT_TRUE(Ask(c.body));
    EXPECT_EQ((Image()[c.offset] & c.mask) != 0, c.set);
  }
  link.messages.clear();
  EXPECT_FALSE(Ask("105M0100"));
  EXPECT_FALSE(Ask("103Q0100"));
  ASSERT_EQ(link.messages.size(), 2u);
  EXPECT_EQ(link.messages[0], "Monitting Error!!:M0100");
}

TEST_F(SimuBridgeTest, ReadsAreAnsweredFromTheSimulatorsMemory) {
  Start({kLdX0OutY0});
  ASSERT_TRUE(Ask("11FFFF10000200"));
  std::string expected;
  for (uint32_t a = 0x200; a < 0x300; ++a) expected += Format("%02X", plc.ProjectMem->Image[a]);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(plc.RecvBuf) + 6, 512), expected);
  // 0xFE00 on reads as 0xFF, and the read stops at the end of memory.
  ASSERT_TRUE(Ask("11FFFF1040FFFC"));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(plc.RecvBuf) + 6, 8), "FFFFFFFF");
  EXPECT_EQ(plc.RecvLen, 6 + 8 + 3);

  Image()[8848] = 0x34, Image()[8849] = 0x12;  // R5000
  Image()[8192] = 0x78, Image()[8193] = 0x56;  // R3840
  struct Case {
    const char* body;
    std::vector<uint16_t> words;
  };
  const Case cases[] = {
      {"150101>1388", {0x1234}}, {"150101>0F00", {0x5678}}, {"150201>0F0001>1388", {0x5678, 0x1234}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    ASSERT_TRUE(Ask(c.body));
    ASSERT_EQ(plc.ReplyWordCount, int(c.words.size()));
    EXPECT_EQ(
        std::vector<uint16_t>(plc.ReplyWordBuffer.begin(), plc.ReplyWordBuffer.begin() + c.words.size()),
        c.words);
  }
  // The register read of the pages works unchanged.
  uint16_t words[2] = {0, 0};
  EXPECT_TRUE(plc.ReadRegisters("R3840", words, false, false, 1));
  EXPECT_EQ(words[0], 0x5678);
  EXPECT_TRUE(plc.ReadRegisters("R5000", words, 2));
  EXPECT_EQ(words[0], 0x1234);
}

// The program readers take the simulated answer where they take a real one,
// not a reply left over from a controller the link talked to before.
TEST_F(SimuBridgeTest, ProgramReadersTakeTheSimulatedMemoryNotAnEarlierReply) {
  Start({kLdX0OutY0});
  const TPLCMem& m = *plc.ProjectMem;
  // What reading another block of a real controller left behind.
  const std::string stale = "110" + std::string(512, 'A');
  plc.LastReplyLen = int(
      link_frame::WriteFrame(1, reinterpret_cast<const uint8_t*>(stale.data()), stale.size(), plc.LastReply));

  std::vector<uint8_t> read(0x10000, 0);
  ASSERT_TRUE(plc.ReadPLCMemory(0x400, 0, read.data(), 0x600));
  EXPECT_TRUE(std::equal(read.begin(), read.begin() + 0x600, m.Image))
      << "the project's program, as simulated";

  const std::vector<uint8_t> before(m.Image, m.Image + 0x10000);
  plc.ReadSystemBlockHead();
  EXPECT_TRUE(std::equal(before.begin(), before.end(), m.Image)) << "the head read back is the project's own";

  // The answer is a whole frame, as a controller sends it.
  EXPECT_TRUE(link_frame::CheckReply(plc.LastReply, size_t(plc.LastReplyLen)));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(plc.LastReply) + 3, 3), "110");
}

TEST_F(SimuBridgeTest, WritesChangeTheSimulatedController) {
  Start({kLdX0OutY0});
  ASSERT_TRUE(Ask("170101=00641234"));
  EXPECT_EQ(Image()[15192], 0x34);
  EXPECT_EQ(Image()[15193], 0x12);
  ASSERT_TRUE(Ask("17010140000FFFA"));
  EXPECT_EQ(Image()[0x9F00], 0x05);
  EXPECT_EQ(Image()[0x9F01], 0x00);
  plc.SimuCopyResults();
  EXPECT_NE(plc.ElementStatusTable[0] & 0x10, 0);
  EXPECT_EQ(plc.ElementStatusTable[1] & 0x10, 0);
  EXPECT_NE(plc.ElementStatusTable[2] & 0x10, 0);
  EXPECT_EQ(plc.ElementStatusTable[4096 + 12168 - 4096 + 100], 0x1234);  // D100's cell
  // A value without its digits is refused, and what came before stays.
  link.messages.clear();
  EXPECT_FALSE(Ask("170201=00651111=0066"));
  EXPECT_EQ(Word(14992 + 202), 0x1111);
  EXPECT_EQ(link.messages.size(), 1u);
}

TEST_F(SimuBridgeTest, RunEditBlockMovesThePowerHistoryOnlyInRun) {
  Start({kLdX0OutY0});
  // The code words at 0x210-0x21F (history bits 8-15) powered, the block
  // 0x210-0x220 shrank by 3 words.
  const auto reset = [&] {
    Image()[0xA100] = 0;
    Image()[0xA100 + 1] = 0xFF;
    Image()[0xA100 + 2] = 0;
  };
  const auto bit = [&](int w) { return (Image()[0xA100 + w / 8] >> (w % 8) & 1) != 0; };
  plc.SimRun = false;
  reset();
  EXPECT_TRUE(Ask("1D000000031021002200"));
  EXPECT_EQ(Image()[0xA101], 0xFF);
  EXPECT_EQ(Image()[0xA100], 0);
  plc.SimRun = true;
  plc.ProjectMem->Image[0x300] = 0x99;
  EXPECT_TRUE(Ask("1D000000031021002200"));
  // The library copies the bits; behind the moved ones the new code's own follow.
  for (int w = 0; w < 13; ++w) EXPECT_EQ(bit(w), w >= 5) << w;
  EXPECT_EQ(Image()[0xA100 + 0x21], 0) << "nothing 256 words further on";
  EXPECT_EQ(Code()[0x300], 0x99);
}

// A network in front of a pulse-form box grows by a word in RUN: the box keeps
// its input history at its new place and does not run again while its input
// stays on.
TEST_F(SimuBridgeTest, APulseBoxBehindAGrownNetworkKeepsItsHistory) {
  const std::vector<uint16_t> before = {0x4001, 0xC101},
                              after = {0x4001, 0x8002, 0xC101};     // X1 (AND X2) to Y1
  const std::vector<uint16_t> pulseInc = {0x4000, 0xF096, 0x4000};  // X0: INC D0, pulse form
  Start({before, pulseInc});
  ASSERT_TRUE(plc.SendBitControl("X0", '3'));
  for (int i = 0; i < 3; ++i) plc.SimuTick();
  const uint32_t d0 = simvane::kRegD0;
  ASSERT_EQ(Word(d0), 1) << "counted once while X0 stays on";

  // The edited project: the first network one word longer, the box behind it.
  TPLCMem& m = *plc.ProjectMem;
  const std::vector<uint8_t> grown = model_test::CompileNet(after), box = model_test::CompileNet(pulseInc);
  ASSERT_EQ(grown.size(), model_test::CompileNet(before).size() + 2);
  const uint32_t oldEnd = m.ProgramEnd;
  uint32_t p = starts[0];
  for (const auto* code : {&grown, &box}) {
    std::memcpy(m.Image + p, code->data(), code->size());
    p += uint32_t(code->size());
  }
  m.Image[p] = m.Image[p + 1] = 0xFF;
  m.ProgramEnd = m.SubStart = uint16_t(p + 2);
  // As the editor sends it: one word more, the old code ending at the box's old place.
  ASSERT_TRUE(Ask(Format("1D000000%02X0%04X%04X0", 1u, unsigned(starts[1]), oldEnd + 2)));
  for (int i = 0; i < 3; ++i) plc.SimuTick();
  EXPECT_EQ(Word(d0), 1) << "the box did not take a new edge";
  EXPECT_TRUE(link.messages.empty());
}

TEST_F(SimuBridgeTest, BreakpointStopsTheScanAtItsNetwork) {
  Start({kLdX0OutY0, {0x4001, 0xC101}, {0x4002, 0xC102}});
  ASSERT_TRUE(plc.CanAddBreakPoint());
  plc.AddBreakPoint(starts[1]);
  plc.AddDisabledBreakPoint(starts[1]);
  // The scan stops in the first tick; the next tells where.
  plc.SimuTick();
  EXPECT_EQ(Word(simvane::kBreakState), 1);
  EXPECT_TRUE(link.boxes.empty());
  plc.SimuTick();
  ASSERT_EQ(link.boxes.size(), 1u);
  EXPECT_EQ(link.boxes[0], Format("1026:%s", Utf8ToGbk("位置中断发生\n暂停位置: 主单元一:N001 ").c_str()));
  EXPECT_TRUE(plc.SimPaused);
  EXPECT_TRUE(plc.SimStopped);
  EXPECT_TRUE(plc.IsBreakHitIn(starts[1], 2));
  ASSERT_FALSE(rec.shownNets.empty());
  EXPECT_EQ(rec.shownNets.back().first, plc.MainSections.Objects(0));
  EXPECT_EQ(rec.shownNets.back().second, 1);
  // Stopped: ticks copy results only.
  const uint16_t scans = plc.SimCounters[0];
  plc.SimuTick();
  EXPECT_EQ(plc.SimCounters[0], scans);
  plc.SimuContinue();
  EXPECT_FALSE(plc.SimStopped);
}

TEST_F(SimuBridgeTest, BreakConditionStopsAndIsTold) {
  // X0 on moves 5 into D100; the condition is checked after the instruction,
  // so the stop is told at the next network.
  Start({{0x4000, 0xF5AC, 5, 0x40C8}, kLdX0OutY0});
  EXPECT_EQ(plc.ShowBreakCondition(0), " NOT SET ");
  plc.SetBreakCondition(1, 2, 0xFFFF, 5, 100);
  EXPECT_EQ(plc.ShowBreakCondition(0x0210), "D100 EQU 5(0005H)[0210H]");
  ASSERT_TRUE(plc.SendBitControl("X0", '3'));
  plc.SimuTick();
  plc.SimuTick();
  ASSERT_EQ(link.boxes.size(), 1u);
  EXPECT_EQ(link.boxes[0], Format("1026:%s", Utf8ToGbk("内容中断发生\n暂停位置: 主单元一:N001 ").c_str()));
  EXPECT_TRUE(plc.IsStepStopIn(starts[1], 2));
  EXPECT_FALSE(plc.IsBreakHitIn(starts[1], 2));
  EXPECT_EQ(plc.ElementStatusTable[12168 + 100], 5);
  struct Case {
    uint8_t condition, kind;
    uint32_t width, value;
    uint16_t element;
    const char* text;
  };
  const Case cases[] = {
      {2, 0, 0xFFFF, 7, 32, "WY0 NEQ 7(0007H)"},
      {1, 0, 1, 1, 258, "M0 EQU 1(0001H)"},
      {1, 0, 8, 8, 0, "X3 EQU 1(0001H)"},  // the mask of bit 3
      {1, 0, 0x80, 0, 32, "Y7 EQU 0(0000H)"},
      {3, 5, 0xFFFFFFFF, 0, 1, "C201 CHG "},
      {1, 1, 0xFFFFFFFF, 70000, 5, "DR5 EQU 70000(00011170H)"},
      {9, 6, 0xFFFF, 0, 2, "F2"},
  };
  for (const Case& c : cases) {
    plc.SetBreakCondition(c.condition, c.kind, c.width, c.value, c.element);
    EXPECT_EQ(plc.ShowBreakCondition(0), c.text);
  }
}

// A condition met inside a network stops the scan before the next
// instruction: the editors are told its cell and drawn again.
TEST_F(SimuBridgeTest, AConditionStopInsideANetworkFindsTheCellOfTheNextInstruction) {
  // ORG X0, OUT Y0, OUT Y1: the second coil below the first; Y0 EQU 1 holds
  // once OUT Y0 has run, so the scan stops before OUT Y1.
  Start({{0x4000, 0xC100, 0xC101}});
  const TTvNet& net = *plc.MainSections.Objects(0)->Nets[0];
  plc.SetBreakCondition(1, 0, 1, 1, 32);
  ASSERT_EQ(plc.ShowBreakCondition(0), "Y0 EQU 1(0001H)");
  ASSERT_TRUE(plc.SendBitControl("X0", '3'));
  plc.SimuTick();
  plc.SimuTick();
  ASSERT_EQ(link.boxes.size(), 1u);
  EXPECT_EQ(link.boxes[0], Format("1026:%s", Utf8ToGbk("内容中断发生\n暂停位置: 主单元一:N000 ").c_str()));
  EXPECT_TRUE(plc.IsStepStopIn(net.Start, net.Length));
  EXPECT_GT(plc.SimBreakAddress, net.Start) << "inside the network";
  ASSERT_TRUE(plc.SimCellFound);
  EXPECT_EQ(plc.SimCellRow, 1);
  EXPECT_EQ(plc.SimCellCol, 10) << "Y1's coil";
  EXPECT_EQ(rec.rebuilds, 1) << "the editors draw the marker";
  // A position breakpoint marks no cell.
  plc.SimuContinue();
  plc.SetBreakCondition(0, 0, 0, 0, 0);
  plc.AddBreakPoint(net.Start);
  plc.SimuTick();
  plc.SimuTick();
  ASSERT_EQ(link.boxes.size(), 2u);
  EXPECT_FALSE(plc.SimCellFound);
}

// Where a stop address lies in a network's drawing: the first instruction at
// or after it, looked up in the engine's cell table.
TEST_F(SimuBridgeTest, FindCellOfAddressTakesTheNextInstructionsCell) {
  Start({kLdX0OutY0});  // the engine set for the project's model
  const std::vector<uint8_t> coils = CompileNet({0x4000, 0xC100, 0xC101});
  // ORG X0, (+1) R0 of two words, LD FO 0, OUT Y0: the box stands in columns 7-9.
  const std::vector<uint8_t> box = model_test::CodeBytes({0x4000, 0xFC96, 0x0000, 0x6FFC, 0xC100});
  // ORG X0, LD X1, OUT Y0: the engine refuses the unfinished block.
  const std::vector<uint8_t> refused = model_test::CodeBytes({0x4000, 0x6001, 0xC100});
  ASSERT_FALSE(coils.empty());
  const auto at = [&](const std::vector<uint8_t>& code, uint16_t word) {
    for (size_t i = 0; i + 1 < code.size(); i += 2)
      if ((code[i] << 8 | code[i + 1]) == word) return int(i);
    return -1;
  };
  const int y1 = at(coils, 0xC101);
  ASSERT_GT(y1, 0);
  constexpr uint16_t kStart = 0x400;
  const struct {
    const char* name;
    const std::vector<uint8_t>& code;
    int offset;  // from the network's start
    bool found;
    int row, col;
  } cases[] = {
      {"TheFirstContact", coils, 0, true, 0, 0},
      {"TheSecondCoil", coils, y1, true, 1, 10},
      {"PastTheLastInstruction", coils, int(coils.size()), false, 0, 0},
      {"BeforeTheNetwork", coils, -2, false, 0, 0},
      {"ABoxInItsMiddleColumn", box, 2, true, 0, 8},
      {"ABoxsSecondWordGoesOnToTheCelllessLoad", box, 4, false, 0, 0},
      {"TheCoilAfterTheBox", box, 8, true, 0, 10},
      {"RefusedCode", refused, 0, false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int row = -1, col = -1;
    EXPECT_EQ(plc.FindCellOfAddress(c.code.data(), int(c.code.size()), uint16_t(kStart + c.offset), kStart,
                                    row, col),
              c.found);
    if (!c.found) continue;
    EXPECT_EQ(row, c.row);
    EXPECT_EQ(col, c.col);
  }
}

TEST_F(SimuBridgeTest, BreakpointListsDropTheOldest) {
  Start({kLdX0OutY0});
  for (uint16_t a = 0; a < 21; ++a) {
    plc.AddBreakPoint(uint16_t(0x400 + 2 * a));
    plc.AddDisabledBreakPoint(uint16_t(0x400 + 2 * a));
  }
  int index = -1;
  EXPECT_FALSE(plc.FindBreakPoint(0x400, 2, index));
  EXPECT_FALSE(plc.FindDisabledBreakPoint(0x400, 2, index));
  ASSERT_TRUE(plc.FindBreakPoint(0x402, 2, index));
  EXPECT_EQ(index, 0);
  ASSERT_TRUE(plc.FindDisabledBreakPoint(0x428, 2, index));
  EXPECT_EQ(index, 19);
  EXPECT_FALSE(plc.CanAddBreakPoint());
  plc.DeleteBreakPoint(0);
  plc.DeleteDisabledBreakPoint(0);
  EXPECT_TRUE(plc.CanAddBreakPoint());
  uint16_t list[20];
  int count = 0;
  ASSERT_TRUE(plc.GetDisabledBreakPoints(list, count));
  EXPECT_EQ(count, 19);
  EXPECT_EQ(list[0], 0x404);
  plc.ClearBreakPoints();
  EXPECT_FALSE(plc.HasDisabledBreakPoints());
}

TEST_F(SimuBridgeTest, ScanModeRunsABatchAndStopSavesTheRegisters) {
  Start({kLdX0OutY0, {0x4001, 0xC101}});
  plc.SimScanMode = true;
  plc.SimScanTarget = 5;
  plc.SimuRunScans(0);
  EXPECT_EQ(plc.SimCounters[0], 5);
  EXPECT_EQ(Panel(3), "sc:5(5)");
  // A breakpoint inside ends the batch early.
  plc.AddBreakPoint(starts[1]);
  plc.SimuRunScans(0);
  EXPECT_EQ(plc.SimCounters[0], 6);
  EXPECT_TRUE(plc.SimStopped);
  plc.ClearBreakPoints();

  std::filesystem::remove("PlcRegStatus.bin");
  plc.SimuStop();
  EXPECT_TRUE(std::filesystem::exists("PlcRegStatus.bin"));
  plc.GoOffline();
  EXPECT_FALSE(plc.Simulating());
  EXPECT_EQ(Panel(3), "");
  EXPECT_EQ(Panel(17), "");
  std::filesystem::remove("PlcRegStatus.bin");
}

TEST_F(SimuBridgeTest, SlaveAnswerWithoutClientIsDropped) {
  Start({kLdX0OutY0});
  plc.SlaveMode = true;
  plc.SlaveReplyPending = true;
  plc.SimRun = false;
  plc.SimuTick();
  EXPECT_FALSE(plc.SlaveReplyPending);
  EXPECT_TRUE(link.written.empty());
}

TEST_F(SimuBridgeTest, FunctionSupportComesFromTheLibrary) {
  Start({kLdX0OutY0});
  EXPECT_TRUE(plc.IsSimuFunctionSupported(255));
  const uint8_t* flags = plc.SimInterface()->SimFunctionFlags;
  for (int code = 0; code < 255; ++code)
    EXPECT_EQ(plc.IsSimuFunctionSupported(uint8_t(code)), flags[code] != 0);
  plc.GoOffline();
  EXPECT_FALSE(plc.IsSimuFunctionSupported(255));
}

}  // namespace
