#pragma once
// A diagnosis page: a status page's sheet whose items are diagnosis
// references (R4042, hexadecimal word addresses), not elements. RefType
// holds the TDiagRefKind, RefNumber the address, Format the value format
// (0..4); ValueText has no role.
#include "monitor/core/TTvStatusPage.h"

using TTvSysCdMoniItem = TTvStatusItem;

class TTvSysCdMoniPage : public TTvStatusPage {
 public:
  // Places the diagnosis reference at (col, row) in its canonical spelling,
  // replacing the cell's item; null, nothing changed, when it doesn't parse.
  TTvSysCdMoniItem* AddItem(const AnsiString& text, int col, int row);
};
