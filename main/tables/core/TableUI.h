#pragma once
// What the table list and its tables need of the user interface. The main
// window implements these with its dialogs and editors; a list without a
// TTableUI ends every dialog path as if the user had cancelled.
#include "platform/AnsiString.h"

class TTableInf;

class TTableUI {
 public:
  virtual ~TTableUI() = default;
  // The header dialog on the table, modal. A non-empty presetRef replaces the
  // dialog's reference field. On OK the dialog has written kind, name,
  // reference, size, load flags and comment into the table; true.
  virtual bool ShowHeaderDialog(TTableInf& table, const AnsiString& presetRef) = 0;
  // The editor of the table's kind, modal; true when it closed with OK (it has
  // written the content into the table's streams).
  virtual bool ShowEditor(TTableInf& table) = 0;
  // Fills the table's content again from the PLC (fromPLC) or from the
  // project image's ROR area.
  virtual void ReadTableData(TTableInf& table, bool fromPLC) = 0;
};

// An editor's caption and its status bar panels 0-3.
class TTableCaptionView {
 public:
  virtual ~TTableCaptionView() = default;
  virtual void SetCaption(const AnsiString& text) = 0;
  virtual void SetPanelText(int panel, const AnsiString& text) = 0;
};
