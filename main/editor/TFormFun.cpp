/*
 * Edits the operands of whichever instruction the caller put into Basic and Code. Setup empties
 * the form for it and ends in CheckBoxClick, which fetches the instruction's record, builds the
 * caption and checks every operand in use for the chosen form. Each check marks its edit accepted
 * or refused through ColourOperand, and OK later asks for that with OperandAccepted. Controls
 * carry tags, an operand's tag being its index, and these decide what is shown.
 */
#include "editor/TFormFun.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "editor/TFormRegQ.h"
#include "editor/core/EditorHost.h"
#include "model/TTvPLC.h"
#include "platform/QtGbk.h"
#include "quillcore/Quillcore18.h"
#include "tvplcdb/FunDB.h"
#include "tvutil/MsgBox.h"

TFormFun* FormFun = nullptr;

namespace {

constexpr int kTextBadOperand = 4055;  // "输入数值错误或超出范围,请重新输入!"
constexpr int kCaptionData = 4232;     // "功能指令资料"
constexpr uint8_t kFunPLSO = 81;
// PLSO's up and down outputs: one of the two is enough.
constexpr int kPlsoUp = 3, kPlsoDown = 4;
constexpr int kFormTop = 92, kOneOperandHeight = 128;

}  // namespace

TFormFun::TFormFun(QWidget* owner) : QDialog(owner) {
  setObjectName("FormFun");
  setWindowTitle(QString::fromUtf8("功能指令"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  CheckBoxD = MakeFormBox(this, "CheckBoxD", "32位(Alt+&D)", 176);
  CheckBoxP = MakeFormBox(this, "CheckBoxP", "脉冲(Alt+&P)", 268);
  CheckBoxP->setEnabled(false);
  PanelCaption = MakeCaptionPanel(this);
  BitBtnHelp = MakeBarButton(this, "BitBtnHelp", "辅助", 8);
  BitBtnHelp->setVisible(false);
  BitBtnOK = MakeBarButton(this, "BitBtnOK", "确定", kFunDialogWidth - 176);
  BitBtnOK->setDefault(true);
  BitBtnCancel = MakeBarButton(this, "BitBtnCancel", "取消", kFunDialogWidth - 88);
  controls_ = {CheckBoxD, CheckBoxP, PanelCaption, BitBtnOK, BitBtnCancel, BitBtnHelp};
  for (int i = 0; i < kOperands; ++i) {
    const TOperandRow row = MakeOperandRow(this, i);
    Labels[size_t(i)] = row.label;
    Edits[size_t(i)] = row.edit;
    SpeedButtons[size_t(i)] = row.button;
    controls_.insert(controls_.end(), {row.label, row.edit, row.button});
    // The filter gives the edits arrow-key movement and Ctrl+D. It is installed on operand edits
    // only, which eventFilter relies on when it takes the tag of the watched object.
    row.edit->installEventFilter(this);
    // The pointer is copied into the lambda because row ends with this pass of the loop.
    connect(row.edit, &QLineEdit::textChanged, this, [this, edit = row.edit] { EditChange(edit); });
    connect(row.button, &QToolButton::clicked, this, [this, i] { SpeedButtonClick(i); });
  }
  connect(CheckBoxD, &QCheckBox::clicked, this, [this] { CheckBoxClick(); });
  connect(CheckBoxP, &QCheckBox::clicked, this, [this] { CheckBoxClick(); });
  connect(BitBtnOK, &QPushButton::clicked, this, [this] { BitBtnOKClick(); });
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(BitBtnHelp, &QPushButton::clicked, this, [this] { BitBtnHelpClick(); });
  setFixedSize(kFunDialogWidth, kOneOperandHeight);
}

int TFormFun::OperandCount() const { return FunData != nullptr ? FunData->paramCount : 0; }

// Shows the controls whose tag is below count. With 2 operands, rows 0 and 1 appear and rows 2 to
// 15 are hidden. A count of 0 hides the buttons too, which CheckBoxClick makes up for when there
// is a form to choose.
void TFormFun::ShowControlsByTag(int count) {
  for (QWidget* control : controls_) control->setVisible(TagOf(control) < count);
}

// The hint depends on the controller and on the D form, so it is fetched anew whenever either may
// have changed. The buffer starts zeroed, so it reads as an empty string until something is
// written to it.
void TFormFun::HintEdit(QLineEdit* edit, bool d32) {
  const TLadderParams params = LadderParamsNow();
  char hint[512] = {};
  GetPanoHintMsgEx(true, Basic, d32, Code, uint8_t(TagOf(edit)), hint, params.model, params.os, params.flags);
  edit->setToolTip(FromGbk(hint));
}

// The parameter definitions are reset to the project's OS version before the record is looked up,
// so the operand count and flags read below fit that version. An unknown code counts as no
// operands and leaves both boxes disabled.
void TFormFun::Setup() {
  FunDB.ResetFunParaDef(PLC->ProjectMem->OSVersion);
  TFunData* data = FunDB.GetFunDataByNodeCode(Basic, uint8_t(Code));
  const int count = data != nullptr ? data->paramCount : 0;
  CheckBoxD->setEnabled(data != nullptr && (data->flags & ffDouble));
  CheckBoxP->setEnabled(data != nullptr && (data->flags & ffPulse));
  // setChecked doesn't emit clicked, so CheckBoxClick doesn't run from here. Setup calls it once
  // at the end, when the edits are ready.
  CheckBoxD->setChecked(false);
  CheckBoxP->setChecked(false);
  ShowControlsByTag(count);
  for (int i = 0; i < kOperands; ++i) {
    Labels[size_t(i)]->setText(FromGbk(FunDB.GetFunParaTagStr(Basic, uint8_t(Code), i)));
    QLineEdit* edit = Edits[size_t(i)];
    {
      // Without the blocker, clearing would run EditChange while FunData still describes the
      // instruction shown before; it is replaced only in CheckBoxClick.
      const QSignalBlocker quiet(edit);
      edit->clear();
    }
    if (i < count) HintEdit(edit, false);
    ColourOperand(edit, true);
  }
  // Three operands give 3 * 24 + 92 = 164. For a single one the formula would give 116, so the
  // fixed 128 is used instead, as it is for none.
  const int height = count > 1 ? count * kOperandPitch + kFormTop : kOneOperandHeight;
  setFixedSize(kFunDialogWidth, height);
  for (QWidget* button : {static_cast<QWidget*>(BitBtnOK), static_cast<QWidget*>(BitBtnCancel),
                          static_cast<QWidget*>(BitBtnHelp)})
    PlaceBottomBar(button, height);
  CheckBoxClick();
}

// Function 81 with D ticked is captioned "81D . " and its mnemonic; a basic instruction puts the
// mnemonic first, then " - D". FunData is fetched before everything else because OperandCount, and
// through it EditChange, depends on it. With no record the form is left as it stands.
void TFormFun::CheckBoxClick() {
  FunData = FunDB.GetFunDataByNodeCode(Basic, uint8_t(Code));
  if (FunData == nullptr) return;
  const bool d32 = CheckBoxD->isChecked(), pulse = CheckBoxP->isChecked();
  AnsiString caption;
  if (Basic) {
    caption = FunData->mnemonic;
    if (d32 || pulse) caption += " - ";
    if (d32) caption += "D";
    if (pulse) caption += "P";
  } else {
    caption = Format("%d", FunData->funcNo);
    if (d32) caption += "D";
    if (pulse) caption += "P";
    caption += " . ";
    caption += FunData->mnemonic;
  }
  PanelCaption->setText(FromGbk(caption));
  const int count = OperandCount();
  ShowControlsByTag(count);
  // The D form changes what an operand may hold, so a text accepted before can be refused now.
  // Hints and marks are therefore renewed for each operand in use.
  for (int i = 0; i < count; ++i) {
    HintEdit(Edits[size_t(i)], d32);
    EditChange(Edits[size_t(i)]);
  }
  // No operands, but a form to choose: only the form is asked.
  if (count == 0 && (FunData->flags & (ffDouble | ffPulse)))
    for (QWidget* control : {static_cast<QWidget*>(BitBtnOK), static_cast<QWidget*>(BitBtnCancel),
                             static_cast<QWidget*>(BitBtnHelp), static_cast<QWidget*>(PanelCaption),
                             static_cast<QWidget*>(CheckBoxP), static_cast<QWidget*>(CheckBoxD)})
      control->setVisible(true);
}

// Edits beyond the operand count are ignored, which also covers the time before a record is
// loaded, when the count is 0. CheckFunParaEx answers true for a refused text, hence the negation.
void TFormFun::EditChange(QLineEdit* edit) {
  const int index = TagOf(edit);
  if (index >= OperandCount()) return;
  const TLadderParams params = LadderParamsNow();
  const AnsiString text = ToGbk(edit->text());
  const bool refused = CheckFunParaEx(text.c_str(), Basic, CheckBoxD->isChecked(), Code, uint8_t(index),
                                      PLC->ProjectMem->GetRORSize(), params.model, params.os, params.flags);
  ColourOperand(edit, !refused);
}

// Returns the member list itself, refilled by each call, so a reference kept from an earlier call
// shows the new texts.
TStringList& TFormFun::GetParams() {
  Params.Clear();
  for (int i = 0; i < OperandCount(); ++i) Params.Add(ToGbk(Edits[size_t(i)]->text()));
  return Params;
}

QLineEdit* TFormFun::FindEditByTag(int tag) const {
  for (QWidget* control : controls_)
    if (auto* edit = qobject_cast<QLineEdit*>(control); edit != nullptr && TagOf(edit) == tag) return edit;
  return nullptr;
}

// Stops at the first bad operand, warns and selects its text for retyping; accept is reached only
// when all visible ones pass.
void TFormFun::BitBtnOKClick() {
  const bool plso = !Basic && Code == kFunPLSO;
  for (int i = 0; i < OperandCount(); ++i) {
    QLineEdit* edit = Edits[size_t(i)];
    if (!edit->isVisible()) continue;
    const bool empty = edit->text().isEmpty();
    if (!empty && OperandAccepted(edit)) continue;
    // An empty operand 3 passes here without a look at operand 4. If 4 is empty as well, the next
    // test fails and the warning falls on 4, so one of the pair must be filled. A filled but
    // refused operand gets no such exception.
    if (empty && plso && i == kPlsoUp) continue;
    if (empty && plso && i == kPlsoDown && !Edits[size_t(kPlsoUp)]->text().isEmpty()) continue;
    WarningBox(kTextBadOperand, kCaptionData);
    edit->selectAll();
    edit->setFocus();
    return;
  }
  accept();
}

void TFormFun::BitBtnHelpClick() {
  if (FunData != nullptr && FunData->helpContext != 0 && Frame != nullptr)
    Frame->ShowFunctionHelp(FunData->helpContext);
}

// A tag that belongs to no edit does nothing, which also keeps the index into SpeedButtons in
// range.
void TFormFun::SpeedButtonClick(int tag) {
  if (QLineEdit* edit = FindEditByTag(tag))
    AskElementComment(ToGbk(edit->text()).c_str(), SpeedButtons[size_t(tag)]);
}

void TFormFun::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

void TFormFun::FormActivate() {
  if (!Edits[0]->isVisible()) return;
  Edits[0]->selectAll();
  Edits[0]->setFocus();
}

bool TFormFun::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (MoveFocusByArrow(this, key)) return true;
    // The modifiers must be Ctrl alone, so Ctrl+Shift+D still reaches the edit. Returning true
    // consumes the key.
    if (key->key() == Qt::Key_D && key->modifiers() == Qt::ControlModifier) {
      SpeedButtonClick(TagOf(static_cast<QWidget*>(watched)));
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}
