#pragma once
// The data table a function box works on: which kind of table, its reference
// address and the position text and parameter it is opened with, read from the
// box's operand words.
#include <cstdint>

#include "model/TTvNet.h"
#include "platform/AnsiString.h"

struct TBoxTable {
  uint32_t Type = 0;  // TTableType
  AnsiString Ref;
  AnsiString Position;
  uint16_t Parameter = 0;
};

enum class TBoxTableKind {
  None,      // no table: not a table box, or a mode that opens nothing
  Table,     // the table in TBoxTable
  PortOnly,  // a high-speed link on a port other than 2 (warning 4236)
};

// The box whose first cell is at row/column of net. Slot A is the operand of
// the box's second cell, slots B and C the two words of the cell below it,
// slot D the first word two rows down; register words become reference texts
// (a word that is no register opens nothing).
TBoxTableKind BoxTableAt(const TTvNet& net, int row, int column, TBoxTable& table);
