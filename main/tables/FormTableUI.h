#pragma once
// The table list's dialogs and editors as the program shows them: the header
// dialog, and each kind's editor once it is part of the program (a kind
// without one counts as cancelled).
#include "tables/core/TableUI.h"

class FormTableUI final : public TTableUI {
 public:
  bool ShowHeaderDialog(TTableInf& table, const AnsiString& presetRef) override;
  bool ShowEditor(TTableInf& table) override;
  void ReadTableData(TTableInf& table, bool fromPLC) override;
};
