/*
 * Connects the table list to its dialogs and data reading, reporting true only when a dialog was
 * accepted.
 */
#include "tables/FormTableUI.h"

#include <QLineEdit>
#include <memory>

#include "platform/QtGbk.h"
#include "tables/TFormTableEdit.h"
#include "tables/TableEditors.h"
#include "tables/core/TTableInf.h"
#include "tables/core/TableRead.h"

bool FormTableUI::ShowHeaderDialog(TTableInf& table, const AnsiString& presetRef) {
  TFormTableEdit dialog;
  dialog.SetTable(&table);
  // Set after the table, so the preset is what the edit shows at the start.
  if (!presetRef.empty()) dialog.EditRef->setText(FromGbk(presetRef));
  return dialog.exec() == QDialog::Accepted;
}

bool FormTableUI::ShowEditor(TTableInf& table) {
  const TableEditorMaker make = FindTableEditor(table.Type);
  if (!make) return false;
  const std::unique_ptr<QDialog> editor = make(table);
  // A maker that returns null counts as cancelled too.
  return editor && editor->exec() == QDialog::Accepted;
}

void FormTableUI::ReadTableData(TTableInf& table, bool fromPLC) { RefillTableWords(&table, fromPLC); }
