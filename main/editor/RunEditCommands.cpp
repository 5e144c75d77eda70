// The two commands that end a RUN-mode edit block from the editor: writing
// it to the controller and abandoning it. The block and its checks are the
// section editor's; these ask, check the place and go offline after a failure.
#include <QGuiApplication>
#include <QTabBar>

#include "editor/TFormLadderEdit.h"
#include "editor/core/EditorCodes.h"
#include "editor/core/TTvSectionEdit.h"
#include "editor/core/UndoCodes.h"
#include "tvutil/MsgBox.h"

namespace {

constexpr int kTextWriteBlock = 4467;    // "是否将修改之编辑区块存入PLC?"
constexpr int kTextAbandonBlock = 4468;  // "是否放弃编辑之区块内容?"
constexpr int kTextRunCaption = 4321;    // "PLC运转"
constexpr int kTextOtherUnit = 4247;     // "光标脱离编辑设定程序单元,..."
constexpr int kTextUnitMoved = 4254;     // "找到之程序单元地址与原先编辑者不符"
constexpr int kLinkOffline = 1;          // the main window's offline editing

// The block may be written or abandoned only from the unit it was started in.
bool AtBlockPlace(int tab, const TTvSectionEdit* edit, const TEditStart& start, EditorNotices& notices) {
  if (tab != start.TabIndex) {
    notices.ShowMsgBox(kTextOtherUnit, kTextRunEditCaption, MB_ICONEXCLAMATION);
    return false;
  }
  if (edit == nullptr || edit->Section == nullptr || edit->Section->Start != start.UnitStart) {
    notices.ShowMsgBox(kTextUnitMoved, kTextRunEditCaption, MB_ICONEXCLAMATION);
    return false;
  }
  return true;
}

// After a failed write or abandon the controller no longer holds what the
// project shows: the link closes and the tool edits offline.
void GoOffline(EditorLinkControl& link, bool running) {
  link.CloseLink();
  link.SetRunPopups(running);
  link.SetLinkState(kLinkOffline);
}

}  // namespace

bool TFormLadderEdit::SaveRunEditBlock() {
  if (!plc_.RunEditEntered) return true;
  if (host_.notices->ShowMsgBox(kTextWriteBlock, kTextRunCaption, MB_YESNO | MB_ICONQUESTION) != IDYES)
    return false;
  const BusyScope busy(*plc_.Host().busy);
  return WriteRunEditBlock();
}

bool TFormLadderEdit::WriteRunEditBlock() {
  if (!AtBlockPlace(TabSet->currentIndex(), CurEdit, plc_.RunEditBlockStart, *host_.notices)) return false;
  if (!CurEdit->CheckRunEditBlock()) return false;
  plc_.RunEditEntered = plc_.RunEditPending = false;
  plc_.RunEditWriting = true;
  const bool written = CurEdit->WriteRunEditBlock();
  plc_.RunEditWriting = false;
  // A block too large to go out stays open to be made smaller: nothing was
  // sent or changed, the link stays.
  if (!written && plc_.RunEditEntered) return false;
  // The block's marks go and the placeholders added after it come in, in
  // every editor.
  RefreshAll();
  if (written) {
    plc_.UndoKind = kCommandRunEditBlock;
    plc_.UndoAvailable = true;
    return true;
  }
  GoOffline(*host_.linkControl, IsRun());
  return true;
}

bool TFormLadderEdit::AbandonRunEditBlock() {
  if (!plc_.RunEditEntered) return true;
  if (host_.notices->ShowMsgBox(kTextAbandonBlock, kTextRunCaption, MB_YESNO | MB_ICONQUESTION) != IDYES)
    return false;
  if (!AtBlockPlace(TabSet->currentIndex(), CurEdit, plc_.RunEditBlockStart, *host_.notices)) return false;
  plc_.RunEditEntered = plc_.RunEditPending = plc_.RunEditWriting = false;
  plc_.RunEditAbandoning = true;
  const bool done = CurEdit->AbandonRunEditBlock();
  plc_.SectionsToImage();
  // The saved networks replaced the block's in the unit: no editor may keep one of those.
  RefreshAll();
  if (!done) GoOffline(*host_.linkControl, IsRun());
  plc_.RunEditAbandoning = false;
  return true;
}
