// Closing and opening a protected block from its start network: a closed
// block is locked against editing and shown folded; opening it asks for the
// password its "PSW:" network gave.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <string_view>

#include "editor/TFormLadderEdit.h"
#include "editor/TTvSectionList.h"
#include "editor/core/TTvSectionEdit.h"
#include "editor/core/UndoCodes.h"
#include "editor/dialogs/TFormPasswordE.h"
#include "frame/EditorFocus.h"
#include "frame/TQuillon.h"
#include "model/NetText.h"
#include "model/TTvPLC.h"
#include "platform/QtGbk.h"
#include "tvutil/MsgBox.h"
#include "widgets/CommandForms.h"
#include "widgets/ModalHook.h"

namespace {

constexpr int kProgramEditCaption = 4249;  // "程序编辑"
constexpr int kRunEditOpen = 4250;  // "须结束目前区块之编辑(存入PLC或放弃编辑)才能继续处理此指令!"
constexpr int kRunEditCaption = 4245;  // "运转中编辑"
constexpr int kNotOnStart = 1216;      // "光标位置需在区块中第一个起始(BLOCKS:)指令"
constexpr int kNotOneBlock = 1215;
constexpr int kSectInside = 1224;  // "有指令(SECT:)在区块(BLOCKS:~BLOCKE:)封锁中无作用,是否执行封锁?"
constexpr int kClosedForGood = 1217;  // "此区块设定成CLOSE"
constexpr int kWrongPassword = 1219, kPasswordCaption = 1218;
constexpr std::string_view kNeverOpens = "CLOSE";

QAction* NewAction(QWidget* owner, const char* caption, const char* name) {
  auto* a = new QAction(QString::fromUtf8(caption), owner);
  a->setObjectName(name);
  return a;
}

// The cursor network of the focused editor's unit when it is a block's
// start network and no RUN-mode edit is open; else null, the reason shown.
TTvNet* CursorBlockStartNet(TTvSectionList& list) {
  TFormLadderEdit* active = list.GetActiveEdit();
  if (FocusedEditor(list) == nullptr || active == nullptr || active->CurEdit == nullptr ||
      active->CurEdit->Section == nullptr)
    return nullptr;
  if (PLC->IsRunEditOpen()) {
    WarningBox(kRunEditOpen, kRunEditCaption);
    return nullptr;
  }
  TTvNet* net = active->CurEdit->CurrentNet;
  if (net == nullptr || !TextOf(*net).opener) {
    InformationBox(kNotOnStart, kProgramEditCaption);
    return nullptr;
  }
  return net;
}

// Locks or unlocks the block starting at the network, in its program area.
bool LockBlockAt(const TTvNet& start, bool lock) {
  if (start.Start < PLC->ProjectMem->GetSubRoutineStart())
    return PLC->LockMainBlocks(start.Start, false, lock);
  return PLC->LockSubBlocks(start.Start, false, lock);
}

void KeepCursorBlock(const TTvNet& start) {
  PLC->CursorBlockStart = TextOf(start).opener;
  PLC->CursorBlockLocked = start.Locked;
}

// An undo whose network now lies in a locked block, or is gone, could only
// change what the block protects: it is dropped.
void DropUndoIntoLockedBlock() {
  TTvPLC& plc = *PLC;
  if (!plc.UndoAvailable) return;
  const bool netCommand = plc.UndoKind >= kCommandDeleteNets && plc.UndoKind <= kCommandPasteNets;
  const uint16_t at = netCommand ? plc.NetCommandRecord.PointStart : plc.UndoEditNetInf.FirstStart;
  bool found = false;
  if (plc.IsNetInLockedBlock(at, found) || !found) {
    plc.UndoAvailable = false;
    plc.UndoKind = 0;
  }
}

// Asks for the block's password until it is typed exactly; false on Cancel.
bool AskBlockPassword(const AnsiString& password) {
  TFormPasswordE& form = FormOf(FormPasswordE);
  for (;;) {
    form.Edit1->clear();
    form.Edit1->setFocus();
    if (ExecModal(form) != QDialog::Accepted) return false;
    if (ToGbk(form.Edit1->text()) == password) return true;
    InformationBox(kWrongPassword, kPasswordCaption);
  }
}

}  // namespace

void TQuillon::CreateBlockLockActions() {
  ActionProgBlockClose = NewAction(this, "区块封锁", "ActionProgBlockClose");
  ActionProgBlockOpen = NewAction(this, "区块开启", "ActionProgBlockOpen");
  connect(ActionProgBlockClose, &QAction::triggered, this, [this] { ActionProgBlockCloseExecute(); });
  connect(ActionProgBlockOpen, &QAction::triggered, this, [this] { ActionProgBlockOpenExecute(); });
  QMenu* edit = findChild<QMenu*>("MMEdit");
  edit->addSeparator();
  edit->addActions({ActionProgBlockClose, ActionProgBlockOpen});
  connect(edit, &QMenu::aboutToShow, this, &TQuillon::UpdateBlockLockActions);
  UpdateBlockLockActions();
}

void TQuillon::UpdateBlockLockActions() {
  ActionProgBlockClose->setEnabled(PLC->CursorBlockStart && !PLC->CursorBlockLocked);
  ActionProgBlockOpen->setEnabled(PLC->CursorBlockStart && PLC->CursorBlockLocked);
}

void TQuillon::ActionProgBlockCloseExecute() {
  TTvNet* start = CursorBlockStartNet(SectionList());
  if (start == nullptr || start->Locked) return;
  if (PLC->HasSectDirective(start->Start) &&
      MsgBox(kSectInside, kProgramEditCaption, MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
    return;
  if (!LockBlockAt(*start, true)) {
    InformationBox(kNotOneBlock, kProgramEditCaption);
    return;
  }
  KeepCursorBlock(*start);
  SectionList().RefreshAll(false);
  DropUndoIntoLockedBlock();
}

void TQuillon::ActionProgBlockOpenExecute() {
  TTvNet* start = CursorBlockStartNet(SectionList());
  if (start == nullptr || !start->Locked) return;
  const AnsiString password = start->BlockPassword;
  if (!password.empty()) {
    if (std::string_view(password).substr(0, kNeverOpens.size()) == kNeverOpens) {
      InformationBox(kClosedForGood, kProgramEditCaption);
      return;
    }
    if (!AskBlockPassword(password)) return;
  }
  LockBlockAt(*start, false);
  KeepCursorBlock(*start);
  SectionList().RefreshAll(false);
}
