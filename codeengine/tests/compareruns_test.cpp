// The comparison of what two codes run, on pairs of word sequences that differ in one
// rule of the controller each: the skipped outputs of a box that did not run and what
// ends them, the sixteen bits of the power stack, the loops a network may be entered in,
// history bits that follow their instruction, the pulse form that drops a box's changes
// to the power, a timer done only with its enable on, bit instructions that leave the
// edge images alone. A pair found the same runs the same in the simulator on every scan
// of the schedule; a pair found to differ has a witness whose entry state makes the two
// differ in the simulator.
#include "runs/CompareRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WitnessReplay.h"
#include "decode/ScanNetwork.h"
#include "frame/CopyIn.h"
#include "quillcore/Quillcore18.h"
#include "support/CodeWords.h"
#include "support/SimulatorSchedule.h"

namespace quillcore {
namespace {

using test::Hex;

struct PairCase {
  const char* name;
  std::vector<uint16_t> a, b;
  RunVerdictKind verdict;
  const char* rule;
};

// ORG X0, then `pushes` loads of X1 and as many ANDLDs, then OUT Y0.
std::vector<uint16_t> Pushes(int pushes) {
  std::vector<uint16_t> w = {0x4000};
  w.insert(w.end(), size_t(pushes), 0x6001);
  w.insert(w.end(), size_t(pushes), 0xE200);
  w.push_back(0xC100);
  return w;
}

constexpr RunVerdictKind kSame = RunVerdictKind::Same, kDiffers = RunVerdictKind::Differs;

// clang-format off
const PairCase kPairs[] = {
  {"SkippedOutputsEndAtALine", {0x4000, 0xF496, 0x0A00, 0xC101, 0xC100}, {0x4000, 0xF496, 0x0A00, 0xC101, 0x8FE2, 0xC100},
   kDiffers, "after a (+1) that did not run its coils are stepped over; a SHORT word runs again"},
  {"LayoutRecordAndLineEndThemAlike", {0x4000, 0xF496, 0x0A00, 0xEE81, 0xC100}, {0x4000, 0xF496, 0x0A00, 0x8FE2, 0xC100},
   kSame, "a layout record ends the skipping as a SHORT word does"},
  {"FifteenPushesKeepTheOrg", Pushes(15), {0x4000, 0x8001, 0xC100}, kSame,
   "fifteen pushes keep the ORG's power in the stack's top bit"},
  {"TheSixteenthPushLosesIt", Pushes(16), {0x4000, 0x8001, 0xC100}, kDiffers,
   "the sixteenth push drops it, and the last pop shifts in 0"},
  {"TrPointInEveryLoop", {0x4000, 0xC100}, {0x4000, 0xC400, 0xC100}, kSame,
   "an OUT TR is scratch whether it runs, is switched off or is skipped"},
  {"LoadFormCompareInASkippedBlock", {0x4000, 0xF77F, 0x001B, 0x0000, 0x0000, 0xE200, 0xC100},
   {0x4000, 0xF77F, 0x0021, 0x0000, 0x0000, 0xC100}, kDiffers,
   "running both give X0; in a skipped block the LD form pushes where the AND form ANDs"},
  {"PulseHistoryFollowsTheBox", {0x4000, 0xF896, 0x0A00}, {0x4000, 0xC400, 0xF896, 0x0A00}, kSame,
   "a box moved by one word keeps its history bit"},
  {"PowerEdgeHistoryFollowsTheEdge", {0x4000, 0xEA00, 0xC100}, {0x4000, 0xC400, 0xEA00, 0xC100}, kSame,
   "a power edge moved by one word keeps its history bit"},
  {"PulseCompareDropsItsPowerOnlyWhileRunning", {0x4000, 0xF07F, 0x0021, 0x0A00, 0x0A02, 0xC100},
   {0x4000, 0xF07F, 0x0027, 0x0A00, 0x0A02, 0xC100}, kDiffers,
   "in the pulse form the compare's change to the power is put back while running; in a skipped block no "
   "edge is processed and the AND form and the OR form leave other power"},
  {"LevelCompareKeepsIt", {0x4000, 0xF47F, 0x0021, 0x0A00, 0x0A02, 0xC100},
   {0x4000, 0xF47F, 0x0027, 0x0A00, 0x0A02, 0xC100}, kDiffers, "in the level form it stays"},
  {"TimerDoneOnlyWithItsEnable", {0x4000, 0xFD81, 0x0064, 0x039A, 0x6FFC, 0xC101, 0xC100},
   {0x4000, 0xC400, 0xFD81, 0x0064, 0x039A, 0x6FFC, 0xC101, 0x6400, 0xC100}, kDiffers,
   "the second coil takes the timer's result, which differs from X0 only while the timer runs"},
  {"SetLeavesTheEdgeImages", {0x4000, 0xFC82, 0x0100, 0xE000, 0x8100, 0xC101},
   {0x4000, 0xC400, 0xFC82, 0x0100, 0x6400, 0xE000, 0x8100, 0xC101}, kSame,
   "SET writes Y0 without its rising-edge bit, which the edge contact reads"},
  {"M1919GivesResultZero", {0x4000, 0xF496, 0x0A00, 0xC100}, {0x4000, 0xF496, 0x0A00, 0x8FE2, 0xC100}, kDiffers,
   "with M1919 off the coil after a (+1) not run stays; with it on the coil runs: the codes part only without it"},
};
// clang-format on

struct TwoCodes {
  CodeImage image[2];
  DecodedNetwork network[2];
};

TEST(CompareRuns, EachRuleDecidesAsTheSimulatorRuns) {
  std::string why;
  const simrun::Simulator* sim = simrun::OpenSimulatorLibrary(&why);
  ASSERT_NE(sim, nullptr) << why;
  SetLadSysPara(0, 4, 0x400, 0);
  static TwoCodes codes;  // two images: too large for the stack
  static RunComparison comparison;
  static RunVerdict verdict;
  for (const PairCase& c : kPairs) {
    SCOPED_TRACE(std::string(c.name) + ": " + c.rule);
    const std::vector<uint16_t>* words[2] = {&c.a, &c.b};
    for (int k = 0; k < 2; ++k) {
      const std::vector<uint16_t> held = test::Code(*words[k], 1);
      LoadImage(codes.image[k], held.data(), int32_t(held.size()));
      int32_t end = 0;
      ScanNetwork(codes.image[k], 0, end, codes.network[k]);
    }
    CompareRuns(comparison, codes.image[0], 0, int32_t(c.a.size()), codes.network[0], codes.image[1], 0,
                int32_t(c.b.size()), codes.network[1], verdict);
    ASSERT_EQ(verdict.kind, c.verdict) << Hex(c.a) << " against " << Hex(c.b);
    const bool trCompared = comparison.shared.trCompared;
    if (verdict.kind == kSame) {
      const test::ScanDifference d = test::RunBoth(*sim, c.a, c.b, trCompared);
      EXPECT_EQ(d.scan, test::kNoScan) << test::Describe(d);
    } else {
      const fuzz::Realisation r = fuzz::ReplayWitness(c.a, c.b, verdict, trCompared);
      EXPECT_TRUE(r.realised) << r.where;
    }
  }
}

}  // namespace
}  // namespace quillcore
