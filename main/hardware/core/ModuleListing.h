#pragma once
// What the add-module dialog offers and checks, apart from its widgets: the
// expansion modules that fit a main unit (the OEM's renamed models first, the
// maker's kept models grey below a separator), the main units the power
// calculator offers, and the rules OK applies (one I/O board on the main
// unit, the I/O limits of the series). Names are GBK byte strings compared
// byte for byte.
#include <cstdint>
#include <functional>
#include <vector>

#include "model/ModuleCatalog.h"
#include "platform/AnsiString.h"

// The item between the OEM's models and the maker's; it names no module.
inline constexpr const char* kModuleSeparator = "=============";

// One model of the database as the lists read it.
struct ListingEntry {
  AnsiString Name;
  uint16_t MinOS = 0, MaxOS = 0;
  uint8_t AuxChMap = 0;  // the code a controller reports; 0: never reported
  bool Renamed = false;  // renamed by the OEM configuration
  bool DispDel = false;  // an OEM configuration keeps the maker's model
};
// One module type in database order.
struct ListingType {
  AnsiString Category;     // "PLC", "I/O", "I/OB", "I/OP", "POW", "COM", ...
  bool OemLoaded = false;  // read with an OEM configuration
  std::vector<ListingEntry> Entries;
};

// The categories a caller lets the dialog list.
struct ListedCategories {
  bool Boards = false;  // "I/OB"
  bool IO = false;      // "I/O"
  bool IOP = false;     // "I/OP"
  bool POW = false;     // "POW"
  bool COM = false;     // "COM"
};

struct ModuleListingResult {
  std::vector<AnsiString> Items;
  int GreyIndex = -1;  // the first item below the separator; -1 without one
};
// The modules of the shown categories whose OS range lies within minOS..maxOS:
// the renamed models of OEM-read types, then (after the separator, when any
// came first) the models of plain types and the maker's kept ones; boards and
// I/O modules only with a code.
ModuleListingResult ListModules(const std::vector<ListingType>& types, const ListedCategories& shown,
                                uint16_t minOS, uint16_t maxOS);

// The main units of OS 0x400 to 0x5FF in database order; of OEM-read types
// only the renamed ones.
std::vector<AnsiString> PowerMainUnits(const std::vector<ListingType>& types);

// The project's boards that forbid choosing name: none unless name is a
// board; else every project entry that is one, in order.
std::vector<AnsiString> BoardConflicts(const AnsiString& name, const std::vector<AnsiString>& project,
                                       const std::vector<AnsiString>& boardNames);

// Finds an expansion module's counts; false (counts zero) for a name not there.
using ModuleCountsLookup = std::function<bool(const AnsiString& name, ModuleIOCounts& counts)>;

struct ExpansionTotals {
  int X = 0, Y = 0, IR = 0, OR = 0, Temperature = 0;
};
// The totals of the chosen module, the main unit's inputs and outputs and the
// project's modules; a name beginning with a temperature-module name counts
// one temperature module, found or not.
ExpansionTotals SumExpansion(const AnsiString& chosen, const std::vector<AnsiString>& project, int mainInputs,
                             int mainOutputs, const ModuleCountsLookup& lookup,
                             const std::vector<AnsiString>& temperatureNames);

// By how much each limit is passed (0 where it is not), in the order of the warning.
struct LimitExcess {
  int X = 0, Y = 0, XY = 0, IR = 0, OR = 0, Temperature = 0;
  bool Any() const { return X || Y || XY || IR || OR || Temperature; }
};
// The limits of the main unit's series: a name beginning with firstSeries
// ("Vks") allows 256 X, 256 Y, 64 IR and 64 OR; one beginning with
// secondSeries ("Jq", which the "Jqz" names begin with too) 128 X + Y, 12 IR,
// 12 OR and 2 temperature modules; any other main unit has none. An empty
// series name matches nothing.
LimitExcess CheckLimits(const AnsiString& mainUnit, const ExpansionTotals& totals,
                        const AnsiString& firstSeries, const AnsiString& secondSeries);

// Whether text begins with prefix; an empty prefix begins nothing.
bool BeginsWith(const AnsiString& text, const AnsiString& prefix);
