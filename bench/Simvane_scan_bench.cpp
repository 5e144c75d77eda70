// Scan speed of the simulator against the same programs compiled: each program fills
// the code space and runs scan after scan in the simulator; the same instructions are
// also turned into straight-line C++ at compile time (one inlined statement group per
// instruction on a packed bit image and 16-bit registers laid out as the simulator's
// image holds them) and timed in the same run. Rates are executed instructions per
// second (items_per_second); after the runs the ratios simulator/native are printed.
// Before a program reports a speed, its end state is checked against the native run.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "simvane/Simvane.h"

extern "C" {
TSimInterface* GetPlcInterface();
void SolveLadder(int32_t mode);
}

namespace {

using namespace simvane;

// One instruction: its code words, and whether a rung ends behind it (the compiled
// program may not merge work across rungs, as a real program's rungs don't repeat).
struct Ins {
  uint16_t w[7] = {};
  uint8_t n = 1;
  bool rungEnd = false;
};

constexpr uint32_t kCodeEnd = 0xFE00;  // the code space ends at 0xFDFF
constexpr size_t kCapacity = (kCodeEnd - kProgramStart) / 2 - 1;
constexpr uint16_t kM10 = uint16_t(kBitM0 + 10);

// clang-format off
// LD X0, AND X1, OR X2, OUT Y0, LDI X3, ANI X4, OUT M10, LD M10, SET Y1, RST Y2
constexpr Ins kBasic[] = {
  {{0x4000}}, {{0x8001}}, {{0xA002}}, {{0xC100}}, {{0x5003}}, {{0x9004}}, {{uint16_t(0xC000 | kM10)}},
  {{uint16_t(0x4000 | kM10)}}, {{0x1101}}, {{0x0102}, 1, true},
};
// Contacts and coils with MOV, (+), CMP, (+1) and a timer in their level forms.
constexpr Ins kMix[] = {
  {{0x4000}}, {{0xF5AC, 100, 0x0A00}, 3},                                // MOV K100 -> R0
  {{0x4000}}, {{0x6000}}, {{0xF462, 0x0A00, 0x0A02, 0x0A04}, 4},         // R0 + R1 -> R2 (unsigned)
  {{0x4000}}, {{0x6001}}, {{0xF46A, 0x0A04, 0x0A00, 0x0A08}, 4},         // CMP R2, R0 (signed)
  {{0x4000}}, {{0xF496, 0x0A06}, 2},                                     // R3 + 1
  {{0x4000}}, {{0xF580, 500, 0x0390}, 3}, {{0xC100}, 1, true},           // T0 .01 s, OUT Y0
};
// clang-format on

template <size_t P>
constexpr size_t CountFill(const Ins (&pattern)[P]) {
  size_t words = 0, n = 0;
  for (size_t i = 0; words + pattern[i].n <= kCapacity; i = (i + 1) % P, ++n) words += pattern[i].n;
  return n;
}

// The pattern repeated until the code space is full.
template <size_t N, size_t P>
constexpr std::array<Ins, N> Fill(const Ins (&pattern)[P]) {
  std::array<Ins, N> out{};
  for (size_t i = 0; i < N; ++i) out[i] = pattern[i % P];
  return out;
}

// The same instructions in a random order (a fixed seed), a rung end every ten.
template <size_t N>
constexpr std::array<Ins, N> Shuffle(std::array<Ins, N> a) {
  uint64_t state = 0x9E3779B97F4A7C15u;
  for (size_t i = N - 1; i > 0; --i) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    std::swap(a[i], a[(state >> 33) % (i + 1)]);
  }
  for (size_t i = 0; i < N; ++i) a[i].rungEnd = i % 10 == 9;
  return a;
}

constexpr size_t kBasicCount = CountFill(kBasic);
constexpr size_t kMixCount = CountFill(kMix);
constexpr std::array<Ins, kBasicCount> kBasicProgram = Fill<kBasicCount>(kBasic);
constexpr std::array<Ins, kBasicCount> kShuffledProgram = Shuffle(kBasicProgram);
constexpr std::array<Ins, kMixCount> kMixProgram = Fill<kMixCount>(kMix);

// ---- the compiled form ----

struct Machine {
  uint8_t image[kRegImageSize];
  uint16_t stack;
};

inline bool Bit(const Machine& m, unsigned b) { return (m.image[b >> 3] >> (b & 7)) & 1; }
inline void PutBit(Machine& m, unsigned b, bool v) {
  uint8_t& c = m.image[b >> 3];
  c = uint8_t((c & ~(1u << (b & 7))) | unsigned(v) << (b & 7));
}
inline uint16_t Reg(const Machine& m, uint32_t cell) {
  uint16_t v;
  std::memcpy(&v, m.image + cell, 2);
  return v;
}
inline void PutReg(Machine& m, uint32_t cell, uint16_t v) { std::memcpy(m.image + cell, &v, 2); }
inline uint32_t RCell(uint16_t ref) { return kRegR0 + (ref - 0x0A00u); }
inline void Result(Machine& m, unsigned r) { m.image[0x1FF] = uint8_t((m.image[0x1FF] & 0x0F) | r << 4); }

// The statements of one instruction, chosen at compile time.
template <Ins I>
inline void Exec(Machine& m) {
  constexpr unsigned cls = I.w[0] >> 12, b = I.w[0] & 0x0FFF;
  uint16_t& s = m.stack;
  if constexpr (cls == 4)
    s = uint16_t((s & ~1u) | Bit(m, b));
  else if constexpr (cls == 5)
    s = uint16_t((s & ~1u) | !Bit(m, b));
  else if constexpr (cls == 6)
    s = uint16_t(s << 1 | Bit(m, b));
  else if constexpr (cls == 8)
    s = uint16_t((s & ~1u) | ((s & 1u) & unsigned(Bit(m, b))));
  else if constexpr (cls == 9)
    s = uint16_t((s & ~1u) | ((s & 1u) & unsigned(!Bit(m, b))));
  else if constexpr (cls == 10)
    s = uint16_t(s | Bit(m, b));
  else if constexpr (cls == 12)
    PutBit(m, b, s & 1);
  else if constexpr (cls == 1) {
    if (s & 1) PutBit(m, b, true);
  } else if constexpr (cls == 0) {
    if (s & 1) PutBit(m, b, false);
  } else if constexpr (I.w[0] == 0xF5AC) {  // MOV K -> R
    if (s & 1) PutReg(m, RCell(I.w[2]), I.w[1]);
    Result(m, 0);
  } else if constexpr (I.w[0] == 0xF462) {  // (+), unsigned when input 0 is on
    if (s & 2) {
      const uint16_t a = Reg(m, RCell(I.w[1])), c = Reg(m, RCell(I.w[2]));
      const uint16_t r = uint16_t(a + c);
      unsigned res = r == 0;
      if (s & 1)
        res |= unsigned(r < a) << 1;
      else {
        const int16_t sa = int16_t(a), sc = int16_t(c), sr = int16_t(r);
        if (sa > 0 && sc > 0 && sr < sa)
          res |= 2;
        else if (sa < 0 && sc < 0 && sr > sa)
          res |= 4;
      }
      PutReg(m, RCell(I.w[3]), r);
      Result(m, res);
    }
  } else if constexpr (I.w[0] == 0xF46A) {  // CMP
    if (s & 2) {
      const uint16_t a = Reg(m, RCell(I.w[1])), c = Reg(m, RCell(I.w[2]));
      const int32_t x = (s & 1) ? int32_t(a) : int16_t(a), y = (s & 1) ? int32_t(c) : int16_t(c);
      Result(m, x > y ? 2 : x == y ? 1 : 4);
    }
  } else if constexpr (I.w[0] == 0xF496) {  // (+1)
    if (s & 1) {
      const uint16_t v = Reg(m, RCell(I.w[1]));
      PutReg(m, RCell(I.w[1]), uint16_t(v + 1));
      Result(m, v == 0x7FFF);
    }
  } else if constexpr (I.w[0] == 0xF580) {  // .01 s timer on T0
    const uint32_t cell = kRegT0 + (I.w[2] - 0x0390u);
    const bool on = s & 1;
    uint16_t v = on ? uint16_t(Reg(m, cell) + Reg(m, kTicks)) : 0;
    const bool done = on && I.w[1] <= v;
    if (v > 0x7FFF) v = 0x7FFF;
    PutReg(m, cell, v);
    PutBit(m, kBitT0 + (I.w[2] - 0x0390u) / 2, done);
    Result(m, done);
  } else {
    static_assert(I.w[0] == 0xFFFF, "an instruction the compiled form does not know");
  }
  if constexpr (I.rungEnd) asm volatile("" ::: "memory");
}

template <const auto& Program, size_t Base, size_t... I>
[[gnu::noinline]] void Chunk(Machine& m, std::index_sequence<I...>) {
  (Exec<Program[Base + I]>(m), ...);
}

constexpr size_t kChunk = 256;

template <const auto& Program, size_t... C>
void RunAll(Machine& m, std::index_sequence<C...>) {
  constexpr size_t n = std::tuple_size_v<std::remove_cvref_t<decltype(Program)>>;
  (Chunk<Program, C * kChunk>(
       m, std::make_index_sequence < (C + 1) * kChunk <= n ? kChunk : n - C * kChunk > ()),
   ...);
}

template <const auto& Program>
void RunNative(Machine& m) {
  constexpr size_t n = std::tuple_size_v<std::remove_cvref_t<decltype(Program)>>;
  RunAll<Program>(m, std::make_index_sequence<(n + kChunk - 1) / kChunk>());
}

// ---- the simulated form ----

// The interface record of the last load (GetPlcInterface itself clears the image).
TSimInterface* gSim = nullptr;

template <size_t N>
void Load(const std::array<Ins, N>& program) {
  TSimInterface* s = gSim = GetPlcInterface();
  std::memset(s->SimProgramArea, 0, kProgramStart);
  std::memset(s->SimProgramArea + kProgramStart, 0xFF, kProgramAreaSize - kProgramStart);
  uint32_t at = kProgramStart;
  for (const Ins& ins : program)
    for (unsigned i = 0; i < ins.n; ++i) {
      s->SimProgramArea[at++] = uint8_t(ins.w[i] >> 8);
      s->SimProgramArea[at++] = uint8_t(ins.w[i]);
    }
  SolveLadder(kModeColdStart);
  s->SimRegImage[0] = 0x05;  // X0 and X2 on
}

void StartNative(Machine& m) {
  std::memset(&m, 0, sizeof m);
  m.image[0] = 0x05;
}

// What the end check compares: the outputs and relays the programs drive, R0-R3.
struct EndState {
  bool y0, y1, y2, m10;
  uint16_t r0, r2, r3;
  bool operator==(const EndState&) const = default;
  std::string Text() const {
    char buf[96];
    std::snprintf(buf, sizeof buf, "Y0 %d Y1 %d Y2 %d M10 %d R0 %u R2 %u R3 %u", y0, y1, y2, m10, r0, r2, r3);
    return buf;
  }
};
EndState StateOf(const uint8_t* image) {
  const auto bit = [&](unsigned b) { return bool((image[b >> 3] >> (b & 7)) & 1); };
  const auto reg = [&](unsigned n) {
    return uint16_t(image[kRegR0 + 2 * n] | image[kRegR0 + 2 * n + 1] << 8);
  };
  return {bit(kBitY0), bit(kBitY0 + 1), bit(kBitY0 + 2), bit(kM10), reg(0), reg(2), reg(3)};
}

// Two scans of the simulator and two runs of the compiled form from the same state
// must end alike; `expect` is what the basic and mix programs must show after them.
template <const auto& Program>
bool EndStateHolds(benchmark::State& state, const EndState* expect) {
  Load(Program);
  static Machine m;
  StartNative(m);
  for (int scan = 0; scan < 2; ++scan) {
    SolveLadder(kModeOneScan);
    RunNative<Program>(m);
  }
  const EndState sim = StateOf(gSim->SimRegImage), native = StateOf(m.image);
  std::string fault;
  if (!(sim == native)) fault = "simulator " + sim.Text() + ", compiled " + native.Text();
  if (expect && !(sim == *expect)) fault = "simulator " + sim.Text() + ", expected " + expect->Text();
  if (!fault.empty()) state.SkipWithError(fault.c_str());
  return fault.empty();
}

template <const auto& Program>
int64_t InstructionCount() {
  return int64_t(Program.size());
}

template <const auto& Program>
void Simulated(benchmark::State& state, const EndState* expect) {
  if (!EndStateHolds<Program>(state, expect)) return;
  Load(Program);
  for (auto _ : state) SolveLadder(kModeOneScan);
  state.SetItemsProcessed(state.iterations() * InstructionCount<Program>());
}

template <const auto& Program>
void Native(benchmark::State& state) {
  static Machine m;
  StartNative(m);
  for (auto _ : state) {
    RunNative<Program>(m);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * InstructionCount<Program>());
}

// Executions of (+1) in one scan of the mix.
constexpr uint16_t kMixIncrements = [] {
  uint16_t n = 0;
  for (const Ins& ins : kMixProgram) n += ins.w[0] == 0xF496;
  return n;
}();
// After two scans: X0 and X2 on, so Y0, M10 and Y1 on, Y2 off; the mix moves 100 into
// R0, adds R1 (0) into R2 and counts R3 once per repetition and scan.
const EndState kBasicEnd = {true, true, false, true, 0, 0, 0};
const EndState kMixEnd = {true, false, false, false, 100, 100, uint16_t(2 * kMixIncrements)};

void BasicContactsAndCoils(benchmark::State& state) { Simulated<kBasicProgram>(state, &kBasicEnd); }
void BasicContactsAndCoilsNative(benchmark::State& state) { Native<kBasicProgram>(state); }
void ShuffledContactsAndCoils(benchmark::State& state) { Simulated<kShuffledProgram>(state, nullptr); }
void ShuffledContactsAndCoilsNative(benchmark::State& state) { Native<kShuffledProgram>(state); }
void MixWithFunctions(benchmark::State& state) { Simulated<kMixProgram>(state, &kMixEnd); }
void MixWithFunctionsNative(benchmark::State& state) { Native<kMixProgram>(state); }

void MixedFunctionInstructions(benchmark::State& state) {
  // Function instructions of every group in their level forms, each behind its inputs:
  // float, compare contact, bits, conversion, tables, sums, queue, matrix, zone
  // compare, logic and interpolation. X0 and X2 are on, X1 is off.
  static const std::vector<std::vector<uint16_t>> pattern = {
      {0x4000},
      {0xF77F, 2, 0x3FC0, 0, 0x4010, 0, 0x4000},  // FADD K1.5 K2.25 -> D0
      {0x4000},
      {0xF77F, 21 + 4, 5, 3},  // ">=" 5, 3 (origin)
      {0xC101},                // OUT Y1
      {0x4000},
      {0xF7BA, 0x0010, 4},  // BITRD
      {0x4000},
      {0x6002},
      {0xF550, 1, 0x0A14},  // SHFL R10 by 1
      {0x4000},
      {0xF5A6, 1234, 0x0A16},  // ->BCD -> R11
      {0x4000},
      {0x6001},
      {0x6002},
      {0xF506, 7, 0x0A28, 9, 0x0A50},  // R->T (CLR on)
      {0x4000},
      {0xF5C0, 8, 0x0A28, 0x0A52},  // SUM R20-R27 -> R41
      {0x4000},
      {0x6002},
      {0xF548, 5, 0x0A64, 15, 0x0A8C, 0x0A8E},  // QUEUE (full after 16)
      {0x4000},
      {0xF4D2, 0x0A28, 0x0A3C, 0x0AA0, 7},  // MAND 8 registers
      {0x4000},
      {0xF7DA, 10, 0, 0x0A16},  // ZNCMP
      {0x4000},
      {0xF7CA, 0x0F0F, 0x00FF, 0x0A18},  // XOR -> R12
      {0x4000},
      {0x6001},
      {0xF75E, 0x0A00, 2, 0x0A14, 0x0A1A, 3, 0x0AB4}};  // MLC
  TSimInterface* s = GetPlcInterface();
  std::memset(s->SimProgramArea, 0, kProgramStart);
  std::memset(s->SimProgramArea + kProgramStart, 0xFF, kProgramAreaSize - kProgramStart);
  uint32_t at = kProgramStart;
  int64_t instructions = 0;
  for (size_t i = 0;; i = (i + 1) % pattern.size(), ++instructions) {
    if ((at - kProgramStart) / 2 + pattern[i].size() > kCapacity) break;
    for (uint16_t w : pattern[i]) {
      s->SimProgramArea[at++] = uint8_t(w >> 8);
      s->SimProgramArea[at++] = uint8_t(w);
    }
  }
  SolveLadder(kModeColdStart);
  s->SimRegImage[0] = 0x05;
  SolveLadder(kModeOneScan);
  // The compare contact drives Y1; no operand is refused.
  const bool y1 = (s->SimRegImage[kBitY0 / 8] >> 1) & 1,
             refused = (s->SimRegImage[(kBitM0 + 1969) / 8] >> 1) & 1;
  if (!y1 || refused) {
    state.SkipWithError("the mixed functions did not run as written");
    return;
  }
  for (auto _ : state) SolveLadder(kModeOneScan);
  state.SetItemsProcessed(state.iterations() * (instructions + 1));
}

BENCHMARK(BasicContactsAndCoils)->Unit(benchmark::kMicrosecond);
BENCHMARK(BasicContactsAndCoilsNative)->Unit(benchmark::kMicrosecond);
BENCHMARK(ShuffledContactsAndCoils)->Unit(benchmark::kMicrosecond);
BENCHMARK(ShuffledContactsAndCoilsNative)->Unit(benchmark::kMicrosecond);
BENCHMARK(MixWithFunctions)->Unit(benchmark::kMicrosecond);
BENCHMARK(MixWithFunctionsNative)->Unit(benchmark::kMicrosecond);
BENCHMARK(MixedFunctionInstructions)->Unit(benchmark::kMicrosecond);

// Keeps the rates of the runs so that the ratios can be printed after them; with
// repetitions, the medians.
class RateReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> rates;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      const auto it = r.counters.find("items_per_second");
      if (r.error_occurred || it == r.counters.end()) continue;
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
      rates[r.run_name.function_name] = it->second;
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RateReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // clang-format off
  static constexpr std::pair<const char*, double> kGoals[] = {
    {"BasicContactsAndCoils", 0.2}, {"ShuffledContactsAndCoils", 0.1}, {"MixWithFunctions", 0.2}};
  // clang-format on
  for (auto [name, goal] : kGoals) {
    const auto sim = reporter.rates.find(name), native = reporter.rates.find(std::string(name) + "Native");
    if (sim == reporter.rates.end() || native == reporter.rates.end()) continue;
    const double ratio = sim->second / native->second;
    std::printf("%-26s simulator/native %.3f (goal %.1f: %s)\n", name, ratio, goal,
                ratio >= goal ? "met" : "missed");
  }
  return 0;
}
