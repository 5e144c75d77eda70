#pragma once
// TFormImportTable "表格汇入": reads the tables of a table or project file
// into a list of its own and lets the user choose the ones to import; the
// main window takes the chosen tables over after OK.
#include "tables/TransferDialog.h"
#include "tables/core/TTableInfs.h"

class TFormImportTable : public TTransferDialog {
 public:
  explicit TFormImportTable(QWidget* owner = nullptr);
  ~TFormImportTable() override;

  TTableInfs Tables;  // the tables read from the chosen file

  // Each showing starts without a file and without tables.
  void FormActivate() override;
  // The file dialog; a file chosen replaces the list by its tables (7093 when
  // it holds none); a cancelled choice keeps the list.
  void SpeedButtonFileClick();
  // Nothing selected: 7094 and the dialog stays open.
  void TvBtnPanelOkClick() override;
  void RefreshList();
  // False, with its message, for a missing or unreadable file.
  bool LoadFromFile(const AnsiString& path);
  // The tables of the selected rows, in row order.
  std::vector<TTableInf*> SelectedTables() const;
};

extern TFormImportTable* FormImportTable;
