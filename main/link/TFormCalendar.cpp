/*
 * Runs two separate flows over one set of pickers. While the dialog is shown, its reference list
 * is registered with PLC, and a timer decodes the monitored words into the upper pickers and, when
 * the box is ticked, copies the PC's time into the lower ones. The set button goes the other way:
 * it encodes the lower pickers into words and sends them between writes of the control bit. The
 * monitoring_ flag pairs each registration with one removal, whether hiding or destruction comes
 * first.
 */
#include "link/TFormCalendar.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLocale>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "editor/dialogs/DialogPanels.h"
#include "link/core/CalendarWords.h"
#include "model/OperandHelpers.h"
#include "model/TTvPLC.h"
#include "tvutil/MsgBox.h"
#include "tvutil/OperandRef.h"
#include "tvwin/BtnPanel.h"

namespace {

using namespace calendar_words;

constexpr int kStoppedRefused = 4329;  // "PLC在停止方式时,无法设定万年历!"
constexpr int kCalendarCaption = 4328;
constexpr int kRefreshMs = 500;
constexpr uint32_t kBitSettleMs = 100;
// SendBitControl gets these codes as characters, not as the numbers 1 to 4.
constexpr char kDisable = '1', kEnable = '2', kSetOn = '3', kSetOff = '4';
// The order matters: entry 0 is the bit, and entries 1 to 6 feed the clock decoder in sequence.
// The sorted MonitorList is a separate copy, so its order has no effect on decoding.
const char* const kMonitored[] = {"M1952", "R4128", "R4129", "R4130", "R4131", "R4132", "R4133", "R4134"};

// The monitored value of a register reference; 0 when it has no cell.
uint16_t MonitoredWord(const char* ref) {
  unsigned char type = 0;
  uint32_t number = 0;
  uint16_t address = 0;
  // The parse must succeed before its type and number are used for the address. A failure gives 0,
  // which a caller cannot tell from a cell that really holds 0.
  if (!StrToType(ref, type, number) || !TypeToElementAddr(address, type, number)) return 0;
  return address < PLC->ElementStatusTable.size() ? PLC->ElementStatusTable[address] : 0;
}

template <class Picker>
Picker* NewPicker(QWidget* owner, const char* name, bool readOnly) {
  auto* p = new Picker(owner);
  p->setObjectName(name);
  p->setReadOnly(readOnly);
  if (readOnly) p->setButtonSymbols(QAbstractSpinBox::NoButtons);
  return p;
}

QGroupBox* PickerGroup(QWidget* owner, const char* caption, QWidget* date, QWidget* time) {
  auto* group = new QGroupBox(QString::fromUtf8(caption), owner);
  auto* rows = new QGridLayout(group);
  rows->addWidget(date, 0, 0);
  rows->addWidget(time, 0, 1);
  return group;
}

}  // namespace

TFormCalendar::TFormCalendar(std::function<QDateTime()> now, QWidget* owner)
    : QDialog(owner), now_(std::move(now)) {
  setObjectName("FormCalendar");
  setWindowTitle(QString::fromUtf8("万年历"));
  const QString longDate = QLocale().dateFormat(QLocale::LongFormat);
  DateTimePickerPLCDate = NewPicker<QDateEdit>(this, "DateTimePickerPLCDate", true);
  DateTimePickerPLCDate->setDisplayFormat(longDate);
  DateTimePickerPLCTime = NewPicker<QTimeEdit>(this, "DateTimePickerPLCTime", true);
  DateTimePickerSetupDate = NewPicker<QDateEdit>(this, "DateTimePickerSetupDate", false);
  DateTimePickerSetupTime = NewPicker<QTimeEdit>(this, "DateTimePickerSetupTime", false);
  for (QTimeEdit* t : {DateTimePickerPLCTime, DateTimePickerSetupTime}) t->setDisplayFormat("HH:mm:ss");
  CheckBoxUsedPC = new QCheckBox(QString::fromUtf8("使用PC时间"), this);
  CheckBoxUsedPC->setObjectName("CheckBoxUsedPC");
  CheckBoxUsedPC->setChecked(true);
  BitBtnSetup = new QPushButton(QString::fromUtf8("设定至PLC"), this);
  BitBtnSetup->setObjectName("BitBtnSetup");
  TvBtnPanel = NewOkCancelPanel(this);
  TvBtnPanel->SetOkBtn(false);
  TimerRefresh = new QTimer(this);
  TimerRefresh->setObjectName("TimerRefresh");
  TimerRefresh->setInterval(kRefreshMs);

  QGroupBox* setup = PickerGroup(this, "设定时间", DateTimePickerSetupDate, DateTimePickerSetupTime);
  auto* setupRows = static_cast<QGridLayout*>(setup->layout());
  setupRows->addWidget(CheckBoxUsedPC, 1, 0);
  setupRows->addWidget(BitBtnSetup, 1, 1);
  auto* all = new QVBoxLayout(this);
  all->setSizeConstraint(QLayout::SetFixedSize);
  all->addWidget(PickerGroup(this, "PLC目前时间", DateTimePickerPLCDate, DateTimePickerPLCTime));
  all->addWidget(setup);
  all->addWidget(TvBtnPanel);

  // Qt emits clicked for the user's clicks and not for setChecked, so FormCreate has to call the
  // handler itself to match the initial tick.
  connect(CheckBoxUsedPC, &QCheckBox::clicked, this, [this] { CheckBoxUsedPCClick(); });
  connect(BitBtnSetup, &QPushButton::clicked, this, [this] { BitBtnSetupClick(); });
  connect(TimerRefresh, &QTimer::timeout, this, [this] { TimerRefreshTimer(); });
  // Comes last because it writes the four pickers and reads the check box, which must exist by
  // then.
  FormCreate();
}

// The list is withdrawn from PLC here, while MonitorList still exists; members are destroyed after
// this body.
TFormCalendar::~TFormCalendar() { FormDestroy(); }

void TFormCalendar::FormCreate() {
  MonitorList.Sorted = true;
  for (const char* ref : kMonitored) MonitorList.Add(ref);
  const QDateTime pc = now_();
  // The upper pickers start with the PC's time too, and keep it until a tick decodes a valid date.
  DateTimePickerPLCDate->setDate(pc.date());
  DateTimePickerPLCTime->setTime(pc.time());
  DateTimePickerSetupDate->setDate(pc.date());
  DateTimePickerSetupTime->setTime(pc.time());
  CheckBoxUsedPCClick();
}

void TFormCalendar::FormDestroy() { FormDeactivate(); }

void TFormCalendar::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

void TFormCalendar::hideEvent(QHideEvent* event) {
  FormDeactivate();
  QDialog::hideEvent(event);
}

void TFormCalendar::FormActivate() {
  // Qt can send a show event again, for instance when a minimised window is restored; the list
  // must not be registered twice.
  if (monitoring_) return;
  monitoring_ = true;
  TimerRefresh->start();
  PLC->AddMonitorList(&MonitorList);
}

void TFormCalendar::FormDeactivate() {
  if (!monitoring_) return;
  monitoring_ = false;
  TimerRefresh->stop();
  PLC->RemoveMonitorList(&MonitorList);
}

void TFormCalendar::CheckBoxUsedPCClick() {
  const bool own = !CheckBoxUsedPC->isChecked();
  DateTimePickerSetupDate->setEnabled(own);
  DateTimePickerSetupTime->setEnabled(own);
}

void TFormCalendar::TimerRefreshTimer() {
  uint16_t words[6];
  // The offset of 1 skips the bit, so words[0] comes from R4128 and words[5] from R4133.
  for (int i = 0; i < 6; ++i) words[i] = MonitoredWord(kMonitored[1 + i]);
  const ClockTime t = FromRegisters(words);
  const QDate date(t.year, t.month, t.day);
  if (date.isValid()) {
    DateTimePickerPLCDate->setDate(date);
    DateTimePickerPLCTime->setTime(QTime(t.hour, t.minute, t.second, 0));
  }
  // While ticked, the lower pickers follow the PC, so a setting sends a time that is normally at
  // most one tick old.
  if (CheckBoxUsedPC->isChecked()) {
    const QDateTime pc = now_();
    DateTimePickerSetupDate->setDate(pc.date());
    DateTimePickerSetupTime->setTime(pc.time());
  }
}

void TFormCalendar::BitBtnSetupClick() {
  if (!PLC->IsRun()) {
    InformationBox(kStoppedRefused, kCalendarCaption);
    return;
  }
  // Date and time are taken once, before anything is sent, so later changes in the pickers cannot
  // mix into the sequence.
  const QDate d = DateTimePickerSetupDate->date();
  const QTime t = DateTimePickerSetupTime->time();
  const ClockTime chosen{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
  // The remainder turns Sunday's 7 into 0 and leaves Monday 1 to Saturday 6 as they are.
  const auto words = ToRegisters(chosen, d.dayOfWeek() % 7);  // Qt counts Monday 1 .. Sunday 7
  // The whole sequence runs before a refusal is told.
  PLC->TellRefusedWrite([&words] {
    bool written = PLC->TellNotTaken(PLC->SendBitControl(kWriteBit, kDisable));
    // The call stands to the left of "&& written" so that it runs even when an earlier step
    // failed. With the operands swapped, one failure would skip the remaining writes and leave the
    // bit without its OFF and its enabling.
    written = PLC->TellNotTaken(PLC->SendBitControl(kWriteBit, kSetOn)) && written;
    written =
        PLC->TellNotTaken(PLC->WriteRegisters(kFirstRegister, words.data(), false, kClockWords)) && written;
    written = PLC->TellNotTaken(PLC->SendBitControl(kWriteBit, kSetOff)) && written;
    PLC->Host().timers->Pause(kBitSettleMs);
    return PLC->TellNotTaken(PLC->SendBitControl(kWriteBit, kEnable)) && written;
  });
}
