// The Edit, View and Ladder commands of the main window that work on the
// program in the ladder editors: the guards of protected blocks, the command
// kind the editors' undo records describe, the deletion of a whole protected
// block with its work copy, and the undo that locks the block again.
#include <QApplication>
#include <QMdiArea>
#include <QTableView>

#include "editor/TFormLadderEdit.h"
#include "editor/TTvSectionList.h"
#include "editor/core/EditorCodes.h"
#include "editor/core/TTvSectionEdit.h"
#include "editor/core/UndoCodes.h"
#include "frame/EditorFocus.h"
#include "frame/TQuillon.h"
#include "model/TTvPLC.h"
#include "monitor/TFormDockStatusPage.h"
#include "monitor/TFormDockSysCdMoniPage.h"
#include "platform/StringTable.h"
#include "tvutil/MsgBox.h"

namespace {

constexpr int kTextImportUnfinished = 1226;  // "程序处于区块处理未完成状态,..."
constexpr int kTextLadCopyClosed = 1221;     // "...LADCOPY:CLOSE(程序无法复制)..."
constexpr int kTextBlockDelClosed = 1223;    // "...BLOCKDEL:CLOSE(此区块无法删除)..."
constexpr int kCaptionSave = 1021;           // "储存档案"
constexpr int kTextSaveFailed = 1101;        // "储存档案发生错误(%s),..."
constexpr int kTextDeleteNets = 4402;        // "请确定是否删除解题网络?"
constexpr int kCaptionDeleteNets = 4392;     // "删除解题网络"

// Image byte 19, bit 7: no program-block operation is left unfinished.
constexpr uint16_t kBlockMarkByte = 19;
constexpr uint8_t kBlockCompleteMark = 0x80;
constexpr uint16_t kBlockMarkWord = 18;

// Sets the command kind for the length of a relayed command.
class KindScope {
 public:
  explicit KindScope(uint8_t kind) { PLC->EditCommandKind = kind; }
  ~KindScope() { PLC->EditCommandKind = 0; }
  KindScope(const KindScope&) = delete;
  KindScope& operator=(const KindScope&) = delete;
};

// The hourglass for the length of a command.
class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// The engine of the editor window's selected unit; null without one.
TTvSectionEdit* EditOf(TFormLadderEdit* window) { return window != nullptr ? window->CurEdit : nullptr; }

int CodeNetCount(const TTvSection& unit) {
  int n = 0;
  for (const auto& net : unit.Nets) n += net->Length > 0;
  return n;
}

// Selects the locked networks from first on up to the block's end network
// (only those); returns how many of them hold code.
size_t MarkBlockFrom(TTvSection& unit, size_t first) {
  size_t marked = 0;
  for (auto& net : unit.Nets) net->EditFlags[efSelected] = 0;
  for (size_t i = first; i < unit.Nets.size(); ++i) {
    TTvNet& net = *unit.Nets[i];
    if (!net.Locked) continue;
    net.EditFlags[efSelected] = 1;
    marked += net.Length > 0;
    if (!net.Rows.empty() && (net.Rows[0].textFlags & quillcore::tfBlockEnd)) break;
  }
  return marked;
}

}  // namespace

void TQuillon::SetBlockCompleteMark(bool set) {
  TPLCMem& m = *PLC->ProjectMem;
  m.Image[kBlockMarkByte] = set ? uint8_t(m.Image[kBlockMarkByte] | kBlockCompleteMark)
                                : uint8_t(m.Image[kBlockMarkByte] & ~kBlockCompleteMark);
  m.UpdateChecksums(false);
  ModelLink& link = *PLC->Host().link;
  if (link.Connected())
    PLC->TellRefusedWrite([&link] {
      link.WriteProgramWord(kBlockMarkWord);
      return true;
    });
}

TTvSectionList& TQuillon::SectionList() {
  if (!sectionList_) {
    editorHost_ = std::make_unique<MainEditorHost>(*this);
    sectionList_ = std::make_unique<TTvSectionList>(MdiArea, editorHost_.get(), editorHost_->Host());
  }
  return *sectionList_;
}

bool TQuillon::IsCurrentNetLocked(bool report) {
  TTvSectionEdit* edit = EditOf(FocusedEditor(SectionList()));
  if (edit == nullptr || edit->CurrentNet == nullptr || !edit->CurrentNet->Locked) return false;
  if (report) InformationBox(kTextBlockLocked, kCaptionProgramEdit);
  return true;
}

bool TQuillon::IsSelectedNetLocked() {
  TTvSectionEdit* edit = EditOf(FocusedEditor(SectionList()));
  if (edit == nullptr || !edit->NetSelectMode || edit->Section == nullptr) return false;
  for (const auto& net : edit->Section->Nets)
    if (net->EditFlags[efSelected] && net->Locked) {
      InformationBox(kTextBlockLocked, kCaptionProgramEdit);
      return true;
    }
  return false;
}

bool TQuillon::SaveBlockWorkCopy() {
  const AnsiString path = ProgramFolder() + "/TempB.qxm";
  if (WriteProjectFile(path, false)) return true;
  MsgBoxStr(Format(LoadStr(kTextSaveFailed).c_str(), path.c_str(), ProgramFolder().c_str()), kCaptionSave,
            MB_OK | MB_ICONSTOP);
  return false;
}

void TQuillon::ActionCutExecute() {
  TTvSectionList& list = SectionList();
  TFormLadderEdit* window = FocusedEditor(list);
  TTvSectionEdit* edit = EditOf(window);
  if (edit == nullptr) return;
  if (edit->NetSelectMode) {
    if (IsSelectedNetLocked()) return;
    const KindScope kind(kCommandCutNets);
    window->PrepareNetCommand();
    // The undo puts back these networks, not what the clipboard holds by then.
    list.SaveDeletedNets();
    list.Cut();
    return;
  }
  if (IsCurrentNetLocked(true)) return;
  const KindScope kind(12);
  list.Cut();
}

void TQuillon::ActionCopyExecute() {
  if (EditOf(FocusedEditor(SectionList())) == nullptr) return;
  if (BlockImporting) {
    InformationBox(kTextImportUnfinished, kCaptionProgramEdit);
    return;
  }
  if (PLC->IsLadCopyClosed()) {
    InformationBox(kTextLadCopyClosed, kCaptionProgramEdit);
    return;
  }
  if (IsCurrentNetLocked(true) || IsSelectedNetLocked()) return;
  SectionList().Copy();
}

void TQuillon::ActionPasteExecute() {
  TTvSectionList& list = SectionList();
  TFormLadderEdit* window = FocusedEditor(list);
  const TTvSectionEdit* edit = EditOf(window);
  if (edit == nullptr || IsCurrentNetLocked(true)) return;
  // The kind follows what Paste will do: cells whenever it pastes into the
  // ladder cells from a filled cell clipboard, marked rectangle or not (a
  // click on the target cell ends the mark). The undo takes back exactly the
  // networks the paste put in.
  const bool cells = edit->CursorPlace == cpCell && PLC->CellClipboard.Filled;
  const KindScope kind(cells ? kCommandPasteCells : kCommandPasteNets);
  window->PrepareNetCommand();
  list.Paste();
}

void TQuillon::ActionDeleteExecute() {
  // In the status page window's grid Delete removes the item of the cursor's cell.
  if (FormDockStatusPage && FormDockStatusPage->StringGrid->hasFocus()) {
    FormDockStatusPage->GridKeyPress('.');
    return;
  }
  if (FormDockSysCdMoniPage && FormDockSysCdMoniPage->StringGrid->hasFocus()) {
    FormDockSysCdMoniPage->GridKeyPress('.');
    return;
  }
  TTvSectionList& list = SectionList();
  TFormLadderEdit* window = FocusedEditor(list);
  TTvSectionEdit* edit = EditOf(window);
  if (edit == nullptr) return;
  if (edit->NetSelectMode) {
    if (IsSelectedNetLocked()) return;
    const KindScope kind(kCommandDeleteNets);
    window->PrepareNetCommand();
    list.SaveDeletedNets();
    list.Delete();
    return;
  }
  TTvNet* current = edit->CurrentNet;
  if (current == nullptr || !current->Locked) {
    const KindScope kind(kCommandDeleteCells);
    list.Delete();
    return;
  }
  // Inside a protected block: the whole block from here to its end network.
  if (PLC->IsBlockDelClosed(current->Start)) {
    InformationBox(kTextBlockDelClosed, kCaptionSave);
    return;
  }
  if (MsgBox(kTextDeleteNets, kCaptionDeleteNets, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return;
  // Without its work copy a block is never deleted.
  if (!SaveBlockWorkCopy()) return;
  BlockDeleteMarks = BlockDeleteUndo = BlockDeleting = true;
  SetBlockCompleteMark(false);

  edit->SetNetSelectMode(true);
  const auto& nets = edit->Section->Nets;
  const size_t first = size_t(std::max(edit->NetIndex, 0));
  const size_t count = MarkBlockFrom(*edit->Section, first);
  const int codeBefore = CodeNetCount(*edit->Section);
  {
    const KindScope kind(kCommandDeleteNets);
    window->PrepareNetCommand();
    list.SaveDeletedNets();
    list.Delete();
    // A deletion re-lays the networks after it without their selection marks:
    // the rest of the block goes the same way, still as this one command.
    for (;;) {
      const size_t gone = size_t(std::max(codeBefore - CodeNetCount(*edit->Section), 0));
      const size_t left = count - std::min(count, gone);
      if (left == 0) break;
      edit->SetNetSelectMode(true);
      for (auto& net : nets) net->EditFlags[efSelected] = 0;
      for (size_t i = first; i < first + left && i < nets.size() && nets[i]->Locked; ++i)
        nets[i]->EditFlags[efSelected] = 1;
      const int before = CodeNetCount(*edit->Section);
      window->DeleteSelectedNets();
      if (CodeNetCount(*edit->Section) == before) break;
    }
  }
  edit->SetNetSelectMode(false);
  list.RefreshAll(true);
  SetBlockCompleteMark(true);
  BlockDeleteMarks = BlockDeleting = false;
}

void TQuillon::ActionUndoExecute() {
  const WaitCursor wait;
  if (BlockDeleteUndo) {
    BlockDeleteUndo = false;
    if (!SaveBlockWorkCopy()) {
      // Nothing was undone: the next undo tries the work copy again.
      BlockDeleteUndo = true;
      return;
    }
    BlockDeleteMarks = true;
    SetBlockCompleteMark(false);
  }
  TTvSectionList& list = SectionList();
  if (list.Undo()) {
    TTvSectionEdit* edit = EditOf(list.GetActiveEdit());
    if (edit != nullptr && edit->CurrentNet != nullptr) {
      const uint16_t at = edit->CurrentNet->Start;
      if (at < PLC->ProjectMem->SubStart)
        PLC->LockMainBlocks(at, false, true);
      else
        PLC->LockSubBlocks(at, false, true);
    }
    TPLCMem& m = *PLC->ProjectMem;
    if (m.IsNewLayout() && PLC->HasMarkerNet(0))
      m.Image[kBlockMarkByte] = uint8_t((m.Image[kBlockMarkByte] & 0xDE) | 0x10);
  }
  if (BlockDeleteMarks) {
    SetBlockCompleteMark(true);
    BlockDeleteMarks = false;
    list.RefreshAll(true);
  }
}

void TQuillon::ActionSelectAllExecute() { SectionList().SelectAll(); }

void TQuillon::AddNetsExecute(bool below, int count) {
  TTvSectionList& list = SectionList();
  TFormLadderEdit* window = FocusedEditor(list);
  if (window == nullptr) return;
  if (below && IsCurrentNetLocked(true)) return;
  const KindScope kind(kCommandAddNets);
  window->PrepareNetCommand();
  PLC->NetCommandRecord.Below = below;
  if (below)
    list.AddDownNet(count);
  else
    list.AddUpNet(count);
}

void TQuillon::NetShapeExecute(uint8_t kind) {
  TFormLadderEdit* window = SectionList().GetActiveEdit();
  if (window == nullptr) return;
  const KindScope scope(kind);
  // The editor's own commands: the edit gate, a comment network keeps its
  // shape, and the row limits with their warnings.
  switch (kind) {
    case 5:
      window->NetExp();
      break;
    case 6:
      window->NetCmpr();
      break;
    case 7:
      window->RowExp();
      break;
    case 8:
      window->RowCmpr();
      break;
    case 9:
      window->ColExp();
      break;
    case 10:
      window->ColCmpr();
      break;
    default:
      break;
  }
}
