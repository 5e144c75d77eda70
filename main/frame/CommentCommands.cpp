// The commands on the element comments: the image's comment area cleared,
// rebuilt from the project's list or switched on and off, and the comments
// of all or of unused elements cleared.
#include <QAction>

#include "frame/TQuillon.h"
#include "frame/core/CommentStore.h"
#include "model/CommentKeeping.h"
#include "model/TTvPLC.h"
#include "tvutil/MsgBox.h"
#include "tvutil/OperandRef.h"

namespace {

constexpr int kAreaFull = 4239;  // "批注容量不足"
constexpr int kEditCommentsCaption = 4050;
constexpr int kAskClearAll = 5900, kClearAllCaption = 5800;
constexpr int kAskRelocate = 5901, kRelocateCaption = 5801;
constexpr int kAskClearDescriptions = 5902;
constexpr int kAskRemoveFromProgram = 5903, kRemoveCaption = 5802;
constexpr int kUsagePanel = 6;

bool Ask(int textId, int captionId) {
  return MsgBox(textId, captionId, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

void ShowUsage() { PLC->Host().statusBar->SetPanelText(kUsagePanel, PLC->ProjectMem->GetUsageText()); }

// The whole program goes to a connected controller, comment area included.
void DownloadWhenConnected() {
  if (PLC->Host().link->Connected()) PLC->WriteProgramToPLC();
}

// A comment entry of the list: removed, or its comment emptied (the description stays).
void ClearEntry(std::map<AnsiString, TvDocInf>::iterator it, bool deleteEntry) {
  if (deleteEntry)
    PLC->DocList.erase(it);
  else
    it->second.Comment.clear();
}

}  // namespace

bool TQuillon::ClearCommentArea() {
  EmptyCommentArea(*PLC->ProjectMem);
  DownloadWhenConnected();
  return true;
}

bool TQuillon::StoreCommentsInImage() {
  if (!StoreCommentsInArea(*PLC).complete) WarningBox(kAreaFull, kEditCommentsCaption);
  DownloadWhenConnected();
  return true;
}

bool TQuillon::ClearAllComments(bool deleteEntries) {
  auto& docs = PLC->DocList;
  for (auto it = docs.begin(); it != docs.end();) ClearEntry(it++, deleteEntries);
  return ClearCommentArea();
}

bool TQuillon::ClearUnusedComments(bool deleteEntries) {
  PLC->RunUseCheck();
  // Erasures the controller refused are told once for them all.
  PLC->TellRefusedWrite([deleteEntries] {
    for (uint16_t i = 0; i < TTvPLC::kElementIndexCells; ++i) {
      if (PLC->ElementUseTable[0][i] != 0 || PLC->ElementUseTable[1][i] != 0) continue;
      char ref[16], key[32] = {};
      if (!TTvPLC::UseIndexToRef(i, ref) || !StrNormalize(key, ref)) continue;
      auto it = PLC->DocList.find(key);
      if (it == PLC->DocList.end()) continue;
      ClearEntry(it, deleteEntries);
      PLC->DeleteDocFromImage(key);
    }
    return true;
  });
  PLC->ProjectMem->UpdateChecksums(false);
  DownloadWhenConnected();
  return true;
}

bool TQuillon::SetCommentsInProgram(bool on) {
  TPLCMem& m = *PLC->ProjectMem;
  if (on) {
    if (2u * m.GetDocFree() < CommentAreaNeed(PLC->DocList)) {
      WarningBox(kAreaFull, kEditCommentsCaption);
      return false;
    }
    // A comment that finds no room has shown why; the ones before it stay.
    // Entries the controller refused are told once for them all.
    PLC->TellRefusedWrite([] {
      for (const auto& [ref, doc] : PLC->DocList)
        if (!PLC->WriteDocToImage(ref, doc.Comment)) break;
      return true;
    });
  } else if (m.GetDocUsed() != 0) {
    if (!Ask(kAskRemoveFromProgram, kRemoveCaption)) return false;
    ClearCommentArea();
  }
  ShowUsage();
  return true;
}

void TQuillon::ActionClaerAllExecute() {
  if (!CommandLink->CheckRunEdit() || !Ask(kAskClearAll, kClearAllCaption)) return;
  ClearAllComments(MsgBox(kAskClearDescriptions, kClearAllCaption, MB_YESNO | MB_ICONQUESTION) == IDYES);
  Views->RefreshCommentPage();
  ShowUsage();
  Views->ReloadEditors();
  SetModified(true, '0');
}

void TQuillon::ActionCommentRelocationExecute() {
  if (!CommandLink->CheckRunEdit() || !Ask(kAskRelocate, kRelocateCaption)) return;
  StoreCommentsInImage();
  Views->RefreshCommentPage();
  ShowUsage();
  SetModified(true, kConfigAndComments);
}

void TQuillon::ActionCommentInLadExecute() {
  const CommentKeeping before(*PLC);
  DocInProgramMode = !DocInProgramMode;
  if (!SetCommentsInProgram(DocInProgramMode)) DocInProgramMode = !DocInProgramMode;
  // The comment area travels in the project file.
  if (before.Changed(*PLC)) SetModified(true, kConfigAndComments);
  if (ActionCommentInLad) ActionCommentInLad->setChecked(DocInProgramMode);
}
