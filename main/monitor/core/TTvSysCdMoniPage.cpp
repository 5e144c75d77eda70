/*
 * Parses a diagnosis reference before touching the page, so a refused text leaves the cell's old
 * item standing.
 */
#include "monitor/core/TTvSysCdMoniPage.h"

#include "monitor/core/DiagRefs.h"

TTvSysCdMoniItem* TTvSysCdMoniPage::AddItem(const AnsiString& text, int col, int row) {
  const std::optional<TDiagRef> ref = ParseDiagRef(text);
  if (!ref) return nullptr;
  return PlaceItem(FormatDiagRef(ref->Kind, ref->Number), ref->Kind, ref->Number, col, row);
}
