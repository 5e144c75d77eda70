// The comparisons with a controller on 127.0.0.1: its program memory read
// block by block and compared with the project, its registers compared
// with a register backup, and the byte order of such a backup.
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "model/TTvPLC.h"
#include "model/TextFormat.h"
#include "platform/Gbk.h"
#include "platform/StringTable.h"
#include "support/ProgramImages.h"
#include "support/RegisterFixture.h"

namespace {

using model_test::RegisterTest;
using List = std::vector<std::string>;

class CompareLinkTest : public RegisterTest {
 protected:
  // A project of a few units' networks; the controller holds the same image.
  model_test::LaidProgram LayProject() {
    const model_test::LaidProgram laid = model_test::LayProgram(plc, 12, 4);
    EXPECT_TRUE(plc.ImageToSections(nullptr, nullptr));
    std::memcpy(controller->memory.data(), Image(), TPLCMem::kImageSize);
    return laid;
  }
  // Reads the controller's program and compares it, as the main window does.
  void ReadAndCompare() {
    std::vector<uint8_t> buffer(TPLCMem::kImageSize, 0xFF);
    ASSERT_TRUE(plc.ReadPLCMemory(1100, 0, buffer.data(), TPLCMem::kImageSize));
    plc.CompareLadderWithPLC(1100, buffer.data(), TPLCMem::kImageSize, 0);
  }
  std::string Box(int textId) const { return "1060:" + LoadStr(textId); }
};

TEST_F(CompareLinkTest, TheProgramMemoryIsReadInBlocksOf256Bytes) {
  Online(1100);
  for (size_t i = 0; i < controller->memory.size(); ++i) controller->memory[i] = uint8_t(i * 13 + 1);
  std::vector<uint8_t> buffer(TPLCMem::kImageSize, 0xFF);
  ASSERT_TRUE(plc.ReadPLCMemory(1100, 0, buffer.data(), TPLCMem::kImageSize));
  const List bodies = Bodies();
  ASSERT_EQ(bodies.size(), 256u);
  EXPECT_EQ(bodies.front(), "115A3C10000000");
  EXPECT_EQ(bodies.back(), "115A3C1000FF00");
  EXPECT_EQ(buffer, controller->memory);
  ASSERT_GE(link.compareProgress.size(), 3u);
  EXPECT_EQ(link.compareProgress.front(), "show 1060");
  EXPECT_EQ(link.compareProgress[link.compareProgress.size() - 2], "100");
  EXPECT_EQ(link.compareProgress.back(), "close");
}

TEST_F(CompareLinkTest, ACancelOrARefusedBlockEndsTheRead) {
  Online(1100);
  std::vector<uint8_t> buffer(TPLCMem::kImageSize, 0xFF);
  // Cancelled while the third position shows (the first is the window's own).
  link.cancelAfter = 3;
  EXPECT_FALSE(plc.ReadPLCMemory(1100, 0, buffer.data(), TPLCMem::kImageSize));
  EXPECT_EQ(Bodies().size(), 2u);
  EXPECT_EQ(link.compareProgress.back(), "close");
  Forget();
  link.cancelAfter = -1;
  controller->refuseCommand = "11";
  controller->refusalsLeft = 1;
  EXPECT_FALSE(plc.ReadPLCMemory(1100, 0, buffer.data(), TPLCMem::kImageSize));
  EXPECT_EQ(Bodies().size(), 1u);
}

TEST_F(CompareLinkTest, AnIdenticalControllerGivesOnlyTheInformation) {
  LayProject();
  Online(1100);
  ReadAndCompare();
  EXPECT_EQ(link.boxes, List{Box(1061)});
  EXPECT_EQ(link.summaries, 0);
}

TEST_F(CompareLinkTest, DifferencesGiveTheSummaryAndTheReport) {
  const model_test::LaidProgram laid = LayProject();
  Online(1100);
  // An interrupt vector byte and a network changed in its operand.
  controller->memory[310] ^= 0x01;
  controller->memory[laid.mainStarts[3] + 1] ^= 0x01;
  ReadAndCompare();
  EXPECT_TRUE(link.boxes.empty());
  ASSERT_EQ(link.summaries, 1);
  ASSERT_EQ(link.summaryCounts.size(), 10u);
  EXPECT_EQ(link.summaryCounts[9], "1") << "interrupt vectors";
  EXPECT_EQ(link.summaryCounts[4], "1") << "main-program networks";
  ASSERT_EQ(link.reportLines.size(), 4u);
  EXPECT_EQ(link.reportLines[0], "Main_Program diffrerent are   1 nets");
  const std::string line = link.reportLines[2];
  EXPECT_NE(line.find(":N003~N003 != PLC:N003~N003"), std::string::npos) << line;
  EXPECT_NE(line.rfind("Project:", 0), 0u) << "the unit is named: " << line;
  EXPECT_EQ(plc.CompareResult.intVectors, 1);
}

class OlderCompareTest : public RegisterTest {
 protected:
  // An older controller's program memory whose sum byte is right.
  std::vector<uint8_t> OlderImage(uint16_t rorSize) {
    TPLCMem m;
    EXPECT_TRUE(m.Init(64, 0x3F0));
    m.SetRORSize(rorSize);
    std::vector<uint8_t> image(m.Image, m.Image + TPLCMem::kImageSize);
    std::fill(image.begin() + 0x67F4, image.begin() + 0x67FA, uint8_t(' '));  // no password
    image[0x67FB] = uint8_t(std::accumulate(image.begin(), image.begin() + 0x67FB, 0u));
    return image;
  }
};

TEST_F(OlderCompareTest, ABadSumOrAnotherRorSizeEndsTheComparison) {
  plc.ResetProgramState(64, 0x3F0);
  plc.ProjectMem->SetRORSize(10);
  std::vector<uint8_t> image = OlderImage(12);
  plc.CompareLadderWithPLC(0x300, image.data(), 0x6800, 0);
  EXPECT_EQ(link.boxes, List{"1060:" + Utf8ToGbk("ROR的数量不一致(  10 !=   12)")});
  link.boxes.clear();
  image[0x67FB] ^= 0x01;
  plc.CompareLadderWithPLC(0x300, image.data(), 0x6800, 0);
  EXPECT_EQ(link.boxes, List{"1060:" + Utf8ToGbk("PLC之程序检查码错误")});
  EXPECT_EQ(link.summaries, 0);
}

TEST_F(CompareLinkTest, RegistersAreComparedWithTheBackupAreaByArea) {
  Online(1100);
  link.sysBackAreas = {SysBackArea::TimerCounter};
  plc.SysBackupTable[14378 + 5] = 0x0010;  // T5 in the backup
  registers->SetWord(';', 5, 0x0011);      // T5 in the controller
  EXPECT_TRUE(plc.CompareRegistersWithPLC());
  EXPECT_EQ(Bodies().size(), 9u) << "T0-T255 in 4, C0-C199 in 4, C200-C255 in 1";
  const std::vector<AnsiString> expected = {Utf8ToGbk("缓存器地址: TMR005:0010H PLC:0011H ")};
  EXPECT_EQ(plc.RegCompareLines, expected);
  EXPECT_EQ(link.registerDiffs, expected);
  EXPECT_EQ(link.compareProgress, (List{"show 1062", "0", "50", "89", "100", "close"}));
}

// D3072-D4095 share the general registers' row: compared only when the
// backup holds them, never from what an earlier file left in the table.
TEST_F(CompareLinkTest, HighDataRegistersAreComparedOnlyFromABackupHoldingThem) {
  for (const bool held : {false, true}) {
    SCOPED_TRACE(held);
    Online(1100);
    link.sysBackAreas = {SysBackArea::Registers};
    plc.SysBackupHasHighD = held;
    plc.SysBackupTable[14946 + 2] = 0x0007;  // D3074 in the table; the controller holds 0
    EXPECT_TRUE(plc.CompareRegistersWithPLC());
    const std::vector<AnsiString> diff = {Utf8ToGbk("缓存器地址: D3074:0007H PLC:0000H ")};
    EXPECT_EQ(plc.RegCompareLines, held ? diff : std::vector<AnsiString>{});
  }
}

TEST_F(CompareLinkTest, ACancelOrAFailedReadLeavesNoResult) {
  struct Case {
    const char* name;
    int cancelAfter;
    const char* refused;
  };
  for (const Case& c : {Case{"cancel", 2, ""}, Case{"refused read", -1, "150140<"}}) {
    SCOPED_TRACE(c.name);
    Online(1100);
    link.sysBackAreas = {SysBackArea::TimerCounter};
    link.cancelAfter = c.cancelAfter;
    registers->faultPrefix = c.refused;
    registers->faultDigit = 1;
    registers->SetWord(';', 5, 0x0011);
    link.registerDiffs.clear();
    EXPECT_FALSE(plc.CompareRegistersWithPLC());
    EXPECT_TRUE(plc.RegCompareLines.empty());
    EXPECT_TRUE(link.registerDiffs.empty());
    EXPECT_EQ(link.compareProgress.back(), "close");
    registers->faultPrefix.clear();
  }
}

// Only the general registers change their byte order between the families:
// the special registers, timers and counters are values in both.
TEST(SwapRegImageBytes, SwapsTheGeneralRegistersAndIsItsOwnInverse) {
  TTvPLC plc;
  for (size_t i = 0; i < plc.SysBackupTable.size(); ++i)
    plc.SysBackupTable[i] = uint16_t(i * 2654435761u >> 7);
  const std::vector<uint16_t> before = plc.SysBackupTable;
  SwapRegImageBytes(plc);
  const auto swapped = [&](size_t cell) { return uint16_t(before[cell] << 8 | before[cell] >> 8); };
  struct Cell {
    const char* name;
    size_t cell;
    bool swaps;
  };
  const Cell kCells[] = {
      {"X0", 0, false},           {"R0", 4066, true},      {"R8071", 10977, true},
      {"D3071", 14049, true},     {"R3840", 14050, false}, {"R4167", 14377, false},
      {"T0", 14378, false},       {"C0", 14634, false},    {"C200 high", 14834, false},
      {"C255 low", 14945, false}, {"D3072", 14946, true},  {"D4095", 15969, true},
      {"F0", 15970, false},
  };
  for (const Cell& c : kCells)
    EXPECT_EQ(plc.SysBackupTable[c.cell], c.swaps ? swapped(c.cell) : before[c.cell]) << c.name;
  SwapRegImageBytes(plc);
  EXPECT_EQ(plc.SysBackupTable, before);
}

}  // namespace
