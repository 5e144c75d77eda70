#include "SimulatorRun.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "DlBind.h"
#include "WorkFolder.h"
#include "simvane/Simvane.h"

namespace fuzz {
namespace {

using namespace simvane;

struct Library {
  GetPlcInterfaceFn GetPlcInterface = nullptr;
  SolveLadderFn SolveLadder = nullptr;
  PlcTimerPauseFn PlcTimerPause = nullptr;
};
Library gLib;

// The TR bits 1024-1063: bytes 128-132 of the bit area and of the two edge images.
constexpr uint32_t kTrFirstByte = kBitTR0 / 8, kTrLastByte = (kBitTR0 + 39) / 8;
// Cells of the interpreter itself, from the power-stack cell up to the interpreter flags.
constexpr uint32_t kInterpreterCells = kPowerStackCell, kInterpreterCellsEnd = kInterpreterFlags;
// Bits 4066-4091 are on from the library's start and after a cold start; the code
// generator reads them as always on (SHORT) and always off (OPEN) contacts.
constexpr unsigned kAlwaysOnFirst = 4066, kAlwaysOnLast = 4091;

using fuzz_support::Bind;

// splitmix64: a small generator whose whole state is the seed.
struct Random {
  uint64_t state;
  uint64_t Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  uint8_t Byte() { return uint8_t(Next()); }
};

bool InTrBytes(uint32_t offset, uint32_t area) {
  return offset >= area + kTrFirstByte && offset <= area + kTrLastByte;
}

// Whether a byte of the register image takes part in the comparison.
bool Compared(uint32_t offset) {
  if (InTrBytes(offset, kBitArea) || InTrBytes(offset, kRisingEdges) || InTrBytes(offset, kFallingEdges))
    return false;
  if (offset >= kPowerHistory && offset < kRisingEdges) return false;
  return offset < kInterpreterCells || offset >= kInterpreterCellsEnd;
}

// An image in one of four styles, so that conditions on zero, small counts and
// clear bits come up as often as random words: random bytes; registers of small
// values; cleared registers; bits mostly off. Breakpoints and the interpreter's cells
// stay clear, the power history too (its bits follow the code's layout), and a few
// bits are disabled in one image of four (never a TR bit: the compiler's scratch is no
// element a user can force). The always-on bits are on, as every scan finds them.
std::vector<uint8_t> MakeImage(Random& random, int style) {
  std::vector<uint8_t> image(kRegImageSize, 0);
  for (uint32_t i = 0; i < kRegR0; ++i) image[i] = random.Byte();
  if (style == 3)
    for (uint32_t i = 0; i < kRegR0; ++i) image[i] &= uint8_t(random.Byte() & random.Byte());
  for (uint32_t i = kRegR0; i < kDisableFlags; i += 2) {
    const uint16_t v = style == 1 ? uint16_t(random.Next() % 24) : style == 2 ? 0 : uint16_t(random.Next());
    image[i] = uint8_t(v);
    image[i + 1] = uint8_t(v >> 8);
  }
  if (style == 0)
    for (uint32_t i = kDisableFlags; i < kPowerHistory; ++i)
      if (!InTrBytes(i, kDisableFlags))
        image[i] = uint8_t(random.Byte() & random.Byte() & random.Byte() & random.Byte());
  for (uint32_t i = kRisingEdges; i < kBreakpointBlock; ++i) image[i] = random.Byte();
  for (unsigned bit = kAlwaysOnFirst; bit <= kAlwaysOnLast; ++bit) image[bit / 8] |= uint8_t(1u << (bit % 8));
  // The function result bits start as a program's previous network may leave them.
  return image;
}

// Copies `size` bytes of code to the program area from the first instruction on (the
// rest reads as the end of the code) and cold-starts it.
TSimInterface* Load(const uint8_t* bytes, size_t size) {
  TSimInterface* const sim = gLib.GetPlcInterface();
  uint8_t* const program = sim->SimProgramArea;
  std::memset(program, 0, kProgramStart);
  std::memset(program + kProgramStart, 0xFF, kProgramAreaSize - kProgramStart);
  std::memcpy(program + kProgramStart, bytes, std::min<size_t>(size, kProgramAreaSize - kProgramStart));
  sim->PrivateWord = 0;
  gLib.SolveLadder(kModeColdStart);
  return sim;
}

void Put16(uint8_t* image, uint32_t offset, uint16_t value) {
  image[offset] = uint8_t(value);
  image[offset + 1] = uint8_t(value >> 8);
}

// One scan of the program on the image after a cold start; the image afterwards.
std::vector<uint8_t> RunOnce(const std::vector<uint16_t>& code, const std::vector<uint8_t>& image) {
  TSimInterface* const sim = Load(reinterpret_cast<const uint8_t*>(code.data()), code.size() * 2);
  std::memcpy(sim->SimRegImage, image.data(), kRegImageSize);
  gLib.PlcTimerPause();
  gLib.SolveLadder(kModeOneScan);
  return std::vector<uint8_t>(sim->SimRegImage, sim->SimRegImage + kRegImageSize);
}

// The first compared byte in which two images differ, or -1.
int64_t FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  for (uint32_t i = 0; i < kRegImageSize; ++i)
    if (a[i] != b[i] && Compared(i)) return i;
  return -1;
}

}  // namespace

int SimulatorStep(const std::vector<uint16_t>& code, size_t at) {
  OpenSimulator();
  // LD X0 with X0 on, then the instruction; a breakpoint on each of the 20 words after
  // its head stops the scan where the simulator goes on.
  std::vector<uint8_t> bytes = {0x40, 0x00};
  const auto* words = reinterpret_cast<const uint8_t*>(code.data());
  bytes.insert(bytes.end(), words + 2 * std::min(at, code.size()), words + 2 * code.size());
  TSimInterface* const sim = Load(bytes.data(), bytes.size());
  uint8_t* const image = sim->SimRegImage;
  image[kBitArea] |= 1;
  constexpr uint32_t head = kProgramStart + 2;
  Put16(image, kBreakCount, uint16_t(kMaxBreakpoints));
  for (uint32_t i = 0; i < kMaxBreakpoints; ++i)
    Put16(image, kBreakAddresses + 2 * i, uint16_t(head + 2 + 2 * i));
  gLib.PlcTimerPause();
  gLib.SolveLadder(kModeOneScan);
  const bool stopped = (image[kBreakState] | image[kBreakState + 1]) != 0;
  const int step = stopped ? int(image[kBreakAddress] | image[kBreakAddress + 1] << 8) - int(head) : 0;
  std::memset(image + kBreakpointBlock, 0, kBreakpointBlockSize);
  return step;
}

void OpenSimulator() {
  if (gLib.GetPlcInterface) return;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
  const std::string library = (self.parent_path() / kLibraryFileName).string();
  void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    std::fprintf(stderr, "%s\n", dlerror());
    std::exit(1);
  }
  gLib = {Bind<GetPlcInterfaceFn>(handle, "GetPlcInterface"), Bind<SolveLadderFn>(handle, "SolveLadder"),
          Bind<PlcTimerPauseFn>(handle, "PlcTimerPause")};
  if (chdir(WorkFolder("roundtrip").c_str()) != 0) {
    std::perror("work folder");
    std::exit(1);
  }
}

BehaviourDifference CompareBehaviour(const std::vector<uint16_t>& original,
                                     const std::vector<uint16_t>& compiled, uint64_t seed, int images) {
  OpenSimulator();
  Random random{seed};
  for (int k = 0; k < images; ++k) {
    const std::vector<uint8_t> image = MakeImage(random, k % 4);
    const std::vector<uint8_t> before = RunOnce(original, image);
    const std::vector<uint8_t> after = RunOnce(compiled, image);
    const int64_t at = FirstDifference(before, after);
    if (at < 0) continue;
    if (FirstDifference(before, RunOnce(original, image)) >= 0) continue;  // not steady on its own
    char where[96];
    std::snprintf(where, sizeof where, "image %d (style %d), register image byte 0x%04X: %02X became %02X", k,
                  k % 4, unsigned(at), before[size_t(at)], after[size_t(at)]);
    return {true, where};
  }
  return {};
}

}  // namespace fuzz
