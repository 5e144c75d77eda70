#pragma once
// Test access to the simulator exactly as the main program has it: the library is
// opened with dlopen and its exports bound by their plain names. The library is one
// simulated PLC per process, so every case starts from a cold start of a new program.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "simvane/Simvane.h"

namespace simtest {

struct Exports {
  GetPlcInterfaceFn GetPlcInterface;
  SolveLadderFn SolveLadder;
  SimulatorVersionFn SimulatorVersion;
  PlcTimerPauseFn PlcTimerPause;
  PlcMovePowerHistoryFn PlcMovePowerHistory;
  PlcClearPowerHistoryFn PlcClearPowerHistory;
};

// The exports of the library (opened once); the process works in a temporary folder of
// its own so that "PlcRegStatus.bin" never comes from or goes to anywhere else.
const Exports& Lib();
void* LibHandle();
std::string WorkFolder();

// Element numbers of the bit area.
constexpr uint16_t X(unsigned n) { return uint16_t(simvane::kBitX0 + n); }
constexpr uint16_t Y(unsigned n) { return uint16_t(simvane::kBitY0 + n); }
constexpr uint16_t TC(unsigned n) { return uint16_t(simvane::kBitT0 + n); }
constexpr uint16_t CC(unsigned n) { return uint16_t(simvane::kBitC0 + n); }
constexpr uint16_t S(unsigned n) { return uint16_t(simvane::kBitS0 + n); }
constexpr uint16_t M(unsigned n) { return uint16_t(simvane::kBitM0 + n); }

// Register reference words of the code.
constexpr uint16_t RefR(unsigned n) { return uint16_t(0x0A00 + 2 * n); }
constexpr uint16_t RefD(unsigned n) { return uint16_t(0x4000 + 2 * n); }
constexpr uint16_t RefT(unsigned n) { return uint16_t(0x0390 + 2 * n); }
constexpr uint16_t RefC(unsigned n) { return uint16_t(0x0590 + 2 * n); }
constexpr uint16_t RefC32(unsigned n) { return uint16_t(0x0720 + 4 * (n - 200)); }

// Instruction words.
constexpr uint16_t LD(unsigned b) { return uint16_t(0x4000 | b); }
constexpr uint16_t LDI(unsigned b) { return uint16_t(0x5000 | b); }
constexpr uint16_t LDP(unsigned b) { return uint16_t(0x6000 | b); }  // push, then load
constexpr uint16_t AND(unsigned b) { return uint16_t(0x8000 | b); }
constexpr uint16_t OR(unsigned b) { return uint16_t(0xA000 | b); }
constexpr uint16_t OUT(unsigned b) { return uint16_t(0xC000 | b); }
constexpr uint16_t OUTN(unsigned b) { return uint16_t(0xD000 | b); }
constexpr uint16_t SETC(unsigned b) { return uint16_t(0x1000 | b); }
constexpr uint16_t RSTC(unsigned b) { return uint16_t(0x0000 | b); }
constexpr uint16_t kOn = LDI(M(1000));  // a contact that is always on (M1000 stays off)
constexpr uint16_t kOff = LD(M(1000));  // a contact that is always off
// Further box inputs: push an on or off power onto the power stack.
constexpr uint16_t kPushOn = uint16_t(0x7000 | M(1000));
constexpr uint16_t kPushOff = LDP(M(1000));
// Head flags of function instructions.
constexpr uint8_t kConst1 = 0x01, kConst2 = 0x02, kLevel = 0x04;
constexpr uint16_t Fn(uint8_t code, uint8_t flags = kLevel) { return uint16_t((0xF0 | flags) << 8 | code); }
constexpr uint16_t kEndOfCode = 0xFFFF;

// A negative number as a register holds it.
constexpr uint16_t Neg(int v) { return uint16_t(v); }

// Program words from byte 0x200 on.
class Program {
 public:
  Program(std::initializer_list<uint16_t> words = {}) : words_(words) {}
  Program(const std::vector<uint16_t>& words) : words_(words) {}
  Program& Add(std::initializer_list<uint16_t> words) {
    words_.insert(words_.end(), words);
    return *this;
  }
  Program& Add(const std::vector<uint16_t>& words) {
    words_.insert(words_.end(), words.begin(), words.end());
    return *this;
  }
  // Program byte address of the next word.
  uint16_t Here() const { return uint16_t(simvane::kProgramStart + 2 * words_.size()); }
  const std::vector<uint16_t>& Words() const { return words_; }

 private:
  std::vector<uint16_t> words_;
};

// Host-side view of the shared memory.
TSimInterface* Iface();
uint8_t* Image();
uint8_t* Code();
uint16_t Get16(uint32_t off);
void Set16(uint32_t off, uint16_t v);
uint32_t Get32(uint32_t off);
void Set32(uint32_t off, uint32_t v);
bool Bit(unsigned n);
void SetBit(unsigned n, bool v);
bool Rising(unsigned n);
bool Falling(unsigned n);
void SetDisabled(unsigned n, bool v);
uint16_t R(unsigned n);  // R0-R4167 and R5000-R8071
void SetR(unsigned n, uint16_t v);
uint16_t D(unsigned n);
void SetD(unsigned n, uint16_t v);
uint16_t TValue(unsigned n);
uint16_t CValue(unsigned n);
// The function result bits as the program's last network left them: every program that
// Start loads ends with LD 4092-4095 / OUT Y12-Y15 (the end-of-code word itself sets the
// result bits to 0, so they are read through outputs as a program would).
unsigned ResultBits();
// One case on the registers from R0: the program, R0... before and after one scan, the
// result bits (they start at 0xF, so a function that does not execute leaves 0xF) and
// whether the operand error flag comes on.
struct RegisterCase {
  const char* name;
  Program program;
  std::vector<uint16_t> before, after;
  unsigned result;
  bool operandError = false;
};
void RunRegisterCases(const std::vector<RegisterCase>& cases);
// One scan with the inputs X0, X1, ... as given (the box inputs of programs that load
// them), the operand error flag cleared and the result bits at 0xF first; returns the
// result bits.
unsigned ScanWithInputs(std::initializer_list<bool> x);
// Writes a 16-bit little-endian entry into the program area (jump-target tables).
void SetCodeEntry(uint32_t offset, uint16_t value);

// GetPlcInterface, the program followed by the result routing (header zero, free code
// 0xFF) and a cold start.
void Start(const Program& program);
// The program only (after GetPlcInterface), for tests of the start modes themselves.
void LoadProgram(const Program& program);
void Scan();
// A scan with deterministic time: no elapsed time of the PC, the millisecond
// accumulators set to the given values first (10 ms, 100 ms, 1 s).
void TimedScan(uint16_t ms10, uint16_t ms100, uint16_t ms1000);
void Solve(int mode);

}  // namespace simtest
