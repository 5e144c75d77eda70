/*
 * Lists the status pages of a page list and writes the selected ones into a file. SetSource keeps
 * only a pointer to the pages but copies the header, so the page list must outlive the dialog's
 * use of it. FormActivate then refills the rows, and OK goes through the selection check and the
 * file choice to SaveToFile. Rows are added in page order, which lets SaveToFile use a row number
 * as a page index.
 */
#include "tables/TFormExportStatus.h"

#include <QHeaderView>
#include <QTreeWidget>

#include "platform/QtGbk.h"
#include "tables/TableListRows.h"
#include "widgets/ProjectPictures.h"

TFormExportStatus* FormExportStatus = nullptr;

namespace {

constexpr int kNothingSelected = 6915;  // "请先选择汇出的监视页!"
constexpr int kExportCaption = 6901;

}  // namespace

void SetPageColumns(QTreeWidget* list) {
  list->setHeaderLabels({QString::fromUtf8("名称"), QString::fromUtf8("变量数量")});
  list->header()->setSectionsMovable(false);
  list->setColumnWidth(0, 180);
}

void FillPageRows(QTreeWidget* list, const TTvPageList<TTvStatusPage>& pages) {
  for (int i = 0; i < pages.Count(); ++i) {
    auto* item = new QTreeWidgetItem(list, {FromGbk(pages.Name(i)), QString::number(pages.Page(i)->Count())});
    item->setIcon(0, TreePicture(kTreeStatusPage));
  }
}

TFormExportStatus::TFormExportStatus(QWidget* owner)
    : TTransferDialog(owner, {"FormExportStatus", "监视页汇出", "监视页列表", "汇出",
                              "Status Pages File [*.spf]|*.spf|All Files [*.*]|*.*", "spf", false}) {
  SetPageColumns(ListView);
  FormCreate();
}

TFormExportStatus::~TFormExportStatus() {
  FormDestroy();
  // Another instance may own the global by now, so it is reset only when it still points here.
  if (FormExportStatus == this) FormExportStatus = nullptr;
}

void TFormExportStatus::SetSource(const TTvPageList<TTvStatusPage>& pages, bool viewComment,
                                  const TTagFileHeader& header) {
  pages_ = &pages;
  viewComment_ = viewComment;
  header_ = header;
}

void TFormExportStatus::FormActivate() { RefreshList(); }

void TFormExportStatus::RefreshList() {
  RefillKeepingPlace(ListView, [this] {
    if (pages_) FillPageRows(ListView, *pages_);
  });
}

void TFormExportStatus::TvBtnPanelOkClick() {
  if (!RowsSelected(kNothingSelected, kExportCaption)) return;
  AnsiString path;
  if (!ChooseSaveFile(path)) return;
  if (!SaveToFile(path)) StayOpen();
}

bool TFormExportStatus::SaveToFile(const AnsiString& path) {
  std::vector<TPageToWrite> chosen;
  // A row past the end of the page list is skipped, and without a source nothing is chosen.
  for (int row : SelectedRows())
    if (pages_ && row < pages_->Count()) chosen.push_back({pages_->Name(row), pages_->Page(row)});
  const TExchangeFileBuild file = BuildStatusPageFile(header_, chosen, viewComment_);
  // Refused indexes chosen, not the list: with rows 1 and 4 selected, a Refused of 1 names the
  // page of row 4.
  return WriteExport(path, file, file.Ok() ? AnsiString() : chosen[size_t(file.Refused)].Name);
}
