/*
 * Runs the dialog in which the project's retentive counts, timer split and read-only count are
 * typed and checked. Two tables in the same order, kMemCounts for the limits and kControls for the
 * widgets, let one loop build the rows and one index reach a count's edit, range label and
 * handler. Typing or a setter leads to CountChange or TimerChange, which colour the edit and
 * refresh the range text. The two timer edits share one pool, so a change in one can reset the
 * other. Parsing, range texts and the final check come from the MemoryCounts functions; this code
 * only moves their results into the widgets.
 */
#include "hardware/TFormMemAllocation.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <iterator>

#include "hardware/FontColour.h"
#include "model/TTvPLC.h"
#include "platform/QtGbk.h"
#include "tvutil/MsgBox.h"

TFormMemAllocation* FormMemAllocation = nullptr;

namespace {

using Form = TFormMemAllocation;

// The controls and change handler of each count, in the order of kMemCounts.
struct CountControls {
  // These are pointers to members, so the table can be a compile-time constant that belongs to no
  // form; this->*c.edit then picks the widget of the form at hand.
  QLabel* Form::*label;
  QLineEdit* Form::*edit;
  QLabel* Form::*range;
  void (Form::*change)();
};
// clang-format off
constexpr CountControls kControls[] = {
  {&Form::LabelInCoilCnt,   &Form::EditInCoilCnt,   &Form::LabelInCoilCntR,   &Form::EditInCoilCntChange},
  {&Form::LabelStepCoilCnt, &Form::EditStepCoilCnt, &Form::LabelStepCoilCntR, &Form::EditStepCoilCntChange},
  {&Form::LabelTimer_01Cnt, &Form::EditTimer_01Cnt, &Form::LabelTimer_01CntR, &Form::EditTimer_01CntChange},
  {&Form::LabelTimer_1Cnt,  &Form::EditTimer_1Cnt,  &Form::LabelTimer_1CntR,  &Form::EditTimer_1CntChange},
  {&Form::LabelCount16Cnt,  &Form::EditCount16Cnt,  &Form::LabelCount16CntR,  &Form::EditCount16CntChange},
  {&Form::LabelCount32Cnt,  &Form::EditCount32Cnt,  &Form::LabelCount32CntR,  &Form::EditCount32CntChange},
  {&Form::LabelDataRegCnt,  &Form::EditDataRegCnt,  &Form::LabelDataRegCntR,  &Form::EditDataRegCntChange},
  {&Form::LabelReadOnlyCnt, &Form::EditReadOnlyCnt, &Form::LabelReadOnlyCntR, &Form::EditReadOnlyCntChange},
};
// clang-format on
static_assert(std::size(kControls) == kMemCountNumber);

constexpr int kEditWidth = 64;
constexpr int kRangeWidth = 120;

QString Utf8(const char* text) { return QString::fromUtf8(text); }

QLabel* NewLabel(QWidget* owner, const QString& name, const QString& text) {
  auto* label = new QLabel(text, owner);
  label->setObjectName(name);
  return label;
}

QLineEdit* NewEdit(QWidget* owner, const QString& name) {
  auto* edit = new QLineEdit(owner);
  edit->setObjectName(name);
  edit->setFixedWidth(kEditWidth);
  return edit;
}

QPushButton* NewButton(QWidget* owner, const char* name, const char* caption) {
  auto* button = new QPushButton(Utf8(caption), owner);
  button->setObjectName(name);
  // Push buttons in a QDialog are auto-default unless told otherwise. With that off, Enter goes to
  // the OK button, whichever of these buttons has the focus.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

TFormMemAllocation::TFormMemAllocation(QWidget* owner) : QDialog(owner) {
  setObjectName("FormMemAllocation");
  setWindowTitle(Utf8("内存配置"));
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(10);
  // The grid row is counted apart from i because the 1 s timers take a row without an entry in
  // kMemCounts. With kTimer_1Cnt at index 3 that row is 4, and the count at index 4 lands in row
  // 5.
  int row = 0;
  for (int i = 0; i < kMemCountNumber; ++i) {
    const MemCountRow& count = kMemCounts[size_t(i)];
    const CountControls& c = kControls[i];
    const QString name = QString::fromLatin1(count.Name);
    // Each widget is stored in its named member through the table as well as in a local; the edit
    // and range label also go into arrays indexed by MemCount.
    QLabel* label = this->*c.label = NewLabel(this, "Label" + name, Utf8(count.Caption));
    QLineEdit* edit = this->*c.edit = NewEdit(this, "Edit" + name);
    QLabel* range = this->*c.range = NewLabel(this, "Label" + name + "R", "?");
    range->setMinimumWidth(kRangeWidth);
    label->setBuddy(edit);
    edit->setToolTip(FromGbk(CountHint(MemCount(i))));
    edit->installEventFilter(this);
    // The handler pointer is copied into the lambda, since c is a reference that lives for one
    // pass of the loop only.
    connect(edit, &QLineEdit::textChanged, this, [this, change = c.change] { (this->*change)(); });
    edits_[size_t(i)] = edit;
    ranges_[size_t(i)] = range;
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    grid->addWidget(range, row, 2);
    ++row;
    if (i == kTimer_1Cnt) {
      // The 1 s timers follow the two timer counts.
      LabelTimer1Cnt = NewLabel(this, "LabelTimer1Cnt", Utf8("定时器 1 秒 数量"));
      EditTimer1Cnt = NewEdit(this, "EditTimer1Cnt");
      EditTimer1Cnt->setText("0");
      // This value is computed by UpdateTimerLabels. The edit stays out of edits_, so neither
      // Count nor the key filter deals with it.
      EditTimer1Cnt->setReadOnly(true);
      EditTimer1Cnt->setEnabled(false);
      EditTimer1Cnt->setFocusPolicy(Qt::NoFocus);
      LabelTimer1CntR = NewLabel(this, "LabelTimer1CntR", "?");
      grid->addWidget(LabelTimer1Cnt, row, 0);
      grid->addWidget(EditTimer1Cnt, row, 1);
      grid->addWidget(LabelTimer1CntR, row, 2);
      ++row;
    }
  }
  BitBtnDefault = NewButton(this, "BitBtnDefault", "设为默认值");
  BitBtnOK = NewButton(this, "BitBtnOK", "确定");
  BitBtnOK->setDefault(true);
  BitBtnCancel = NewButton(this, "BitBtnCancel", "取消");
  connect(BitBtnDefault, &QPushButton::clicked, this, &TFormMemAllocation::BitBtnDefaultClick);
  connect(BitBtnOK, &QPushButton::clicked, this, &TFormMemAllocation::BitBtnOKClick);
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(BitBtnDefault);
  buttons->addStretch();
  buttons->addWidget(BitBtnOK);
  buttons->addWidget(BitBtnCancel);
  auto* all = new QVBoxLayout(this);
  // The dialog keeps the layout's preferred size and can't be resized by the user.
  all->setSizeConstraint(QLayout::SetFixedSize);
  all->addLayout(grid);
  all->addSpacing(8);
  all->addLayout(buttons);
}

int TFormMemAllocation::Count(MemCount which) const {
  return ParseCount(ToGbk(edits_[which]->text()), kMemCounts[which].Max);
}

void TFormMemAllocation::SetCount(MemCount which, int n) {
  QLineEdit* edit = edits_[which];
  {
    // The signal is blocked so that the handler runs once, by the direct call below. Otherwise a
    // changed text would run it twice, and an unchanged one would depend on that call alone.
    const QSignalBlocker quiet(edit);
    edit->setText(QString::number(n));
  }
  // The change handler runs also when the text stays as it was.
  (this->*kControls[which].change)();
}

// Count gives -1 for text that is no valid number, so n decides the colour and is also handed to
// the range text, which has to cope with -1.
void TFormMemAllocation::CountChange(MemCount which) {
  const int n = Count(which);
  SetFontColour(edits_[which], n >= 0 ? kValidGreen : kInvalidRed);
  ranges_[which]->setText(FromGbk(CountRangeText(which, n)));
}

// Handles an edit of either timer count against the other one. Zeroing the other goes through
// SetCount, which calls this method again with the roles swapped, so the other edit gets its own
// colour and labels. When the edit is refused, the range labels keep their last accepted texts.
void TFormMemAllocation::TimerChange(MemCount edited, MemCount other) {
  const TimerEdit e = CheckTimerEdit(Count(edited), Count(other));
  if (e.ZeroOther) SetCount(other, 0);
  SetFontColour(edits_[edited], e.Accepted ? kValidGreen : kInvalidRed);
  if (e.Accepted) UpdateTimerLabels();
}

void TFormMemAllocation::UpdateTimerLabels() {
  const ModelLink& link = *PLC->Host().link;
  // For some connected CPU types the ranges aren't shown; which ones is decided by
  // HidesTimerRanges. Only the three range labels are emptied then.
  if (HidesTimerRanges(link.Connected(), link.CPUType())) {
    for (QLabel* label : {LabelTimer_01CntR, LabelTimer_1CntR, LabelTimer1CntR}) label->clear();
    return;
  }
  // The three ranges depend on both counts, so they are written together, along with the derived
  // number of 1 s timers.
  const TimerTexts t = TimerRangeTexts(GetTimer_01Cnt(), GetTimer_1Cnt());
  LabelTimer_01CntR->setText(FromGbk(t.Timer_01Range));
  LabelTimer_1CntR->setText(FromGbk(t.Timer_1Range));
  EditTimer1Cnt->setText(FromGbk(t.Timer1Count));
  LabelTimer1CntR->setText(FromGbk(t.Timer1Range));
}

bool TFormMemAllocation::EditKeyDown(int key) {
  if (key != Qt::Key_Up && key != Qt::Key_Down) return false;
  if (key == Qt::Key_Up)
    focusPreviousChild();
  else
    focusNextChild();
  // Returning true ends the key event here, so the line edit doesn't see Up or Down as well.
  return true;
}

bool TFormMemAllocation::eventFilter(QObject* watched, QEvent* event) {
  // The type is tested first, because the cast to QKeyEvent is valid only for key events. Other
  // events and other objects go on to QDialog.
  if (event->type() == QEvent::KeyPress && std::find(edits_.begin(), edits_.end(), watched) != edits_.end())
    return EditKeyDown(static_cast<QKeyEvent*>(event)->key());
  return QDialog::eventFilter(watched, event);
}

void TFormMemAllocation::BitBtnOKClick() {
  // The counts are read again from the edits, with -1 for an invalid one, so OK judges what is on
  // the screen and not the colours.
  std::array<int, kMemCountNumber> counts{};
  for (int i = 0; i < kMemCountNumber; ++i) counts[size_t(i)] = Count(MemCount(i));
  const MemAllocCheck check = CheckMemCounts(counts);
  if (check.FirstInvalid >= 0) {
    WarningBox(kMsgValueOutOfRange, kMemCounts[size_t(check.FirstInvalid)].WarningCaption);
    edits_[size_t(check.FirstInvalid)]->setFocus();
  }
  // This test doesn't depend on the one above: if both hold, both warnings appear in turn and the
  // focus ends on the 0.01 s edit.
  if (check.TimerOverflow) {
    WarningBox(kMsgTimerSum, kCaptionTimerSum);
    EditTimer_01Cnt->setFocus();
  }
  if (check.Passed()) accept();
}

void TFormMemAllocation::BitBtnDefaultClick() {
  // Writing the first timer default may zero the other timer count for a moment; the loop then
  // writes that count's own default.
  for (int i = 0; i < kMemCountNumber; ++i) SetCount(MemCount(i), kMemCounts[size_t(i)].Default);
}
