// The request texts that present a PLC ID to the controller.
#include "frame/core/PlcIdRequest.h"

#include <gtest/gtest.h>

namespace {

// Copies by index and not up to a zero, so zero bytes inside the text survive. The text must
// supply as many bytes as PasswordBytes holds.
PasswordBytes Bytes(const char* eight) {
  PasswordBytes b;
  for (size_t i = 0; i < b.size(); ++i) b[i] = uint8_t(eight[i]);
  return b;
}

struct IdCase {
  const char* name;
  uint16_t cpu;
  uint16_t access;
  bool old;
  PasswordBytes value;
  std::string want;
};

// Below 1024 the request is 24, then 2 for an old value or 0 for a new one, then six bytes,
// without the access word. From 1024 on it is 25, the inverted access word in hex, 8 or 0, then
// eight bytes: 0x1234 gives EDCB.
const IdCase kCases[] = {
    {"short, old value", 1023, 0x1234, true, Bytes("AB12  \xFF\xFF"), std::string("242AB12  ")},
    {"short, new value", 0x3F0, 0, false, Bytes("XYZ789\x00\x00"), std::string("240XYZ789")},
    {"short, cleared", 0x300, 0, false, PasswordFieldOf("", 6, 0x00), std::string("240\0\0\0\0\0\0", 9)},
    {"long, old value", 1024, 0x1234, true, Bytes("ABCDEFGH"), std::string("25EDCB8ABCDEFGH")},
    {"long, new value", 0x500, 0xFFFF, false, Bytes("PW      "), std::string("2500000PW      ")},
    {"long, cleared", 0x550, 0x00FF, false, PasswordFieldOf("", 8, 0xFF),
     std::string("25FF000") + std::string(8, '\xFF')},
};

TEST(PlcIdRequest, OldAndNewValuesAsTheControllerTakesThem) {
  for (const IdCase& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PlcIdRequest(c.cpu, c.access, c.old, c.value), c.want);
  }
}

TEST(PlcIdRequest, LengthAndFillFollowTheCpuType) {
  EXPECT_EQ(PlcIdLength(1023), 6);
  EXPECT_EQ(PlcIdFill(1023), 0x00);
  EXPECT_EQ(PlcIdLength(1024), 8);
  EXPECT_EQ(PlcIdFill(1024), 0xFF);
}

}  // namespace
