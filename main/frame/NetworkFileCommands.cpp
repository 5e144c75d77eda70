// Network files: the selected networks of a unit go to a ".ldr" file, last
// first, and come back inserted at any editor's cursor, in this project or
// another.
#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>

#include "editor/TFormLadderEdit.h"
#include "editor/TTvSectionList.h"
#include "editor/core/TTvSectionEdit.h"
#include "frame/ModalHook.h"
#include "frame/TFormDockProjView.h"
#include "frame/TQuillon.h"
#include "frame/core/ExchangeFile.h"
#include "frame/core/NetworkFiles.h"
#include "model/ModelHost.h"
#include "model/TTvPLC.h"
#include "model/TTvSection.h"
#include "platform/AtomicFile.h"
#include "platform/QtGbk.h"
#include "tvutil/MsgBox.h"

namespace {

constexpr int kImportCaption = 6900, kExportCaption = 6901;  // "汇入", "汇出"
constexpr int kImported = 6903, kImportFailed = 6902, kExported = 6905, kExportFailed = 6904;
constexpr int kChooseNetsFirst = 6912;     // "请先选择要汇出阶梯图!"
constexpr int kChooseEditorFirst = 6913;   // "请先选择要汇入阶梯图的编辑窗口位置!"
constexpr int kBlockLocked = 4208;         // the block is shown locked
constexpr int kProgramEditCaption = 4249;  // "程序编辑"
constexpr int kNoFile = 4362, kBadFile = 4094, kOpenFileCaption = 4093;
constexpr const char* kLadFilter = "Ladder Resource [*.ldr]|*.ldr|All Files [*.*]|*.*";

QAction* NewAction(QMenu* menu, const char* caption, const char* name) {
  QAction* a = new QAction(QString::fromUtf8(caption), menu);
  a->setObjectName(name);
  // The network commands open their submenus.
  menu->insertAction(menu->actions().value(0), a);
  return a;
}

QFileDialog* NewFileDialog(QWidget* form, const char* name, bool save) {
  auto* dialog = new QFileDialog(form);
  dialog->setObjectName(name);
  dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  if (save)
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
  else
    dialog->setFileMode(QFileDialog::ExistingFile);
  return dialog;
}

// The chosen file, empty when the dialog was cancelled.
AnsiString ChooseFile(QFileDialog& dialog) {
  if (ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return ToGbk(dialog.selectedFiles().front());
}

// The editor's unit when a unit is shown in it.
TTvSectionEdit* UnitEdit(TFormLadderEdit* editor) {
  TTvSectionEdit* edit = editor != nullptr ? editor->CurEdit : nullptr;
  return edit != nullptr && edit->Section != nullptr ? edit : nullptr;
}

bool AnySelectedLocked(const TTvSection& unit) {
  for (const auto& net : unit.Nets)
    if (net->EditFlags[efSelected] && net->Locked) return true;
  return false;
}

}  // namespace

void TQuillon::CreateNetworkFileActions() {
  ActionExportLad = NewAction(MMExport, "阶梯图", "ActionExportLad");
  ActionImportLad = NewAction(MMImport, "阶梯图", "ActionImportLad");
  connect(ActionExportLad, &QAction::triggered, this, [this] { ActionExportLadExecute(); });
  connect(ActionImportLad, &QAction::triggered, this, [this] { ActionImportLadExecute(); });
  SaveDialogLad = NewFileDialog(this, "SaveDialogLad", true);
  OpenDialogLad = NewFileDialog(this, "OpenDialogLad", false);
  SetFileDialog(SaveDialogLad, "ldr", kLadFilter);
  SetFileDialog(OpenDialogLad, "ldr", kLadFilter);
}

bool TQuillon::ExportNetworks(TFormLadderEdit* editor, const AnsiString& file) {
  const TTvSectionEdit* edit = UnitEdit(editor);
  if (edit == nullptr) return false;
  std::vector<TNetFileEntry> nets;
  const auto& unit = edit->Section->Nets;
  for (auto it = unit.rbegin(); it != unit.rend(); ++it) {
    const TTvNet& net = **it;
    if (!net.EditFlags[efSelected] || PLC->IsNetLocked(net)) continue;
    nets.push_back({rtNet, std::vector<uint8_t>(net.Code, net.Code + net.Length), net.Comment});
  }
  const std::vector<uint8_t> bytes =
      BuildNetworkFile(MakeExportFileHeader(Naming, ModelName, *PLC->ProjectMem), nets);
  return WriteFileAtomic(file, bytes.data(), bytes.size());
}

bool TQuillon::ImportNetworks(TFormLadderEdit* editor, const AnsiString& file) {
  if (UnitEdit(editor) == nullptr || !CommandLink->CheckRunEdit()) return false;
  QFile in(FromGbk(file));
  if (!QFileInfo::exists(in.fileName())) {
    ErrorBox(kNoFile, kOpenFileCaption);
    return false;
  }
  if (!in.open(QIODevice::ReadOnly)) {
    WarningBox(kBadFile, kOpenFileCaption);
    return false;
  }
  const BusyScope hourglass(*PLC->Host().busy);
  const QByteArray bytes = in.readAll();
  const TNetFileRead read = ReadNetworkFile(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                            size_t(bytes.size()), TNetFileKind::Networks);
  editor->TakeUndoSnapshot();
  for (const TNetFileEntry& entry : read.Nets) {
    TTvNet net;
    const auto length = uint16_t(entry.Code.size());
    if (!net.SetCode(length != 0 ? entry.Code.data() : nullptr, 0, length)) return false;
    net.SetComment(entry.Comment);
    if (!editor->InsertNet(net)) return false;
  }
  // A file cut short keeps what came before the cut, but isn't whole.
  return read.Ended;
}

void TQuillon::ActionExportLadExecute() {
  TFormLadderEdit* editor = SectionList().GetActiveEdit();
  const TTvSectionEdit* edit = UnitEdit(editor);
  if (edit == nullptr || !edit->NetSelectMode) {
    InformationBox(kChooseNetsFirst, kExportCaption);
    return;
  }
  if (AnySelectedLocked(*edit->Section)) {
    InformationBox(kBlockLocked, kProgramEditCaption);
    return;
  }
  const AnsiString file = ChooseFile(*SaveDialogLad);
  if (file.empty()) return;
  InformationBox(ExportNetworks(editor, file) ? kExported : kExportFailed, kExportCaption);
}

void TQuillon::ActionImportLadExecute() {
  TFormLadderEdit* editor = SectionList().GetActiveEdit();
  if (UnitEdit(editor) == nullptr) {
    InformationBox(kChooseEditorFirst, kImportCaption);
    return;
  }
  const AnsiString file = ChooseFile(*OpenDialogLad);
  if (file.empty()) return;
  const bool done = ImportNetworks(editor, file);
  if (FormDockProjView) FormDockProjView->RefreshProgramNodes();
  SectionList().RefreshAll(true);
  InformationBox(done ? kImported : kImportFailed, kImportCaption);
}

bool TQuillon::ClearKeptRecords() {
  KeptRecords->clear();
  return true;
}
