// The pre-decoded interpreter against the reference interpreter (libSimvaneReference.so,
// the same sources without the pre-decoded program): thousands of generated programs of
// every instruction family, with indexed and refused operands, breakpoints, break
// conditions, host writes and program edits between scans; the whole register image and
// the private word must be equal after every SolveLadder call.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/SimHarness.h"

using namespace simtest;
using namespace simvane;

namespace {

template <typename T>
T Bind(void* handle, const char* name) {
  void* p = dlsym(handle, name);
  if (!p) throw std::runtime_error(std::string("missing export ") + name);
  return reinterpret_cast<T>(p);
}

// One simulator library with its own interface record.
struct Sim {
  GetPlcInterfaceFn GetPlcInterface;
  SolveLadderFn SolveLadder;
  PlcTimerPauseFn PlcTimerPause;
  TSimInterface* iface = nullptr;
};

Sim Fast() {
  const Exports& e = Lib();
  return {e.GetPlcInterface, e.SolveLadder, e.PlcTimerPause};
}

Sim Reference() {
  WorkFolder();  // the status file stays in the tests' own folder
  static void* handle = [] {
    const std::string path = std::string(QUILLON_BIN_DIR) + "/libSimvaneReference.so";
    void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) throw std::runtime_error(dlerror());
    return h;
  }();
  return {Bind<GetPlcInterfaceFn>(handle, "GetPlcInterface"), Bind<SolveLadderFn>(handle, "SolveLadder"),
          Bind<PlcTimerPauseFn>(handle, "PlcTimerPause")};
}

// Optimised builds run thousands of programs; the sanitizer and debug builds, whose
// scans are many times slower (a looping program runs ten million instructions), a
// tenth of them.
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
constexpr int kProgramCount = 4000;
#else
constexpr int kProgramCount = 400;
#endif

constexpr unsigned kClockHoldBit = kBitM0 + 1952;  // the clock registers stay still

// A random program with its register image, breakpoints and host actions.
class Generator {
 public:
  explicit Generator(uint32_t seed) : rng_(seed) {}

  unsigned Below(unsigned n) { return unsigned(rng_() % n); }
  bool Chance(unsigned percent) { return Below(100) < percent; }

  // A bit of any area; coils stay off the clock-hold relay's byte.
  uint16_t Bit(bool forCoil) {
    static constexpr uint16_t kBases[] = {kBitX0, kBitY0, kBitM0, kBitS0, kBitT0, kBitC0, kBitResult0};
    uint16_t b = Chance(80) ? uint16_t(kBases[Below(7)] + Below(16)) : uint16_t(Below(4096));
    if (b >= 4096) b = kBitResult0 + Below(4);
    if (forCoil && (b & ~7u) == (kClockHoldBit & ~7u)) b = kBitY0;
    return b;
  }

  // An operand word: plain references of every area, constants, pointer registers,
  // V-, Z- and pointer-indexed references and words that have no cell.
  uint16_t Operand() {
    switch (Below(14)) {
      case 0:
      case 1:
        return RefR(Chance(90) ? Below(40) : Below(3840));
      case 2:
        return RefD(Chance(80) ? Below(40) : 4080 + Below(16));
      case 3:
        return uint16_t(0x0100 + 2 * Below(328));  // R3840-R4167
      case 4:
        return uint16_t(0x2800 + 2 * Below(40));  // R5000 on
      case 5:
        return Chance(50) ? RefT(Below(16)) : RefC(Below(16));
      case 6:
        return RefC32(200 + Below(56));
      case 7:
        return uint16_t(0x0800 + Below(0x1F0));  // words of the bit area (not the clock hold)
      case 8:
        return uint16_t(0x7000 + Below(10));  // P0-P9
      case 9:
        return uint16_t(0x700A + Below(0x1000 - 10));  // pointer-indexed
      case 10:
        return uint16_t((Chance(50) ? 0x8000 : 0xC000) | (RefR(Below(60)) & 0x3FFF));
      case 11:
        return Chance(50) ? uint16_t(0x6000 + Below(0x1000)) : uint16_t(Below(0x100));
      case 12:
        return uint16_t(Below(300));
      default:
        return uint16_t(rng_());
    }
  }

  // The program words from 0x200 and the program addresses of its instruction heads.
  void Program(std::vector<uint16_t>& words, std::vector<uint16_t>& heads, const uint8_t* lengths) {
    const unsigned count = 10 + Below(150);
    for (unsigned n = 0; n < count; ++n) {
      heads.push_back(uint16_t(kProgramStart + 2 * words.size()));
      Instruction(words, lengths);
    }
    if (Chance(80)) words.push_back(0xFFFF);  // else the free code space ends it
  }

  void Instruction(std::vector<uint16_t>& words, const uint8_t* lengths) {
    const unsigned kind = Below(100);
    if (kind < 40) {  // contacts
      words.push_back(uint16_t((4 + Below(8)) << 12 | Bit(false)));
    } else if (kind < 55) {  // coils
      static constexpr unsigned kCoils[] = {0, 1, 12, 13};
      words.push_back(uint16_t(kCoils[Below(4)] << 12 | Bit(true)));
    } else if (kind < 63) {  // one-word operations, edge contacts, label words
      const uint8_t first = uint8_t(0xE0 + Below(16));
      words.push_back(uint16_t(first << 8 | Below(256)));
      if (first <= 0xE1)
        words.push_back(uint16_t((Chance(90) ? 4 + Below(8) : Below(16)) << 12 | Bit(false)));
      if (first == 0xEF)
        for (int i = 0; i < 3; ++i) words.push_back(uint16_t(rng_()));
    } else if (kind < 65) {  // one-byte instructions put the code on odd positions
      words.push_back(uint16_t((0x20 + Below(32)) << 8 | (Chance(50) ? 0x20 : 0x40) | Below(16)));
    } else {
      Function(words, lengths);
    }
  }

  void Function(std::vector<uint16_t>& words, const uint8_t* lengths) {
    static constexpr uint8_t kCommon[] = {0xAC, 0xAD, 0x62, 0x63, 0x64, 0x6A, 0x6B, 0x96, 0x98, 0x80, 0x81,
                                          0x41, 0x40, 0x00, 0x82, 0x83, 0xC4, 0xF6, 0xF7, 0xE4, 0xFE, 0x8A,
                                          0x8B, 0x88, 0x89, 0x8C, 0x8D, 0x8E, 0x90, 0x91, 0x84, 0xF1, 0x85};
    const uint8_t code = Chance(50) ? kCommon[Below(sizeof kCommon)] : uint8_t(Below(256));
    for (unsigned i = Below(4); i > 0; --i) words.push_back(uint16_t(0x6000 | Bit(false)));  // further inputs
    const unsigned flags = Below(16);
    words.push_back(uint16_t((0xF0 | flags) << 8 | code));
    const unsigned operandWords = lengths[code] ? (lengths[code] - 2u) / 2 : Below(9);
    for (unsigned i = 0; i < operandWords; ++i) {
      // Jumps and calls name an entry of the target table in the header.
      const bool target = i == 0 && (code == 0x8C || code == 0x8D);
      words.push_back(target ? uint16_t(kTargetTable + 2 * Below(kTargets)) : Operand());
    }
  }

  // Register image before the scans: registers, index and pointer registers, bits.
  void Registers(uint8_t* image) {
    for (unsigned n = 0; n < 64; ++n) {
      const uint32_t at = Below(kDisableFlags / 2) * 2;
      image[at] = uint8_t(rng_());
      image[at + 1] = uint8_t(rng_());
    }
    for (unsigned r = 0; r < 80; ++r) SetLE(image, kRegR0 + 2 * r, uint16_t(Chance(70) ? Below(20) : rng_()));
    SetLE(image, kRegR3840 + 2 * (4164 - 3840), uint16_t(int(Below(80)) - 20));                // V
    SetLE(image, kRegR3840 + 2 * (4165 - 3840), uint16_t(Chance(80) ? Below(4000) : rng_()));  // Z
    for (unsigned p = 0; p < 16; ++p)
      SetLE(image, kRegD0 + 2 * (4080 + p), uint16_t(Chance(80) ? Below(4100) : rng_()));
    image[kClockHoldBit / 8] |= uint8_t(1u << (kClockHoldBit % 8));
    if (Chance(30)) image[kDisableFlags + 0x20 + Below(2)] = uint8_t(rng_());  // forced outputs
  }

  // Breakpoints on instruction heads (or anywhere) and a break condition.
  void Breaks(uint8_t* image, const std::vector<uint16_t>& heads) {
    if (Chance(30)) {
      const unsigned count = 1 + Below(3);
      SetLE(image, kBreakCount, uint16_t(count));
      for (unsigned i = 0; i < count; ++i)
        SetLE(image, kBreakAddresses + 2 * i,
              Chance(90) ? heads[Below(unsigned(heads.size()))] : uint16_t(rng_()));
    }
    if (Chance(25)) {
      image[kConditionKind] = uint8_t(1 + Below(4));
      image[kWatchKind] = uint8_t(Below(8));
      SetLE(image, kWatchIndex, uint16_t(Below(40)));
      SetLE(image, kCompareValue, uint16_t(Below(4)));
      SetLE(image, kCompareMask, uint16_t(Chance(50) ? 0xFFFF : 0x000F));
    }
  }

  // Jump targets: the heads of the program, or any position now and then.
  void Targets(uint8_t* code, const std::vector<uint16_t>& heads) {
    for (unsigned i = 0; i < kTargets; ++i) {
      const uint16_t t = Chance(90) ? heads[Below(unsigned(heads.size()))] : uint16_t(rng_());
      code[kTargetTable + 2 * i] = uint8_t(t);
      code[kTargetTable + 2 * i + 1] = uint8_t(t >> 8);
    }
  }

  static void SetLE(uint8_t* p, uint32_t at, uint16_t v) {
    p[at] = uint8_t(v);
    p[at + 1] = uint8_t(v >> 8);
  }

  static constexpr uint32_t kTargetTable = 0x20;
  static constexpr unsigned kTargets = 16;

 private:
  std::mt19937 rng_;
};

// Function-instruction lengths as the code generator writes them (0 = variable).
const uint8_t* Lengths() {
  static uint8_t lengths[256];
  static const bool once = [] {
    static constexpr std::pair<uint8_t, uint8_t> kVariable[] = {{0x41, 0}, {0x42, 0}, {0x43, 0}, {0x79, 0},
                                                                {0x7A, 0}, {0x7F, 0}, {0x86, 0}, {0x87, 0}};
    for (unsigned c = 0; c < 256; ++c) lengths[c] = 2 + 2 * uint8_t(c % 5);
    // The lengths the handlers expect for the common codes.
    static constexpr std::pair<uint8_t, uint8_t> kKnown[] = {
        {0xAC, 6},  {0xAD, 8},  {0x62, 8}, {0x63, 14}, {0x64, 8}, {0x6A, 8}, {0x6B, 12}, {0x96, 4},
        {0x98, 4},  {0x80, 6},  {0x81, 6}, {0x40, 6},  {0x00, 6}, {0x82, 4}, {0x83, 4},  {0xC4, 4},
        {0xF6, 4},  {0xF7, 4},  {0xE4, 4}, {0xFE, 2},  {0x8A, 4}, {0x8B, 4}, {0x88, 4},  {0x89, 4},
        {0x8C, 10}, {0x8D, 10}, {0x8E, 2}, {0x90, 4},  {0x91, 2}, {0x84, 4}, {0xF1, 4},  {0x85, 2}};
    for (auto [c, n] : kKnown) lengths[c] = n;
    for (auto [c, n] : kVariable) lengths[c] = n;
    return true;
  }();
  (void)once;
  return lengths;
}

// Loads the same program into both libraries and starts them alike.
void StartBoth(Sim& fast, Sim& ref, const std::vector<uint8_t>& code, const std::vector<uint8_t>& image) {
  for (Sim* s : {&fast, &ref}) {
    s->iface = s->GetPlcInterface();
    std::memcpy(s->iface->SimProgramArea, code.data(), kProgramAreaSize);
    std::memcpy(s->iface->SimRegImage, image.data(), kRegImageSize);
    s->iface->PrivateWord = 0;
  }
}

// The first difference of the two images, or "".
std::string Difference(const Sim& fast, const Sim& ref) {
  for (uint32_t i = 0; i < kRegImageSize; ++i)
    if (fast.iface->SimRegImage[i] != ref.iface->SimRegImage[i])
      return "image byte " + std::to_string(i) + ": " + std::to_string(fast.iface->SimRegImage[i]) + " (" +
             std::to_string(ref.iface->SimRegImage[i]) + " by the reference)";
  if (fast.iface->PrivateWord != ref.iface->PrivateWord) return "private word";
  return "";
}

// Both libraries run one SolveLadder with the same time: no elapsed time of the PC, the
// accumulators as given. False when the PC clock's second changed meanwhile: where the
// clock was not held, its registers may then differ by a second.
bool SolveBoth(Sim& fast, Sim& ref, int mode, uint16_t ms) {
  const time_t second = time(nullptr);
  for (Sim* s : {&fast, &ref}) {
    s->PlcTimerPause();
    Generator::SetLE(s->iface->SimRegImage, kMsAccumulators, ms);
    Generator::SetLE(s->iface->SimRegImage, kMsAccumulators + 2, uint16_t(ms * 7));
    s->SolveLadder(mode);
  }
  return time(nullptr) == second;
}

// The clock registers R4128-R4135 of the reference copied to the other library.
void SameClock(Sim& fast, const Sim& ref) {
  const uint32_t clock = kRegR3840 + 2 * (4128 - 3840);
  std::memcpy(fast.iface->SimRegImage + clock, ref.iface->SimRegImage + clock, 16);
}

TEST(DifferentialTest, GeneratedProgramsGiveTheReferenceImageAfterEveryScan) {
  Sim fast = Fast(), ref = Reference();
  const int kPrograms = kProgramCount;
  int stopped = 0, edited = 0;
  for (int p = 0; p < kPrograms; ++p) {
    Generator g(uint32_t(1000 + p));
    std::vector<uint16_t> words, heads;
    g.Program(words, heads, Lengths());
    std::vector<uint8_t> code(kProgramAreaSize, 0xFF), image(kRegImageSize, 0);
    std::fill(code.begin(), code.begin() + kProgramStart, 0);
    for (size_t i = 0; i < words.size() && kProgramStart + 2 * i + 1 < kProgramAreaSize; ++i) {
      code[kProgramStart + 2 * i] = uint8_t(words[i] >> 8);
      code[kProgramStart + 2 * i + 1] = uint8_t(words[i]);
    }
    g.Targets(code.data(), heads);
    code[0x1E0] = uint8_t(g.Below(20));  // retentive counts
    code[0x1E2] = uint8_t(g.Below(20));
    g.Breaks(image.data(), heads);
    StartBoth(fast, ref, code, image);
    // The cold start runs with the clock going; a start that saw two seconds is
    // compared without them (the generated programs hold the clock from then on).
    if (!SolveBoth(fast, ref, kModeColdStart, 0)) SameClock(fast, ref);
    ASSERT_EQ(Difference(fast, ref), "") << "program " << p << ", cold start";
    std::vector<uint8_t> regs(ref.iface->SimRegImage, ref.iface->SimRegImage + kRegImageSize);
    g.Registers(regs.data());
    for (Sim* s : {&fast, &ref}) std::memcpy(s->iface->SimRegImage, regs.data(), kBreakpointBlock);
    for (int scan = 0; scan < 6; ++scan) {
      // The host between scans: inputs, a register, now and then an edited code word.
      const uint32_t reg = kRegR0 + 2 * g.Below(40);
      const uint16_t value = uint16_t(g.Below(50));
      const uint8_t x = uint8_t(g.Below(256));
      const bool edit = g.Chance(10);
      const uint32_t at = kProgramStart + 2 * g.Below(unsigned(words.size()) + 1);
      const uint16_t word = uint16_t(g.Chance(50) ? 0x4000 | g.Bit(false) : 0xC000 | g.Bit(true));
      edited += edit;
      for (Sim* s : {&fast, &ref}) {
        s->iface->SimRegImage[0] = x;
        Generator::SetLE(s->iface->SimRegImage, reg, value);
        if (edit) {
          s->iface->SimProgramArea[at] = uint8_t(word >> 8);
          s->iface->SimProgramArea[at + 1] = uint8_t(word);
        }
      }
      const bool atBreak =
          (ref.iface->SimRegImage[kBreakState] | ref.iface->SimRegImage[kBreakState + 1]) != 0;
      stopped += atBreak;
      const int mode = atBreak ? kModeContinue : g.Chance(8) ? kModeRunStart : kModeOneScan;
      SolveBoth(fast, ref, mode, uint16_t(g.Below(40)));
      ASSERT_EQ(Difference(fast, ref), "") << "program " << p << ", scan " << scan << ", mode " << mode;
    }
  }
  // The generator reaches what it is meant to.
  EXPECT_GT(stopped, kPrograms / 10);
  EXPECT_GT(edited, kPrograms / 4);
}

// Programs that end their scan early or at the edge of the program area, each run
// through a few scans on both libraries.
struct EdgeProgram {
  const char* name;
  std::vector<std::pair<uint32_t, std::vector<uint8_t>>> code;  // bytes at program positions
};

TEST(DifferentialTest, ScansThatEndEarlyOrAtTheEndOfTheArea) {
  // JMP through the entry at 0x20; the code goes on 8 bytes behind the entry's address.
  const std::vector<uint8_t> jump = {0xF4, 0x8C, 0x00, 0x20, 0, 0, 0, 0, 0, 0};
  const EdgeProgram cases[] = {
      {"a loop spends the instruction budget", {{0x200, {0x40, 0x00}}, {0x202, jump}, {0x20, {0xF8, 0x01}}}},
      {"a skip block never closed reads to the end", {{0x200, {0x40, 0x00, 0xF0, 0x8A, 0x00, 0x01}}}},
      {"an unknown variable-length code", {{0x200, {0x40, 0x00, 0xF4, 0x13, 0xC1, 0x00}}}},
      {"END with power", {{0x200, {0x40, 0x00, 0xF4, 0xFE, 0xC1, 0x00}}}},
      {"code at the last bytes of the area",
       {{0x200, {0x40, 0x00}},
        {0x202, jump},
        {0x20, {0xF0, 0xFF}},
        {0xFFF8, {0x40, 0x00, 0xC1, 0x00, 0xE0, 0x00, 0x20, 0x40}}}},
      {"an edge contact cut by the end of the area",
       {{0x200, {0x40, 0x00}},
        {0x202, jump},
        {0x20, {0xF2, 0xFF}},
        {0xFFFA, {0x40, 0x00, 0xC1, 0x00, 0xE0, 0x00}}}},
      {"a one-byte instruction on the last byte",
       {{0x200, {0x40, 0x00}},
        {0x202, jump},
        {0x20, {0xF3, 0xFF}},
        {0xFFFB, {0x40, 0x00, 0xC1, 0x00, 0x20}}}},
  };
  Sim fast = Fast(), ref = Reference();
  for (const EdgeProgram& c : cases) {
    std::vector<uint8_t> code(kProgramAreaSize, 0xFF), image(kRegImageSize, 0);
    std::fill(code.begin(), code.begin() + kProgramStart, 0);
    for (const auto& [at, bytes] : c.code) std::copy(bytes.begin(), bytes.end(), code.begin() + at);
    StartBoth(fast, ref, code, image);
    SolveBoth(fast, ref, kModeColdStart, 0);
    SameClock(fast, ref);  // a looping cold start takes long enough to see two seconds
    for (int scan = 0; scan < 3; ++scan) {
      for (Sim* s : {&fast, &ref}) {
        s->iface->SimRegImage[0] = uint8_t(scan & 1);
        s->iface->SimRegImage[kClockHoldBit / 8] |= uint8_t(1u << (kClockHoldBit % 8));
      }
      SolveBoth(fast, ref, kModeOneScan, 10);
      ASSERT_EQ(Difference(fast, ref), "") << c.name << ", scan " << scan;
    }
  }
}

}  // namespace
