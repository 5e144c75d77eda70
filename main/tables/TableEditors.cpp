#include "tables/TableEditors.h"

#include "tables/core/TableType.h"

namespace {

struct TableEditorRow {
  uint32_t code;
  TableEditorMaker make;  // null until the kind's editor is part of the program
};

// Link and high-speed link tables share one editor.
// clang-format off
constexpr TableEditorRow kEditors[] = {
  {ttASCII,       nullptr},
  {ttLinkTable,   nullptr},
  {ttHSLinkTable, nullptr},
  {ttMotionP,     nullptr},
  {ttMotionC,     nullptr},
  {ttULink,       nullptr},
  {ttUReg,        nullptr},
  {ttMBus,        nullptr},
  {ttMotionM,     nullptr},
};
// clang-format on

}  // namespace

TableEditorMaker FindTableEditor(uint32_t code) {
  for (const TableEditorRow& row : kEditors)
    if (row.code == code) return row.make;
  return nullptr;
}
