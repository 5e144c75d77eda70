// The simulator on arbitrary program and register images, in every SolveLadder
// mode, bound as the main program binds it (dlopen of libSimvane.so beside the
// executable). It works in a folder of its own, where "PlcRegStatus.bin" is
// removed before each input so that inputs don't leak into each other.
//
// Input: a byte count (16-bit) and that many code bytes, copied to the
// program area at 0x200 (the rest reads 0xFF); then operations, each a byte
// (modulo 8) and its arguments:
//   0 SolveLadder(16-bit argument: the mode in the low byte; at most 8 per input)
//   1 write into the register image (offset, length, bytes)
//   2 write into the program area (offset, length, bytes)
//   3 PlcTimerPause   4 PlcMovePowerHistory(from, to, count)
//   5 PlcClearPowerHistory(start, count)   6 GetPlcInterface again
//   7 SimulatorVersion
// Contracts: GetPlcInterface always returns the same record, whose program
// area lies right behind the register image; SolveLadder never writes into the
// program area; SimulatorVersion is 12160224.
// Every operation is done on libSimvane.so and on libSimvaneReference.so (the same
// simulator without its pre-decoded program); after each SolveLadder both register
// images and private words must be equal. Both run without elapsed PC time (a timer
// pause before each scan), and a comparison is given up for the rest of an input when
// the PC clock's second changed during the two calls (the clock registers may differ).
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "simvane/Simvane.h"
#include "support/Contract.h"
#include "support/DlBind.h"
#include "support/FuzzInput.h"
#include "support/WorkFolder.h"

namespace {

struct Library {
  GetPlcInterfaceFn GetPlcInterface = nullptr;
  SolveLadderFn SolveLadder = nullptr;
  SimulatorVersionFn SimulatorVersion = nullptr;
  PlcTimerPauseFn PlcTimerPause = nullptr;
  PlcMovePowerHistoryFn PlcMovePowerHistory = nullptr;
  PlcClearPowerHistoryFn PlcClearPowerHistory = nullptr;
};
Library gLib, gRef;

// A looping scan runs up to the simulator's instruction budget; a few scans per
// input keep such inputs short.
constexpr int kMaxScans = 8;

using fuzz_support::Bind;

// Patches (offset, length, bytes) into an area of both libraries, cut at its end.
void Patch(fuzz::FuzzInput& in, uint8_t* area, uint8_t* refArea, size_t areaSize) {
  const size_t offset = in.U16() % areaSize;
  const size_t n = in.CopyTo(area + offset, areaSize - offset, in.U8());
  std::memcpy(refArea + offset, area + offset, n);
}

// The first byte at which the two libraries' states differ, or "".
std::string Difference(const TSimInterface* sim, const TSimInterface* ref) {
  for (uint32_t i = 0; i < simvane::kRegImageSize; ++i)
    if (sim->SimRegImage[i] != ref->SimRegImage[i])
      return "image byte " + std::to_string(i) + ": " + std::to_string(sim->SimRegImage[i]) + ", reference " +
             std::to_string(ref->SimRegImage[i]);
  return sim->PrivateWord == ref->PrivateWord ? "" : "private word";
}

Library Open(const std::filesystem::path& path) {
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    std::fprintf(stderr, "%s\n", dlerror());
    std::exit(1);
  }
  return {Bind<GetPlcInterfaceFn>(handle, "GetPlcInterface"),
          Bind<SolveLadderFn>(handle, "SolveLadder"),
          Bind<SimulatorVersionFn>(handle, "SimulatorVersion"),
          Bind<PlcTimerPauseFn>(handle, "PlcTimerPause"),
          Bind<PlcMovePowerHistoryFn>(handle, "PlcMovePowerHistory"),
          Bind<PlcClearPowerHistoryFn>(handle, "PlcClearPowerHistory")};
}

void Run(const uint8_t* data, size_t size) {
  fuzz::FuzzInput in(data, size);
  std::remove(simvane::kRegStatusFileName);
  TSimInterface* const sim = gLib.GetPlcInterface();
  TSimInterface* const ref = gRef.GetPlcInterface();
  if (sim->SimProgramArea != sim->SimRegImage + simvane::kRegImageSize)
    fuzz::Fail("the program area does not follow the register image", "");
  uint8_t* const program = sim->SimProgramArea;
  std::memset(program, 0xFF, simvane::kProgramAreaSize);
  in.CopyTo(program + simvane::kProgramStart, simvane::kProgramAreaSize - simvane::kProgramStart, in.U16());
  std::memcpy(ref->SimProgramArea, program, simvane::kProgramAreaSize);
  sim->PrivateWord = ref->PrivateWord = 0;
  bool comparing = true;

  std::vector<uint8_t> before(simvane::kProgramAreaSize);
  int scans = 0;
  while (!in.Empty()) {
    switch (in.U8() % 8) {
      case 0: {
        const int32_t mode = in.U16();
        if (++scans > kMaxScans) return;
        std::memcpy(before.data(), program, before.size());
        const time_t second = time(nullptr);
        for (const Library* lib : {&gLib, &gRef}) {
          lib->PlcTimerPause();
          lib->SolveLadder(mode);
        }
        if (std::memcmp(before.data(), program, before.size()) != 0)
          fuzz::Fail("SolveLadder wrote into the program area", "mode " + std::to_string(mode & 0xFF));
        comparing = comparing && time(nullptr) == second;
        if (comparing) {
          const std::string difference = Difference(sim, ref);
          if (!difference.empty())
            fuzz::Fail("the pre-decoded scan differs from the reference",
                       "mode " + std::to_string(mode & 0xFF) + ", " + difference);
        }
        break;
      }
      case 1:
        Patch(in, sim->SimRegImage, ref->SimRegImage, simvane::kRegImageSize);
        break;
      case 2:
        Patch(in, program, ref->SimProgramArea, simvane::kProgramAreaSize);
        break;
      case 3:
        gLib.PlcTimerPause();
        gRef.PlcTimerPause();
        break;
      case 4: {
        const uint16_t from = in.U16(), to = in.U16(), count = in.U16();
        gLib.PlcMovePowerHistory(from, to, count);
        gRef.PlcMovePowerHistory(from, to, count);
        break;
      }
      case 5: {
        const uint16_t start = in.U16(), count = in.U16();
        gLib.PlcClearPowerHistory(start, count);
        gRef.PlcClearPowerHistory(start, count);
        break;
      }
      case 6:
        if (gLib.GetPlcInterface() != sim) fuzz::Fail("GetPlcInterface returned another record", "");
        gRef.GetPlcInterface();
        break;
      case 7:
        if (gLib.SimulatorVersion() != simvane::kSimulatorVersion) fuzz::Fail("SimulatorVersion changed", "");
        break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
  gLib = Open(self.parent_path() / simvane::kLibraryFileName);
  gRef = Open(self.parent_path() / "libSimvaneReference.so");
  // The status file is read and written in the current folder.
  if (chdir(fuzz::WorkFolder("sim").c_str()) != 0) {
    std::perror("work folder");
    std::exit(1);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}
