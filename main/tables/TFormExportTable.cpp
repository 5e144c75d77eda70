/*
 * Lists the project's tables and writes the selected ones into a table file. SetSource comes
 * first, since FormActivate fills the rows through the pointer it keeps. OK checks the selection,
 * asks for a path and hands it to SaveToFile, which builds the whole file in memory before
 * WriteExport gets it.
 */
#include "tables/TFormExportTable.h"

#include "tables/TableListRows.h"
#include "tables/core/TTableInfs.h"
#include "tables/core/TableFile.h"

TFormExportTable* FormExportTable = nullptr;

namespace {

constexpr int kNothingSelected = 6914;  // "请先选择汇出的表格!"
constexpr int kExportCaption = 6901;

}  // namespace

TFormExportTable::TFormExportTable(QWidget* owner)
    : TTransferDialog(owner, {"FormExportTable", "表格汇出", "表格列表", "汇出",
                              "Table File [*.tab]|*.tab|All Files [*.*]|*.*", "tab", false}) {
  SetTableColumns(ListView);
  FormCreate();
}

TFormExportTable::~TFormExportTable() {
  FormDestroy();
  if (FormExportTable == this) FormExportTable = nullptr;
}

void TFormExportTable::SetSource(const TTableInfs& tables, const TTagFileHeader& header) {
  tables_ = &tables;
  header_ = header;
}

void TFormExportTable::FormActivate() { RefreshList(); }

void TFormExportTable::RefreshList() {
  RefillKeepingPlace(ListView, [this] {
    if (tables_) FillTableRows(ListView, *tables_);
  });
}

void TFormExportTable::TvBtnPanelOkClick() {
  if (!RowsSelected(kNothingSelected, kExportCaption)) return;
  AnsiString path;
  if (!ChooseSaveFile(path)) return;
  if (!SaveToFile(path)) StayOpen();
}

bool TFormExportTable::SaveToFile(const AnsiString& path) {
  std::vector<const TTableInf*> chosen;
  // The table comes from the row itself through RowTable, so no index into tables_ is needed here.
  for (int row : SelectedRows()) chosen.push_back(RowTable(ListView, row));
  const TExchangeFileBuild file = BuildTableFile(header_, chosen);
  // Refused is a position in chosen and is read only when the build failed; otherwise the name
  // passed is empty.
  return WriteExport(path, file, file.Ok() ? AnsiString() : chosen[size_t(file.Refused)]->Name);
}
