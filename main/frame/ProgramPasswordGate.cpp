// The password gate that commands pass before they touch a protected
// program, and the guard that refuses programs in a state this tool doesn't
// handle.
#include <QLabel>
#include <QLineEdit>

#include "editor/dialogs/TFormPassword.h"
#include "frame/TQuillon.h"
#include "frame/TransferForms.h"
#include "frame/core/ProgramState.h"
#include "model/ImageLayout.h"
#include "model/TTvPLC.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "tvutil/MsgBox.h"
#include "widgets/CommandForms.h"

namespace {

// Indexed by password kind, so kProgramPassword to kSubPassword must stay 0 to 2 in this order.
constexpr int kEnterPassword[3] = {4405, 4406, 4407};  // program, main-program, subprogram
constexpr int kEnterOldLayoutPassword = 4102;
constexpr int kPasswordWrong = 4103;  // "程序密码错误!"
constexpr int kPasswordCaption = 4104;
constexpr int kIDBlockChanged = 1121;       // "无法设定密码/ID*"
constexpr int kDataPasswordCaption = 4059;  // "数据密码"
constexpr uint8_t kSubOnlyMark = 0xA5;

}  // namespace

// Returns true when the program is refused, so callers stop on true. A pending block is remembered
// in ProgramBlockPending, which also holds back saving and the timed auto-save.
bool TQuillon::CheckProgramState() {
  const ProgramStateVerdict v = CheckProgramStateOf(
      *PLC->ProjectMem,
      {PLC->PasswordFlags[kMainPassword], PLC->PasswordFlags[kDataPassword], BlockImporting});
  if (!v.refused) return false;
  if (v.blockPending) ProgramBlockPending = true;
  MsgBox(v.textId, v.captionId, v.flags);
  if (v.autoSave && PLC->Host().link->Connected()) Views->RunAutoSave();
  return true;
}

// Returns true when the caller may go on. A given section decides by its IsMain alone, and the two
// flags count only when section is null. Unlocking clears flags kept in PLC, so later commands
// don't ask again while these stay clear.
bool TQuillon::CheckProgramPassword(const TTvSection* section, bool mainFlag, bool subFlag) {
  if (CheckProgramState()) return false;
  TPLCMem& m = *PLC->ProjectMem;
  bool* locked = PLC->PasswordFlags;

  if (!m.IsNewLayout()) {
    // A password for the subprograms only leaves the main program open.
    const bool mainOnly = section ? section->IsMain : !subFlag;
    if (m.Image[image_layout::old::kSubOnlyPassword] == kSubOnlyMark && mainOnly) return true;
    AnsiString entry;
    if (locked[kProgramPassword] && AskPassword(kEnterOldLayoutPassword, 6, entry)) {
      if (entry == m.GetPassword(kProgramPassword))
        locked[kProgramPassword] = false;
      else
        ErrorBox(kPasswordWrong, kPasswordCaption);
    }
    // Cancel and a wrong entry both leave the flag set and so return false; a program that was
    // never locked passes without a question.
    return !locked[kProgramPassword];
  }

  // A unit needs the program password and its own kind's.
  const bool needed[3] = {true, section ? section->IsMain : mainFlag, section ? !section->IsMain : subFlag};
  // Each pass asks for the first password that is both needed and still locked. For a subprogram
  // with all three locked, that is kind 0, then kind 2, and the third pass finds none and returns
  // true. If the second entry fails, the first kind stays unlocked.
  for (;;) {
    int kind = kProgramPassword;
    while (kind <= kSubPassword && !(needed[kind] && locked[kind])) ++kind;
    if (kind > kSubPassword) return true;
    AnsiString entry;
    if (!AskPassword(kEnterPassword[kind], 8, entry)) return false;
    // Tested before the entry is compared, so a changed ID block refuses even the right password.
    if (m.IDBlockChanged()) {
      ErrorBox(kIDBlockChanged, kPasswordCaption);
      return false;
    }
    if (entry.empty() || !m.CheckPassword(kind, entry)) {
      ErrorBox(kPasswordWrong, kPasswordCaption);
      return false;
    }
    locked[kind] = false;
  }
}

// An unlocked data password passes at once, before the program state is looked at. While it is
// locked, there is one attempt per call, and Cancel returns false without a message.
bool TQuillon::CheckDataPassword() {
  bool& locked = PLC->PasswordFlags[kDataPassword];
  if (!locked) return true;
  if (CheckProgramState()) return false;
  TPLCMem& m = *PLC->ProjectMem;
  AnsiString entry;
  if (!AskPassword(kDataPasswordCaption, 8, entry)) return false;
  if (m.IDBlockChanged()) {
    ErrorBox(kIDBlockChanged, kDataPasswordCaption);
    return false;
  }
  // An empty entry is refused here without asking the image, so it can't match an empty field.
  if (entry.empty() || !m.CheckTextField(image_layout::sys::kDataPassword, entry)) {
    ErrorBox(kPasswordWrong, kDataPasswordCaption);
    return false;
  }
  locked = false;
  return true;
}
