/*
 * Builds a two-column list dialog and keeps its size and column widths through Reg: the
 * constructor ends by loading them and the destructor saves them. PLCStatusForm hands out one
 * shared instance, made on demand. AppendItemSuffix is static and needs no dialog: it edits a text
 * buffer of its caller with the name that OemName finds.
 */
#include "link/TFormPLCStatus.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cstring>

#include "editor/dialogs/DialogPanels.h"
#include "link/LinkFormsHost.h"
#include "model/NamingTable.h"
#include "tvutil/Reg.h"
#include "tvwin/BtnPanel.h"

TFormPLCStatus* FormPLCStatus = nullptr;

namespace {

constexpr unsigned short kSize = 2, kColumnWidths = 1;
constexpr int kSuffixModelKind = 2;
constexpr char kDefaultOemName[] = "VK-PLC";

}  // namespace

TFormPLCStatus::TFormPLCStatus(QWidget* owner) : QDialog(owner) {
  setObjectName("FormPLCStatus");
  setWindowTitle(QString::fromUtf8("PLC状态"));
  resize(420, 300);
  ListView = new QTreeWidget(this);
  ListView->setObjectName("ListView");
  ListView->setRootIsDecorated(false);
  ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView->setSortingEnabled(false);
  ListView->header()->setSectionsClickable(false);
  ListView->setHeaderLabels({QString::fromUtf8("项目"), QString::fromUtf8("状态")});
  ListView->setColumnWidth(0, 190);  // the longest caption whole
  ListView->setColumnWidth(1, 200);
  ListView->setIconSize(QSize(16, 16));
  TvBtnPanel = NewOkCancelPanel(this, false);
  TvBtnPanel->SetSizeGrip(true);
  auto* all = new QVBoxLayout(this);
  all->setContentsMargins(4, 4, 4, 0);
  all->addWidget(ListView, 1);
  all->addWidget(TvBtnPanel);
  // Runs last: loading needs ListView, and the default widths set above would otherwise overwrite
  // the stored ones.
  FormCreate();
}

TFormPLCStatus::~TFormPLCStatus() { FormDestroy(); }

void TFormPLCStatus::FormCreate() {
  Reg.LoadForm(this, kSize);
  Reg.LoadControl(this, ListView, kColumnWidths);
}

void TFormPLCStatus::FormDestroy() {
  Reg.SaveForm(this, kSize);
  Reg.SaveControl(this, ListView, kColumnWidths);
}

AnsiString TFormPLCStatus::OemName() {
  const LinkFormsHost* host = LinkForms();
  if (host && !host->Naming().PlcName.Empty()) return host->Naming().PlcName.Get();
  return kDefaultOemName;
}

void TFormPLCStatus::AppendItemSuffix(bool enable, int modelKind, char* text, size_t capacity,
                                      bool suppress) {
  if (!enable || modelKind != kSuffixModelKind || suppress || !text || capacity == 0) return;
  // With capacity 16 and the text "RUN", used is 3 and room is 12, so the first 12 of the 15 bytes
  // of " (VK-PLC v1.00)" are copied and the closing zero lands at index 15.
  const size_t used = strnlen(text, capacity);
  if (used >= capacity) return;  // not terminated: left as it is
  const AnsiString suffix = " (" + OemName() + " v1.00)";
  const size_t room = capacity - 1 - used;
  const size_t n = suffix.size() < room ? suffix.size() : room;
  std::memcpy(text + used, suffix.data(), n);
  text[used + n] = 0;
}

TFormPLCStatus* PLCStatusForm() {
  if (!FormPLCStatus) {
    FormPLCStatus = new TFormPLCStatus(LinkFormsOwner());
    // When the owner deletes the dialog the pointer is cleared, so the next call builds a new one.
    QObject::connect(FormPLCStatus, &QObject::destroyed, [] { FormPLCStatus = nullptr; });
  }
  return FormPLCStatus;
}
