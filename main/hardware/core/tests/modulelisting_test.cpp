/*
 * Checks which modules and main units are offered for a choice, which boards exclude each other,
 * and by how much a project exceeds the limits of its series. The lists are built from plain type
 * and entry records, filtered by category, OS version range and OEM flags. The limit test chains
 * two calls: one sums the main unit, the project and the chosen module through a count lookup, the
 * other turns the totals into excesses by series. All data is made up here, so no database has to
 * be loaded.
 */
#include "hardware/core/ModuleListing.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using Names = std::vector<AnsiString>;

// The default code is nonzero because I/O and board entries with code 0 are not listed; a test
// passes 0 to get that case.
ListingEntry Entry(const char* name, uint16_t minOS, uint16_t maxOS, uint8_t code = 0x10) {
  return {.Name = name, .MinOS = minOS, .MaxOS = maxOS, .AuxChMap = code};
}

// Types of every category in database order; one "I/O" type holds the OS cases.
std::vector<ListingType> PlainTypes() {
  // Returned by value, so a test may change its copy. The type "io" matches no category because
  // case counts.
  return {
      {"COM", false, {Entry("Jq-485", 0x400, 0x4FF, 0)}},
      {"I/O",
       false,
       {Entry("Jq-16X", 0x400, 0x4FF), Entry("Jq-8X", 0x430, 0x43F), Entry("Jq-Wide", 0x400, 0x5FF),
        Entry("Jq-NoCode", 0x400, 0x4FF, 0), Entry("Jq-Old", 0x300, 0x3FF)}},
      {"I/OB", false, {Entry("Jq-L2DA", 0x400, 0x4FF), Entry("Jq-XKV", 0x400, 0x4FF, 0)}},
      {"I/OP", false, {Entry("Jq-8XP", 0x400, 0x4FF)}},
      {"POW", false, {Entry("Jq-PS", 0x400, 0x4FF, 0)}},
      {"io", false, {Entry("Jq-Lower", 0x400, 0x4FF)}},
  };
}

TEST(ModuleListing, TheCategoriesShownInTheirOrderWithinTheMainUnitsRange) {
  struct Case {
    const char* name;
    ListedCategories shown;
    Names want;
  };
  // The wanted order is that of the categories, not of the types above: boards come first although
  // I/O precedes them there. Jq-Wide is left out because its range reaches 0x5FF, past the main
  // unit's 0x4FF; an overlap isn't enough. Power and COM modules are listed despite their code 0.
  const Case cases[] = {
      {"all", {true, true, true, true, true}, {"Jq-L2DA", "Jq-16X", "Jq-8X", "Jq-8XP", "Jq-PS", "Jq-485"}},
      {"boards only", {.Boards = true}, {"Jq-L2DA"}},
      {"I/O only", {.IO = true}, {"Jq-16X", "Jq-8X"}},
      {"nothing", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ModuleListingResult r = ListModules(PlainTypes(), c.shown, 0x400, 0x4FF);
    EXPECT_EQ(r.Items, c.want);
    EXPECT_EQ(r.GreyIndex, -1) << "no OEM configuration: nothing grey";
  }
  // With the upper end at 0x5FF Jq-Wide fits, while Jq-Old still starts below 0x400.
  EXPECT_EQ(ListModules(PlainTypes(), {.IO = true}, 0x400, 0x5FF).Items,
            (Names{"Jq-16X", "Jq-8X", "Jq-Wide"}));
}

TEST(ModuleListing, AnOemConfigurationListsItsModelsFirstAndTheKeptOnesGrey) {
  std::vector<ListingType> types = PlainTypes();
  for (ListingType& t : types) t.OemLoaded = true;
  // The OEM renamed Jq-16X and kept the maker's Jq-8X and Jq-PS.
  types[1].Entries[0] = {.Name = "AC-16X", .MinOS = 0x400, .MaxOS = 0x4FF, .AuxChMap = 0x10, .Renamed = true};
  // Under an OEM configuration this flag keeps a maker's model in the list; entries neither
  // renamed nor flagged disappear.
  types[1].Entries[1].DispDel = true;
  types[4].Entries[0].DispDel = true;
  const ModuleListingResult r = ListModules(types, {true, true, true, true, true}, 0x400, 0x4FF);
  EXPECT_EQ(r.Items, (Names{"AC-16X", kModuleSeparator, "Jq-8X", "Jq-PS"}));
  // AC-16X is at 0 and the separator at 1, so the grey part starts at 2.
  EXPECT_EQ(r.GreyIndex, 2);

  const ModuleListingResult none = ListModules(types, {.Boards = true}, 0x400, 0x4FF);
  EXPECT_EQ(none.Items, Names{}) << "no OEM model among the boards: no separator";
  EXPECT_EQ(none.GreyIndex, -1);
}

TEST(ModuleListing, PowerCalculatorMainUnits) {
  std::vector<ListingType> types = {
      {"PLC",
       false,
       {Entry("VK-20MA", 0x100, 0x2FF), Entry("Vks-20MA", 0x400, 0x4FF), Entry("Jq-20M", 0x500, 0x5FF),
        Entry("Jq-60M", 0x500, 0x6FF)}},
      {"I/O", false, {Entry("Jq-16X", 0x400, 0x4FF)}},
      {"PLC",
       true,
       {Entry("Jqz-20M", 0x550, 0x5FF), {.Name = "AC-20M", .MinOS = 0x500, .MaxOS = 0x5FF, .Renamed = true}}},
  };
  // Jq-60M differs from Jq-20M in its upper version, 0x6FF against 0x5FF, and is left out. In the
  // OEM type the renamed unit stays and the maker's Jqz-20M goes.
  EXPECT_EQ(PowerMainUnits(types), (Names{"Vks-20MA", "Jq-20M", "AC-20M"}));
}

TEST(ModuleListing, BoardConflicts) {
  const Names boards = {"Jq-L2DA", "Jq-XKV"};
  // The result follows the project's order and includes the chosen board itself, so a second one
  // of the same kind is also a conflict.
  EXPECT_EQ(BoardConflicts("Jq-L2DA", {"Jq-16X", "Jq-XKV", "Jq-L2DA"}, boards), (Names{"Jq-XKV", "Jq-L2DA"}));
  EXPECT_EQ(BoardConflicts("Jq-16X", {"Jq-XKV", "Jq-L2DA"}, boards), Names{}) << "not a board";
  EXPECT_EQ(BoardConflicts("Jq-L2DA", {"Jq-16X"}, boards), Names{});
}

const std::map<AnsiString, ModuleIOCounts> kCounts = {
    {"Vks-128X", {.DI = 128}}, {"Vks-4AD", {.IR = 40}}, {"Jq-6TC", {.IR = 6}},
    {"Jq-6RTD", {.IR = 6}},    {"Jq-16Y", {.DO = 16}},
};

// The lookup handed to the summing step: an unknown name clears the counts and returns false, so
// no figures of the previous module are added again.
bool Counts(const AnsiString& name, ModuleIOCounts& counts) {
  const auto it = kCounts.find(name);
  counts = it == kCounts.end() ? ModuleIOCounts{} : it->second;
  return it != kCounts.end();
}

TEST(ModuleListing, LimitsOfTheSeries) {
  const Names temperature = {"Jq-6TC", "Jq-6RTD"};
  struct Case {
    const char* name;
    const char* mainUnit;
    int mainX, mainY;
    const char* chosen;
    Names project;
    LimitExcess want;
  };
  // The expected values are amounts over the limit: 14 + 128 + 128 = 270 X is 14 over 256, and 40
  // + 40 = 80 IR is 16 over 64. For Jq, 100 + 28 + 16 = 144 points is 16 over 128, and three
  // temperature modules are 1 over 2, with 18 IR 6 over 12. Reaching a limit exactly gives no
  // excess.
  const Case cases[] = {
      {"Vks at its limits", "Vks-24MA", 0, 0, "Vks-128X", {"Vks-128X", "Vks-4AD"}, {}},
      {"Vks over 256 X", "Vks-24MA", 14, 10, "Vks-128X", {"Vks-128X"}, {.X = 14}},
      {"Vks over 64 IR", "Vks-24MA", 0, 0, "Vks-4AD", {"Vks-4AD"}, {.IR = 16}},
      {"three temperature modules",
       "Jq-20M",
       12,
       8,
       "Jq-6TC",
       {"Jq-6RTD", "Jq-6TC"},
       {.IR = 6, .Temperature = 1}},
      {"Jqz counts as Jq", "Jqz-20M", 100, 28, "Jq-16Y", {}, {.XY = 16}},
      {"a name not in the database counts nothing", "Jq-20M", 100, 28, "Mystery", {}, {}},
      {"a temperature name counts found or not",
       "Jq-20M",
       0,
       0,
       "Jq-6TC-X",
       {"Jq-6TC", "Jq-6RTD"},
       {.IR = 0, .Temperature = 1}},
      {"other series: no limits", "VK-20MA", 500, 500, "Vks-4AD", {"Vks-4AD"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The chosen module is counted on top of the project, so the result tells what adding it would
    // do.
    const ExpansionTotals totals = SumExpansion(c.chosen, c.project, c.mainX, c.mainY, Counts, temperature);
    const LimitExcess got = CheckLimits(c.mainUnit, totals, "Vks", "Jq");
    // All six fields are compared at once, so a failure prints them together.
    EXPECT_EQ((std::vector<int>{got.X, got.Y, got.XY, got.IR, got.OR, got.Temperature}),
              (std::vector<int>{c.want.X, c.want.Y, c.want.XY, c.want.IR, c.want.OR, c.want.Temperature}));
    EXPECT_EQ(got.Any(), c.want.Any());
  }
  // An empty text is a prefix of every name, so without this rule an unset series would apply its
  // limits to all main units.
  EXPECT_FALSE(CheckLimits("Jq-20M", {.X = 999}, "", "").Any()) << "empty series names match nothing";
}

}  // namespace
