// The system backup and restore chain against a controller on 127.0.0.1
// that keeps registers: which requests each stage sends, where the replies
// land in SysBackupTable, and the restore's writes after the download.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "model/TTvPLC.h"
#include "model/TextFormat.h"
#include "support/RegisterFixture.h"

namespace {

using model_test::RegisterTest;
using List = std::vector<std::string>;

constexpr size_t kRegCell = 4066, kR5000Cell = 7906, kDCell = 10978, kHighDCell = 14946;
constexpr size_t kSpecialRegCell = 14050, kTimerCell = 14378, kCounterCell = 14634, kFileCell = 15970;

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

size_t CountPrefix(const List& bodies, const std::string& prefix) {
  return size_t(std::count_if(bodies.begin(), bodies.end(),
                              [&](const std::string& b) { return StartsWith(b, prefix); }));
}

ptrdiff_t IndexOf(const List& bodies, const std::string& body) {
  const auto it = std::find(bodies.begin(), bodies.end(), body);
  return it == bodies.end() ? -1 : it - bodies.begin();
}

class SysBackupTest : public RegisterTest {
 protected:
  void OnlyAreas(std::set<SysBackArea> areas) { link.sysBackAreas = std::move(areas); }
};

TEST_F(SysBackupTest, ANewerControllerIsBackedUpAreaByArea) {
  Online(1100);
  // Words the controller keeps, under their coded link texts.
  registers->SetWord('4', 0, 0x0005);     // X0-X15: X0 and X2 ON
  registers->SetWord('5', 0x1E, 0x8000);  // Y240-Y255: Y255 ON
  registers->SetWord('7', 0, 0x0001);     // M0
  registers->SetWord('>', 0, 0x1234);     // R0
  registers->SetWord('>', 5000, 0x5000);  // R5000
  registers->SetWord('=', 0, 0x0D00);     // D0
  registers->SetWord('=', 3072, 0x3072);  // D3072
  registers->SetWord('>', 4167, 0x4167);  // R4167
  registers->SetWord(';', 5, 0x0055);     // T5 value
  registers->SetWord('<', 199, 0x0199);   // C199 value
  registers->SetWord('|', 0, 0x0001);     // C200, high word first
  registers->SetWord('|', 1, 0x0002);
  registers->SetWord('?', 8191, 0x8191);  // F8191
  // The T and C contacts keep what the table held.
  std::fill(plc.SysBackupTable.begin() + 512, plc.SysBackupTable.begin() + 1064, uint16_t(0xABCD));
  ASSERT_TRUE(plc.StartReadSysToFile());
  RunJob(2000);
  const List bodies = Bodies();

  EXPECT_EQ(plc.Job, pjMonitor);
  EXPECT_FALSE(plc.AwaitingReply);
  // General bits: four windows a request, X0 first, the contacts passed over.
  ASSERT_FALSE(bodies.empty());
  EXPECT_EQ(bodies[0], "15040140000014000201400040140006");
  const ptrdiff_t sFirst = IndexOf(bodies, "15040160000016000201600040160006");
  EXPECT_EQ(sFirst, 8) << "the request after Y192-Y255 starts at S0";
  EXPECT_EQ(plc.SysBackupTable[0], 1);
  EXPECT_EQ(plc.SysBackupTable[1], 0);
  EXPECT_EQ(plc.SysBackupTable[2], 1);
  EXPECT_EQ(plc.SysBackupTable[511], 1);
  EXPECT_EQ(plc.SysBackupTable[2064], 1);
  for (size_t cell = 512; cell < 1064; ++cell) ASSERT_EQ(plc.SysBackupTable[cell], 0xABCD) << cell;

  // 172 register blocks, each stored from its area's first cell.
  EXPECT_EQ(CountPrefix(bodies, "150140"), 172u);
  const ptrdiff_t regs = IndexOf(bodies, "150140>0000");
  ASSERT_GE(regs, 0);
  EXPECT_EQ(bodies[size_t(regs + 60)], "150140>1388");
  EXPECT_EQ(bodies[size_t(regs + 108)], "150140=0000");
  EXPECT_EQ(bodies[size_t(regs + 156)], "150140=0C00");
  EXPECT_EQ(plc.SysBackupTable[kRegCell], 0x1234);
  EXPECT_EQ(plc.SysBackupTable[kR5000Cell], 0x5000);
  EXPECT_EQ(plc.SysBackupTable[kDCell], 0x0D00);
  EXPECT_EQ(plc.SysBackupTable[kHighDCell], 0x3072);

  // R3840-R4167 in six requests of one group per register, the last of 8.
  const size_t special = size_t(regs + 172);
  for (size_t i = 0; i < 6; ++i) EXPECT_TRUE(StartsWith(bodies[special + i], i < 5 ? "1540" : "1508")) << i;
  EXPECT_TRUE(StartsWith(bodies[special], "154001>0F00")) << bodies[special];
  EXPECT_EQ(plc.SysBackupTable[kSpecialRegCell + 327], 0x4167);

  // Timers in four requests, the counters from C0, C64, C128 and C192 (eight
  // of them), then the 32-bit counters.
  const size_t tc = special + 6;
  EXPECT_TRUE(StartsWith(bodies[tc + 4], "154001<0000"));
  EXPECT_TRUE(StartsWith(bodies[tc + 5], "154001<0040"));
  EXPECT_TRUE(StartsWith(bodies[tc + 6], "154001<0080"));
  EXPECT_EQ(bodies[tc + 7].substr(0, 11), "150801<00C0");
  EXPECT_EQ(bodies[tc + 7].size(), 4u + 8 * 7) << "C192-C199";
  EXPECT_TRUE(StartsWith(bodies[tc + 8], "153801|0000")) << "C200-C255";
  EXPECT_EQ(plc.SysBackupTable[kTimerCell + 5], 0x0055);
  EXPECT_EQ(plc.SysBackupTable[kCounterCell + 199], 0x0199);
  EXPECT_EQ(plc.SysBackupTable[kCounterCell + 200], 0x0001) << "the high word first, as it came";
  EXPECT_EQ(plc.SysBackupTable[kCounterCell + 201], 0x0002);

  // The file registers last: 128 requests.
  const size_t f = tc + 9;
  EXPECT_TRUE(StartsWith(bodies[f], "154001?0000"));
  EXPECT_EQ(bodies.size(), f + 128);
  EXPECT_EQ(plc.SysBackupTable[kFileCell + 8191], 0x8191);
  EXPECT_EQ(plc.XferMode, xmIdle);
  EXPECT_EQ(link.sysBackHints,
            (std::vector<AnsiString>{"X0~X255", "Y0~Y255", "S0~S999", "M0~M1911", "M1912~M2001", "R0~R3839",
                                     "R5000~R8071", "D0~D3071", "D3072~D4095", "R3840~R4167", "T0~T255",
                                     "C0~C199", "C200~C255", "F0~F8191"}));
}

TEST_F(SysBackupTest, AReplyThatDoesNotMatchItsRequestIsAskedForAgain) {
  Online(1100);
  OnlyAreas({SysBackArea::Registers});
  registers->SetWord('>', 64, 0x0640);
  // Block 0's first reply carries a word too many: the block is asked for again.
  registers->extraDigits = "0000";
  ASSERT_TRUE(plc.StartReadSysToFile());
  RunJob(400);
  const List bodies = Bodies();
  ASSERT_EQ(bodies.size(), 173u);
  EXPECT_EQ(List(bodies.begin(), bodies.begin() + 3), (List{"150140>0000", "150140>0000", "150140>0040"}));
  EXPECT_EQ(plc.SysBackupTable[kRegCell + 64], 0x0640);
  EXPECT_EQ(plc.Job, pjMonitor);
}

TEST_F(SysBackupTest, OnlyTheFileRegistersStartWithF0) {
  Online(1100);
  OnlyAreas({SysBackArea::FileRegisters});
  ASSERT_TRUE(plc.StartReadSysToFile());
  const List first = Sent(1);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_TRUE(StartsWith(first[0], "154001?000001?0001")) << first[0];
  EXPECT_EQ(first[0].size(), 4u + 64 * 7);
  EXPECT_TRUE(StartsWith(first[0].substr(first[0].size() - 7), "01?003F"));
  RunJob(200);
  EXPECT_EQ(Bodies().size(), 127u);
  EXPECT_EQ(plc.Job, pjMonitor);
}

TEST_F(SysBackupTest, WithoutTheFileRegistersTheChainEndsAfterTheCounters) {
  Online(1100);
  OnlyAreas({SysBackArea::TimerCounter});
  ASSERT_TRUE(plc.StartReadSysToFile());
  RunJob(40);
  EXPECT_EQ(Bodies().size(), 9u);
  EXPECT_EQ(plc.Job, pjMonitor);
  EXPECT_FALSE(plc.AwaitingReply);
}

TEST_F(SysBackupTest, AnOlderControllerReadsBlocksAndEndsAfterTheCounters) {
  Online(0x2FF);
  for (size_t i = 0; i < registers->regFile.size(); ++i) registers->regFile[i] = uint16_t(i + 1);
  ASSERT_TRUE(plc.StartReadSysToFile());
  RunJob(400);
  const List bodies = Bodies();
  EXPECT_EQ(plc.Job, pjMonitor);
  // Bits by name, 64 a request, the contacts included.
  ASSERT_FALSE(bodies.empty());
  EXPECT_TRUE(StartsWith(bodies[0], "0640X0000X0001")) << bodies[0];
  EXPECT_GE(IndexOf(bodies, bodies[0]), 0);
  // Register blocks 0-107 only.
  const ptrdiff_t first = IndexOf(bodies, "2000");
  ASSERT_GE(first, 0);
  EXPECT_EQ(bodies[size_t(first + 107)], "206B");
  EXPECT_EQ(CountPrefix(bodies, "20") + CountPrefix(bodies, "21"), 108u);
  for (size_t i = 0; i < 108 * 64; ++i) ASSERT_EQ(plc.SysBackupTable[kRegCell + i], uint16_t(i + 1)) << i;
  // The 32-bit counters 32 a time, and nothing after them.
  EXPECT_TRUE(StartsWith(bodies.back(), "0618CR232")) << bodies.back();
  EXPECT_TRUE(StartsWith(bodies[bodies.size() - 2], "0620CR200")) << bodies[bodies.size() - 2];
}

TEST_F(SysBackupTest, ARestoreDownloadsTheProgramAndWritesEveryArea) {
  struct Case {
    bool highD;
    size_t blocks;
  };
  for (const Case& c : {Case{true, 172}, Case{false, 156}}) {
    SCOPED_TRACE(c.blocks);
    Online(1100);
    OnlyAreas({SysBackArea::Registers, SysBackArea::SpecialRegisters, SysBackArea::FileRegisters});
    plc.SysBackupHasHighD = c.highD;
    plc.SysBackupTable[kRegCell] = 0xA001;
    plc.SysBackupTable[kHighDCell] = 0xD001;
    ASSERT_TRUE(plc.StartReadSysBeforeRestore());
    EXPECT_EQ(plc.XferMode, xmRestore);
    RunJob(2000);
    const List bodies = Bodies();
    EXPECT_EQ(plc.Job, pjMonitor);
    EXPECT_EQ(CountPrefix(bodies, "170140"), c.blocks);
    const ptrdiff_t first = IndexOf(bodies, "170140>0000" + std::string("A001") + std::string(63 * 4, '0'));
    ASSERT_GE(first, 0);
    for (size_t i = 0; i < c.blocks; ++i) ASSERT_EQ(bodies[size_t(first) + i].size(), 267u) << i;
    if (c.highD) {
      EXPECT_EQ(bodies[size_t(first) + 156].substr(0, 15), "170140=0C00D001");
    }
    EXPECT_EQ(registers->Word('>', 0), 0xA001);
    // R3840-R4167 32 at a time with their values, 11 batches; then F 32 at a time.
    EXPECT_EQ(CountPrefix(bodies, "172001"), 10u + 256u);
    EXPECT_EQ(CountPrefix(bodies, "170801"), 1u);
    EXPECT_EQ(plc.XferMode, xmIdle);
  }
}

TEST_F(SysBackupTest, ARestoreWithTheProgramSendsTheDownloadFirst) {
  Online(1100);
  OnlyAreas({SysBackArea::Ladder});
  ASSERT_TRUE(plc.StartReadSysBeforeRestore());
  const List first = Sent(1);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0], "02");
  EXPECT_EQ(plc.Job, 1);
  EXPECT_EQ(plc.XferMode, xmRestore);
}

TEST_F(SysBackupTest, AnOlderControllersBitRestoreOpensWithTwoCommands) {
  Online(0x300);
  OnlyAreas({SysBackArea::Bits, SysBackArea::SpecialBits});
  plc.SysBackupTable[5] = 0x11;    // X5 disabled and ON
  plc.SysBackupTable[7] = 0x01;    // X7 ON
  plc.SysBackupTable[600] = 0x01;  // a T contact: not written
  plc.ReadSysToFile(21);
  RunJob(400);
  const List bodies = Bodies();
  ASSERT_GE(bodies.size(), 6u);
  EXPECT_EQ(List(bodies.begin(), bodies.begin() + 6),
            (List{"141", "26", "102X0000", "101X0005", "103X0005", "103X0007"}));
  // The special bits: each its enable state then its value.
  ASSERT_EQ(bodies.size(), 6u + 2 * 90);
  EXPECT_EQ(bodies[6], "102M1912");
  EXPECT_EQ(bodies[7], "104M1912");
  EXPECT_EQ(plc.Job, pjMonitor);
}

// A saved cell keeps edge bits beside the value (low four bits) and the
// disabled flag (bit 4): only the value says ON.
TEST_F(SysBackupTest, AnOlderControllersBitRestoreSwitchesOnOnlyBitsSavedOn) {
  Online(0x300);
  OnlyAreas({SysBackArea::Bits});
  plc.SysBackupTable[0] = 0x20;  // X0 OFF with an edge: its enable state only
  plc.SysBackupTable[3] = 0x60;  // X3 OFF with edges: nothing
  plc.SysBackupTable[4] = 0x41;  // X4 ON with an edge
  plc.SysBackupTable[6] = 0x30;  // X6 disabled, OFF
  plc.SysBackupTable[8] = 0x31;  // X8 disabled, ON
  plc.ReadSysToFile(21);
  RunJob(100);
  EXPECT_EQ(Bodies(), (List{"141", "26", "102X0000", "103X0004", "101X0006", "101X0008", "103X0008"}));
  EXPECT_EQ(plc.Job, pjMonitor);
}

}  // namespace
