// The library's interface: exports, shared memory, the register-status file and the
// start modes.

#include <dirent.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "support/SimHarness.h"

using namespace simtest;
using namespace simvane;

namespace {

// These tests drive the loaded library through its exported functions and check the memory it
// shares, the status file it reads and writes, and what each start mode keeps. GetPlcInterface
// rebuilds the register image from the status file, and Solve with a mode performs a save or a
// start. All tests work on the same image and the same relative file name, so each prepares its
// own state and the fixture removes the file afterwards.
std::vector<uint8_t> ReadFile(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Opening for output empties an existing file, so a shorter second write leaves no old tail. The
// stream closes on return, and the library then sees all the bytes.
void WriteFile(const char* name, const std::vector<uint8_t>& bytes) {
  std::ofstream out(name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Bits 4066 to 4091 fall in bytes 508 to 511: byte 508 must be 0xFC, the next two 0xFF and byte
// 511 0x0F. Every other byte of the image must be zero.
bool OnlyStartBitsSet() {
  for (uint32_t i = 0; i < kRegImageSize; ++i) {
    const unsigned bitBase = 8 * i;
    uint8_t want = 0;
    if (i < 512)
      for (unsigned b = 0; b < 8; ++b)
        if (bitBase + b >= 4066 && bitBase + b <= 4091) want |= uint8_t(1 << b);
    if (Image()[i] != want) return false;
  }
  return true;
}

class InterfaceTest : public ::testing::Test {
 protected:
  // Loading the library makes the harness's work folder current, where the
  // status file is read and written.
  void SetUp() override { Lib(); }
  // A status file left behind would be loaded by the next test's GetPlcInterface call and change
  // its starting image.
  void TearDown() override { std::remove(kRegStatusFileName); }
};

TEST_F(InterfaceTest, ExportsResolveByPlainNames) {
  for (const char* name : {"GetPlcInterface", "SolveLadder", "SimulatorVersion", "PlcTimerPause",
                           "PlcMovePowerHistory", "PlcClearPowerHistory"})
    EXPECT_NE(dlsym(LibHandle(), name), nullptr) << name;
  EXPECT_EQ(Lib().SimulatorVersion(), 12160224);
}

TEST_F(InterfaceTest, RecordPointsIntoOneBlockOfLibraryMemory) {
  TSimInterface* a = Lib().GetPlcInterface();
  TSimInterface* b = Lib().GetPlcInterface();
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->SimProgramArea, a->SimRegImage + kRegImageSize);
  // Both areas are usable over their whole length.
  a->SimRegImage[kRegImageSize - 1] = 0x5A;
  // The program area begins right behind the image, so a write to its last byte must not disturb
  // the last image byte set just before.
  a->SimProgramArea[kProgramAreaSize - 1] = 0xA5;
  EXPECT_EQ(a->SimRegImage[kRegImageSize - 1], 0x5A);
}

TEST_F(InterfaceTest, FunctionFlagsMarkTheImplementedCodes) {
  const uint8_t* flags = Lib().GetPlcInterface()->SimFunctionFlags;
  int ones = 0;
  for (int i = 0; i < 256; ++i) ones += flags[i];
  // The sum equals the number of implemented codes because each flag is meant to be 0 or 1; adding
  // an instruction changes this total.
  EXPECT_EQ(ones, 165);
  EXPECT_EQ(flags[0xF2], 1);
  EXPECT_EQ(flags[0xFF], 0);
  EXPECT_EQ(flags[0x03], 0);
  EXPECT_EQ(flags[0xFE], 1);
}

TEST_F(InterfaceTest, WithoutStatusFileOnlyTheStartBitsAreSet) {
  // The filler makes any byte that the next call fails to reset visible.
  std::memset(Lib().GetPlcInterface()->SimRegImage, 0x77, kRegImageSize);
  Lib().GetPlcInterface();
  EXPECT_TRUE(OnlyStartBitsSet());
}

TEST_F(InterfaceTest, ShortStatusFileFillsOnlyItsBytes) {
  WriteFile(kRegStatusFileName, std::vector<uint8_t>(100, 0x11));
  TSimInterface* s = Lib().GetPlcInterface();
  for (int i = 0; i < 100; ++i) ASSERT_EQ(s->SimRegImage[i], 0x11) << i;
  EXPECT_EQ(s->SimRegImage[100], 0);
  EXPECT_EQ(s->SimRegImage[kRegR0 + 500], 0);
  // The start bits lie beyond the 100 bytes of the file and are still set, while 4092, just past
  // their range, stays off.
  EXPECT_TRUE(Bit(4066) && Bit(4091));
  EXPECT_FALSE(Bit(4092));
  // The file is read again on every call.
  WriteFile(kRegStatusFileName, std::vector<uint8_t>(4, 0x22));
  Lib().GetPlcInterface();
  EXPECT_EQ(s->SimRegImage[3], 0x22);
  // Byte 4 held 0x11 from the longer file. Reading 0 here shows that the image is cleared before
  // each load, not merely overwritten.
  EXPECT_EQ(s->SimRegImage[4], 0);
}

TEST_F(InterfaceTest, SaveWritesTheWholeImageAndLoadRestoresIt) {
  Start(Program{});
  SetR(100, 4321);
  SetD(7, 99);
  Set16(kBreakCount, 1);
  Solve(kModeSave);
  const std::vector<uint8_t> saved = ReadFile(kRegStatusFileName);
  ASSERT_EQ(saved.size(), kRegImageSize);
  EXPECT_EQ(0, std::memcmp(saved.data(), Image(), kRegImageSize));
  // Changing R100 after the save ensures that 4321 can only come back from the file.
  SetR(100, 0);
  Lib().GetPlcInterface();
  EXPECT_EQ(R(100), 4321);
  EXPECT_EQ(D(7), 99);
  EXPECT_EQ(Get16(kBreakCount), 1);
}

TEST_F(InterfaceTest, SaveIntoUnwritableFolderIsSilent) {
  // A current folder that has been removed takes no new file, whoever runs the test.
  const std::string gone = WorkFolder() + "/gone";
  ASSERT_EQ(mkdir(gone.c_str(), 0700), 0);
  char back[4096];
  // The old folder is remembered before the change, because the status file name is relative and
  // later tests need the work folder again.
  ASSERT_NE(getcwd(back, sizeof back), nullptr);
  ASSERT_EQ(chdir(gone.c_str()), 0);
  ASSERT_EQ(rmdir(gone.c_str()), 0);
  Start(Program{});
  Solve(kModeSave);
  EXPECT_NE(access(kRegStatusFileName, F_OK), 0);
  ASSERT_EQ(chdir(back), 0);
  // Checked once more after returning, so a save that fell back to the work folder would be
  // noticed too.
  EXPECT_NE(access(kRegStatusFileName, F_OK), 0);
}

TEST_F(InterfaceTest, FailedSaveLeavesNoTemporaryFile) {
  // A folder in the file's place makes the final rename fail.
  ASSERT_EQ(mkdir(kRegStatusFileName, 0700), 0);
  // The file inside keeps the folder from being empty, so nothing can simply replace or remove it
  // during the save.
  const std::string inside = std::string(kRegStatusFileName) + "/keep";
  WriteFile(inside.c_str(), {1});
  Start(Program{});
  Solve(kModeSave);
  int entries = 0;
  if (DIR* d = opendir(".")) {
    while (dirent* e = readdir(d)) entries += e->d_name[0] != '.';
    closedir(d);
  }
  EXPECT_EQ(entries, 1) << "only the folder itself";
  // The inner file goes first because rmdir accepts only an empty folder.
  std::remove(inside.c_str());
  rmdir(kRegStatusFileName);
}

TEST_F(InterfaceTest, ColdStartKeepsOnlyTheBreakpointBlock) {
  Lib().GetPlcInterface();
  LoadProgram(Program{});
  Code()[0x1E0] = 10;  // ten retentive registers do not survive a cold start either
  std::memset(Image(), 0x5A, kRegImageSize);
  // A counting pattern, unlike the constant filler, also reveals bytes of the block that were
  // moved or partly cleared.
  for (uint32_t i = 0; i < kBreakpointBlockSize; ++i) Image()[kBreakpointBlock + i] = uint8_t(i + 1);
  Set16(kBreakCount, 0);  // keep the scan itself free of breaks
  Image()[kConditionKind] = 0;
  Solve(kModeColdStart);
  EXPECT_EQ(R(3), 0);
  EXPECT_EQ(D(4090), 0);
  EXPECT_EQ(Image()[kDisableFlags + 3], 0);
  // The count in the first two bytes, the break state and the condition kind are left out of the
  // comparison; the count and the kind were zeroed above.
  for (uint32_t i = 2; i < kBreakpointBlockSize; ++i) {
    if (kBreakpointBlock + i >= kBreakState && kBreakpointBlock + i < kBreakState + 2) continue;
    if (kBreakpointBlock + i == kConditionKind) continue;
    ASSERT_EQ(Image()[kBreakpointBlock + i], uint8_t(i + 1)) << i;
  }
  EXPECT_TRUE(Bit(4066));
  EXPECT_TRUE(Bit(M(1924)));  // first scan after RUN
  Scan();
  EXPECT_FALSE(Bit(M(1924)));
}

TEST_F(InterfaceTest, RunStartKeepsDisableFlagsOnlyWithM2001OnAndDisabled) {
  struct Case {
    bool m2001, m2001Disabled, kept;
  };
  // Both conditions are needed: M2001 on without its disable flag, or disabled while off, loses
  // every disable flag. M2001 itself also stays on only in the first case.
  for (Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
    Start(Program{});
    SetBit(M(2001), c.m2001);
    SetDisabled(M(2001), c.m2001Disabled);
    SetDisabled(Y(3), true);
    Solve(kModeRunStart);
    EXPECT_EQ(Image()[kDisableFlags + Y(3) / 8] != 0, c.kept) << c.m2001 << c.m2001Disabled;
    EXPECT_EQ(Bit(M(2001)), c.kept);
  }
}

TEST_F(InterfaceTest, RunStartClearsNonRetentiveAndLoadsInitialValues) {
  Lib().GetPlcInterface();
  LoadProgram(Program{});
  // The counts are tested at their edges. R and C count up from 0, so 5 keeps R4 but not R5; M
  // counts down from M1399, so 2 keeps M1398 but not M1397. Addresses and words are stored low
  // byte first: 0x00, 0x90 means 0x9000, and 0x34, 0x12 loads R5000 with 0x1234.
  Code()[0x1E0] = 5;  // R0-R4 retentive
  Code()[0x1E2] = 2;  // M1398, M1399 retentive
  Code()[0x1E8] = 1;  // C0 retentive
  Code()[0x116] = 0x00;
  Code()[0x117] = 0x90;  // initial values at 0x9000
  Code()[0x1DE] = 2;     // two words
  Code()[0x9000] = 0x34;
  Code()[0x9001] = 0x12;
  Code()[0x9002] = 0x78;
  Code()[0x9003] = 0x56;
  SetR(4, 44);
  SetR(5, 55);
  SetBit(M(1397), true);
  SetBit(M(1398), true);
  Set16(kRegC0, 7);
  Set16(kRegC0 + 2, 8);
  SetBit(M(1912), true);
  SetBit(M(1969), true);
  Solve(kModeRunStart);
  EXPECT_EQ(R(4), 44);
  EXPECT_EQ(R(5), 0);
  EXPECT_FALSE(Bit(M(1397)));
  EXPECT_TRUE(Bit(M(1398)));
  EXPECT_EQ(CValue(0), 7);
  EXPECT_EQ(CValue(1), 0);
  EXPECT_FALSE(Bit(M(1912)));
  EXPECT_FALSE(Bit(M(1969)));
  EXPECT_EQ(R(5000), 0x1234);
  EXPECT_EQ(R(5001), 0x5678);
}

TEST_F(InterfaceTest, MovePowerHistoryHandlesOverlapAndBounds) {
  struct Case {
    uint16_t from, to, count;
  };
  // The first two rows overlap in opposite directions, so a fixed copying order fails one of them.
  // From lowest bit up the pattern is 1, 1, 0, 1; moving 10 to 12 in ascending order would reread
  // bits already overwritten and yield 1, 1, 1, 1.
  for (Case c : {Case{10, 12, 4}, Case{12, 10, 4}, Case{100, 300, 8}}) {
    Start(Program{});
    uint8_t* hist = Image() + kPowerHistory;
    auto bit = [&](unsigned n) { return (hist[n / 8] >> (n % 8)) & 1; };
    const unsigned pattern = 0b1011;  // bits from..from+3
    for (unsigned i = 0; i < c.count; ++i)
      if (pattern >> (i % 4) & 1) hist[(c.from + i) / 8] |= uint8_t(1 << ((c.from + i) % 8));
    Lib().PlcMovePowerHistory(c.from, c.to, c.count);
    for (unsigned i = 0; i < c.count; ++i)
      EXPECT_EQ(bit(c.to + i), (pattern >> (i % 4)) & 1) << c.from << "->" << c.to << " bit " << i;
  }
  // Moves and clears past the 32,768 history bits stay inside the image.
  Start(Program{});
  Image()[kPowerHistory + 4095] = 0x80;
  // The source starts at the last history bit and the target lies wholly outside. In the next
  // call, 65000 + 2000 also exceeds 16 bits, so a wrapped sum must not bring the range back
  // inside.
  Lib().PlcMovePowerHistory(32767, 40000, 100);
  Lib().PlcMovePowerHistory(65000, 32760, 2000);
  Lib().PlcClearPowerHistory(32000, 65535);
  EXPECT_EQ(Image()[kPowerHistory + 4095], 0);
  EXPECT_EQ(Image()[kRisingEdges], 0);
}

}  // namespace
