#include "tables/TableEditors.h"

#include "model/TableType.h"
#include "tables/TFormASCIITab.h"
#include "tables/TFormLinkCommand.h"
#include "tables/TFormMotionC.h"
#include "tables/TFormMotionP.h"
#include "tables/TFormULink.h"
#include "tables/TFormUReg.h"

namespace {

template <class Editor>
std::unique_ptr<QDialog> MakeEditor(TTableInf& table) {
  auto editor = std::make_unique<Editor>();
  editor->SetTable(&table);
  return editor;
}

struct TableEditorRow {
  uint32_t code;
  TableEditorMaker make;  // null until the kind's editor is part of the program
};

// Link and high-speed link tables share one editor.
// clang-format off
constexpr TableEditorRow kEditors[] = {
  {ttASCII,       MakeEditor<TFormASCIITab>},
  {ttLinkTable,   MakeEditor<TFormLinkCommand>},
  {ttHSLinkTable, MakeEditor<TFormLinkCommand>},
  {ttMotionP,     MakeEditor<TFormMotionP>},
  {ttMotionC,     MakeEditor<TFormMotionC>},
  {ttULink,       MakeEditor<TFormULink>},
  {ttUReg,        MakeEditor<TFormUReg>},
  {ttMBus,        MakeEditor<TFormMBusCommand>},
  {ttMotionM,     MakeEditor<TFormMotionM>},
};
// clang-format on

}  // namespace

TableEditorMaker FindTableEditor(uint32_t code) {
  for (const TableEditorRow& row : kEditors)
    if (row.code == code) return row.make;
  return nullptr;
}
