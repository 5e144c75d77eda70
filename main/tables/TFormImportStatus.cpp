/*
 * Reads status pages from a chosen file into the dialog's own Pages and shows them for selection.
 * Choosing a file clears Pages, loads it and refills the rows; the rows follow the order of Pages,
 * so a row number is also a page index. OK only checks that something is selected, and
 * SelectedPages then hands over the choice.
 */
#include "tables/TFormImportStatus.h"

#include <QLineEdit>
#include <QPushButton>

#include "tables/TFormExportStatus.h"
#include "tables/TableListRows.h"
#include "tvutil/MsgBox.h"

TFormImportStatus* FormImportStatus = nullptr;

namespace {

constexpr int kNoPages = 7096;          // "档案内未包含监视页资料!"
constexpr int kNothingSelected = 7095;  // "请先选择监视页!"
constexpr int kImportCaption = 6900;

}  // namespace

TFormImportStatus::TFormImportStatus(QWidget* owner)
    : TTransferDialog(
          owner,
          {"FormImportStatus", "监视页汇入", "表格列表", "汇入",
           "Status Pages File [*.spf]|*.spf|Quillon File [*.qxl]|*.qxl|All Files [*.*]|*.*", "spf", true}) {
  SetPageColumns(ListView);
  connect(SpeedButtonFile, &QPushButton::clicked, this, [this] { SpeedButtonFileClick(); });
  FormCreate();
}

TFormImportStatus::~TFormImportStatus() {
  FormDestroy();
  if (FormImportStatus == this) FormImportStatus = nullptr;
}

void TFormImportStatus::FormActivate() {
  EditFileName->clear();
  ClearPages();
  RefreshList();
}

void TFormImportStatus::ClearPages() { Pages.Clear(); }

void TFormImportStatus::SpeedButtonFileClick() {
  AnsiString path;
  if (!ChooseOpenFile(path)) return;
  // Cleared only after a path was chosen, and before loading, so pages of the previous file can't
  // mix with the new ones.
  ClearPages();
  // A file that isn't there or can't be read has had its own message.
  if (LoadFromFile(path) && Pages.Count() == 0) WarningBox(kNoPages, kImportCaption);
  // Runs after a failed load too, because the rows still show the pages cleared above.
  RefreshList();
}

void TFormImportStatus::TvBtnPanelOkClick() { RowsSelected(kNothingSelected, kImportCaption); }

void TFormImportStatus::RefreshList() {
  RefillKeepingPlace(ListView, [this] { FillPageRows(ListView, Pages); });
}

bool TFormImportStatus::LoadFromFile(const AnsiString& path) {
  return ReadImport(path, kImportCaption, false,
                    [this](const uint8_t* data, size_t size) { ReadStatusPageFile(data, size, Pages); });
}

// The entries refer to pages held by Pages, so use them before the next file choice or
// FormActivate clears it.
std::vector<TPageToWrite> TFormImportStatus::SelectedPages() const {
  std::vector<TPageToWrite> chosen;
  for (int row : SelectedRows())
    if (row < Pages.Count()) chosen.push_back({Pages.Name(row), Pages.Page(row)});
  return chosen;
}
