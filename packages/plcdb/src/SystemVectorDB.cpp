/*
 * Copies each name of the static vector table into a map once at construction, then answers from
 * that map whether a name is known and what its address is. An address lookup turns the model code
 * into a column of the record's address array.
 */
#include "tvplcdb/SystemVectorDB.h"

#include <cstring>

#include "SystemVectorTable.h"

namespace {

// Column of each model generation code in a record's addresses; -1 for codes without one.
int ColumnOf(uint8_t modelCode) {
  switch (modelCode) {
    case 2:
      return 0;
    case 18:
      return 1;
    case 3:
      return 2;
    case 19:
      return 3;
    case 4:
      return 4;
    case 20:
      return 5;
    case 5:
      return 6;
    case 10:
      return 7;
    default:
      return -1;
  }
}

}  // namespace

TSystemVectorDB SystemVectorDB;

TSystemVectorDB::TSystemVectorDB() {
  // The map holds pointers into the table, so no record is copied; strnlen stops at the array's
  // end if a name fills it.
  for (const TSystemVectorData& v : SystemVectorTable)
    names_.emplace(AnsiString(v.name, strnlen(v.name, sizeof v.name)), &v);
}

TSystemVectorDB::~TSystemVectorDB() = default;

bool TSystemVectorDB::IsSystemVector(const AnsiString& name) const { return names_.count(name) != 0; }

uint16_t TSystemVectorDB::GetVectorAddress(const AnsiString& name, uint8_t modelCode) const {
  int column = ColumnOf(modelCode);
  auto it = names_.find(name);
  // Zero stands for an unknown name as well as for a model code without a column.
  if (column < 0 || it == names_.end()) return 0;
  return it->second->address[column];
}
