// System parameters set from model code, OS word and flags.
#include <gtest/gtest.h>

#include "frame/EngineParams.h"
#include "quillcore/Quillcore18.h"

namespace quillcore {
namespace {

// One call of SetLadSysPara and what it must leave in gEngineParams: model, os and flags go in,
// the fields from ladVersion on are read back. The low nibble of model gives ladVersion and, when
// os is 0, osVersion too: 0x13 gives 1 and 0x300. A high nibble of 1 sets isMC, while 2 does not.
// A non-zero os replaces osVersion alone, so 0x12 with 0x450 keeps ladVersion 0.
struct ParamCase {
  const char* name;
  uint8_t model;
  uint16_t os;
  uint8_t flags;
  uint8_t ladVersion;
  uint16_t osVersion;
  // In these rows flag 0x80 sets strictOS, 0x20 portOption and 0x02 compactLayout; bit3Coding
  // needs flag 0x01 only where ladVersion is 0.
  bool isMC, strictOS, portOption, bit3Coding, compactLayout;
};

// clang-format off
const ParamCase kCases[] = {
  {"McV30",         0x13, 0,     0,    1, 0x300, true,  false, false, true,  false},
  {"MaV40WithOs",   0x0A, 0x550, 0,    3, 0x550, false, false, false, true,  false},
  {"Strict",        0x04, 0,     0x80, 3, 0x400, false, true,  false, true,  false},
  {"PortOption",    0x05, 0,     0x20, 3, 0x400, false, false, true,  true,  false},
  {"V20NoBit3",     0x02, 0,     0,    0, 0x200, false, false, false, false, false},
  {"V20Bit3Flag",   0x02, 0,     0x01, 0, 0x200, false, false, false, true,  false},
  {"V30Compact",    0x03, 0,     0x02, 1, 0x300, false, false, false, true,  true},
  {"OsKeepsNibble", 0x12, 0x450, 0,    0, 0x450, true,  false, false, false, false},
  {"HighNibble2",   0x24, 0,     0,    3, 0x400, false, false, false, true,  false},
};
// clang-format on

TEST(SystemParams, ModelOsAndFlags) {
  for (const ParamCase& c : kCases) {
    SCOPED_TRACE(c.name);
    SetLadSysPara(123, c.model, c.os, c.flags);
    const EngineParams& p = gEngineParams;
    EXPECT_EQ(p.rorLength, 123);
    EXPECT_EQ(p.ladVersion, c.ladVersion);
    EXPECT_EQ(p.osVersion, c.osVersion);
    EXPECT_EQ(p.isMC, c.isMC);
    EXPECT_EQ(p.strictOS, c.strictOS);
    EXPECT_EQ(p.portOption, c.portOption);
    EXPECT_EQ(p.bit3Coding, c.bit3Coding);
    EXPECT_EQ(p.compactLayout, c.compactLayout);
    EXPECT_TRUE(p.newCoding);
  }
}

TEST(SystemParams, ResetsWhatAnEarlierCallSet) {
  // 0xA2 combines 0x80, 0x20 and 0x02, so the second call has three parameters to clear.
  SetLadSysPara(0, 0x03, 0, 0xA2);
  SetLadSysPara(0, 0x04, 0, 0);
  EXPECT_FALSE(gEngineParams.strictOS);
  EXPECT_FALSE(gEngineParams.portOption);
  EXPECT_FALSE(gEngineParams.compactLayout);
}

}  // namespace
}  // namespace quillcore
