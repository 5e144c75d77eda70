/*
 * Keeps the owned tables in name order with one entry per name, and runs the dialogs through UI.
 * NewTable settles a name clash by renaming through Insert, while AddTable refuses the table.
 * Adding or renaming sorts again, so an index doesn't last; a table's pointer does, because
 * sorting moves only the owning pointers. Temporary tables never enter the list, so neither Clear
 * nor the destructor frees them.
 */
#include "tables/core/TTableInfs.h"

#include <algorithm>

#include "monitor/core/NameKeys.h"
#include "tables/core/TableUI.h"
#include "tvutil/RefCodes.h"

namespace {

struct RegisterRange {
  int first = 0, last = -1;  // empty when last < first
  bool Empty() const { return last < first; }
};

RegisterRange RangeOf(const TTableInf& table) {
  unsigned short start = 0;
  const int words = table.WordCount();
  if (words == 0 || !StrToDocRef(table.Ref.c_str(), start)) return {};
  // Both ends are included: start 100 with 10 words covers 100 to 109.
  return {int(start), int(start) + words - 1};
}

}  // namespace

bool TablesOverlap(const TTableInf& a, const TTableInf& b) {
  const RegisterRange ra = RangeOf(a), rb = RangeOf(b);
  if (ra.Empty() || rb.Empty()) return false;
  // With inclusive ends, 100 to 109 meets 109 to 112 but not 110 to 112.
  return rb.last >= ra.first && ra.last >= rb.first;
}

TTableInfs::~TTableInfs() { Clear(); }

void TTableInfs::Clear() {
  while (!list_.empty()) list_.pop_back();
}

int TTableInfs::IndexOf(const TTableInf* table) const {
  for (int i = 0; i < Count(); ++i)
    if (list_[size_t(i)].get() == table) return i;
  return -1;
}

bool TTableInfs::NameTaken(const AnsiString& name, const TTableInf* except) const {
  return std::any_of(list_.begin(), list_.end(),
                     [&](const auto& t) { return t.get() != except && SameNameNoCase(t->Name, name); });
}

void TTableInfs::Sort() {
  std::stable_sort(list_.begin(), list_.end(),
                   [](const auto& a, const auto& b) { return CompareNamesNoCase(a->Name, b->Name) < 0; });
}

// A null return frees the table, which this parameter still owns.
TTableInf* TTableInfs::Insert(std::unique_ptr<TTableInf> table) {
  if (NameTaken(table->Name, nullptr)) table->Name = GetUniqueName(table->Name);
  if (NameTaken(table->Name, nullptr)) return nullptr;  // every counted name taken
  return AddTable(std::move(table));
}

TTableInf* TTableInfs::AddTable(std::unique_ptr<TTableInf> table) {
  if (!table || NameTaken(table->Name, nullptr)) return nullptr;
  table->Owner = this;
  // Kept before the move empties the owning pointer; sorting may then put the table at any index.
  TTableInf* added = table.get();
  list_.push_back(std::move(table));
  Sort();
  return added;
}

// The table leaves with Owner still set to this list; AddTable sets it anew when a list takes the
// table in.
std::unique_ptr<TTableInf> TTableInfs::TakeTable(TTableInf* table) {
  const int i = IndexOf(table);
  if (i < 0) return nullptr;
  std::unique_ptr<TTableInf> taken = std::move(list_[size_t(i)]);
  list_.erase(list_.begin() + i);
  return taken;
}

TTableInf* TTableInfs::NewTable(uint16_t flags, uint32_t type, const AnsiString& name,
                                const AnsiString& ref) {
  auto table = std::make_unique<TTableInf>(this);
  table->Type = type;
  table->Flags = flags;
  // Tested before tfTemporary, so with both flags the table is named and listed.
  if (flags & tfNoDialog) {
    table->Name = name;
    table->SetRef(ref);
    table->SetFixedSize(0);
    return Insert(std::move(table));
  }
  if (flags & tfTemporary) {
    table->SetRef(ref);
    table->SetFixedSize(0);
    // Ownership passes to the caller here, who must end it with DeleteTable.
    return table.release();
  }
  // On Cancel the local pointer frees the unfinished table.
  if (!UI || !UI->ShowHeaderDialog(*table, ref)) return nullptr;
  return Insert(std::move(table));
}

int TTableInfs::EditTable(TTableInf* table) {
  if (!table || IndexOf(table) < 0 || !UI) return 0;
  // A copy, because the dialog writes the new name into the table itself.
  const AnsiString key = table->Name;
  // Mode 1 makes CanUseName accept the table's own current name.
  table->SetHeaderMode(1);
  if (!UI->ShowHeaderDialog(*table, AnsiString())) return 0;
  // With both load flags set, the PLC wins.
  if (table->Flags & tfFromPLC)
    UI->ReadTableData(*table, true);
  else if (table->Flags & tfFromROR)
    UI->ReadTableData(*table, false);
  // An exact comparison, so a change of letter case alone sorts again too.
  if (table->Name != key) {
    // The dialog refuses names in use; should one slip through, the list
    // still keeps one entry per name.
    if (NameTaken(table->Name, table))
      table->Name = UniqueNumberedName(table->Name, [&](const AnsiString& n) { return NameTaken(n, table); });
    Sort();
  }
  return 1;
}

bool TTableInfs::OpenEditor(TTableInf* table) {
  // A type mask that matches no single kind is turned away before the editor opens.
  if (!table || !FindTableKind(table->Type) || !UI) return false;
  return UI->ShowEditor(*table);
}

bool TTableInfs::DeleteTable(TTableInf* table) {
  if (!table) return false;
  // A listed table is freed when owned goes out of scope; either way the caller's pointer is dead
  // afterwards.
  std::unique_ptr<TTableInf> owned = TakeTable(table);
  if (!owned) delete table;  // a temporary table
  return true;
}

int TTableInfs::RenameTable(TTableInf* table, const AnsiString& newName) {
  if (!table || IndexOf(table) < 0 || NameTaken(newName, nullptr)) return 0;
  table->Name = newName;
  Sort();
  return 1;
}

TTableInf* TTableInfs::FindTable(const AnsiString& name) const {
  for (const auto& t : list_)
    if (SameNameNoCase(t->Name, name)) return t.get();
  return nullptr;
}

AnsiString TTableInfs::GetUniqueName(const AnsiString& name) const {
  return UniqueNumberedName(name, [this](const AnsiString& n) { return NameTaken(n, nullptr); });
}

TTableInf* TTableInfs::FindByTypeRef(uint32_t type, const AnsiString& ref) const {
  for (const auto& t : list_)
    if (t->Type == type && t->Ref == ref) return t.get();
  return nullptr;
}

bool TTableInfs::HasOverlap() const {
  // Each pair is tested once: three tables give (1,0), (2,0) and (2,1).
  for (int i = 1; i < Count(); ++i)
    for (int j = 0; j < i; ++j)
      if (TablesOverlap(*list_[size_t(i)], *list_[size_t(j)])) return true;
  return false;
}

bool TTableInfs::CanUseName(const TTableInf* table, const AnsiString& newName) const {
  if (!table) return false;
  switch (table->HeaderMode()) {
    case 0:
      // A table in mode 0 is not listed yet, so there is no entry of its own to leave out.
      return !NameTaken(newName, nullptr);
    case 1:
      return !NameTaken(newName, table);
    default:
      return false;
  }
}
