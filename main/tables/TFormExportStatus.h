#pragma once
// TFormExportStatus "监视页汇出": writes the status pages selected from the
// status page window's list into a status-page file.
#include "tables/TransferDialog.h"
#include "tables/core/StatusPageFile.h"

class TFormExportStatus : public TTransferDialog {
 public:
  explicit TFormExportStatus(QWidget* owner = nullptr);
  ~TFormExportStatus() override;

  // The window's pages and comment-view flag, and the header the file gets;
  // set before each showing.
  void SetSource(const TTvPageList<TTvStatusPage>& pages, bool viewComment, const TTagFileHeader& header);

  void FormActivate() override;
  // Nothing selected: 6915 and the dialog stays open; so it does when the
  // file choice, the overwrite question or the writing fails.
  void TvBtnPanelOkClick() override;
  // One row per page: its name and its number of items.
  void RefreshList();
  // Writes the selected pages in row order under their rows' names; false,
  // with a message and any older file whole, when the file can't be written.
  bool SaveToFile(const AnsiString& path);

 private:
  const TTvPageList<TTvStatusPage>* pages_ = nullptr;
  bool viewComment_ = false;
  TTagFileHeader header_{};
};

extern TFormExportStatus* FormExportStatus;

// The rows of a page list: name and number of items, the status page picture.
void FillPageRows(QTreeWidget* list, const TTvPageList<TTvStatusPage>& pages);
// The two column headers.
void SetPageColumns(QTreeWidget* list);
