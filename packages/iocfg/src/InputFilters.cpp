// The input-filter groups of the input page: a filter time with its unit, or
// for X0-X15 a filter frequency shared by the four groups.
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>

#include "FormBoxes.h"
#include "InOutRules.h"
#include "LaterFormTraits.h"
#include "platform/QtGbk.h"
#include "tviocfg/FormIOConfig4.h"
#include "tviocfg/Iocfgutl.h"

namespace {

// Builds the filter rows of the input page, fills them from the configuration block and writes
// changes back. The handlers of all row controls pass a group number and an event to
// SetInFXGClick, which reads the controls again and stores one byte. The first four groups share
// one frequency, kept in bits 4-6 of the first group's byte, while mode, time and unit belong to
// each group's own byte. The handlers do nothing while loading_ is set, which lets InitInFScrn
// fill the controls without storing half-filled rows.
constexpr int kFrequencyGroups = 4;
constexpr int kAllFrequencies = 8;
enum FilterEvent {
  kTimeChosen = 0,
  kFrequencyChosen = 1,
  kTimeText = 2,
  kUnitChanged = 3,
  kFrequencyChanged = 4
};

// clang-format off
constexpr const char* kGroupLabels[6] = {"X0~X3:", "X4~X7:", "X8~X11:", "X12~X15:", "X16~X23:", "X24~X35:"};
constexpr const char* kSuffix[6] = {"X0G", "X4G", "X8G", "X12G", "X16G", "X24G"};
constexpr const char* kFrequencies[kAllFrequencies] = {"1.8M", "921K", "460K", "230K", "115K", "57K", "28K", "14K"};
// clang-format on

int Tag(QObject* sender) { return sender->property("Tag").toInt(); }

// Selects an item without running the box's change handler; without the blocker, setting the four
// frequency boxes from SetInFXGClick would call back into it.
void SelectQuietly(QComboBox* box, int index) {
  const QSignalBlocker quiet(box);
  // An invalid QVariant removes the dynamic property, so a mark left by typing does not outlive
  // the new selection.
  box->setProperty("typed", QVariant());
  box->setCurrentIndex(index);
}

}  // namespace

QWidget* LaterIoConfigForm::BuildFilterGroups() {
  auto* outer = new QGroupBox(QString::fromUtf8("输入滤波数值设定"));
  outer->setObjectName("GroupBox2");
  auto* grid = new QGridLayout(outer);
  grid->setContentsMargins(6, 2, 6, 2);
  grid->setVerticalSpacing(1);
  // Forms with fewer frequencies drop entries from the front of the list: with 6 of 8 the offset
  // is 2 and the box starts at "460K".
  const int listOffset = kAllFrequencies - Traits().frequencies;
  for (int g = 0; g < Traits().filterGroups; ++g) {
    // A group without a frame of its own: six framed rows do not fit the page.
    auto* group = new QWidget;
    group->setObjectName(QStringLiteral("GroupBox%1").arg(3 + g));
    auto* row = new QHBoxLayout(group);
    row->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QString::fromLatin1(kGroupLabels[g]));
    label->setFixedWidth(64);
    row->addWidget(label);
    const QString suffix = QString::fromLatin1(kSuffix[g]);
    auto* time = new QLineEdit;
    time->setObjectName("EditInFtm" + suffix);
    time->setToolTip(QStringLiteral("[1~15]"));
    time->setProperty("Tag", g);
    time->setMaximumWidth(40);
    // textChanged also fires for changes made by code, so clearing the field in SetInFXGClick
    // comes back through this handler.
    connect(time, &QLineEdit::textChanged, this, [this, time] { EditInFtmXGChange(time); });
    EditInFtm[size_t(g)] = time;
    if (g < kFrequencyGroups) {
      auto* byTime = new QRadioButton(QString::fromUtf8("时间:"));
      byTime->setObjectName("RadioButtonInFtm" + suffix);
      byTime->setProperty("Tag", g);
      // Switching between the two buttons toggles both of them; only the one that goes on is acted
      // upon, which gives one event per choice.
      connect(byTime, &QRadioButton::toggled, this, [this, byTime](bool on) {
        if (on) RadioButtonInFtmXGClick(byTime);
      });
      QComboBox* unit = iocfg::NewFormBox("ComboBoxInFtb" + suffix, this,
                                          [this](QComboBox* b) { ComboBoxInFtbXGChange(b); });
      unit->setProperty("Tag", g);
      {
        const QSignalBlocker quiet(unit);
        unit->addItems({QStringLiteral("x0.1mS"), QStringLiteral("mS")});
      }
      iocfg::MakeTypable(unit, this, [this](QComboBox* b) { ComboBoxInFtbXGChange(b); });
      // Both radio buttons end up as children of the row's widget, so Qt makes them exclusive
      // within that row and not across the groups.
      auto* byFrequency = new QRadioButton(QString::fromUtf8("频率:"));
      byFrequency->setObjectName("RadioButtonInFfq" + suffix);
      byFrequency->setProperty("Tag", g);
      connect(byFrequency, &QRadioButton::toggled, this, [this, byFrequency](bool on) {
        if (on) RadioButtonInFfqXGClick(byFrequency);
      });
      QComboBox* frequency = iocfg::NewFormBox("ComboBoxInFfq" + suffix, this,
                                               [this](QComboBox* b) { ComboBoxInFfqXGChange(b); });
      frequency->setProperty("Tag", g);
      {
        const QSignalBlocker quiet(frequency);
        for (int i = listOffset; i < kAllFrequencies; ++i)
          frequency->addItem(QString::fromLatin1(kFrequencies[i]));
      }
      iocfg::MakeTypable(frequency, this, [this](QComboBox* b) { ComboBoxInFfqXGChange(b); });
      RadioButtonInFtm[size_t(g)] = byTime;
      RadioButtonInFfq[size_t(g)] = byFrequency;
      ComboBoxInFtb[size_t(g)] = unit;
      ComboBoxInFfq[size_t(g)] = frequency;
      row->addWidget(byTime);
      row->addWidget(time);
      row->addWidget(unit);
      row->addWidget(byFrequency);
      row->addWidget(frequency);
      row->addWidget(new QLabel(QStringLiteral("Hz")));
    } else {
      // Groups from the fifth on have a time only. Their entries in the radio button and combo box
      // arrays are not set here, so code must test g against kFrequencyGroups before using those.
      row->addWidget(new QLabel(QString::fromUtf8("时间:")));
      row->addWidget(time);
      row->addWidget(new QLabel(QStringLiteral("mS")));
    }
    row->addStretch(1);
    grid->addWidget(group, g, 0);
  }
  return outer;
}

void LaterIoConfigForm::RadioButtonInFtmXGClick(QObject* Sender) {
  if (!loading_) SetInFXGClick(Tag(Sender), kTimeChosen);
}
void LaterIoConfigForm::RadioButtonInFfqXGClick(QObject* Sender) {
  if (!loading_) SetInFXGClick(Tag(Sender), kFrequencyChosen);
}
void LaterIoConfigForm::EditInFtmXGChange(QObject* Sender) {
  if (!loading_) SetInFXGClick(Tag(Sender), kTimeText);
}
void LaterIoConfigForm::ComboBoxInFtbXGChange(QObject* Sender) {
  if (!loading_) SetInFXGClick(Tag(Sender), kUnitChanged);
}
void LaterIoConfigForm::ComboBoxInFfqXGChange(QObject* Sender) {
  if (!loading_) SetInFXGClick(Tag(Sender), kFrequencyChanged);
}

// Stores the state of group g after one of the FilterEvent changes. The event decides only which
// controls are enabled and whether the shared frequency is written; the values come from the
// controls themselves.
void LaterIoConfigForm::SetInFXGClick(int g, int event) {
  if (g < 0 || g >= Traits().filterGroups) return;
  const int listOffset = kAllFrequencies - Traits().frequencies;
  bool frequencyMode = false;
  int unit = 0, frequency = 0;
  QLineEdit* timeEdit = EditInFtm[size_t(g)];
  if (g < kFrequencyGroups) {
    // Only a change of mode switches the enabled state: time and unit belong to one mode, the
    // frequency box to the other.
    if (event == kTimeChosen || event == kFrequencyChosen) {
      const bool byTime = event == kTimeChosen;
      timeEdit->setEnabled(byTime);
      ComboBoxInFtb[size_t(g)]->setEnabled(byTime);
      ComboBoxInFfq[size_t(g)]->setEnabled(!byTime);
    }
    // For the later groups this stays false and the unit stays 0, so their byte is written with
    // bit 7 clear.
    frequencyMode = RadioButtonInFfq[size_t(g)]->isChecked();
    unit = ItemIndex(ComboBoxInFtb[size_t(g)]);
    frequency = ItemIndex(ComboBoxInFfq[size_t(g)]);
  }
  // FilterByte stores the time less one, so 16 becomes 15, the nibble that FilterOfByte reads as
  // frequency mode. A typed time ends at 15 and can't produce it.
  int time = 16;  // frequency mode: low nibble 15
  if (frequencyMode) {
    timeEdit->clear();  // its change handler stores the same byte
  } else {
    // An empty time stores nothing, as an invalid one does.
    const iocfg::TimeText parsed = iocfg::ParseFilterTime(ToGbk(timeEdit->text()).c_str(), time);
    // Returning here keeps the last stored time while the user has emptied the field to type a new
    // one, or has just switched to time mode with no time entered.
    if (parsed == iocfg::TimeText::Empty) return;
    if (parsed == iocfg::TimeText::Invalid) {
      // The clearing runs this method again through the text handler; that inner call finds an
      // empty time and returns, so the block is untouched.
      timeEdit->clear();
      return;
    }
  }
  unsigned char* filter = block_.data() + iocfg::kInFilter;
  // The frequency is common to the four groups, so the other boxes follow the changed one and the
  // value goes into the first group's byte, whichever group was used.
  if (event == kFrequencyChanged && g < kFrequencyGroups) {
    for (int i = 0; i < kFrequencyGroups; ++i) {
      QComboBox* box = ComboBoxInFfq[size_t(i)];
      if (i == g && ItemIndex(box) < 0) continue;  // keep what the user is typing
      SelectQuietly(box, frequency);
    }
    filter[0] = iocfg::FrequencyByte(filter[0], frequency, listOffset);
    return;
  }
  // Bits 4-6 are kept, so storing a time or mode for group 0 does not disturb the shared
  // frequency.
  filter[g] = iocfg::FilterByte(filter[g], unit, time);
}

// Fills the capture boxes, the filter rows and the RUN input box from the block. Texts and radio
// buttons are set with their signals live, so the caller must have loading_ set or the handlers
// would write to the block during the fill.
void LaterIoConfigForm::InitInFScrn() {
  for (int n = 0; n < Traits().inputs; ++n) GetXFiltDef(block_.data(), n / 8, n % 8, CheckBoxInFX[size_t(n)]);
  const int listOffset = kAllFrequencies - Traits().frequencies;
  const unsigned char* filter = block_.data() + iocfg::kInFilter;
  for (int g = 0; g < Traits().filterGroups; ++g) {
    // Each group takes mode, time and unit from its own byte but the frequency from the first
    // byte, so the four frequency boxes agree.
    const iocfg::FilterView v = iocfg::FilterOfByte(filter[g], filter[0], listOffset);
    EditInFtm[size_t(g)]->setText(QString::fromLatin1(v.time.c_str()));
    if (g >= kFrequencyGroups) continue;
    RadioButtonInFtm[size_t(g)]->setChecked(!v.frequencyMode);
    RadioButtonInFfq[size_t(g)]->setChecked(v.frequencyMode);
    SelectQuietly(ComboBoxInFtb[size_t(g)], v.unitItem);
    SelectQuietly(ComboBoxInFfq[size_t(g)], v.frequencyItem);
    EditInFtm[size_t(g)]->setEnabled(!v.frequencyMode);
    ComboBoxInFtb[size_t(g)]->setEnabled(!v.frequencyMode);
    ComboBoxInFfq[size_t(g)]->setEnabled(v.frequencyMode);
  }
  SelectQuietly(ComboBoxXPointRun, iocfg::RunItemOfPoint(block_[iocfg::kRunInputPoint], Traits().inputs));
}
