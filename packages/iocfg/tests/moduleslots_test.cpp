// The module-name slots the later dialogs get from the catalogue's renames.
#include "tviocfg/ModuleSlots.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/Gbk.h"

namespace {

// A slot name is a 16-byte array, so the length search stops at 16 and cannot read into the next
// name.
std::string Slot(const SYSAdTpDefInf2& s, int k) { return std::string(s.Name[k], strnlen(s.Name[k], 16)); }

TEST(ModuleSlots, DefaultsInSlotOrder) {
  const SYSAdTpDefInf2 s = BuildModuleSlots({});
  for (int k = 0; k < kModuleSlots; ++k) EXPECT_EQ(Slot(s, k), ModuleSlotDefault(k)) << k;
  EXPECT_EQ(Slot(s, 0), "Vks-6AD");
  EXPECT_EQ(Slot(s, 23), "Vks-2LCH");
  EXPECT_EQ(Slot(s, 27), "Jq-6RTD");
  // Index 28 lies just past the last named slot, 27, and yields an empty string rather than a null
  // pointer.
  EXPECT_STREQ(ModuleSlotDefault(28), "");
}

TEST(ModuleSlots, RecordsFillTheFirstSlotTheirNameBeginsWith) {
  struct Case {
    const char* what;
    IoModuleNames names;
    int slot;
    std::string want;
  };
  // "Vks-2LC" is also the beginning of "Vks-2LCH-X", yet that record must reach slot 23 and leave
  // slot 22 at its default. A different letter after "Vks-2LC", as in "Vks-2LCx", still belongs to
  // slot 22.
  const Case cases[] = {
      {"prefix of slot 0", {{"Vks-6AD-V2", "A6"}}, 0, "A6"},
      {"high-speed load cell", {{"Vks-2LCH-X", "H2"}}, 23, "H2"},
      {"two-channel load cell", {{"Vks-2LC", "L2"}}, 22, "L2"},
      {"load cell with another letter", {{"Vks-2LCx", "Lx"}}, 22, "Lx"},
      {"high-speed name leaves slot 22", {{"Vks-2LCH", "H2"}}, 22, "Vks-2LC"},
      {"later record wins", {{"Vks-4PT", "first"}, {"Vks-4PT", "second"}}, 1, "second"},
      {"no match changes nothing", {{"Vks-9XX", "none"}}, 0, "Vks-6AD"},
      {"shorter name matches nothing", {{"Vks-6A", "short"}}, 0, "Vks-6AD"},
      {"percent copied verbatim", {{"Jq-6TC", "T%s%d%n"}}, 26, "T%s%d%n"},
      {"cut to 15 bytes", {{"Jq-6AD", "0123456789ABCDEFGH"}}, 25, "0123456789ABCDE"},
  };
  for (const Case& c : cases) EXPECT_EQ(Slot(BuildModuleSlots(c.names), c.slot), c.want) << c.what;
}

TEST(ModuleSlots, ACutNeverSplitsATwoByteCharacter) {
  // 7 characters of two bytes and one byte: 15 bytes fit exactly; with one
  // more leading byte the last character no longer fits.
  const AnsiString seven = Utf8ToGbk("温度模块甲乙丙");
  ASSERT_EQ(seven.size(), 14u);
  EXPECT_EQ(Slot(BuildModuleSlots({{"Vks-1LC", seven + "A"}}), 21), seven + "A");
  EXPECT_EQ(Slot(BuildModuleSlots({{"Vks-1LC", "A" + seven + "B"}}), 21), "A" + seven);
  // Two letters and fourteen bytes make 16. A plain cut at 15 would keep half of the seventh
  // character, so it is dropped whole and 14 bytes remain.
  EXPECT_EQ(Slot(BuildModuleSlots({{"Vks-1LC", "AB" + seven}}), 21), "AB" + seven.substr(0, 12));
}

}  // namespace
