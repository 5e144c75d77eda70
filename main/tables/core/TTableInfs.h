#pragma once
// The project's data tables, sorted by name without regard to letter case,
// one table per name. The list owns its tables; a temporary table (made with
// tfTemporary) belongs to its creator until it is freed with DeleteTable.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/AnsiString.h"
#include "tables/core/TTableInf.h"

class TTableUI;

class TTableInfs {
 public:
  TTableInfs() = default;
  ~TTableInfs();
  TTableInfs(const TTableInfs&) = delete;
  TTableInfs& operator=(const TTableInfs&) = delete;

  uint16_t RORSize = 0;    // allocated read-only registers from R5000, for the tables' MaxSize
  TTableUI* UI = nullptr;  // dialogs and editors; none: every dialog counts as cancelled

  // Frees every table.
  void Clear();
  // A new table of type (or type mask) with flags. tfNoDialog: named name,
  // added (a taken name gets the first free counter appended). Else
  // tfTemporary: nameless, not added, the caller frees it with DeleteTable.
  // Else the header dialog (reference field preset with ref): the table is
  // added on OK, null on Cancel.
  TTableInf* NewTable(uint16_t flags, uint32_t type, const AnsiString& name, const AnsiString& ref);
  // The header dialog on a listed table in header mode 1; on OK its content is
  // read again as the dialog's load flags say and its entry follows a new name.
  // 1 on OK; 0 for null, a table not in the list, or Cancel.
  int EditTable(TTableInf* table);
  // The editor of the table's kind; true when it closed with OK. False for
  // null and for a code outside the nine kinds.
  bool OpenEditor(TTableInf* table);
  // Removes the table from the list when it is there, and frees it. False for null.
  bool DeleteTable(TTableInf* table);
  // 1 after renaming a listed table; 0 when the new name is taken (also by the
  // table itself in other letter case) or the table isn't in the list.
  int RenameTable(TTableInf* table, const AnsiString& newName);
  TTableInf* FindTable(const AnsiString& name) const;
  // The name when free, else the name with the first free counter 0..99999
  // appended, "???" when all are taken.
  AnsiString GetUniqueName(const AnsiString& name) const;
  // The first table in list order of exactly this type and reference text.
  TTableInf* FindByTypeRef(uint32_t type, const AnsiString& ref) const;
  // True when the register ranges of two listed tables overlap.
  bool HasOverlap() const;
  // By the table's header mode: 0 the name is free; 1 the name is free or
  // names the table itself; any other mode false.
  bool CanUseName(const TTableInf* table, const AnsiString& newName) const;

  int Count() const { return int(list_.size()); }
  TTableInf* Items(int index) const { return list_.at(size_t(index)).get(); }
  int IndexOf(const TTableInf* table) const;

  // Adds a table read from a file under its name and makes this list its
  // owner; null (the table freed) when the name is taken, so the first table
  // of a name wins.
  TTableInf* AddTable(std::unique_ptr<TTableInf> table);
  // Takes a listed table out of the list without freeing it; null when it
  // isn't listed.
  std::unique_ptr<TTableInf> TakeTable(TTableInf* table);

 private:
  bool NameTaken(const AnsiString& name, const TTableInf* except) const;
  TTableInf* Insert(std::unique_ptr<TTableInf> table);
  void Sort();

  std::vector<std::unique_ptr<TTableInf>> list_;
};

// True when the two tables' register ranges share a register. A table's range
// runs from its start reference over its words; a table without words or
// without a valid start covers nothing; R and D registers never meet.
bool TablesOverlap(const TTableInf& a, const TTableInf& b);
