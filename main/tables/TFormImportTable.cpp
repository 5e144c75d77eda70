/*
 * Reads tables from a chosen file into the dialog's own Tables and offers them for selection. Both
 * FormActivate and a new file choice empty Tables and then refill the rows, and that order matters
 * because SelectedTables gets its tables through the rows. OK only checks that something is
 * selected.
 */
#include "tables/TFormImportTable.h"

#include <QLineEdit>
#include <QPushButton>

#include "tables/TableListRows.h"
#include "tables/core/TableFile.h"
#include "tvutil/MsgBox.h"

TFormImportTable* FormImportTable = nullptr;

namespace {

constexpr int kNoTables = 7093;         // "档案内未包含表格资料!"
constexpr int kNothingSelected = 7094;  // "请先选择表格!"
constexpr int kOpenCaption = 4093;      // "开启档案"
constexpr int kImportCaption = 6900;

}  // namespace

TFormImportTable::TFormImportTable(QWidget* owner)
    : TTransferDialog(
          owner, {"FormImportTable", "表格汇入", "表格列表", "汇入",
                  "Table File [*.tab]|*.tab|Quillon File [*.qxl]|*.qxl|All Files [*.*]|*.*", "tab", true}) {
  SetTableColumns(ListView);
  connect(SpeedButtonFile, &QPushButton::clicked, this, [this] { SpeedButtonFileClick(); });
  FormCreate();
}

TFormImportTable::~TFormImportTable() {
  Tables.Clear();
  FormDestroy();
  if (FormImportTable == this) FormImportTable = nullptr;
}

void TFormImportTable::FormActivate() {
  EditFileName->clear();
  Tables.Clear();
  RefreshList();
}

void TFormImportTable::SpeedButtonFileClick() {
  AnsiString path;
  if (!ChooseOpenFile(path)) return;
  // Comes after the cancel check, so cancelling leaves the list as it was, while a file that fails
  // to load leaves it empty.
  Tables.Clear();
  // A file that isn't there or can't be read has had its own message.
  if (LoadFromFile(path) && Tables.Count() == 0) WarningBox(kNoTables, kOpenCaption);
  // Needed whatever the load returned: until the refill, the rows still stand for the tables just
  // cleared.
  RefreshList();
}

void TFormImportTable::TvBtnPanelOkClick() { RowsSelected(kNothingSelected, kImportCaption); }

void TFormImportTable::RefreshList() {
  RefillKeepingPlace(ListView, [this] { FillTableRows(ListView, Tables); });
}

bool TFormImportTable::LoadFromFile(const AnsiString& path) {
  return ReadImport(path, kOpenCaption, true,
                    [this](const uint8_t* data, size_t size) { ReadTableFile(data, size, Tables); });
}

// Returns pointers, not copies. Fetch them again after a refill, and take them over before Tables
// is cleared by the next file choice, the next FormActivate or the destructor.
std::vector<TTableInf*> TFormImportTable::SelectedTables() const {
  std::vector<TTableInf*> chosen;
  for (int row : SelectedRows()) chosen.push_back(RowTable(ListView, row));
  return chosen;
}
