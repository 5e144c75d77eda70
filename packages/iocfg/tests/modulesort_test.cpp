// The expansion-module list sorted into the module pages, and the analog
// settings words.
#include "ModuleSort.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using iocfg::ModuleSet;
using iocfg::SortModules;

// Position in this list is the slot number and decides what a module is, so the order must stay
// that of ModuleSlotDefault. Slots 25 to 27 are left out because they belong to the Ma55 set.
std::vector<AnsiString> FullNames() {
  std::vector<AnsiString> names;
  for (int k = 0; k < 25; ++k) names.emplace_back(ModuleSlotDefault(k));
  return names;
}

std::vector<AnsiString> Ma55Names() { return {"Jq-6AD", "Jq-6TC", "Jq-6RTD"}; }

// One expected table row: the module's index in the unsorted list, then the register text for the
// list and the one for the page. The page text adds the word count in brackets when a module takes
// several words.
struct Row {
  int entry;
  const char* list;
  const char* page;
};

void ExpectRows(const std::vector<iocfg::SortedModule>& got, std::initializer_list<Row> want,
                const char* what) {
  // The fatal assertion leaves this helper on a size mismatch, which keeps got[i] in range in the
  // loop below.
  ASSERT_EQ(got.size(), want.size()) << what;
  size_t i = 0;
  for (const Row& w : want) {
    EXPECT_EQ(got[i].entry, w.entry) << what << " " << i;
    EXPECT_EQ(got[i].listRegister, w.list) << what << " " << i;
    EXPECT_EQ(got[i].pageRegister, w.page) << what << " " << i;
    ++i;
  }
}

// An unknown name takes no register, so entry 1 starts at R3840. Its six words push the
// temperature module to R3846, and that module's single word puts the load cell at R3847. Entry
// numbers still count the unknown module.
TEST(ModuleSort, ClassesAndRegistersInListOrder) {
  const iocfg::ModuleSort s =
      SortModules({"Xyz-1", "Vks-6AD", "Vks-TC6", "Vks-2LC"}, FullNames(), ModuleSet::Full);
  ExpectRows(s.analog, {{1, "R3840", "R3840(6)"}}, "analog");
  EXPECT_EQ(s.analog[0].channels, 6);
  EXPECT_EQ(s.analog[0].name, "Vks-6AD");
  ExpectRows(s.temperature, {{2, "R3846", "R3846"}}, "temperature");
  ExpectRows(s.loadCells, {{3, "R3847", "R3847"}}, "load cell");
  EXPECT_TRUE(s.loadCells[0].twoChannel);
  EXPECT_FALSE(s.loadCells[0].highSpeed);
  EXPECT_EQ(s.thCount, 1);
  EXPECT_EQ(s.lcCount, 1);
  EXPECT_EQ(s.siCount, 0);
}

TEST(ModuleSort, CombinedSsiAndLoadCellKinds) {
  struct Case {
    const char* what;
    IoModuleList list;
    std::initializer_list<Row> analog, temperature, loadCells, ssi;
  };
  // A combined module gives one row in two tables: "Vks-2ATC4" has its analog words at R3840 and
  // R3841 and its temperature words at R3842 and R3843, so the next module starts at R3844. Its
  // list register is R3840 in both rows. An SSI module takes six words, a load cell one.
  const Case cases[] = {
      {"combined first",
       {"Vks-2ATC4", "Vks-4PT"},
       {{0, "R3840", "R3840(4)"}, {1, "R3844", "R3844(4)"}},
       {{0, "R3840", "R3842(2)"}},
       {},
       {}},
      {"ssi first",
       {"Vks-3SSI", "Vks-1LC", "Vks-2LCH"},
       {},
       {},
       {{1, "R3846", "R3846"}, {2, "R3847", "R3847"}},
       {{0, "R3840", "R3840(6)"}}},
      {"longer names by their slot",
       {"Vks-6AD-V2", "Vks-16RTDX"},
       {{0, "R3840", "R3840(6)"}},
       {{1, "R3846", "R3846"}},
       {},
       {}},
      {"nothing", {}, {}, {}, {}, {}},
  };
  for (const Case& k : cases) {
    const iocfg::ModuleSort s = SortModules(k.list, FullNames(), ModuleSet::Full);
    ExpectRows(s.analog, k.analog, k.what);
    ExpectRows(s.temperature, k.temperature, k.what);
    ExpectRows(s.loadCells, k.loadCells, k.what);
    ExpectRows(s.ssi, k.ssi, k.what);
  }
  // The high-speed kind counts as two-channel as well, so highSpeed alone tells slot 23 from slot
  // 22.
  const iocfg::ModuleSort lc = SortModules({"Vks-1LC", "Vks-2LC", "Vks-2LCH"}, FullNames(), ModuleSet::Full);
  ASSERT_EQ(lc.loadCells.size(), 3u);
  EXPECT_FALSE(lc.loadCells[0].twoChannel);
  EXPECT_TRUE(lc.loadCells[1].twoChannel);
  EXPECT_FALSE(lc.loadCells[1].highSpeed);
  EXPECT_TRUE(lc.loadCells[2].twoChannel);
  EXPECT_TRUE(lc.loadCells[2].highSpeed);
  const iocfg::ModuleSort combined = SortModules({"Vks-2ATC4"}, FullNames(), ModuleSet::Full);
  EXPECT_EQ(combined.analog[0].channels, 2);
}

// Rows are kept when the registers run out; only their register texts become empty. The start
// address decides: the SSI module begins at R3900 and keeps its full "(6)" text although six words
// from there reach R3905.
TEST(ModuleSort, PastTheIrAreaRowsHaveNoRegister) {
  // Ten six-word modules: the eleventh starts at R3900 and the twelfth past R3903.
  IoModuleList list(10, "Vks-6AD");
  list.push_back("Vks-3SSI");
  list.push_back("Vks-TC2");
  const iocfg::ModuleSort s = SortModules(list, FullNames(), ModuleSet::Full);
  ASSERT_EQ(s.analog.size(), 10u);
  EXPECT_EQ(s.analog[9].listRegister, "R3894");
  ExpectRows(s.ssi, {{10, "R3900", "R3900(6)"}}, "ssi");
  ExpectRows(s.temperature, {{11, "", ""}}, "temperature");
}

TEST(ModuleSort, PageRowLimitsKeepCounting) {
  // 17 load cells and 5 SSI modules need 17 + 30 = 47 words, fewer than the 60 used in the test
  // above. The missing rows therefore come from the page limits of 16 and 4, while lcCount and
  // siCount go on counting modules.
  IoModuleList list(17, "Vks-1LC");
  for (int i = 0; i < 5; ++i) list.push_back("Vks-3SSI");
  const iocfg::ModuleSort s = SortModules(list, FullNames(), ModuleSet::Full);
  EXPECT_EQ(s.loadCells.size(), 16u);
  EXPECT_EQ(s.lcCount, 17);
  EXPECT_EQ(s.ssi.size(), 4u);
  EXPECT_EQ(s.siCount, 5);
}

TEST(ModuleSort, DisplayNamesDecideAndAnEmptyNameMatchesNothing) {
  std::vector<AnsiString> names = FullNames();
  // After the rename the default name "Vks-6AD" is unknown and takes no words, which is why entry
  // 1 gets R3840.
  names[0] = "Analog Six";
  // An empty string is a prefix of every name. Without an exception for it, slot 9 would claim
  // modules that belong to no slot.
  names[9] = "";
  const iocfg::ModuleSort s = SortModules({"Vks-6AD", "Analog Six", "Vks-TC6"}, names, ModuleSet::Full);
  ExpectRows(s.analog, {{1, "R3840", "R3840(6)"}}, "renamed");
  EXPECT_TRUE(s.temperature.empty());
}

TEST(ModuleSort, Ma55KnowsItsThreeSlotsAndStopsAtItsLimits) {
  struct Case {
    const char* what;
    IoModuleList list;
    size_t analog, temperature;
  };
  // Unknown names are skipped, but a module that breaks a limit ends the whole list. In the third
  // case 6 + 1 + 6 words exceed 12, and the last "Jq-6TC" is not taken either, though its one word
  // would have fitted.
  const Case cases[] = {
      {"its own modules", {"Jq-6AD", "Vks-6AD", "Jq-6TC"}, 1, 1},
      {"12 IR words fit", {"Jq-6AD", "Jq-6AD"}, 2, 0},
      {"the 13th word ends the list", {"Jq-6AD", "Jq-6TC", "Jq-6AD", "Jq-6TC"}, 1, 1},
      {"a third temperature module ends it", {"Jq-6TC", "Jq-6RTD", "Jq-6TC", "Jq-6AD"}, 0, 2},
  };
  for (const Case& k : cases) {
    const iocfg::ModuleSort s = SortModules(k.list, Ma55Names(), ModuleSet::Ma55);
    EXPECT_EQ(s.analog.size(), k.analog) << k.what;
    EXPECT_EQ(s.temperature.size(), k.temperature) << k.what;
    EXPECT_TRUE(s.loadCells.empty() && s.ssi.empty()) << k.what;
  }
  const iocfg::ModuleSort s = SortModules({"Jq-6TC", "Jq-6AD"}, Ma55Names(), ModuleSet::Ma55);
  // The temperature module in front takes one word, R3840, so the analog module starts at R3841.
  ExpectRows(s.analog, {{1, "R3841", "R3841(6)"}}, "ma55");
  EXPECT_EQ(iocfg::AnalogChannels("Jq-6AD", Ma55Names(), ModuleSet::Ma55), 6);
  EXPECT_EQ(iocfg::AnalogChannels("Vks-6AD", Ma55Names(), ModuleSet::Ma55), 0);
}

TEST(ModuleSort, AnalogChannelsOfANameBySlot) {
  // Only analog channels count: the combined kinds give 2, and "Vks-3SSI" gives 0 in spite of its
  // six input words.
  const std::pair<const char*, int> cases[] = {
      {"Vks-6AD", 6},    {"Vks-4PT", 4}, {"Vks-4A2D", 4}, {"Vks-2ATC4", 2},
      {"Vks-2A4RTD", 2}, {"Vks-TC6", 0}, {"Vks-3SSI", 0}, {"", 0}};
  for (const auto& [name, channels] : cases)
    EXPECT_EQ(iocfg::AnalogChannels(name, FullNames(), ModuleSet::Full), channels) << name;
}

TEST(AnalogWords, BitsAndAveragesTouchOnlyTheirChannel) {
  std::array<unsigned short, 128> regs{};
  // 0x1234 has bit 2 set and bit 1 clear, so clearing channel 2 and setting channel 17 both alter
  // a word.
  regs.fill(0x1234);
  const auto before = regs;
  // The bits start at word 20, sixteen channels to a word: channel 17 is word 21, bit 1, and
  // channel 2 is word 20, bit 2.
  iocfg::SetAdBit14(regs.data(), 17, true);
  iocfg::SetAdBit14(regs.data(), 2, false);
  EXPECT_EQ(regs[21], 0x1234 | 0x0002);
  EXPECT_EQ(regs[20], 0x1234 & ~0x0004);
  EXPECT_TRUE(iocfg::AdBit14(regs.data(), 17));
  EXPECT_FALSE(iocfg::AdBit14(regs.data(), 2));
  // Averages start at word 24 with two channels to a word, the even one in the low byte. Channel 4
  // is word 24 + 4/2 = 26, and channel 63 is the high byte of word 24 + 31 = 55.
  iocfg::SetAdAverage(regs.data(), 4, 16);  // low byte of D4012
  iocfg::SetAdAverage(regs.data(), 63, 7);  // high byte of D4041
  EXPECT_EQ(regs[26], 0x1210);
  EXPECT_EQ(regs[55], 0x0734);
  EXPECT_EQ(iocfg::AdAverage(regs.data(), 4), 16);
  EXPECT_EQ(iocfg::AdAverage(regs.data(), 5), 0x12);
  // Channels without a place change nothing.
  auto kept = regs;
  iocfg::SetAdBit14(regs.data(), 64, true);
  iocfg::SetAdBit14(regs.data(), -1, true);
  iocfg::SetAdAverage(regs.data(), 64, 9);
  EXPECT_EQ(regs, kept);
  EXPECT_EQ(iocfg::AdAverage(regs.data(), 64), 0);
  // Words 20, 21, 26 and 55 are the only ones the calls above may alter; a wrong offset would show
  // up in this loop.
  for (size_t i = 0; i < regs.size(); ++i) {
    if (i == 20 || i == 21 || i == 26 || i == 55) continue;
    EXPECT_EQ(regs[i], before[i]) << i;
  }
}

TEST(AnalogWords, AverageTexts) {
  struct Case {
    const char* text;
    iocfg::AverageText want;
    int samples;
  };
  const Case cases[] = {{"", iocfg::AverageText::Empty, 0},     {"1", iocfg::AverageText::Valid, 1},
                        {"16", iocfg::AverageText::Valid, 16},  {"0", iocfg::AverageText::Invalid, 0},
                        {"17", iocfg::AverageText::Invalid, 0}, {"x", iocfg::AverageText::Invalid, 0},
                        {"R0", iocfg::AverageText::Invalid, 0}, {"-1", iocfg::AverageText::Invalid, 0}};
  for (const Case& k : cases) {
    // The start value -5 proves that ParseAverage writes samples on empty and refused texts too,
    // setting it to 0.
    int samples = -5;
    EXPECT_EQ(iocfg::ParseAverage(k.text, samples), k.want) << k.text;
    EXPECT_EQ(samples, k.samples) << k.text;
  }
}

}  // namespace
