#pragma once
// The table list's dialogs and editors as the main window shows them. The
// table settings dialog and the editors of the kinds are not part of the
// program yet: until they are, each counts as cancelled.
#include "tables/core/TableUI.h"

class TQuillon;

class FormTableUI final : public TTableUI {
 public:
  explicit FormTableUI(TQuillon& form) : form_(form) {}

  bool ShowHeaderDialog(TTableInf& table, const AnsiString& presetRef) override;
  bool ShowEditor(TTableInf& table) override;
  void ReadTableData(TTableInf& table, bool fromPLC) override;
  // Whether the data-table dialogs (settings, editors, table list, table
  // files) can be shown; the commands that only open them stay greyed while not.
  static constexpr bool kDialogsAvailable = false;

 private:
  TQuillon& form_;
};
