#pragma once
// TFormImportStatus "监视页汇入": reads the status pages of a status-page or
// project file into pages of its own and lets the user choose the ones to
// import. The pages stay the dialog's: whoever imports copies their items.
#include "tables/TransferDialog.h"
#include "tables/core/StatusPageFile.h"

class TFormImportStatus : public TTransferDialog {
 public:
  explicit TFormImportStatus(QWidget* owner = nullptr);
  ~TFormImportStatus() override;

  TTvPageList<TTvStatusPage> Pages;  // the pages read from the chosen file

  // Each showing starts without a file and without pages.
  void FormActivate() override;
  // The file dialog; a file chosen replaces the pages by its own (7096 when
  // it holds none); a cancelled choice keeps them.
  void SpeedButtonFileClick();
  // Nothing selected: 7095 and the dialog stays open.
  void TvBtnPanelOkClick() override;
  void ClearPages();
  void RefreshList();
  // False, with its message, for a missing or unreadable file.
  bool LoadFromFile(const AnsiString& path);
  // The pages of the selected rows with their names, in row order.
  std::vector<TPageToWrite> SelectedPages() const;
};

extern TFormImportStatus* FormImportStatus;
