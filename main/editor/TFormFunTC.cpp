/*
 * Edits a timer or counter instruction: the element in the first edit and its preset in the
 * second. The element's number decides the form, that is the timer's time base or the counter's
 * width, so typing it can change TimerCounterForm, the caption and the limits of the preset.
 * Edit1Change therefore always goes on to Edit2Change. OK needs both operands accepted and settles
 * the form once more before closing.
 */
#include "editor/TFormFunTC.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "editor/TFormRegQ.h"
#include "editor/dialogs/TypedKey.h"
#include "model/TTvPLC.h"
#include "platform/QtGbk.h"
#include "quillcore/Quillcore18.h"
#include "tvutil/MsgBox.h"
#include "tvutil/OperandRef.h"

TFormFunTC* FormFunTC = nullptr;

namespace {

constexpr int kTextBadOperand = 4055;                // "输入数值错误或超出范围,请重新输入!"
constexpr int kCaptionData = 4232;                   // "功能指令资料"
constexpr int kFormHeight = 2 * kOperandPitch + 92;  // as TFormFun with two operands
// Operand types of the element.
constexpr unsigned char kTContact = 38, kCContact = 39, kTValue = 64, kCValue = 65, kC32Value = 102;
constexpr int kTimers = 256;

// clang-format off
constexpr const char* kFormCaptions[] = {"T (0.01S)", "T (0.1S)", "T (1S)", "C (16bit)", "C (32bit)"};
// clang-format on
static_assert(std::size(kFormCaptions) == tcCounter32 + 1);

// Holds as long as the timer forms come before the counter forms in the numbering, the same order
// kFormCaptions follows.
bool IsTimerForm(uint8_t form) { return form <= tcTimer1; }

// The controller of the moment lacks the element: a connected CPU of type
// 0x500-0x535 with a project image of OS 0x500-0x54F has fewer timers and counters.
bool BeyondSmallCPU(uint8_t form, uint32_t n) {
  if (IsTimerForm(form)) return (n >= 114 && n <= 199) || n >= 220;
  if (form == tcCounter16) return n >= 64;
  return n >= 216;
}

// The project's OS version and the connected CPU must both fit. The connection is tested before
// the CPU type is asked for, so without a link the limits don't apply.
bool SmallCPUConnected() {
  const uint16_t os = PLC->ProjectMem->OSVersion;
  const ModelLink& link = *PLC->Host().link;
  return os >= 0x500 && os <= 0x54F && link.Connected() && link.CPUType() >= 0x500 && link.CPUType() <= 0x535;
}

}  // namespace

// Timers are split by the project's two counts, in number order. With timer001 = 200 and timer01 =
// 50, T0 to T199 are tcTimer001, T200 to T249 tcTimer01 and T250 to T255 tcTimer1, while T256 is
// refused. A count of 0 leaves its form out. Counters take their form from the operand type alone.
bool TimerCounterFormOf(const char* text, uint16_t timer001, uint16_t timer01, bool limit, uint8_t& form) {
  unsigned char type = 0;
  uint32_t n = 0;
  if (!StrToType(text, type, n)) return false;
  if (type == kTContact || type == kTValue) {
    if (timer001 > 0 && n < timer001)
      form = tcTimer001;
    else if (timer01 > 0 && n >= timer001 && n < uint32_t(timer001) + timer01)
      form = tcTimer01;
    else if (n >= uint32_t(timer001) + timer01 && n < kTimers)
      form = tcTimer1;
    else
      return false;
  } else if (type == kCContact || type == kCValue) {
    form = tcCounter16;
  } else if (type == kC32Value) {
    form = tcCounter32;
  } else {
    return false;
  }
  // The form is already written when limit turns the answer to false, so its value counts only on
  // true. Both callers pass a local copy for that reason.
  return !(limit && BeyondSmallCPU(form, n));
}

TFormFunTC::TFormFunTC(QWidget* owner) : QDialog(owner) {
  setObjectName("FormFunTC");
  setWindowTitle(QString::fromUtf8("功能指令"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  PanelCaption = MakeCaptionPanel(this);
  const TOperandRow first = MakeOperandRow(this, 0);
  const TOperandRow second = MakeOperandRow(this, 1);
  Label1 = first.label;
  Edit1 = first.edit;
  SpeedButton1 = first.button;
  Label2 = second.label;
  Edit2 = second.edit;
  SpeedButton2 = second.button;
  CheckBoxD = MakeFormBox(this, "CheckBoxD", "32位(Alt+&D)", 176);
  CheckBoxP = MakeFormBox(this, "CheckBoxP", "脉冲(Alt+&P)", 268);
  // The user can't tick either box here; the width of a counter follows from its element, not from
  // D.
  CheckBoxD->setEnabled(false);
  CheckBoxP->setEnabled(false);
  BitBtnHelp = MakeBarButton(this, "BitBtnHelp", "辅助", 8);
  BitBtnHelp->setVisible(false);
  BitBtnOK = MakeBarButton(this, "BitBtnOK", "确定", kFunDialogWidth - 176);
  BitBtnOK->setDefault(true);
  BitBtnCancel = MakeBarButton(this, "BitBtnCancel", "取消", kFunDialogWidth - 88);
  for (QWidget* button : {static_cast<QWidget*>(BitBtnOK), static_cast<QWidget*>(BitBtnCancel),
                          static_cast<QWidget*>(BitBtnHelp)})
    PlaceBottomBar(button, kFormHeight);
  setFixedSize(kFunDialogWidth, kFormHeight);

  for (QLineEdit* edit : {Edit1, Edit2}) edit->installEventFilter(this);
  connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
  connect(Edit2, &QLineEdit::textChanged, this, [this] { Edit2Change(); });
  connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButtonClick(0); });
  connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButtonClick(1); });
  connect(BitBtnOK, &QPushButton::clicked, this, [this] { BitBtnOKClick(); });
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// TimerCounterForm must be set before this call, since it picks the letters shown. The signals are
// blocked so that clearing doesn't start the checks, and both edits begin as refused because
// neither may stay empty.
void TFormFunTC::Setup() {
  const bool timer = IsTimerForm(TimerCounterForm);
  PanelCaption->setText(timer ? "T" : "C");
  Label1->setText(timer ? "T:" : "C:");
  Label2->setText("PV:");
  for (QLineEdit* edit : {Edit1, Edit2}) {
    const QSignalBlocker quiet(edit);
    edit->clear();
    ColourOperand(edit, false);
  }
}

// The form starts as a copy of the current one, so a refused text leaves both TimerCounterForm and
// the caption alone. The small controller's limits are asked for at each change, because the
// connection can come and go while the dialog is open.
void TFormFunTC::Edit1Change() {
  const TPLCMem& image = *PLC->ProjectMem;
  uint8_t form = TimerCounterForm;
  const AnsiString text = ToGbk(Edit1->text());
  const bool accepted = TimerCounterFormOf(text.c_str(), image.GetTimer001Count(), image.GetTimer01Count(),
                                           SmallCPUConnected(), form);
  ColourOperand(Edit1, accepted);
  if (accepted) {
    TimerCounterForm = form;
    PanelCaption->setText(kFormCaptions[form]);
  }
  // The preset is checked again even though its text is the same, because the form just set may
  // allow other values.
  Edit2Change();
}

void TFormFunTC::Edit2Change() {
  const TLadderParams params = LadderParamsNow();
  const AnsiString text = ToGbk(Edit2->text());
  // The preset is checked as operand 1 of a basic instruction, with the form serving as its code.
  const bool refused = CheckFunParaEx(text.c_str(), true, CheckBoxD->isChecked(), TimerCounterForm, 1,
                                      PLC->ProjectMem->GetRORSize(), params.model, params.os, params.flags);
  ColourOperand(Edit2, !refused);
}

TStringList& TFormFunTC::GetParams() {
  Params.Clear();
  Params.Add(ToGbk(Edit1->text()));
  Params.Add(ToGbk(Edit2->text()));
  return Params;
}

QLineEdit* TFormFunTC::FindEditByTag(int tag) const {
  if (TagOf(Edit1) == tag) return Edit1;
  if (TagOf(Edit2) == tag) return Edit2;
  return nullptr;
}

// Both operands are required; the first one that is empty or refused gets the warning and the
// focus.
void TFormFunTC::BitBtnOKClick() {
  for (QLineEdit* edit : {Edit1, Edit2}) {
    if (!edit->text().isEmpty() && OperandAccepted(edit)) continue;
    WarningBox(kTextBadOperand, kCaptionData);
    edit->selectAll();
    edit->setFocus();
    return;
  }
  // The caller reads the form that belongs to the element.
  const TPLCMem& image = *PLC->ProjectMem;
  uint8_t form = TimerCounterForm;
  // The limit is off here because the element has already passed its check above; only its form is
  // wanted.
  if (TimerCounterFormOf(ToGbk(Edit1->text()).c_str(), image.GetTimer001Count(), image.GetTimer01Count(),
                         false, form))
    TimerCounterForm = form;
  accept();
}

void TFormFunTC::SpeedButtonClick(int tag) {
  if (QLineEdit* edit = FindEditByTag(tag))
    AskElementComment(ToGbk(edit->text()).c_str(), tag == 0 ? SpeedButton1 : SpeedButton2);
}

void TFormFunTC::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

// Text filled in beforehand is left selected, so typing replaces it; only an empty edit gets the
// letter.
void TFormFunTC::FormActivate() {
  if (!Edit1->isVisible()) return;
  Edit1->selectAll();
  Edit1->setFocus();
  if (!Edit1->text().isEmpty()) return;
  // The element's letter stands typed, so the user goes on with its number.
  const QString letter = IsTimerForm(TimerCounterForm) ? "T" : "C";
  PostTypedKey(Edit1, letter);
}

// Arrow keys that move the focus are consumed here; all other events go on to the edit.
bool TFormFunTC::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && MoveFocusByArrow(this, static_cast<QKeyEvent*>(event)))
    return true;
  return QDialog::eventFilter(watched, event);
}
