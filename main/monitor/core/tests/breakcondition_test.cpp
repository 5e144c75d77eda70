// The break condition's element, value check, compared value and the
// dialog's state in the simulation settings block.
#include "monitor/core/BreakCondition.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Bits share one area and are addressed by byte and mask, with Y starting at bit 256, S at 1064
// and M at 2064. M10 is bit 2074, which is byte 259 and bit 2, hence mask 4. A word group such as
// WX8 starts at its first bit's byte, here byte 1. C200 and up count from 0 in the 32-bit counter
// area, so C255 has address 55.
TEST(BreakCondition, ReferencesMapToTheirAreaAddressAndMask) {
  struct Case {
    const char* ref;
    uint8_t area;
    uint16_t address;
    uint32_t mask;
    TBreakWidth width;
  };
  const Case cases[] = {
      {"X3", baBits, 0, 8, TBreakWidth::Bit},
      {"X0", baBits, 0, 1, TBreakWidth::Bit},
      {"Y9", baBits, (256 + 9) / 8, 1u << 1, TBreakWidth::Bit},
      {"M10", baBits, 259, 4, TBreakWidth::Bit},
      {"M1950", baBits, (2064 + 1950) / 8, 1u << ((2064 + 1950) % 8), TBreakWidth::Bit},
      {"S5", baBits, (1064 + 5) / 8, 1u << ((1064 + 5) % 8), TBreakWidth::Bit},
      {"WX8", baBits, 1, 0xFFFF, TBreakWidth::Word},
      {"WM16", baBits, (2064 + 16) / 8, 0xFFFF, TBreakWidth::Word},
      {"DWY16", baBits, (256 + 16) / 8, 0xFFFFFFFF, TBreakWidth::DWord},
      {"C200", baCounter32, 0, 0xFFFFFFFF, TBreakWidth::DWord},
      {"C255", baCounter32, 55, 0xFFFFFFFF, TBreakWidth::DWord},
      {"C199", baCounter16, 199, 0xFFFF, TBreakWidth::Word},
      {"D100", baD, 100, 0xFFFF, TBreakWidth::Word},
      {"T5", baTimer, 5, 0xFFFF, TBreakWidth::Word},  // T and C read as their values
      {"C9", baCounter16, 9, 0xFFFF, TBreakWidth::Word},
      {"R4000", baR, 4000, 0xFFFF, TBreakWidth::Word},
      {"R5000", baR, 5000, 0xFFFF, TBreakWidth::Word},
      {"F3", baF, 3, 0xFFFF, TBreakWidth::Word},
      {"DR10", baR, 10, 0xFFFFFFFF, TBreakWidth::DWord},
      {"DD10", baD, 10, 0xFFFFFFFF, TBreakWidth::DWord},
      {"DF10", baF, 10, 0xFFFFFFFF, TBreakWidth::DWord},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ref);
    const std::optional<TBreakRef> r = ClassifyBreakRef(c.ref);
    // Stops this test on a refused reference, since the lines below read through the optional.
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->Area, c.area);
    EXPECT_EQ(r->Address, c.address);
    EXPECT_EQ(r->Mask, c.mask);
    EXPECT_EQ(r->Width, c.width);
  }
}

TEST(BreakCondition, ConstantsTrIndexRegistersAndNonsenseAreRefused) {
  // A number must be spelled as it prints: x03 is refused for its leading zero and "X3 " for its
  // trailing space. R4164 and R4165 are refused although R4000 and R5000 pass.
  for (const char* ref :
       {"", "5", "1AH", "TR0", "SO0", "FO0", "V", "Z", "R4164", "R4165", "X", "Q1", "X3 ", "R100V", "x03"})
    EXPECT_FALSE(ClassifyBreakRef(ref).has_value()) << ref;
  EXPECT_TRUE(ClassifyBreakRef("x3").has_value()) << "letter case aside, it prints back";
}

// The limit comes from the element's width: 1 for a single bit, 65535 for a word and 4294967295
// for a double word.
TEST(BreakCondition, ValuesMustFitTheElement) {
  struct Case {
    const char* ref;
    const char* value;
    bool ok;
    uint32_t want;
  };
  const Case cases[] = {
      {"X3", "1", true, 1},
      {"X3", "0", true, 0},
      {"X3", "2", false, 2},
      {"WX8", "5", true, 5},
      {"WX8", "65535", true, 65535},
      {"WX8", "65536", false, 65536},
      {"DD0", "4294967295", true, 4294967295u},
      {"D0", "FFFFH", true, 0xFFFF},
      {"D0", "R0", false, 0},
      {"D0", "", false, 0},
      {"??", "70000", true, 70000},  // without an element any constant passes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ref) + " = " + c.value);
    uint32_t value = 0;
    EXPECT_EQ(CheckBreakValue(c.value, ClassifyBreakRef(c.ref), value), c.ok);
    // A number that is too large is still handed back, so 65536 for WX8 is compared. For R0 and
    // the empty text, whose want is 0, the value is left unchecked.
    if (c.ok || c.want != 0) {
      EXPECT_EQ(value, c.want);
    }
  }
}

// A byte masked with 8 gives 0 or 8, so an expected 1 has to become 8 before it can equal a bit
// that is on. An expected 0 needs no change, and neither does bkChange, which keeps its 1.
TEST(BreakCondition, ASingleBitComparesItsMaskForOn) {
  EXPECT_EQ(ComparedValue({bkEqual, baBits, 0, 1, 8}), 8u);
  EXPECT_EQ(ComparedValue({bkNotEqual, baBits, 0, 1, 8}), 8u);
  EXPECT_EQ(ComparedValue({bkEqual, baBits, 0, 0, 8}), 0u);
  EXPECT_EQ(ComparedValue({bkChange, baBits, 0, 1, 8}), 1u);
  EXPECT_EQ(ComparedValue({bkEqual, baBits, 1, 5, 0xFFFF}), 5u) << "a word group keeps its value";
  EXPECT_EQ(ComparedValue({bkEqual, baD, 100, 5, 0xFFFF}), 5u);
}

TEST(BreakCondition, TheDialogsStateLiesAtItsPlaceInTheSettingsBlock) {
  std::array<uint8_t, 618> block{};
  // The fill makes bytes that were not written recognizable, so 533 and 570 show that the state
  // stays between them.
  block.fill(0xEE);
  StoreBreakDialogState({true, "WX8", "FFFFH", bkNotEqual}, block.data());
  EXPECT_EQ(block[533], 0xEE);
  EXPECT_EQ(block[534], 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&block[535])), "WX8");
  // Each text has a field of 16 bytes, 535 to 550 and 551 to 566, and the last byte of the first
  // one is zero here.
  EXPECT_EQ(block[550], 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&block[551])), "FFFFH");
  // The kind takes three bytes, of which the middle one is set for bkNotEqual.
  EXPECT_EQ((std::array<uint8_t, 3>{block[567], block[568], block[569]}), (std::array<uint8_t, 3>{0, 1, 0}));
  EXPECT_EQ(block[570], 0xEE);

  // Starts with a different value in each field, so a field that isn't read back shows up.
  TBreakDialogState back{false, "old", "old", bkEqual};
  ApplyBreakDialogState(block.data(), back);
  EXPECT_TRUE(back.Set);
  EXPECT_EQ(back.Ref, "WX8");
  EXPECT_EQ(back.Value, "FFFFH");
  EXPECT_EQ(back.Kind, bkNotEqual);

  // Empty texts leave the dialog's texts; a long text keeps 15 characters.
  StoreBreakDialogState({false, "", "0123456789ABCDEFG", bkChange}, block.data());
  // back still holds the first round's texts, which is why WX8 can survive. The 17 characters are
  // cut because a 16-byte field needs one byte for the closing zero.
  ApplyBreakDialogState(block.data(), back);
  EXPECT_FALSE(back.Set);
  EXPECT_EQ(back.Ref, "WX8");
  EXPECT_EQ(back.Value, "0123456789ABCDE");
  EXPECT_EQ(back.Kind, bkChange);
}

}  // namespace
