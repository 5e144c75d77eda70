/*
 * Selects and checks modules from lists the caller passes in, and keeps no state between calls.
 * One walk over the shown categories serves both halves of the module list, so the OEM's part and
 * the maker's part come in the same order. For the limits, the totals of the chosen module, main
 * unit and project are summed first and then compared with the limits of the main unit's series.
 */
#include "hardware/core/ModuleListing.h"

#include <algorithm>
#include <iterator>

namespace {

// The listed categories in the order of the list; boards and I/O modules
// are offered only with the code a controller reports for them.
struct CategoryRow {
  const char* category;
  // A pointer to member ties each row to its switch, so one loop can test them all.
  bool ListedCategories::*shown;
  bool needsCode;
};
// clang-format off
constexpr CategoryRow kCategoryOrder[] = {
  {"I/OB", &ListedCategories::Boards, true},
  {"I/O",  &ListedCategories::IO,     true},
  {"I/OP", &ListedCategories::IOP,    true},
  {"POW",  &ListedCategories::POW,    false},
  {"COM",  &ListedCategories::COM,    false},
};
// clang-format on

bool WithinRange(const ListingEntry& e, uint16_t minOS, uint16_t maxOS) {
  // The entry's range must lie wholly inside: for 0x400 to 0x5FF, an entry of 0x300 to 0x4FF is
  // refused although the two overlap.
  return minOS <= e.MinOS && e.MaxOS <= maxOS;
}

// Calls take(type, entry, row) for every entry of the shown categories in list order.
template <typename Take>
void ForEachShown(const std::vector<ListingType>& types, const ListedCategories& shown, Take take) {
  // The category is the outer loop, so the list is grouped by category first and follows database
  // order only within one. Main units never appear, as "PLC" has no row.
  for (const CategoryRow& row : kCategoryOrder) {
    if (!(shown.*row.shown)) continue;
    for (const ListingType& type : types) {
      if (type.Category != row.category) continue;
      for (const ListingEntry& e : type.Entries) take(type, e, row);
    }
  }
}

constexpr uint16_t kPowerFirstOS = 0x400, kPowerLastOS = 0x5FF;
constexpr int kVksMaxX = 256, kVksMaxY = 256, kVksMaxIR = 64, kVksMaxOR = 64;
constexpr int kJqMaxXY = 128, kJqMaxIR = 12, kJqMaxOR = 12, kJqMaxTemperature = 2;

// A total equal to the limit is still allowed: 128 against 128 gives 0, 130 gives 2.
int Excess(int total, int limit) { return total > limit ? total - limit : 0; }

}  // namespace

bool BeginsWith(const AnsiString& text, const AnsiString& prefix) {
  // A text shorter than the prefix compares unequal, so it needs no length check.
  return !prefix.empty() && text.compare(0, prefix.size(), prefix) == 0;
}

ModuleListingResult ListModules(const std::vector<ListingType>& types, const ListedCategories& shown,
                                uint16_t minOS, uint16_t maxOS) {
  ModuleListingResult result;
  ForEachShown(types, shown, [&](const ListingType& type, const ListingEntry& e, const CategoryRow&) {
    // Renamed models are listed even with a code of 0; the code is asked for only in the second
    // pass.
    if (type.OemLoaded && e.Renamed && WithinRange(e, minOS, maxOS)) result.Items.push_back(e.Name);
  });
  if (!result.Items.empty()) {
    result.Items.push_back(kModuleSeparator);
    // Taken after the separator is added: three renamed models put it at index 3 and GreyIndex at
    // 4. When the second pass adds nothing, GreyIndex equals the size of the list.
    result.GreyIndex = int(result.Items.size());
  }
  ForEachShown(types, shown, [&](const ListingType& type, const ListingEntry& e, const CategoryRow& row) {
    // In an OEM-read type the renamed models are left out here, since the first pass has dealt
    // with them.
    const bool kept = !type.OemLoaded || (!e.Renamed && e.DispDel);
    const bool coded = !row.needsCode || e.AuxChMap != 0;
    if (kept && coded && WithinRange(e, minOS, maxOS)) result.Items.push_back(e.Name);
  });
  return result;
}

std::vector<AnsiString> PowerMainUnits(const std::vector<ListingType>& types) {
  std::vector<AnsiString> names;
  for (const ListingType& type : types) {
    if (type.Category != "PLC") continue;
    for (const ListingEntry& e : type.Entries)
      if (e.MinOS >= kPowerFirstOS && e.MaxOS <= kPowerLastOS && (!type.OemLoaded || e.Renamed))
        names.push_back(e.Name);
  }
  return names;
}

std::vector<AnsiString> BoardConflicts(const AnsiString& name, const std::vector<AnsiString>& project,
                                       const std::vector<AnsiString>& boardNames) {
  auto isBoard = [&](const AnsiString& n) {
    return std::find(boardNames.begin(), boardNames.end(), n) != boardNames.end();
  };
  std::vector<AnsiString> conflicts;
  if (!isBoard(name)) return conflicts;
  // A board of the same name already in the project counts as a conflict too.
  std::copy_if(project.begin(), project.end(), std::back_inserter(conflicts), isBoard);
  return conflicts;
}

ExpansionTotals SumExpansion(const AnsiString& chosen, const std::vector<AnsiString>& project, int mainInputs,
                             int mainOutputs, const ModuleCountsLookup& lookup,
                             const std::vector<AnsiString>& temperatureNames) {
  ExpansionTotals totals;
  auto add = [&](const AnsiString& name) {
    // Runs before the lookup, so that a module without counts is still counted. The break keeps a
    // name that matches several prefixes at one.
    for (const AnsiString& t : temperatureNames)
      if (BeginsWith(name, t)) {
        ++totals.Temperature;
        break;
      }
    ModuleIOCounts counts;
    if (!lookup(name, counts)) return;
    totals.X += counts.DI;
    totals.Y += counts.DO;
    totals.IR += counts.IR;
    totals.OR += counts.OR;
  };
  // Added on top of the project, so a chosen module that also stands in project counts twice.
  add(chosen);
  totals.X += mainInputs;
  totals.Y += mainOutputs;
  for (const AnsiString& name : project) add(name);
  return totals;
}

LimitExcess CheckLimits(const AnsiString& mainUnit, const ExpansionTotals& totals,
                        const AnsiString& firstSeries, const AnsiString& secondSeries) {
  LimitExcess excess;
  if (BeginsWith(mainUnit, firstSeries)) {
    excess.X = Excess(totals.X, kVksMaxX);
    excess.Y = Excess(totals.Y, kVksMaxY);
    excess.IR = Excess(totals.IR, kVksMaxIR);
    excess.OR = Excess(totals.OR, kVksMaxOR);
  } else if (BeginsWith(mainUnit, secondSeries)) {
    // This series limits the sum of inputs and outputs: 80 X and 60 Y make 140, which is 12 over,
    // while X and Y of the result stay 0.
    excess.XY = Excess(totals.X + totals.Y, kJqMaxXY);
    excess.IR = Excess(totals.IR, kJqMaxIR);
    excess.OR = Excess(totals.OR, kJqMaxOR);
    excess.Temperature = Excess(totals.Temperature, kJqMaxTemperature);
  }
  return excess;
}
