// Scan speed of the simulator: a program that fills the code space, run scan after scan.
// Reported as executed instructions per second (items_per_second).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "simvane/Simvane.h"

extern "C" {
TSimInterface* GetPlcInterface();
void SolveLadder(int32_t mode);
}

namespace {

constexpr uint32_t kCodeEnd = 0xFE00;  // the code space ends at 0xFDFF

struct Built {
  std::vector<uint16_t> words;
  int64_t instructions = 0;
};

// Repeats a pattern of instructions until the code space is full; the last word is the
// end of the code.
Built Fill(const std::vector<std::vector<uint16_t>>& pattern) {
  Built b;
  const size_t capacity = (kCodeEnd - simvane::kProgramStart) / 2 - 1;
  for (size_t i = 0;; i = (i + 1) % pattern.size()) {
    if (b.words.size() + pattern[i].size() > capacity) break;
    b.words.insert(b.words.end(), pattern[i].begin(), pattern[i].end());
    ++b.instructions;
  }
  b.words.push_back(0xFFFF);
  ++b.instructions;
  return b;
}

void Load(const Built& b) {
  TSimInterface* s = GetPlcInterface();
  std::memset(s->SimProgramArea, 0, simvane::kProgramStart);
  std::memset(s->SimProgramArea + simvane::kProgramStart, 0xFF,
              simvane::kProgramAreaSize - simvane::kProgramStart);
  uint32_t at = simvane::kProgramStart;
  for (uint16_t w : b.words) {
    s->SimProgramArea[at++] = uint8_t(w >> 8);
    s->SimProgramArea[at++] = uint8_t(w);
  }
  SolveLadder(simvane::kModeColdStart);
  s->SimRegImage[0] = 0x05;  // X0 and X2 on
}

void RunScans(benchmark::State& state, const Built& b) {
  Load(b);
  for (auto _ : state) SolveLadder(simvane::kModeOneScan);
  state.SetItemsProcessed(state.iterations() * b.instructions);
}

void BasicContactsAndCoils(benchmark::State& state) {
  // LD X0, AND X1, OR X2, OUT Y0, LDI X3, ANI X4, OUT M10, LD M10, SET Y1, RST Y2
  static const Built b = Fill({{0x4000},
                               {0x8001},
                               {0xA002},
                               {0xC100},
                               {0x5003},
                               {0x9004},
                               {0xC000 | (2064 + 10)},
                               {0x4000 | (2064 + 10)},
                               {0x1101},
                               {0x0102}});
  RunScans(state, b);
}

void MixWithFunctions(benchmark::State& state) {
  // Contacts and coils with MOV, (+), CMP, (+1) and a timer in their level forms.
  static const Built b = Fill({{0x4000},
                               {0xF5AC, 100, 0x0A00},  // MOV K100 -> R0
                               {0x4000},
                               {0x6000},                          // push-LD X0 (signed)
                               {0xF462, 0x0A00, 0x0A02, 0x0A04},  // R0 + R1 -> R2
                               {0x4000},
                               {0x6001},
                               {0xF46A, 0x0A04, 0x0A00},  // CMP R2, R0
                               {0x4000},
                               {0xF496, 0x0A06},  // R3 + 1
                               {0x4000},
                               {0xF580, 500, 0x0390},  // T0, 10 ms
                               {0xC100}});
  RunScans(state, b);
}

void MixedFunctionInstructions(benchmark::State& state) {
  // Function instructions of every group in their level forms, each behind its inputs:
  // float, compare contact, bits, conversion, tables, sums, queue, matrix, zone
  // compare, logic and interpolation. X0 and X2 are on, X1 is off.
  static const Built b = Fill({{0x4000},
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
                               {0xF75E, 0x0A00, 2, 0x0A14, 0x0A1A, 3, 0x0AB4}});  // MLC
  RunScans(state, b);
}

BENCHMARK(BasicContactsAndCoils)->Unit(benchmark::kMicrosecond);
BENCHMARK(MixWithFunctions)->Unit(benchmark::kMicrosecond);
BENCHMARK(MixedFunctionInstructions)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
