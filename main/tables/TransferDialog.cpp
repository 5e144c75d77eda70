/*
 * Builds the common frame of the import and export dialogs and carries out their file steps.
 * Derived dialogs fill the list in FormActivate, which runs at each show, and do their work in
 * TvBtnPanelOkClick, calling the helpers here in turn: check the selection, choose a file, then
 * write or read it. Helpers that fail tell the user where needed and return false, so the caller
 * only has to stop.
 */
#include "tables/TransferDialog.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "editor/EditorFileDialogs.h"
#include "editor/dialogs/DialogPanels.h"
#include "platform/AtomicFile.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "tables/TableListRows.h"
#include "tvutil/MsgBox.h"
#include "tvutil/Reg.h"
#include "tvwin/BtnPanel.h"
#include "widgets/ModalHook.h"

namespace {

constexpr int kAskOverwrite = 6906;  // "档案已存在,是否要覆盖?"
constexpr int kExportCaption = 6901;
constexpr int kTooLong = 6917;     // "%s" named: its record is too long for the file
constexpr int kNotWritten = 4452;  // "档案无法写入!"
constexpr int kMissing = 4362;     // "档案不存在!"
constexpr int kUnreadable = 4094;  // "档案格式有错误,无法开启档案!"
constexpr unsigned short kLoadSize = 2;
constexpr unsigned short kSavePlaceAndSize = 3;
constexpr unsigned short kColumnWidths = 1;

}  // namespace

AnsiString FilePath(const QString& path) { return LocalFilePath(path); }

TTransferDialog::TTransferDialog(QWidget* owner, const Texts& texts) : QDialog(owner) {
  setObjectName(texts.name);
  setWindowTitle(QString::fromUtf8(texts.caption));
  auto* all = new QVBoxLayout(this);
  all->setContentsMargins(12, 12, 12, 0);

  // An export skips this block, so its file group pointers stay null and must not be used.
  if (texts.import) {
    GroupBoxFile = new QGroupBox(QString::fromUtf8("档案"), this);
    GroupBoxFile->setObjectName("GroupBoxFile");
    LabelFileName = new QLabel(QString::fromUtf8("档案名称:"), GroupBoxFile);
    EditFileName = new QLineEdit(GroupBoxFile);
    EditFileName->setObjectName("EditFileName");
    EditFileName->setReadOnly(true);
    LabelFileName->setBuddy(EditFileName);
    SpeedButtonFile = new QPushButton("...", GroupBoxFile);
    SpeedButtonFile->setObjectName("SpeedButtonFile");
    SpeedButtonFile->setFixedWidth(32);
    // Otherwise Enter could press this button instead of OK.
    SpeedButtonFile->setAutoDefault(false);
    auto* file = new QHBoxLayout(GroupBoxFile);
    file->addWidget(LabelFileName);
    file->addWidget(EditFileName, 1);
    file->addWidget(SpeedButtonFile);
    all->addWidget(GroupBoxFile);
  }
  QFileDialog* files = NewTextFileDialog(this, texts.import ? "OpenDialog" : "SaveDialog", !texts.import,
                                         texts.defaultExt, texts.filter);
  files->setOption(QFileDialog::DontUseNativeDialog);
  (texts.import ? OpenDialog : SaveDialog) = files;

  GroupBoxList = new QGroupBox(QString::fromUtf8(texts.listTitle), this);
  GroupBoxList->setObjectName("GroupBoxList");
  ListView = new QTreeWidget(GroupBoxList);
  ListView->setObjectName("ListView");
  ListView->setRootIsDecorated(false);
  ListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  (new QVBoxLayout(GroupBoxList))->addWidget(ListView);
  all->addWidget(GroupBoxList, 1);

  TvBtnPanel = NewOkCancelPanel(this);
  TvBtnPanel->SetOkCaption(ToGbk(QString::fromUtf8(texts.okCaption)));
  // The call is virtual and made at click time, so it reaches the derived dialog's handler
  // although it is bound in the base constructor.
  TvBtnPanel->OnOkClick = [this](QObject*) { TvBtnPanelOkClick(); };
  all->addWidget(TvBtnPanel);
  resize(470, 360);
}

TTransferDialog::~TTransferDialog() = default;

void TTransferDialog::FormCreate() {
  Reg.LoadForm(this, kLoadSize);
  Reg.LoadControl(this, ListView, kColumnWidths);
}

// Reads the form and ListView, so it has to run before the base destructor deletes the child
// widgets.
void TTransferDialog::FormDestroy() {
  Reg.SaveForm(this, kSavePlaceAndSize);
  Reg.SaveControl(this, ListView, kColumnWidths);
}

void TTransferDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Runs after the base handler on every show, so a dialog shown again calls FormActivate again.
  FormActivate();
  ListView->setFocus();
}

// The :: is needed: inside the class the member's name hides the free function that does the work.
std::vector<int> TTransferDialog::SelectedRows() const { return ::SelectedRows(ListView); }

// To be called from the OK handler, where it replaces the accepted result.
void TTransferDialog::StayOpen() { setResult(QDialog::Rejected); }

bool TTransferDialog::RowsSelected(int textId, int captionId) {
  if (!SelectedRows().empty()) return true;
  InformationBox(textId, captionId);
  StayOpen();
  return false;
}

bool TTransferDialog::ChooseSaveFile(AnsiString& path) {
  if (ExecModal(*SaveDialog) != QDialog::Accepted || SaveDialog->selectedFiles().isEmpty()) {
    StayOpen();
    return false;
  }
  const QString chosen = SaveDialog->selectedFiles().first();
  // Asked here, after the file dialog has closed; any answer but Yes counts as a cancel. path is
  // set only once both steps are agreed to.
  if (QFileInfo::exists(chosen) &&
      MsgBox(kAskOverwrite, kExportCaption, MB_YESNO | MB_ICONQUESTION) != IDYES) {
    StayOpen();
    return false;
  }
  path = FilePath(chosen);
  return true;
}

bool TTransferDialog::ChooseOpenFile(AnsiString& path) {
  // Unlike ChooseSaveFile this leaves the dialog's result alone, and a cancel keeps the file name
  // shown before.
  if (ExecModal(*OpenDialog) != QDialog::Accepted || OpenDialog->selectedFiles().isEmpty()) return false;
  const QString chosen = OpenDialog->selectedFiles().first();
  EditFileName->setText(chosen);
  path = FilePath(chosen);
  return true;
}

bool TTransferDialog::WriteExport(const AnsiString& path, const TExchangeFileBuild& file,
                                  const AnsiString& refusedName) {
  // Tested before the file is touched, so a refused item leaves an existing file as it was.
  if (!file.Ok()) {
    MsgBoxStr(Format(LoadStr(kTooLong).c_str(), refusedName.c_str()), kExportCaption,
              MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  if (!WriteFileAtomic(path, file.Bytes.data(), file.Bytes.size())) {
    MsgBox(kNotWritten, kExportCaption, MB_OK | MB_ICONSTOP);
    return false;
  }
  return true;
}

bool TTransferDialog::ReadImport(const AnsiString& path, int captionId, bool warnUnreadable,
                                 const std::function<void(const uint8_t* data, size_t size)>& read) {
  const QString name = QString::fromLocal8Bit(path.c_str());
  if (!QFileInfo::exists(name)) {
    ErrorBox(kMissing, captionId);
    return false;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QFile f(name);
  QByteArray all;
  // A folder passes the existence test above but is not opened, so it ends as unreadable, not as
  // missing.
  if (QFileInfo(name).isFile() && f.open(QIODevice::ReadOnly)) all = f.readAll();
  // Also catches a read that broke off midway: read is never given part of a file. An empty file
  // does count as whole and arrives with size 0.
  const bool whole = f.isOpen() && f.error() == QFileDevice::NoError;
  // The data belongs to the local array and is valid only during this call; read must copy what it
  // wants to keep.
  if (whole) read(reinterpret_cast<const uint8_t*>(all.constData()), size_t(all.size()));
  // Restored before the box below, so the user does not answer it under the hourglass.
  QApplication::restoreOverrideCursor();
  if (!whole) {
    warnUnreadable ? WarningBox(kUnreadable, captionId) : ErrorBox(kUnreadable, captionId);
    return false;
  }
  return true;
}
