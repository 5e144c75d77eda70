#pragma once
// The power calculator's grid as data: a main unit and a chain of expansion
// modules, one row each, with the margins of the internal 5 V, internal 24 V
// and external 24 V supplies left after every row. Cells hold texts as the
// grid shows them; every operation ends with Recalculate, so the numbers,
// margins, source list and external total always follow from the names,
// columns 2, 3, 8, 9 and the module figures.
//
// Row 0 holds the titles, row 1 the main unit, rows 2 and on one module each
// (a row may be blank). Currents are in mA; drawing modules carry negative
// figures, so adding them lowers a margin.
#include <array>
#include <functional>
#include <vector>

#include "model/ModuleCatalog.h"
#include "platform/AnsiString.h"

// clang-format off
enum PowerColumn {
  pcNumber,        // row index - 1 (the main unit is 0)
  pcName,          // main unit or module
  pcOutputs,       // "R" relay outputs (load the internal 24 V), "T" transistor outputs
  pcSupply,        // "AC" or "DC" for the main unit and modules with their own supply
  pcInternal5V,    // supplying rows: the capacity; others: the margin after the row
  pcInternal24V,
  pcExternal24V,   // supplying rows: capacity less the draw assigned to them
  pcExternalUse,   // drawing rows: their external draw; supplying rows: "C" when it shares the internal 24 V
  pcSource,        // the source's name: the main unit, a power module or "Ext.24V"
  pcSourceNumber,  // column 0 of the source row; empty for "Ext.24V"
  kPowerColumnCount
};
// clang-format on

// The name of the separate external supply.
inline constexpr const char* kExternalSupply = "Ext.24V";

// A module's figures by name; all zero for a name not in the database.
using PowerLookup = std::function<ModulePower(const AnsiString& name)>;

// The series prefixes that sort main units into families: a change of main
// unit within a family keeps the module rows. Empty prefixes take no part.
struct MainUnitFamilies {
  std::vector<AnsiString> Jqz;  // the series name and the OEM's
  std::vector<AnsiString> Jq;
};

class PowerGrid {
 public:
  using Row = std::array<AnsiString, kPowerColumnCount>;

  // Rows 0 (titles) and 1 (no main unit yet).
  explicit PowerGrid(PowerLookup lookup);

  int RowCount() const { return int(rows_.size()); }
  const AnsiString& Cell(int column, int row) const { return rows_[size_t(row)][size_t(column)]; }
  void SetCell(int column, int row, const AnsiString& text) { rows_[size_t(row)][size_t(column)] = text; }
  // The current row, 1 up to the last.
  int Current() const { return current_; }
  void SetCurrent(int row);

  // The text of the main-unit box, set by ChangeMainUnit.
  const AnsiString& MainUnitText() const { return mainUnitText_; }
  // The main-unit text, the power-module rows in grid order and "Ext.24V".
  const std::vector<AnsiString>& SourceList() const { return sourceList_; }
  // The main-unit text at the last recalculation.
  const AnsiString& PrevMainUnit() const { return prevMainUnit_; }
  // What the rows assigned to "Ext.24V" draw in all.
  int ExternalTotal() const { return externalTotal_; }

  // A cell as a decimal integer; empty or unreadable gives 0.
  int Number(int column, int row) const;
  // Row 1 and on: one of columns 4 to 6 reads as a negative number.
  bool MarksWarning(int row) const;

  // The main unit becomes name: its capacities go into row 1; within the
  // same family the rows that drew on the old main unit draw on the new one,
  // another family empties every module row's name, numbers and margins.
  void ChangeMainUnit(const AnsiString& name, const MainUnitFamilies& families);
  // Inserts a row for name below the current row and makes it current; a
  // module that draws external 24 V takes the nearest power module above it
  // (else the main unit) as its source. An empty name gives a blank row.
  void AddModuleRow(const AnsiString& name);
  // Removes the current module row (never the main unit's).
  void EraseModule();
  // Swaps the current module row's name, outputs, supply and source with the
  // row above (below), which becomes current; the main unit's row stays.
  void UpModule();
  void DownModule();
  // The grid cut to the main unit, then one row per name in order, the last current.
  void Load(const AnsiString& mainUnit, const std::vector<AnsiString>& names,
            const MainUnitFamilies& families);
  // Relay and transistor outputs of the current row swapped; no outputs stays.
  void SwitchOutputs();
  // The current row's supply in its cycle: a module with a supplied twin
  // (its name + "P") becomes the twin on "AC", then "DC", then itself again
  // drawing on the main unit; the main unit and power modules switch AC/DC.
  void SwitchSupply();
  // A source can be chosen for the current row: its column 8 holds a name.
  bool CanChooseSource() const;
  // The current row draws on chosen, the index-th name of the source list
  // (0 the main unit, k the k-th power-module row).
  void SetSource(const AnsiString& chosen, int index);

  void Recalculate();

 private:
  ModulePower Figures(int row) const { return lookup_(Cell(pcName, row)); }
  bool IsPowerModuleRow(int row) const;
  // Rows from 2: column 2 and the source defaults of a new row.
  void SetRowDefaults(int row);
  // The nearest non-empty cell of the column above row, or -1.
  int NearestAbove(int column, int row) const;
  void AddTo(int column, int row, int amount);
  void SwapWith(int other);
  void CutToMainUnit();

  PowerLookup lookup_;
  std::vector<Row> rows_;
  int current_ = 1;
  AnsiString mainUnitText_;
  AnsiString prevMainUnit_;
  std::vector<AnsiString> sourceList_;
  int externalTotal_ = 0;
};
