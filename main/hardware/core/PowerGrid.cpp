/*
 * Keeps a power calculation as a table of text cells, with the main unit in row 1 and its modules
 * from row 2 on. Edits change names, outputs, supply and sources, and then Recalculate derives the
 * row numbers, the margins and the list of sources again from top to bottom. A source is stored
 * both as a name and as a number, which is the row of the supplier minus one, so 0 is the main
 * unit. CutToMainUnit alone changes rows without recalculating and leaves that to its caller.
 */
#include "hardware/core/PowerGrid.h"

#include <algorithm>
#include <charconv>

#include "hardware/core/ModuleListing.h"

namespace {

enum class Family { Jqz, Jq, Other };

bool BeginsWithAny(const AnsiString& name, const std::vector<AnsiString>& prefixes) {
  return std::any_of(prefixes.begin(), prefixes.end(),
                     [&](const AnsiString& p) { return BeginsWith(name, p); });
}

Family FamilyOf(const AnsiString& name, const MainUnitFamilies& families) {
  // Jqz is tested first, because a name with a Jqz prefix can begin with a Jq prefix as well.
  if (BeginsWithAny(name, families.Jqz)) return Family::Jqz;
  if (BeginsWithAny(name, families.Jq)) return Family::Jq;
  return Family::Other;
}

bool StartsWith(const AnsiString& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

AnsiString Decimal(int value) { return std::to_string(value); }

// The capacities of a supplying row by its supply kind.
void PutCapacities(PowerGrid::Row& row, const ModulePower& p, bool ac) {
  row[pcInternal5V] = Decimal(ac ? p.V5DC : p.DV5DC);
  row[pcInternal24V] = Decimal(ac ? p.V24DC : p.DV24DC);
  row[pcExternal24V] = Decimal(ac ? p.V24DCI : p.DV24DCI);
  // "C" marks a DC-fed supplier whose external 24 V comes out of its internal 24 V; Recalculate
  // tests this mark when it charges external use.
  if (!ac && p.DV24SUM && p.DV24DC != 0) row[pcExternalUse] = "C";
}

}  // namespace

// Starts with two rows, so row 1 always exists and the bounds in SetCurrent are never reversed.
PowerGrid::PowerGrid(PowerLookup lookup) : lookup_(std::move(lookup)), rows_(2) {}

void PowerGrid::SetCurrent(int row) { current_ = std::clamp(row, 1, RowCount() - 1); }

int PowerGrid::Number(int column, int row) const {
  const AnsiString& text = Cell(column, row);
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // The whole cell must be a number: an empty cell, "C" or "12a" reads as 0.
  return error == std::errc() && stop == end ? value : 0;
}

bool PowerGrid::MarksWarning(int row) const {
  if (row < 1 || row >= RowCount()) return false;
  for (int column : {pcInternal5V, pcInternal24V, pcExternal24V})
    if (Number(column, row) < 0) return true;
  return false;
}

bool PowerGrid::IsPowerModuleRow(int row) const { return Figures(row).PowerModule; }

// Rows with an empty cell are passed over, so a blank row does not break the chain of margins.
int PowerGrid::NearestAbove(int column, int row) const {
  for (int r = row - 1; r >= 1; --r)
    if (!Cell(column, r).empty()) return r;
  return -1;
}

void PowerGrid::AddTo(int column, int row, int amount) {
  SetCell(column, row, Decimal(Number(column, row) + amount));
}

void PowerGrid::ChangeMainUnit(const AnsiString& name, const MainUnitFamilies& families) {
  const ModulePower p = lookup_(name);
  // Must be worked out before the new name overwrites the cell it compares with.
  const bool sameFamily = FamilyOf(name, families) == FamilyOf(Cell(pcName, 1), families);
  Row& main = rows_[1];
  main[pcName] = name;
  if (main[pcOutputs].empty()) main[pcOutputs] = "R";
  if (main[pcSupply].empty()) main[pcSupply] = "AC";
  main[pcInternal5V] = Decimal(p.V5DC);
  main[pcInternal24V] = Decimal(p.V24DC);
  main[pcExternal24V] = Decimal(p.V24DCI);
  for (int r = 2; r < RowCount(); ++r) {
    Row& row = rows_[size_t(r)];
    if (sameFamily) {
      // prevMainUnit_ still holds the former name here, as Recalculate updates it only at its end.
      // Sources that named the old main unit follow to the new one.
      if (row[pcSource] == prevMainUnit_) row[pcSource] = name;
      continue;
    }
    // Another family blanks the modules but keeps their rows; Recalculate numbers these again and
    // leaves their figures empty.
    for (int column : {pcNumber, pcName, pcInternal5V, pcInternal24V, pcExternal24V, pcSource})
      row[size_t(column)].clear();
  }
  mainUnitText_ = name;
  Recalculate();
}

void PowerGrid::SetRowDefaults(int row) {
  const ModulePower p = Figures(row);
  Row& cells = rows_[size_t(row)];
  if (p.DO > 0 && !p.Tout) cells[pcOutputs] = "R";
  if (p.PowerModule && p.OwnSupply) cells[pcSupply] = "AC";
  // A power module, or a module that draws no external 24 V (V24DCI not negative), needs no
  // source.
  if (p.PowerModule || p.V24DCI >= 0) return;
  cells[pcSourceNumber] = "0";
  cells[pcSource] = Cell(pcName, 1);
  // The nearest power module above replaces the main unit as the default source: one in row 4
  // gives the number 3. The rows above must therefore be filled in already.
  for (int r = row - 1; r >= 2; --r) {
    if (!IsPowerModuleRow(r)) continue;
    cells[pcSourceNumber] = Decimal(r - 1);
    cells[pcSource] = Cell(pcName, r);
    return;
  }
}

void PowerGrid::AddModuleRow(const AnsiString& name) {
  const int row = current_ + 1;
  Row fresh;
  fresh[pcName] = name;
  rows_.insert(rows_.begin() + row, fresh);
  current_ = row;
  SetRowDefaults(row);
  Recalculate();
}

void PowerGrid::EraseModule() {
  // The main unit can't be erased. After the last row goes, SetCurrent moves the selection to the
  // new last row.
  if (current_ >= 2 && RowCount() > 2) {
    rows_.erase(rows_.begin() + current_);
    SetCurrent(current_);
  }
  Recalculate();
}

void PowerGrid::SwapWith(int other) {
  // Only the entered columns change places; row numbers and figures belong to the position and are
  // worked out anew.
  for (int column : {pcName, pcOutputs, pcSupply, pcSource, pcSourceNumber})
    std::swap(rows_[size_t(current_)][size_t(column)], rows_[size_t(other)][size_t(column)]);
  current_ = other;
}

void PowerGrid::UpModule() {
  // Row 2 can't move up, which keeps the main unit in row 1.
  if (current_ > 2) SwapWith(current_ - 1);
  Recalculate();
}

void PowerGrid::DownModule() {
  if (current_ >= 2 && current_ < RowCount() - 1) SwapWith(current_ + 1);
  Recalculate();
}

void PowerGrid::CutToMainUnit() {
  rows_.resize(2);
  current_ = 1;
}

void PowerGrid::Load(const AnsiString& mainUnit, const std::vector<AnsiString>& names,
                     const MainUnitFamilies& families) {
  CutToMainUnit();
  ChangeMainUnit(mainUnit, families);
  for (const AnsiString& name : names) {
    Row row;
    row[pcName] = name;
    rows_.push_back(row);
  }
  current_ = RowCount() - 1;
  // Set outright, because ChangeMainUnit keeps outputs and supply left over from the previous main
  // unit.
  SetCell(pcOutputs, 1, "R");
  SetCell(pcSupply, 1, "AC");
  for (int r = 2; r < RowCount(); ++r) SetRowDefaults(r);
  // The calculation inside ChangeMainUnit ran before the modules were added, so it has to be
  // repeated.
  Recalculate();
}

void PowerGrid::SwitchOutputs() {
  AnsiString& outputs = rows_[size_t(current_)][pcOutputs];
  if (StartsWith(outputs, "R"))
    outputs = "T";
  else if (StartsWith(outputs, "T"))
    outputs = "R";
  Recalculate();
}

void PowerGrid::SwitchSupply() {
  Row& row = rows_[size_t(current_)];
  if (!row[pcName].empty()) {
    if (row[pcSupply].empty()) {
      // A row without supply can turn into its self-supplied twin, named with a "P" added, if the
      // lookup knows that as a power module with its own supply. Repeated calls then go from "A"
      // to "AP" on AC, "AP" on DC and back to "A". Other rows with a supply just alternate between
      // AC and DC.
      const AnsiString twin = row[pcName] + "P";
      const ModulePower p = lookup_(twin);
      if (p.PowerModule && p.OwnSupply) {
        row[pcName] = twin;
        row[pcSupply] = "AC";
        row[pcSource].clear();
        row[pcSourceNumber].clear();
      }
    } else if (StartsWith(row[pcSupply], "AC")) {
      row[pcSupply] = "DC";
    } else if (StartsWith(row[pcSupply], "DC")) {
      const ModulePower p = Figures(current_);
      if (p.PowerModule && p.OwnSupply) {
        // Drops the last character, undoing the added "P", and makes the main unit the source
        // again.
        row[pcName].pop_back();
        row[pcSupply].clear();
        row[pcSource] = Cell(pcName, 1);
        row[pcSourceNumber] = "0";
      } else {
        row[pcSupply] = "AC";
      }
    }
  }
  Recalculate();
}

bool PowerGrid::CanChooseSource() const { return !Cell(pcSource, current_).empty(); }

void PowerGrid::SetSource(const AnsiString& chosen, int index) {
  Row& row = rows_[size_t(current_)];
  row[pcSource] = chosen;
  if (chosen == kExternalSupply) {
    row[pcSourceNumber].clear();
  } else if (index == 0) {
    row[pcSourceNumber] = "0";
  } else if (index > 0) {
    int seen = 0;
    for (int r = 2; r < RowCount(); ++r) {
      // index follows the order of the source list, where 0 is the main unit and n the nth power
      // module. With power modules in rows 3 and 6, index 2 passes row 3 and stores 5. An index
      // beyond the last one leaves the number as it was.
      if (!IsPowerModuleRow(r) || ++seen < index) continue;
      row[pcSourceNumber] = Decimal(r - 1);
      break;
    }
  }
  Recalculate();
}

void PowerGrid::Recalculate() {
  for (int r = 1; r < RowCount(); ++r) {
    // The last pass adds onto these cells, so anything left from an earlier call would be counted
    // again.
    rows_[size_t(r)][pcExternalUse].clear();
    rows_[size_t(r)][pcExternal24V].clear();
  }
  PutCapacities(rows_[1], Figures(1), StartsWith(Cell(pcSupply, 1), "AC"));
  sourceList_ = {mainUnitText_};
  externalTotal_ = 0;

  std::vector<bool> power(size_t(RowCount()), false);
  for (int r = 1; r < RowCount(); ++r) {
    Row& row = rows_[size_t(r)];
    row[pcNumber] = Decimal(r - 1);
    if (row[pcName].empty()) {
      for (int column : {pcInternal5V, pcInternal24V, pcExternal24V}) row[size_t(column)].clear();
      continue;
    }
    const ModulePower p = Figures(r);
    if (p.PowerModule) {
      power[size_t(r)] = true;
      // A power module without a supply of its own has only one set of figures, the AC one.
      PutCapacities(row, p, !p.OwnSupply || StartsWith(row[pcSupply], "AC"));
      sourceList_.push_back(row[pcName]);
      // A power module starts new margins from its own capacities, so the sums from above end
      // here.
      continue;
    }
    // Draws are negative, so the margin shrinks from row to row: 500 at the main unit and modules
    // of -100 and -50 give 400 and 350. Row 1 has nothing above it and keeps its capacity.
    if (const int above = NearestAbove(pcInternal5V, r); above >= 0)
      row[pcInternal5V] = Decimal(Number(pcInternal5V, above) + p.V5DC);
    if (const int above = NearestAbove(pcInternal24V, r); above >= 0)
      row[pcInternal24V] =
          Decimal(Number(pcInternal24V, above) + (StartsWith(row[pcOutputs], "R") ? p.V24DC : 0));
    if (row[pcSource] == kExternalSupply) {
      row[pcExternal24V].clear();
      // Use of the external supply is only totalled and is charged to no row.
      externalTotal_ += p.V24DCI;
    } else if (!row[pcSource].empty()) {
      row[pcExternalUse] = Decimal(p.V24DCI);
      row[pcExternal24V].clear();
    }
  }

  // Each drawing row's external use goes to its source; a source whose
  // external output shares the internal 24 V lowers that margin down to the
  // next power module instead. A number that names no row adds nothing.
  for (int r = 2; r < RowCount(); ++r) {
    if (Cell(pcSourceNumber, r).empty() || Cell(pcSource, r) == kExternalSupply) continue;
    // Turns the stored number back into a row: 0 is the main unit in row 1, 3 is row 4.
    const int s = Number(pcSourceNumber, r) + 1;
    if (s < 1 || s >= RowCount()) continue;
    const int use = Number(pcExternalUse, r);
    if (!StartsWith(Cell(pcExternalUse, s), "C")) {
      AddTo(pcExternal24V, s, use);
      continue;
    }
    // The rows below took their margins from this one in the first pass, so each of them must drop
    // by the same amount. With 400 at the source and 300 below, a use of -100 leaves 300 and 200.
    AddTo(pcInternal24V, s, use);
    for (int t = s + 1; t < RowCount() && !power[size_t(t)]; ++t) AddTo(pcInternal24V, t, use);
  }
  sourceList_.push_back(kExternalSupply);
  // Updated last, so that the next ChangeMainUnit can still recognise sources that carry the
  // present name.
  prevMainUnit_ = mainUnitText_;
}
