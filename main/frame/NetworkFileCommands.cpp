// Network files: the selected networks of a unit go to a ".ldr" file, last
// first, and come back inserted at any editor's cursor, in this project or
// another. Program blocks travel the same way in ".lbk" files with their code
// enciphered, are checked whole before anything is inserted and arrive locked.
#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <algorithm>
#include <iterator>

#include "editor/TFormLadderEdit.h"
#include "editor/TTvSectionList.h"
#include "editor/core/TTvSectionEdit.h"
#include "frame/TFormDockProjView.h"
#include "frame/TQuillon.h"
#include "frame/core/NetworkFiles.h"
#include "frame/core/ProgramBlocks.h"
#include "model/ImageBytes.h"
#include "model/ModelHost.h"
#include "model/NetText.h"
#include "model/SystemVectors.h"
#include "model/TTvPLC.h"
#include "model/TTvSection.h"
#include "platform/AtomicFile.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "quillcore/Quillcore18.h"
#include "tables/core/ExchangeFile.h"
#include "tvutil/MsgBox.h"
#include "widgets/ModalHook.h"
#include "widgets/PlainMessage.h"

namespace {

constexpr int kImportCaption = 6900, kExportCaption = 6901;  // "汇入", "汇出"
constexpr int kImported = 6903, kImportFailed = 6902, kExported = 6905, kExportFailed = 6904;
constexpr int kChooseNetsFirst = 6912;     // "请先选择要汇出阶梯图!"
constexpr int kChooseEditorFirst = 6913;   // "请先选择要汇入阶梯图的编辑窗口位置!"
constexpr int kBlockLocked = 4208;         // the block is shown locked
constexpr int kProgramEditCaption = 4249;  // "程序编辑"
constexpr int kNoFile = 4362, kBadFile = 4094, kOpenFileCaption = 4093;
constexpr const char* kLadFilter = "Ladder Resource [*.ldr]|*.ldr|All Files [*.*]|*.*";
constexpr const char* kLbkFilter = "Ladder Resource [*.lbk]|*.lbk|All Files [*.*]|*.*";
constexpr int kNotOneBlock = 1215;  // "不符合区块中第一个起始(BLOCKS:)与最后一个结束(BLOCKE:)指令格式"
constexpr int kAskInsideBlock = 1214;  // "此程序单元往前有(BLOCKS:)与往后有(BLOCKE:)指令格式,\n继续汇入?"
constexpr int kReturnInMain = 1211;  // "区块中有RTS/RTI,需在子程序区汇入"
constexpr int kVectorLabel = 1212;   // "区块中有LBL:%s为保留字,需在子程序区汇入"
constexpr int kLabelTaken = 1213;    // "程序中有LBL:%s将与汇入之LBL名称重复,..."
constexpr int kWrittenKeyKind = 2;   // the kind of run-time key the block files are written with
constexpr uint16_t kLabelNetBytes = 8;
// The cell kinds of RTS and RTI, standing in the second cell of a network's first row.
constexpr uint8_t kReturnKinds[] = {68, 69};

// The network commands open their submenus, the program blocks after them.
QAction* NewAction(QMenu* menu, const char* caption, const char* name, int position = 0) {
  QAction* a = new QAction(QString::fromUtf8(caption), menu);
  a->setObjectName(name);
  menu->insertAction(menu->actions().value(position), a);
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

// The active editor's unit in whole-network selection mode with nothing
// locked selected; else the reason shown and null.
TTvSectionEdit* ExportableSelection(TFormLadderEdit* editor) {
  TTvSectionEdit* edit = UnitEdit(editor);
  if (edit == nullptr || !edit->NetSelectMode) {
    InformationBox(kChooseNetsFirst, kExportCaption);
    return nullptr;
  }
  if (AnySelectedLocked(*edit->Section)) {
    InformationBox(kBlockLocked, kProgramEditCaption);
    return nullptr;
  }
  return edit;
}

// The selected networks the exports write, last first; locked ones stay.
std::vector<TNetFileEntry> SelectedNets(const TTvPLC& plc, const TTvSection& unit, uint16_t tag) {
  std::vector<TNetFileEntry> nets;
  for (auto it = unit.Nets.rbegin(); it != unit.Nets.rend(); ++it) {
    const TTvNet& net = **it;
    if (!net.EditFlags[efSelected] || plc.IsNetLocked(net)) continue;
    nets.push_back({tag, std::vector<uint8_t>(net.Code, net.Code + net.Length), net.Comment});
  }
  return nets;
}

std::vector<TBlockNetMarks> MarksOf(const TTvSection& unit) {
  std::vector<TBlockNetMarks> marks;
  for (const auto& net : unit.Nets) {
    const NetText t = TextOf(*net);
    marks.push_back({net->EditFlags[efSelected] != 0, t.opener, t.closer});
  }
  return marks;
}

// The start of the cursor's network; the unit's start when the cursor is on
// none (the unit comment).
uint16_t CursorStart(const TTvSectionEdit& edit) {
  if (edit.CurrentNet != nullptr) return edit.CurrentNet->Start;
  const auto& nets = edit.Section->Nets;
  if (edit.NetIndex >= 0 && size_t(edit.NetIndex) < nets.size()) return nets[size_t(edit.NetIndex)]->Start;
  return edit.Section->Start;
}

// The network as it arrives: code (deciphered already) and comment.
bool MakeNet(const TNetFileEntry& entry, TTvNet& net) {
  const auto length = uint16_t(entry.Code.size());
  if (!net.SetCode(length != 0 ? entry.Code.data() : nullptr, 0, length)) return false;
  net.SetComment(entry.Comment);
  return true;
}

// A network of a block may only arrive where it can run: its label must be
// free, a system vector's label and a return only in the subroutine area.
// False after the reason is shown.
bool BlockNetFits(const TTvPLC& plc, const TTvNet& net, uint16_t address) {
  char label[64] = {};
  if (net.Length > 0 && GetNetMcLabStr(CodeWords(net.Code), net.Length / 2, label)) {
    const AnsiString name(label);
    if (net.Length == kLabelNetBytes) {
      if (SameTextGbk(plc.MakeUniqueLabel(name), name)) return true;
      MsgBoxStr(Format(LoadStr(kLabelTaken).c_str(), label), kImportCaption, MB_OK);
      return false;
    }
    if (!IsSystemVectorName(name)) return true;
    MsgBoxStr(Format(LoadStr(kVectorLabel).c_str(), label), kImportCaption, MB_OK);
    return false;
  }
  if (net.DecodeError || net.Rows.empty()) return true;
  const quillcore::NodeCell& cell = net.Rows[0].cells[1];
  const bool isReturn =
      (cell.flags & 0x01) && !(cell.flags & 0x02) &&
      std::find(std::begin(kReturnKinds), std::end(kReturnKinds), cell.kind) != std::end(kReturnKinds);
  if (!isReturn || address >= plc.ProjectMem->GetSubRoutineStart()) return true;
  InformationBox(kReturnInMain, kProgramEditCaption);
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

  ActionExportProgBlock = NewAction(MMExport, "区块图", "ActionExportProgBlock", 1);
  ActionImportProgBlock = NewAction(MMImport, "区块图", "ActionImportProgBlock", 1);
  connect(ActionExportProgBlock, &QAction::triggered, this, [this] { ActionExportProgBlockExecute(); });
  connect(ActionImportProgBlock, &QAction::triggered, this, [this] { ActionImportProgBlockExecute(); });
  SaveDialogLBK = NewFileDialog(this, "SaveDialogLBK", true);
  OpenDialogLBK = NewFileDialog(this, "OpenDialogLBK", false);
  SetFileDialog(SaveDialogLBK, "lbk", kLbkFilter);
  SetFileDialog(OpenDialogLBK, "lbk", kLbkFilter);
  for (QMenu* menu : {MMExport, MMImport})
    connect(menu, &QMenu::aboutToShow, this, &TQuillon::UpdateNetworkFileActions);
  UpdateNetworkFileActions();
}

void TQuillon::UpdateNetworkFileActions() {
  const bool blocks = LinkState != 0 && PLC->ProjectMem->IsNewLayout();
  ActionExportProgBlock->setEnabled(blocks);
  ActionImportProgBlock->setEnabled(blocks);
}

AnsiString TQuillon::BlockRuntimeKey(int kind) const {
  return PLC->GetCryptKeyPart1(kind) + PLC->GetCryptKeyPart2(kind) + PLC->GetCryptKeyPart3(kind);
}

bool TQuillon::ReadNetworkFileBytes(const AnsiString& file, std::vector<uint8_t>& bytes) {
  QFile in(FromGbk(file));
  if (!QFileInfo::exists(in.fileName())) {
    ErrorBox(kNoFile, kOpenFileCaption);
    return false;
  }
  if (!in.open(QIODevice::ReadOnly)) {
    WarningBox(kBadFile, kOpenFileCaption);
    return false;
  }
  const QByteArray data = in.readAll();
  bytes.assign(data.begin(), data.end());
  return true;
}

bool TQuillon::ExportNetworks(TFormLadderEdit* editor, const AnsiString& file) {
  const TTvSectionEdit* edit = UnitEdit(editor);
  if (edit == nullptr) return false;
  const std::vector<uint8_t> bytes = BuildNetworkFile(
      MakeExportFileHeader(Naming, ModelName, *PLC->ProjectMem), SelectedNets(*PLC, *edit->Section, rtNet));
  return WriteFileAtomic(file, bytes.data(), bytes.size());
}

bool TQuillon::ExportProgBlock(TFormLadderEdit* editor, const AnsiString& file) {
  const TTvSectionEdit* edit = UnitEdit(editor);
  if (edit == nullptr) return false;
  std::vector<TNetFileEntry> nets = SelectedNets(*PLC, *edit->Section, rtBlockNetKey2);
  for (TNetFileEntry& net : nets) {
    TCryptLib cipher = MakeBlockCipher(net.Tag, BlockRuntimeKey(kWrittenKeyKind));
    EncipherBlockCode(cipher, net.Code);
  }
  const std::vector<uint8_t> bytes =
      BuildNetworkFile(MakeExportFileHeader(Naming, ModelName, *PLC->ProjectMem), nets);
  return WriteFileAtomic(file, bytes.data(), bytes.size());
}

bool TQuillon::ImportNetworks(TFormLadderEdit* editor, const AnsiString& file) {
  std::vector<uint8_t> bytes;
  if (UnitEdit(editor) == nullptr || !CommandLink->CheckRunEdit() || !ReadNetworkFileBytes(file, bytes))
    return false;
  const BusyScope hourglass(*PLC->Host().busy);
  const TNetFileRead read = ReadNetworkFile(bytes.data(), bytes.size(), TNetFileKind::Networks);
  editor->TakeUndoSnapshot();
  for (const TNetFileEntry& entry : read.Nets) {
    TTvNet net;
    if (!MakeNet(entry, net) || !editor->InsertNet(net)) return false;
  }
  // A file cut short keeps what came before the cut, but isn't whole.
  return read.Ended;
}

bool TQuillon::ImportProgBlock(TFormLadderEdit* editor, const AnsiString& file, uint16_t address,
                               bool insert) {
  std::vector<uint8_t> bytes;
  if (UnitEdit(editor) == nullptr || !CommandLink->CheckRunEdit() || !ReadNetworkFileBytes(file, bytes))
    return false;
  const BusyScope hourglass(*PLC->Host().busy);
  TNetFileRead read = ReadNetworkFile(bytes.data(), bytes.size(), TNetFileKind::Blocks);
  // Records of a later version: the check refuses the file, the insertion
  // passes them over.
  if (!insert && !read.OtherTags.empty()) {
    ShowPlainMessage("Update Quillon Version");
    return false;
  }
  if (insert) editor->TakeUndoSnapshot();
  for (TNetFileEntry& entry : read.Nets) {
    // The run-time key is joined for each network and never kept.
    const int kind = entry.Tag == rtBlockNetKey1 ? 1 : kWrittenKeyKind;
    TCryptLib cipher =
        MakeBlockCipher(entry.Tag, entry.Tag == rtBlockNet ? AnsiString() : BlockRuntimeKey(kind));
    DecipherBlockCode(cipher, entry.Code);
    TTvNet net;
    if (!MakeNet(entry, net)) return false;
    if (!insert) {
      if (!BlockNetFits(*PLC, net, address)) return false;
    } else if (!editor->InsertNet(net)) {
      return false;
    }
  }
  return read.Ended;
}

void TQuillon::ActionExportLadExecute() {
  TFormLadderEdit* editor = SectionList().GetActiveEdit();
  if (ExportableSelection(editor) == nullptr) return;
  const AnsiString file = ChooseFile(*SaveDialogLad);
  if (file.empty()) return;
  InformationBox(ExportNetworks(editor, file) ? kExported : kExportFailed, kExportCaption);
}

void TQuillon::ActionExportProgBlockExecute() {
  TFormLadderEdit* editor = SectionList().GetActiveEdit();
  const TTvSectionEdit* edit = ExportableSelection(editor);
  if (edit == nullptr) return;
  if (!SelectionIsOneBlock(MarksOf(*edit->Section))) {
    InformationBox(kNotOneBlock, kProgramEditCaption);
    return;
  }
  SaveDialogLBK->setDirectory(FromGbk(ProgramFolder()));
  const AnsiString file = ChooseFile(*SaveDialogLBK);
  if (file.empty()) return;
  InformationBox(ExportProgBlock(editor, file) ? kExported : kExportFailed, kExportCaption);
}

void TQuillon::ActionImportProgBlockExecute() {
  TFormLadderEdit* editor = SectionList().GetActiveEdit();
  TTvSectionEdit* edit = UnitEdit(editor);
  if (edit == nullptr) {
    InformationBox(kChooseEditorFirst, kImportCaption);
    return;
  }
  if (CursorInsideBlock(MarksOf(*edit->Section), size_t(std::max(edit->NetIndex, 0))) &&
      MsgBox(kAskInsideBlock, kImportCaption, MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  OpenDialogLBK->setDirectory(FromGbk(ProgramFolder()));
  const AnsiString file = ChooseFile(*OpenDialogLBK);
  if (file.empty()) return;
  if (!ImportProgBlock(editor, file, CursorStart(*edit), false)) {
    InformationBox(kImportFailed, kImportCaption);
    return;
  }
  // Until the block is in whole, the program is marked unfinished; its work
  // copy is what the user goes back to.
  if (!SaveBlockWorkCopy()) return;
  BlockImporting = true;
  SetBlockCompleteMark(false);
  const bool done = ImportProgBlock(editor, file, CursorStart(*edit), true);
  if (done) {
    const uint16_t address = CursorStart(*edit);
    if (address < PLC->ProjectMem->GetSubRoutineStart())
      PLC->LockMainBlocks(address, false, true);
    else
      PLC->LockSubBlocks(address, false, true);
    SetBlockCompleteMark(true);
  }
  InformationBox(done ? kImported : kImportFailed, kImportCaption);
  BlockImporting = false;
  if (FormDockProjView) FormDockProjView->RefreshProgramNodes();
  SectionList().RefreshAll(true);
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
