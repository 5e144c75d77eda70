// Register texts and addresses of the module pages, both ways.
#include "tviocfg/ModuleAddr.h"

#include <gtest/gtest.h>

namespace {

TEST(ModuleAddr, IrRegistersBothWays) {
  struct Case {
    const char* text;
    bool ok;
    unsigned short addr;
    int channel;
  };
  // A register takes two address units from 256 on: R3850 is 256 + 2 * 10 = 276, and its channel
  // is 10. The range ends with R3903 at 382.
  const Case cases[] = {
      {"R3840", true, 256, 0},   {"R3841", true, 258, 1},      {"R3903", true, 382, 63},
      {"r3850", true, 276, 10},  {"R3904", false, 0xFFFF, -1}, {"R3839", false, 0xFFFF, -1},
      {"D0", false, 0xFFFF, -1}, {"", false, 0xFFFF, -1},      {"R38x", false, 0xFFFF, -1},
  };
  for (const Case& k : cases) {
    // Starting from 1 shows that a rejected text overwrites the address with 0xFFFF.
    unsigned short addr = 1;
    EXPECT_EQ(EditADStrToAddr(k.text, addr), k.ok) << k.text;
    EXPECT_EQ(addr, k.addr) << k.text;
    if (!k.ok) continue;
    AnsiString back;
    EXPECT_TRUE(EditADAddrToStr(addr, back));
    // The text is built anew from the address, so a lower-case r comes back as R.
    EXPECT_EQ(back, k.text[0] == 'r' ? "R" + std::string(k.text + 1) : k.text);
    int channel = -1;
    EXPECT_TRUE(EditADPosChk(addr, channel));
    EXPECT_EQ(channel, k.channel);
  }
  unsigned short addr = 0;
  EXPECT_FALSE(EditADStrToAddr(nullptr, addr));
  EXPECT_EQ(addr, 0xFFFF);
  for (unsigned short outside : {0, 255, 384, 2560, 0xFFFF}) {
    AnsiString text = "old";
    int channel = 7;
    EXPECT_FALSE(EditADAddrToStr(outside, text)) << outside;
    // The two functions fail differently: the text is emptied, while the channel keeps its old
    // value.
    EXPECT_EQ(text, "");
    EXPECT_FALSE(EditADPosChk(outside, channel)) << outside;
    EXPECT_EQ(channel, 7);
  }
}

// Every table start the pages store: the address, the text it shows again,
// and whether the address edit shows it as valid.
TEST(ModuleAddr, TableStartsBothWaysAndTheirCheck) {
  struct Case {
    const char* text;
    bool stored;
    unsigned short addr;
    const char* back;
    bool checked;
  };
  // R0-R3839 start at 2560 and R5000-R8071 continue at 10240, two units per register, so R8071 is
  // 10240 + 2 * 3071 = 16382. D registers follow from 16384. The numbers between R3839 and R5000
  // have no address here, though R3840 has one in the IR conversion.
  const Case cases[] = {
      {"R0", true, 2560, "R0", true},
      {"R1", true, 2562, "R1", true},
      {"R3839", true, 10238, "R3839", true},
      {"R5000", true, 10240, "R5000", true},
      {"R8071", true, 16382, "R8071", true},
      {"D0", true, 16384, "D0", true},
      {"D3999", true, 24382, "D3999", true},
      {"D4000", true, 24384, "D4000", false},  // stored and shown again, coloured as invalid
      {"D4095", true, 24574, "D4095", false},
      {"WY8", true, 2081, "WY8", false},
      {"WM16", true, 2308, "WM16", false},
      {"WS0", true, 2181, "WS0", false},
      {"WX0", false, 0xFFFF, "", false},
      {"R3840", false, 0xFFFF, "", false},
      {"R4000", false, 0xFFFF, "", false},
      {"X0", false, 0xFFFF, "", false},
      {"100", false, 0xFFFF, "", false},
      {"", false, 0xFFFF, "", false},
      {"R", false, 0xFFFF, "", false},
  };
  for (const Case& k : cases) {
    unsigned short addr = 1;
    EXPECT_EQ(EditThStrToAddr(k.text, addr), k.stored) << k.text;
    EXPECT_EQ(addr, k.addr) << k.text;
    // Storing and checking are separate rules: D4000 and the W forms convert to an address but
    // fail the check. Kinds 0 and 1 agree on these texts, and kind 2 rejects them all.
    EXPECT_EQ(EditThAddrChk(0, k.text), k.checked) << k.text;
    EXPECT_EQ(EditThAddrChk(1, k.text), k.checked) << k.text;
    EXPECT_FALSE(EditThAddrChk(2, k.text)) << k.text;
    if (!k.stored) continue;
    AnsiString back;
    EXPECT_TRUE(EditThAddrToStr(addr, back)) << k.text;
    EXPECT_EQ(back, k.back);
  }
}

TEST(ModuleAddr, EveryAcceptedStartShowsAgain) {
  // A stored start that shows no text would be lost on the next OK.
  const char* areas[] = {"R%u", "D%u", "WY%u", "WM%u", "WS%u"};
  for (const char* area : areas) {
    // The bound goes past R8071, the highest register number accepted above, and the numbers in
    // the gaps are skipped by the conversion itself.
    for (unsigned n = 0; n < 8200; ++n) {
      const AnsiString text = Format(area, n);
      unsigned short addr = 0;
      if (!EditThStrToAddr(text.c_str(), addr)) continue;
      AnsiString back;
      ASSERT_TRUE(EditThAddrToStr(addr, back)) << text;
      unsigned short again = 0;
      ASSERT_TRUE(EditThStrToAddr(back.c_str(), again)) << text;
      // Addresses are compared instead of texts, so a start may come back spelled differently as
      // long as it names the same register.
      EXPECT_EQ(again, addr) << text;
    }
  }
}

TEST(ModuleAddr, AddressesOutsideTheFormsHaveNoText) {
  // 256 is a good address for the IR functions but not for a table start; 2559 and 24576 lie just
  // outside R0 and D4095.
  for (unsigned short addr : {0, 256, 383, 2047, 2048, 2559, 24576, 0xFFFF}) {
    AnsiString text = "old";
    EXPECT_FALSE(EditThAddrToStr(addr, text)) << addr;
    EXPECT_EQ(text, "");
  }
}

}  // namespace
