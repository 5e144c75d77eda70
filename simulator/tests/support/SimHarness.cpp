/*
 * Loads the simulator library once per test process and drives it through its memory. The first
 * use of Lib makes a temporary working folder, opens the library there and binds its exports.
 * Start writes a program and runs the cold start; after that a test changes bits and registers in
 * the image, runs Scan or TimedScan and reads the outcome from the same image. That image is
 * shared by all tests in the process, so each program has to begin with Start. Registers are
 * stored low byte first, program words high byte first.
 */
#include "SimHarness.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace simtest {
namespace {

template <typename T>
T Bind(void* handle, const char* name) {
  void* p = dlsym(handle, name);
  if (!p) throw std::runtime_error(std::string("missing export ") + name);
  return reinterpret_cast<T>(p);
}

struct Loaded {
  void* handle = nullptr;
  Exports exports{};
  std::string folder;
  Loaded() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "simvane-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    folder = tmpl;
    // The folder is made current before the library is opened, so that files written under
    // relative names end up in it.
    if (chdir(folder.c_str()) != 0) throw std::runtime_error("chdir failed");
    const std::string path = std::string(QUILLON_BIN_DIR) + "/" + simvane::kLibraryFileName;
    handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) throw std::runtime_error(dlerror());
    exports = {Bind<GetPlcInterfaceFn>(handle, "GetPlcInterface"),
               Bind<SolveLadderFn>(handle, "SolveLadder"),
               Bind<SimulatorVersionFn>(handle, "SimulatorVersion"),
               Bind<PlcTimerPauseFn>(handle, "PlcTimerPause"),
               Bind<PlcMovePowerHistoryFn>(handle, "PlcMovePowerHistory"),
               Bind<PlcClearPowerHistoryFn>(handle, "PlcClearPowerHistory")};
  }
  ~Loaded() {
    // The process must leave the folder first, and rmdir only removes an empty one, so the
    // register status file is deleted before it.
    if (chdir("/") == 0) {
      std::remove((folder + "/" + simvane::kRegStatusFileName).c_str());
      rmdir(folder.c_str());
    }
  }
};

Loaded& Instance() {
  // Built on the first call. If the constructor throws, the next call tries again.
  static Loaded loaded;
  return loaded;
}

TSimInterface* gIface = nullptr;

uint32_t RegCell(unsigned n) {
  // Registers from R5000 on lie in a block of their own: R5003 is at kRegR5000 + 6.
  if (n >= 5000) return simvane::kRegR5000 + 2 * (n - 5000);
  return simvane::kRegR0 + 2 * n;
}

}  // namespace

const Exports& Lib() { return Instance().exports; }
void* LibHandle() { return Instance().handle; }
std::string WorkFolder() { return Instance().folder; }

TSimInterface* Iface() {
  if (!gIface) gIface = Lib().GetPlcInterface();
  return gIface;
}
uint8_t* Image() { return Iface()->SimRegImage; }
uint8_t* Code() { return Iface()->SimProgramArea; }
uint16_t Get16(uint32_t off) { return uint16_t(Image()[off] | Image()[off + 1] << 8); }
void Set16(uint32_t off, uint16_t v) {
  Image()[off] = uint8_t(v);
  Image()[off + 1] = uint8_t(v >> 8);
}
// The low word comes first: 0x00010002 is stored as the bytes 02 00 01 00.
uint32_t Get32(uint32_t off) { return Get16(off) | uint32_t(Get16(off + 2)) << 16; }
void Set32(uint32_t off, uint32_t v) {
  Set16(off, uint16_t(v));
  Set16(off + 2, uint16_t(v >> 16));
}

namespace {
// Bit n is bit n % 8 of byte n / 8 of its area, so number 19 is bit 3 of byte 2.
bool BitOf(uint32_t area, unsigned n) { return (Image()[area + n / 8] >> (n % 8)) & 1; }
void SetBitOf(uint32_t area, unsigned n, bool v) {
  uint8_t& b = Image()[area + n / 8];
  b = v ? uint8_t(b | 1 << (n % 8)) : uint8_t(b & ~(1 << (n % 8)));
}
}  // namespace

bool Bit(unsigned n) { return BitOf(simvane::kBitArea, n); }
void SetBit(unsigned n, bool v) { SetBitOf(simvane::kBitArea, n, v); }
bool Rising(unsigned n) { return BitOf(simvane::kRisingEdges, n); }
bool Falling(unsigned n) { return BitOf(simvane::kFallingEdges, n); }
void SetDisabled(unsigned n, bool v) { SetBitOf(simvane::kDisableFlags, n, v); }
uint16_t R(unsigned n) { return Get16(RegCell(n)); }
void SetR(unsigned n, uint16_t v) { Set16(RegCell(n), v); }
uint16_t D(unsigned n) { return Get16(simvane::kRegD0 + 2 * n); }
void SetD(unsigned n, uint16_t v) { Set16(simvane::kRegD0 + 2 * n, v); }
uint16_t TValue(unsigned n) { return Get16(simvane::kRegT0 + 2 * n); }
uint16_t CValue(unsigned n) { return Get16(simvane::kRegC0 + 2 * n); }
unsigned ResultBits() {
  unsigned r = 0;
  // Reads the copies that Start routes to Y12 to Y15, Y12 being bit 0. A program under test must
  // therefore leave these outputs alone.
  for (unsigned i = 0; i < 4; ++i) r |= unsigned(Bit(Y(12 + i))) << i;
  return r;
}
void RunRegisterCases(const std::vector<RegisterCase>& cases) {
  for (const RegisterCase& c : cases) {
    Start(c.program);
    // The registers are filled after Start, since its cold start would otherwise run the program
    // on them once already.
    for (size_t i = 0; i < c.before.size(); ++i) SetR(unsigned(i), c.before[i]);
    SetBit(M(1969), false);  // the start's own scan ran on cleared registers
    // Raises the result relays, so that an instruction that does not write them shows up as 0xF
    // and not as a plain 0.
    Image()[0x1FF] |= 0xF0;
    Scan();
    for (size_t i = 0; i < c.after.size(); ++i) EXPECT_EQ(R(unsigned(i)), c.after[i]) << c.name << ": R" << i;
    EXPECT_EQ(ResultBits(), c.result) << c.name;
    EXPECT_EQ(Bit(M(1969)), c.operandError) << c.name << ": operand error flag";
  }
}

unsigned ScanWithInputs(std::initializer_list<bool> x) {
  unsigned n = 0;
  // Values go to X0 upwards in the order given. Inputs that are not listed keep their state, so an
  // empty list changes none.
  for (bool on : x) SetBit(X(n++), on);
  SetBit(M(1969), false);
  Image()[0x1FF] |= 0xF0;
  Scan();
  return ResultBits();
}

void SetCodeEntry(uint32_t offset, uint16_t value) {
  Code()[offset] = uint8_t(value);
  Code()[offset + 1] = uint8_t(value >> 8);
}

void LoadProgram(const Program& program) {
  std::memset(Code(), 0, simvane::kProgramStart);
  // The whole area behind the header is filled, so nothing of a longer program loaded before
  // remains behind the new one. The program itself must fit into the area, as the loop does not
  // check its length.
  std::memset(Code() + simvane::kProgramStart, 0xFF, simvane::kProgramAreaSize - simvane::kProgramStart);
  uint32_t at = simvane::kProgramStart;
  for (uint16_t w : program.Words()) {
    Code()[at++] = uint8_t(w >> 8);
    Code()[at++] = uint8_t(w);
  }
}

void Start(const Program& program) {
  gIface = Lib().GetPlcInterface();
  Program routed = program;
  // The routing stands behind the test's own code, so it copies the result relays as the last
  // instruction left them, within the same scan.
  for (unsigned i = 0; i < 4; ++i) routed.Add({LD(simvane::kBitResult0 + i), OUT(Y(12 + i))});
  LoadProgram(routed);
  gIface->PrivateWord = 0;
  // The cold start includes a scan, so values a test sets before Start do not count as its
  // starting state.
  Solve(simvane::kModeColdStart);
}

void Solve(int mode) { Lib().SolveLadder(mode); }
void Scan() { Solve(simvane::kModeOneScan); }

void TimedScan(uint16_t ms10, uint16_t ms100, uint16_t ms1000) {
  // The pause comes first so that no PC time is added to the ticks. The accumulators are then
  // overwritten, not added to: three neighbouring words for the 10 ms, 100 ms and 1 s bases.
  Lib().PlcTimerPause();
  Set16(simvane::kMsAccumulators, ms10);
  Set16(simvane::kMsAccumulators + 2, ms100);
  Set16(simvane::kMsAccumulators + 4, ms1000);
  Scan();
}

}  // namespace simtest
