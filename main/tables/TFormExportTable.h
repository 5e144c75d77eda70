#pragma once
// TFormExportTable "表格汇出": writes the tables selected from the project's
// list into a table file.
#include "tables/TransferDialog.h"

class TTableInfs;

class TFormExportTable : public TTransferDialog {
 public:
  explicit TFormExportTable(QWidget* owner = nullptr);
  ~TFormExportTable() override;

  // The tables listed and the header their file gets; set before each showing.
  void SetSource(const TTableInfs& tables, const TTagFileHeader& header);

  void FormActivate() override;
  // Nothing selected: 6914 and the dialog stays open; so it does when the
  // file choice, the overwrite question or the writing fails.
  void TvBtnPanelOkClick() override;
  void RefreshList();
  // Writes the selected tables in row order; false, with a message and any
  // older file whole, when a table's record is too long or the file can't be
  // written.
  bool SaveToFile(const AnsiString& path);

 private:
  const TTableInfs* tables_ = nullptr;
  TTagFileHeader header_{};
};

extern TFormExportTable* FormExportTable;
