// The simulator steps over every instruction by as many bytes as the code engine gives
// it: for every code byte, in every head form, the simulator's instruction length equals
// the engine's for the same words.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <vector>

#include "quillcore/Quillcore18.h"
#include "support/SimHarness.h"

using namespace simtest;
using namespace simvane;

namespace {

constexpr uint16_t kOrgX0 = LD(X(0));
constexpr uint32_t kHead = kProgramStart + 2;  // the measured instruction follows one contact

// Codes the simulator has no length for (not implemented, no fixed length): the scan
// ends at them.
const std::set<unsigned> kNoLength = {0x04, 0x05, 0x13, 0x18, 0x19, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25,
                                      0x26, 0x27, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F, 0x30, 0x31, 0x32, 0x33, 0x34,
                                      0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x55,
                                      0x5F, 0x60, 0x61, 0x6D, 0x6E, 0x6F, 0x72, 0x73, 0x74, 0x92, 0x93, 0x94,
                                      0x95, 0xA0, 0xA1, 0xD7, 0xDE, 0xDF, 0xE0, 0xE1, 0xE9};

// Code words as the engine's callers hold them: high byte first, padded with empty words
// beyond everything the engine reads of a network.
std::vector<uint16_t> EngineCode(const std::vector<uint16_t>& words) {
  std::vector<uint16_t> code(256, 0xFFFF);
  for (size_t i = 0; i < words.size(); ++i) {
    const uint8_t bytes[2] = {uint8_t(words[i] >> 8), uint8_t(words[i])};
    std::memcpy(&code[i], bytes, 2);
  }
  return code;
}

// The engine's length in bytes of the first `count` instructions at words[0]: the
// prefixes after which a network placed there (LD X0) is seen as the next network end
// exactly at instruction boundaries.
int EngineLength(const std::vector<uint16_t>& words, int count = 1) {
  for (size_t k = 1; k <= words.size(); ++k) {
    std::vector<uint16_t> probe(words.begin(), words.begin() + long(k));
    probe.push_back(kOrgX0);
    if (GetNetLen(EngineCode(probe).data()) == int32_t(k) && --count == 0) return int(2 * k);
  }
  return 0;
}

// The simulator's length in bytes of the instruction after one contact (on or off), or
// 0 when the scan ends at it: a breakpoint on every word after its head stops the scan
// where the next instruction begins.
int SimulatorLength(uint16_t contact, const std::vector<uint16_t>& words) {
  Program p{contact};
  for (uint16_t w : words) p.Add({w});
  Start(p);
  Set16(kBreakCount, kMaxBreakpoints);
  for (uint32_t i = 0; i < kMaxBreakpoints; ++i) Set16(kBreakAddresses + 2 * i, uint16_t(kHead + 2 + 2 * i));
  Scan();
  return Get16(kBreakState) != 0 ? int(Get16(kBreakAddress) - kHead) : 0;
}

// The instruction with `head`, its operand words 0 (constants without a cell), and more
// zero words than any instruction has.
std::vector<uint16_t> WithZeros(uint16_t head) {
  std::vector<uint16_t> words(1 + kMaxBreakpoints, 0);
  words[0] = head;
  return words;
}

class InstructionLength : public ::testing::Test {
 protected:
  void SetUp() override { SetLadSysPara(0, 5, 0x400, 0); }
};

TEST_F(InstructionLength, EveryCodeInEveryHeadForm) {
  int compared = 0;
  for (unsigned code = 0; code < 0xFF; ++code) {
    for (unsigned flags = 0; flags < 16; ++flags) {
      const std::vector<uint16_t> words = WithZeros(uint16_t((0xF0 | flags) << 8 | code));
      char name[24];
      std::snprintf(name, sizeof name, "head word 0x%02X%02X", 0xF0 | flags, code);
      const int simulator = SimulatorLength(kOff, words);
      if (kNoLength.count(code)) {
        EXPECT_EQ(simulator, 0) << name << ": the scan ends at a code without a length";
        continue;
      }
      EXPECT_EQ(simulator, EngineLength(words)) << name;
      ++compared;
    }
  }
  EXPECT_EQ(compared, 16 * (255 - int(kNoLength.size())));
}

TEST_F(InstructionLength, EndOfCode) {
  EXPECT_EQ(SimulatorLength(kOff, {0xFFFF}), 0) << "the scan ends";
  EXPECT_EQ(GetNetLen(EngineCode({0xFFFF}).data()), 0) << "no network begins there";
}

// Instructions whose length depends on their own words; each is measured with its
// enable input off and on, since the handler sets the length on every path. A run of
// FROM units is one instruction to the simulator and a run of single instructions to
// the engine.
TEST_F(InstructionLength, FormsThatGiveTheirOwnLength) {
  struct Case {
    const char* name;
    std::vector<uint16_t> words;
    int engineInstructions = 1;
  };
  constexpr uint16_t kS0 = S(0), kS1 = S(1), kS2 = S(2);
  const Case cases[] = {
      {"T.01S 16-bit", {Fn(0x41), 10, RefT(0), 0}},
      {"T1S 32-bit", {Fn(0x43, kLevel | kConst2), 0, 10, RefT(0), 0}},
      {"G->B 16-bit", {Fn(0x79), RefR(0), RefR(1), 0, 0}},
      {"G->B 32-bit", {Fn(0x79, kLevel | kConst2), 0, RefR(0), RefR(2), 0}},
      {"B->G 16-bit", {Fn(0x7A), RefR(0), RefR(1), 0, 0}},
      {"FROM", {Fn(0x87, 0x0C), kS0, uint16_t(0x6000 | kS0), 0}},
      {"FROM, FROM, FROM",
       {Fn(0x87, 0x0C), kS0, uint16_t(0x6000 | kS0), Fn(0x87, 0x0C), kS1, uint16_t(0x6000 | kS1),
        Fn(0x87, 0x0C), kS2, uint16_t(0x6000 | kS2), 0},
       3},
      {"TO", {Fn(0x86, 0x0C), kS1, 0}},
      {"text definition of 5 words", {Fn(0x7F), 0x052D, 0x4142, 0x4344, 0x4546, 0x4748, 0x4900, 0}},
      {"text definition of no words", {Fn(0x7F), 0x002D, 0}},
  };
  std::vector<Case> all(std::begin(cases), std::end(cases));
  // Code 127's floating-point instructions and compare contacts (16-bit and 32-bit
  // operands); sub-codes past the text definition name no instruction.
  for (uint16_t sub = 0; sub <= 44; ++sub) {
    all.push_back({"code 127", {Fn(0x7F), sub, 0}});
    if (sub >= 21) all.push_back({"code 127, 32-bit compare", {Fn(0x7F), uint16_t(0x0100 | sub), 0}});
  }
  for (const Case& c : all) {
    std::vector<uint16_t> words = c.words;
    words.resize(1 + kMaxBreakpoints, 0);
    const int engine = EngineLength(words, c.engineInstructions);
    EXPECT_GT(engine, 0) << c.name << " " << c.words[1];
    EXPECT_EQ(SimulatorLength(kOff, words), engine) << c.name << " " << c.words[1] << ", enable off";
    EXPECT_EQ(SimulatorLength(kOn, words), engine) << c.name << " " << c.words[1] << ", enable on";
  }
  // A TO run is stepped over whole without power; with power each unit runs as a TO of
  // its own.
  std::vector<uint16_t> run = {Fn(0x86, 0x0C), kS1, Fn(0x86, 0x0C), kS2, 0};
  const int first = EngineLength(run), both = EngineLength(run, 2);
  EXPECT_EQ(first, 4);
  EXPECT_EQ(both, 8);
  run.resize(1 + kMaxBreakpoints, 0);
  EXPECT_EQ(SimulatorLength(kOff, run), both) << "TO run without power";
  EXPECT_EQ(SimulatorLength(kOn, run), first) << "TO run with power";
}

}  // namespace
