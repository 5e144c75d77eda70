// The ladder editor window's commands for function instructions, deletion,
// network shape and comments: they hand over to TFunctionCommands, and run
// the dialogs it asks for at the cursor.
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "editor/CommentTexts.h"
#include "editor/TFormEditSectionQ.h"
#include "editor/TFormFun.h"
#include "editor/TFormFunTC.h"
#include "editor/TFormLadderEdit.h"
#include "editor/TFormRegQ.h"
#include "editor/core/TTvSectionEdit.h"
#include "editor/dialogs/TypedKey.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "tvplcdb/FormFunSelect.h"
#include "tvplcdb/FunDB.h"

namespace {

// The comment fields of the element-comment pop-up follow the RUN-mode edit.
void EnableElementComments(bool runEdit) {
  if (FormRegQ == nullptr) FormRegQ = new TFormRegQ();
  // The setting stays on the shared form until the next call, so both instruction dialogs make it
  // anew before they run.
  FormRegQ->SetCommentsEnabled(!runEdit);
}

}  // namespace

TFunctionCommands& TFormLadderEdit::FunctionCommands() {
  // Made on first use and kept. The arguments call Commands() and NetCommands(), so the edit
  // commands exist before the function commands that work with them.
  if (functionCommands_ == nullptr) {
    FunctionCommandWindow& window = *this;
    functionCommands_ = std::make_unique<TFunctionCommands>(window, Commands(), NetCommands(), host_, plc_);
  }
  return *functionCommands_;
}

const TFunData* TFormLadderEdit::PickInstruction(bool keepValid) {
  // The last instruction held by the selection form is passed along; before that form exists there
  // is none, and null goes instead.
  TFunData* previous = FormFunSelect != nullptr ? FormFunSelect->FunData : nullptr;
  return FunDB.GetSelectFunData(plc_.ProjectMem->GetModelGeneration(), plc_.GetLadOSVersion(), keepValid,
                                previous);
}

// ask carries the values in and the answer out. It is written only once the dialog is confirmed or
// skipped, so after a cancel the caller still has its own values.
bool TFormLadderEdit::RunFunctionDialog(TFunctionAsk& ask) {
  // The forms live for the rest of the run once made.
  if (FormFun == nullptr) FormFun = new TFormFun();
  TFormFun& form = *FormFun;
  form.Basic = ask.basic;
  form.Code = ask.code;
  form.Frame = host_.frame;
  form.Setup();
  // The form is reused, so both ticks are set every time, after Setup() has run for this
  // instruction. A box that is disabled stays unticked even when ask wants it.
  form.CheckBoxD->setChecked(ask.d32 && form.CheckBoxD->isEnabled());
  form.CheckBoxP->setChecked(ask.pulse && form.CheckBoxP->isEnabled());
  // Stops at the shorter list: with three texts and two edits the third text is dropped, and with
  // one text the second edit keeps what Setup() left.
  for (size_t i = 0; i < ask.texts.size() && i < form.Edits.size(); ++i)
    form.Edits[i]->setText(FromGbk(ask.texts[i]));
  form.CheckBoxClick();
  PlaceDialogAtCursor(&form);
  EnableElementComments(ask.runEdit);
  // Neither operands nor forms: taken as confirmed without showing the form.
  if (form.BitBtnCancel->isHidden()) {
    // Only the texts are emptied here; d32 and pulse go back as the caller gave them, not as the
    // check boxes stand.
    ask.texts.clear();
    return true;
  }
  if (form.exec() != QDialog::Accepted) return false;
  ask.d32 = form.CheckBoxD->isChecked();
  ask.pulse = form.CheckBoxP->isChecked();
  TStringList& params = form.GetParams();
  ask.texts.clear();
  // The list is rebuilt from the form, so its length can differ from the one passed in.
  for (int i = 0; i < params.Count(); ++i) ask.texts.push_back(params[i]);
  return true;
}

bool TFormLadderEdit::RunTimerCounterDialog(TTimerCounterAsk& ask) {
  if (FormFunTC == nullptr) FormFunTC = new TFormFunTC();
  TFormFunTC& form = *FormFunTC;
  form.TimerCounterForm = ask.form;
  form.Setup();
  // An empty number or value leaves its field as Setup() left it.
  if (!ask.number.empty()) form.Edit1->setText(FromGbk(ask.number));
  if (!ask.value.empty()) form.Edit2->setText(FromGbk(ask.value));
  PlaceDialogAtCursor(&form);
  EnableElementComments(ask.runEdit);
  // What the user typed on after the key that opened it goes into the dialog.
  const TTypedAhead typed(form.Edit1, QString());
  if (form.exec() != QDialog::Accepted) return false;
  // The form kind is read back with the texts, so the caller must use ask.form after the call, not
  // the one it passed.
  ask.form = form.TimerCounterForm;
  TStringList& params = form.GetParams();
  // Relies on GetParams() giving at least two entries, the number first and the value second.
  ask.number = params[0];
  ask.value = params[1];
  return true;
}

bool TFormLadderEdit::RunCommentEditor(int captionId, AnsiString& text) {
  if (FormEditSectionQ == nullptr) FormEditSectionQ = new TFormEditSectionQ();
  TFormEditSectionQ& form = *FormEditSectionQ;
  form.setWindowTitle(FromGbk(LoadStr(captionId)));
  SetMemoText(form.Memo, text);
  PlaceDialogAtCursor(&form);
  if (form.exec() != QDialog::Accepted) return false;
  // Reached only on acceptance, so a cancelled edit leaves text as it was; true means confirmed,
  // not that the text differs.
  text = MemoText(form.Memo);
  return true;
}

bool TFormLadderEdit::EnterFunction(uint16_t mask, uint16_t key) {
  return FunctionCommands().EnterFunction(mask, key);
}
bool TFormLadderEdit::EnterBasicFunction(uint16_t mask, bool basic, uint8_t code) {
  return FunctionCommands().EnterBasicFunction(mask, basic, code);
}
bool TFormLadderEdit::EnterTimerCounter(uint16_t mask, uint8_t code) {
  return FunctionCommands().EnterTimerCounter(mask, code);
}
bool TFormLadderEdit::EditFunctionBox(uint16_t mask) { return FunctionCommands().EditFunctionBox(mask); }
bool TFormLadderEdit::DeleteLines(uint16_t mask) { return FunctionCommands().DeleteLines(mask); }
// Backspace in a network's first cell passes doIt as true and moves the cursor up only when this
// returns true.
bool TFormLadderEdit::DeleteEmptyNet(uint16_t mask, bool doIt) {
  return FunctionCommands().DeleteEmptyNet(mask, doIt);
}
bool TFormLadderEdit::NetExp() { return FunctionCommands().NetExp(); }
bool TFormLadderEdit::NetCmpr() { return FunctionCommands().NetCmpr(); }
bool TFormLadderEdit::RowExp() { return FunctionCommands().RowExp(); }
bool TFormLadderEdit::RowCmpr() { return FunctionCommands().RowCmpr(); }
bool TFormLadderEdit::ColExp() { return FunctionCommands().ColExp(); }
bool TFormLadderEdit::ColCmpr() { return FunctionCommands().ColCmpr(); }
bool TFormLadderEdit::AskSectionComment() { return FunctionCommands().AskSectionComment(); }
bool TFormLadderEdit::AskNetComment() { return FunctionCommands().AskNetComment(); }
bool TFormLadderEdit::WriteSectDirective() { return FunctionCommands().WriteSectDirective(); }
// Space and a double click both come here, with the cursor hidden before the call and shown again
// after it.
bool TFormLadderEdit::EditAtCursor(uint16_t mask) { return FunctionCommands().EditAtCursor(mask); }
bool TFormLadderEdit::EditElementAtCursor() { return FunctionCommands().EditElementAtCursor(); }
