// The used-element maps: contacts and coils, repeated uses, box operands with their
// blocks, indexed operands, role flags, the hardware configuration and invalid images.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "frame/CopyIn.h"
#include "frame/Workspace.h"
#include "image/ImageHeader.h"
#include "quillcore/Quillcore18.h"
#include "usemap/UseMaps.h"

namespace quillcore {
namespace {

constexpr int kProgramByte = 0x200;

int Bit(int dref) { return dref; }
int R(int n) { return kUseRegisterArea + n; }
int D(int n) { return kUseDArea + n; }
constexpr int kY0 = 256;

// A V4.0 image holding code as its main program and an empty subprogram part.
std::vector<uint16_t> V4Image(const std::vector<uint16_t>& code) {
  SetLadSysPara(0, 4, 0x400, 0);
  Workspace& ws = EngineWorkspace();
  LoadImage(ws.image, nullptr, 0);
  BuildImageHeader(ws, 3);
  std::vector<uint16_t> image(kImageWords);
  std::memcpy(image.data(), ws.image.bytes, kImageBytes);
  uint8_t* bytes = reinterpret_cast<uint8_t*>(image.data());
  int at = kProgramByte;
  for (uint16_t w : code) {
    WriteWordBE(bytes + at, w);
    at += 2;
  }
  WriteWordBE(bytes + at, 0xFFFF);
  WriteWordBE(bytes + at + 2, 0xFFFF);
  return image;
}

struct Maps {
  std::vector<uint8_t> first = std::vector<uint8_t>(kUseCopyBytes, 0xAA);
  std::vector<uint8_t> second = std::vector<uint8_t>(kUseCopyBytes, 0xAA);
  bool result = false;

  uint8_t First(int e, int byte) const { return first[size_t(4 * e + byte)]; }
  uint8_t Second(int e, int byte) const { return second[size_t(4 * e + byte)]; }
  int Length(int e) const { return Second(e, 2) | (Second(e, 3) << 8); }
};

Maps UseOf(const std::vector<uint16_t>& code, const std::function<void(uint8_t*)>& tweak = {}) {
  std::vector<uint16_t> image = V4Image(code);
  if (tweak) tweak(reinterpret_cast<uint8_t*>(image.data()));
  Maps m;
  m.result = GetUsedChk(image.data(), kImageWords, m.first.data(), m.second.data());
  return m;
}

TEST(UseMaps, CoilUsedTwice) {
  const Maps m = UseOf({0x4000, 0xC100, 0x4001, 0xC100});
  EXPECT_TRUE(m.result);
  EXPECT_EQ(m.First(kY0, 0), 0x10);
  EXPECT_EQ(m.First(kY0, 1), 0x10);
  EXPECT_EQ(m.Second(kY0, 0), 0x10);
  EXPECT_EQ(m.Second(kY0, 1), 0x00);
}

TEST(UseMaps, ContactsOfEachFormThenACoil) {
  const Maps m = UseOf({0x4100, 0xE000, 0x8100, 0x9100, 0xE000, 0x9100, 0xC100, 0x4001, 0x0100});
  EXPECT_EQ(m.First(kY0, 0), 0x01 | 0x04 | 0x02 | 0x08 | 0x10 | 0x20);
  EXPECT_EQ(m.First(kY0, 1), 0x10);  // the coils met an element in use
  EXPECT_EQ(m.Second(kY0, 0), 0x00);
}

TEST(UseMaps, TimerBoxAndItsPresetRegister) {
  const Maps m = UseOf({0x4000, 0xFC81, 2760, 922, 0x4001, 0xFD81, 50, 922});  // T5 by R100, then T5 again
  EXPECT_EQ(m.First(Bit(512 + 5), 0), 0x10);
  EXPECT_EQ(m.First(Bit(512 + 5), 1), 0x10);
  EXPECT_EQ(m.Second(Bit(512 + 5), 0), 0x10);
  EXPECT_EQ(m.First(R(100), 1), 0x80);
}

// A fill of ten registers from R100: the block marks R101-R109 and keeps its length.
TEST(UseMaps, BlockOperand) {
  const Maps m = UseOf({0x4000, 0xF5F8, 5, 2760, 9});
  EXPECT_EQ(m.First(R(100), 1), 0x80);
  EXPECT_EQ(m.First(R(100), 2), 0x02 | 0x40);  // written; the length came from the table row
  EXPECT_EQ(m.First(R(100), 3), 0x01);
  for (int n = 101; n <= 109; ++n) {
    EXPECT_EQ(m.First(R(n), 3), 0x04) << n;
    EXPECT_EQ(m.First(R(n), 2), 0x02) << n;
  }
  EXPECT_EQ(m.First(R(110), 3), 0x00);
  EXPECT_EQ(m.Length(R(100)), 10);
}

TEST(UseMaps, OverlappingBlocksMeetInTheSecondMap) {
  const Maps m = UseOf({0x4000, 0xF5F8, 5, 2760, 9, 0x4001, 0xF5F8, 6, 2770, 1});  // R100-R109, R105-R106
  EXPECT_EQ(m.First(R(105), 1), 0x80 | 0x10);
  EXPECT_EQ(m.Second(R(105), 1), 0x80);
  EXPECT_EQ(m.Second(R(106), 1), 0x80);
  EXPECT_EQ(m.Second(R(107), 1), 0x00);
  EXPECT_EQ(m.First(R(106), 3), 0x04);
}

TEST(UseMaps, IndexedOperand) {
  const Maps m = UseOf({0x4000, 0xF4AC, uint16_t(0x8000 | 2760), 2560});  // MOV R100V R0
  EXPECT_EQ(m.First(R(100), 2), 0x01);
  EXPECT_EQ(m.First(R(100), 1), 0x80);
  EXPECT_EQ(m.First(R(4164), 1), 0x80);
  EXPECT_EQ(m.First(R(4165), 1), 0x00);
  EXPECT_EQ(m.First(R(0), 2), 0x02);  // the destination
}

TEST(UseMaps, WordGroupCountsSixteenBits) {
  const Maps m = UseOf({0x4000, 0xF4AC, 2049, uint16_t(0x4000 + 2 * 7)});  // MOV WX8 D7
  EXPECT_EQ(m.First(Bit(8), 1), 0x80);
  EXPECT_EQ(m.Length(Bit(8)), 16);
  EXPECT_EQ(m.First(Bit(23), 3), 0x04);
  EXPECT_EQ(m.First(Bit(24), 3), 0x00);
  EXPECT_EQ(m.First(D(7), 2), 0x02);
}

TEST(UseMaps, BitOperandsOfFunctions) {
  const Maps m =
      UseOf({0x4000, 0xF4F6, 10, 0x4001, 0xF4E4, 11, 0x4002, 0xF682, 0x0100});  // DIFU X10, TOGG X11, SET Y0
  EXPECT_EQ(m.First(Bit(10), 1), 0x04 | 0x40);
  EXPECT_EQ(m.First(Bit(11), 0), 0x80);
  EXPECT_EQ(m.First(Bit(11), 1), 0x40);
  EXPECT_EQ(m.First(kY0, 1), 0x01 | 0x40);
}

// MPARA's parameter block (its operand kind is a destination): role a on its first
// register and on the 24 registers it covers.
TEST(UseMaps, RoleFlagsOnABlock) {
  const Maps m = UseOf({0x4000, 0xF4D0, 2560});
  EXPECT_EQ(m.First(R(0), 2), 0x10 | 0x04 | 0x02);
  EXPECT_EQ(m.First(R(0), 3), 0x01);
  EXPECT_EQ(m.First(R(23), 2), 0x04 | 0x02);
  EXPECT_EQ(m.First(R(23), 3), 0x04);
  EXPECT_EQ(m.First(R(24), 2), 0x00);
}

TEST(UseMaps, HardwareConfiguration) {
  const Maps m = UseOf({0x4000, 0xC100}, [](uint8_t* image) {
    image[464] = 0x80;      // X0
    image[412 + 3] = 0x81;  // X11
    image[292] = 0;         // Y0 and Y1
    image[293] = 4;         // Y2 alone
  });
  EXPECT_EQ(m.First(Bit(0), 3), 0x10);
  EXPECT_EQ(m.First(Bit(1), 3), 0x00);
  EXPECT_EQ(m.First(Bit(11), 3), 0x10);
  EXPECT_EQ(m.First(kY0, 3), 0x10);
  EXPECT_EQ(m.First(kY0 + 1, 3), 0x10);
  EXPECT_EQ(m.First(kY0 + 2, 3), 0x10);
  EXPECT_EQ(m.First(kY0 + 3, 3), 0x00);
}

TEST(UseMaps, InvalidHeaderGivesZeroMaps) {
  std::vector<uint16_t> image(kImageWords, 0xFFFF);
  Maps m;
  EXPECT_TRUE(GetUsedChk(image.data(), kImageWords, m.first.data(), m.second.data()));
  EXPECT_EQ(m.first, std::vector<uint8_t>(kUseCopyBytes, 0));
  EXPECT_EQ(m.second, std::vector<uint8_t>(kUseCopyBytes, 0));
}

// A timer word whose register word names no timer marks nothing outside its area.
TEST(UseMaps, DamagedTimerWordMarksNothing) {
  const Maps m = UseOf({0x4000, 0xFD81, 100, 0});
  EXPECT_EQ(m.First(Bit(0), 0), 0x01);
  for (int e = 512; e < 1024; ++e) ASSERT_EQ(m.First(e, 0), 0) << e;
}

}  // namespace
}  // namespace quillcore
