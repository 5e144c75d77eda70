// The dialog of the MC main units of OS 3: hardware counters or timers
// HSC0-HSC3, software counters HSC2-HSC7, interrupts on X0-X15 with their
// edge, the digital filter, signal and output polarities, pulse outputs and
// retentive outputs.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "EarlyBoxes.h"
#include "EarlyRules.h"
#include "FormBoxes.h"
#include "HscRules.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "tviocfg/FormIOConfigEarly.h"
#include "tviocfg/Iocfgutl.h"

namespace {

constexpr int kHardwareCounters = 4;
// Only the lists of HSC2 and HSC3 have this item; for HSC4-HSC7 the software type is item 0 of a
// one-item list.
constexpr int kTypeSoftware = 2;  // third type item of HSC2 and HSC3
constexpr int kPairs = 4;

QString Str(int id) { return FromGbk(LoadStr(id)); }

void FillTypes(QComboBox* box, std::initializer_list<int> ids, int item) {
  // Clearing and refilling would run ComboBoxHSCTypeChange on a half-filled list. Since the
  // signals are blocked, the caller has to run that handler itself afterwards.
  const QSignalBlocker quiet(box);
  box->clear();
  for (int id : ids) box->addItem(Str(id));
  box->setCurrentIndex(item);
}

}  // namespace

TFormIOConfigMC3::TFormIOConfigMC3(QWidget* owner) : EarlyIoConfigForm(iocfg::kFormMC3, owner) {
  ComboBoxHSCType =
      iocfg::NewFormBox("ComboBoxHSCType", this, [this](QComboBox* b) { ComboBoxHSCTypeChange(b); });
  ComboBoxMask = iocfg::NewPolarityBox("ComboBoxMask");
  ComboBoxClear = iocfg::NewPolarityBox("ComboBoxClear");
  ComboBoxAB = iocfg::NewPolarityBox("ComboBoxAB");
  GroupBoxHSCSteup = iocfg::NewBoxGroup(
      "GroupBoxHSCSteup", "HSC0-HSC3 之极性",
      {{"遮没讯号:", ComboBoxMask}, {"清除讯号:", ComboBoxClear}, {"A-B相讯号:", ComboBoxAB}});
  QWidget* const between[] = {BuildInputPage()};
  BuildFrame(ComboBoxHSCType, GroupBoxHSCSteup, between, BuildOutputBoxes());
  // findChild sees only what already belongs to the form, so the lookup waits until BuildFrame is
  // done. It gives null if no label has this name.
  Label1 = findChild<QLabel*>("Label1");
}

QWidget* TFormIOConfigMC3::BuildInputPage() {
  TabSheetINT = new QWidget;
  TabSheetINT->setObjectName("TabSheetINT");
  TabSheetINT->setWindowTitle(QString::fromUtf8("输入设定"));
  GroupBoxInt = new QGroupBox(QString::fromUtf8("中断设定"));
  GroupBoxInt->setObjectName("GroupBoxInt");
  auto* grid = new QGridLayout(GroupBoxInt);
  for (int n = 0; n < int(CheckBoxInt.size()); ++n) {
    auto* check = new QCheckBox(QString::fromUtf8("使用INT%1 (X%1)").arg(n));
    check->setObjectName(QStringLiteral("CheckBoxInt%1").arg(n));
    check->setProperty("Tag", n);
    connect(check, &QCheckBox::toggled, this, [this, check] { CheckBoxIntClick(check); });
    QComboBox* edge = iocfg::NewFormBox(QStringLiteral("ComboBoxInt%1").arg(n), this,
                                        [this](QComboBox* box) { ComboBoxIntChange(box); });
    edge->setProperty("Tag", n);
    {
      // The first item added becomes current and would run ComboBoxIntChange, which uses
      // CheckBoxInt[n], and that is stored only further down. The inner scope ends the blocking
      // once the items are in.
      const QSignalBlocker quiet(edge);
      edge->addItems({QString::fromUtf8("正缘"), QString::fromUtf8("负缘"), QString::fromUtf8("正,负缘")});
    }
    CheckBoxInt[size_t(n)] = check;
    ComboBoxInt[size_t(n)] = edge;
    // Two blocks of eight rows: n = 11 lands in row 3, with the check box in column 2 and its edge
    // box in column 3.
    grid->addWidget(check, n % 8, n / 8 * 2);
    grid->addWidget(edge, n % 8, n / 8 * 2 + 1);
  }
  // The order is part of the stored format: FilterFreqByte stores the item index, so 64K is stored
  // as 3.
  ComboBoxFeq = iocfg::NewPickBox("ComboBoxFeq", {"512K", "256K", "128K", "64K", "32K", "16K", "8K", "4K"});
  GroupBoxInFeq = iocfg::NewBoxGroup("GroupBoxInFeq", "数位滤波频率", {{"X0-X15 :", ComboBoxFeq}});
  auto* page = new QVBoxLayout(TabSheetINT);
  page->addWidget(GroupBoxInt);
  page->addWidget(GroupBoxInFeq);
  page->addStretch(1);
  return TabSheetINT;
}

QWidget* TFormIOConfigMC3::BuildOutputBoxes() {
  auto* side = new QWidget;
  auto* column = new QVBoxLayout(side);
  column->setContentsMargins(0, 0, 0, 0);
  static constexpr const char* kPulseLabels[kPairs] = {
      "PSO0 (Y0-Y1):", "PSO1 (Y2-Y3):", "PSO2 (Y4-Y5):", "PSO3 (Y6-Y7):"};
  static constexpr const char* kPulseNames[kPairs] = {"ComboBoxPSO0", "ComboBoxPSO1", "ComboBoxPSO2",
                                                      "ComboBoxPSO3"};
  static constexpr const char* kSenseLabels[kPairs] = {
      "Y0-Y1 输出:", "Y2-Y3 输出:", "Y4-Y5 输出:", "Y6-Y7 输出:"};
  static constexpr const char* kSenseNames[kPairs] = {"ComboBoxPSOP0", "ComboBoxPSOP1", "ComboBoxPSOP2",
                                                      "ComboBoxPSOP3"};
  for (int k = 0; k < kPairs; ++k) {
    // The item index is the two-bit code PsoModeByte stores, so the order must stay. No item is
    // also stored as 3, "not used" here.
    ComboBoxPSO[size_t(k)] = iocfg::NewPickBox(kPulseNames[k], {"P/R输出", "U/D输出", "A/B输出", "不使用"});
    ComboBoxPSOP[size_t(k)] = iocfg::NewPolarityBox(kSenseNames[k]);
  }
  ComboBoxY8_Y15 = iocfg::NewPolarityBox("ComboBoxY8_Y15");
  column->addWidget(iocfg::NewBoxGroup("GroupBox", "高速脉波输出",
                                       {{kPulseLabels[0], ComboBoxPSO[0]},
                                        {kPulseLabels[1], ComboBoxPSO[1]},
                                        {kPulseLabels[2], ComboBoxPSO[2]},
                                        {kPulseLabels[3], ComboBoxPSO[3]}}));
  column->addWidget(iocfg::NewBoxGroup("GroupBoxOut", "输出极性",
                                       {{kSenseLabels[0], ComboBoxPSOP[0]},
                                        {kSenseLabels[1], ComboBoxPSOP[1]},
                                        {kSenseLabels[2], ComboBoxPSOP[2]},
                                        {kSenseLabels[3], ComboBoxPSOP[3]},
                                        {"Y8-Y15 输出:", ComboBoxY8_Y15}}));
  column->addStretch(1);
  return side;
}

bool TFormIOConfigMC3::SetCode(unsigned char* block) {
  TakeBlock(block);
  // Filling the interrupt boxes fires their handlers, which would otherwise write back to the copy
  // while it is being read.
  loading_ = true;
  for (int n = 0; n < int(CheckBoxInt.size()); ++n)
    GetXIntDef(BlockCopy(), Inputs(), n, CheckBoxInt[size_t(n)], ComboBoxInt[size_t(n)]);
  const unsigned char flags = BlockCopy()[iocfg::kHscFlags];
  ComboBoxMask->setCurrentIndex(iocfg::PolarityItem(flags, 5));
  ComboBoxClear->setCurrentIndex(iocfg::PolarityItem(flags, 6));
  ComboBoxAB->setCurrentIndex(iocfg::PolarityItem(flags, 4));
  // Bits 0-3 belong to the four output pairs and bit 4 to Y8-Y15. 0xF5 shows normal, inverted,
  // normal, inverted, and normal for Y8-Y15.
  const unsigned char outputs = BlockCopy()[iocfg::kOutputFlags];
  for (int k = 0; k < kPairs; ++k) {
    ComboBoxPSO[size_t(k)]->setCurrentIndex(iocfg::PsoItem(BlockCopy()[iocfg::kPsoMode], k));
    ComboBoxPSOP[size_t(k)]->setCurrentIndex(iocfg::PolarityItem(outputs, k));
  }
  ComboBoxY8_Y15->setCurrentIndex(iocfg::PolarityItem(outputs, 4));
  ComboBoxFeq->setCurrentIndex(iocfg::FilterItem(BlockCopy()[iocfg::kFilterFreq]));
  loading_ = false;
  return true;
}

void TFormIOConfigMC3::TabControlHSCChange(QObject*) {
  // Showing a tab runs the same handlers as a user's choice. With loading_ set,
  // ComboBoxHSCModeChange doesn't clear the definitions of the counter being shown.
  loading_ = true;
  // Set before the handlers below run, since they work on counter_ and not on the tab.
  counter_ = TabCounter();
  const int n = counter_;
  const unsigned char c = GetHSCTCode(BlockCopy(), n);
  // Bit 7 of the code tells a counter from a timer.
  const bool counts = c & 0x80;
  if (n < 2) {
    FillTypes(ComboBoxHSCType, {iocfg::str::kHardwareCounter, iocfg::str::kHardwareTimer},
              counts ? iocfg::kTypeCounter : iocfg::kTypeTimer);
  } else if (n < kHardwareCounters) {
    // The code alone can't tell a software counter from an unused hardware one, so an input must
    // serve the counter too. 0x8F with a U/D input shows as software; 0x8F with no input shows as
    // a hardware counter.
    const bool software = (c & 0x0F) == 0x0F && iocfg::ShownCounterKind(BlockCopy(), Inputs(), n) != ckNone;
    FillTypes(ComboBoxHSCType,
              {iocfg::str::kHardwareCounter, iocfg::str::kHardwareTimer, iocfg::str::kSoftwareCounter},
              !counts    ? iocfg::kTypeTimer
              : software ? kTypeSoftware
                         : iocfg::kTypeCounter);
  } else {
    FillTypes(ComboBoxHSCType, {iocfg::str::kSoftwareCounter}, 0);
  }
  iocfg::PaintEnabled(ComboBoxHSCType, n < kHardwareCounters);
  // Called by hand, because FillTypes blocked the signal. This fills the mode list and, through
  // ComboBoxHSCModeChange, the signal panel.
  ComboBoxHSCTypeChange(ComboBoxHSCType);
  QComboBox* focus = ComboBoxHSCType->isEnabled() ? ComboBoxHSCType : ComboBoxHSCMode;
  if (focus->isVisible()) focus->setFocus();
  loading_ = false;
}

// Refills the mode list for the chosen type, stores the code that goes with it, then hands over to
// ComboBoxHSCModeChange. hardware_ starts as false and is set only for the hardware counter and
// timer types.
void TFormIOConfigMC3::ComboBoxHSCTypeChange(QObject*) {
  hardware_ = false;
  const int n = counter_;
  const unsigned char c = GetHSCTCode(BlockCopy(), n);
  const int type = Item(ComboBoxHSCType);
  // Worked out before anything changes, because it comes from the counter's inputs, and
  // ComboBoxHSCModeChange clears those when the user chose the type.
  const int softwareItem = iocfg::SoftwareModeItem(iocfg::ShownCounterKind(BlockCopy(), Inputs(), n));
  const auto fillSoftware = [this, softwareItem] {
    FillModes({iocfg::str::kModeUD, iocfg::str::kModePR, iocfg::str::kModeAB, iocfg::str::kNotUsed},
              softwareItem);
  };
  // HSC4-HSC7 have no type to choose, so no code is stored for a type; only ComboBoxHSCModeChange
  // updates it.
  if (n >= kHardwareCounters) {
    fillSoftware();
    iocfg::PaintEnabled(ComboBoxHSCMode, true);
  } else {
    unsigned char code = c;
    if (type == iocfg::kTypeCounter) {
      const iocfg::TypeChoice choice = iocfg::HsctCodeForType(c, type);
      // choice.modeItem and the mode functions work with indexes into this list, so its order must
      // match them. The + 1 to + 3 rely on the string ids of a mode's variants being consecutive.
      FillModes({iocfg::str::kModeUD, iocfg::str::kModeUD + 1, iocfg::str::kModePR, iocfg::str::kModePR + 1,
                 iocfg::str::kModeAB, iocfg::str::kModeAB + 1, iocfg::str::kModeAB + 2,
                 iocfg::str::kModeAB + 3, iocfg::str::kNotUsed},
                choice.modeItem);
      iocfg::PaintEnabled(ComboBoxHSCMode, true);
      hardware_ = true;
      code = choice.code;
    } else if (type == iocfg::kTypeTimer) {
      // A timer has no counting mode: the list stays empty with no item, and the box is disabled.
      FillModes({}, -1);
      iocfg::PaintEnabled(ComboBoxHSCMode, false);
      hardware_ = true;
      code = 0;
    } else if (type == kTypeSoftware) {
      fillSoftware();
      iocfg::PaintEnabled(ComboBoxHSCMode, true);
      // Bit 7 set and the low four bits all set is the pattern TabControlHSCChange reads back as a
      // software counter.
      code = 0x8F;
    }
    // Stored before the mode handler runs, because that handler reads the code again and builds on
    // it.
    SetHSCTCode(BlockCopy(), n, code);
  }
  ComboBoxHSCModeChange(ComboBoxHSCMode);
}

// An index means different things in the two lists: item 1 is the second U/D mode for a hardware
// counter but P/R for a software one. hardware_ must therefore match the list now in the box.
int TFormIOConfigMC3::ModeKind() const { return iocfg::KindOfModeItem(hardware_, Item(ComboBoxHSCMode)); }

void TFormIOConfigMC3::ComboBoxHSCModeChange(QObject*) {
  const int n = counter_;
  // A mode chosen by the user drops the inputs defined for the old one. While a tab is loading
  // they must stay, as they are what is being shown.
  if (!loading_) ClearHSCTDef(BlockCopy(), Inputs(), n, ListView, 0);
  const int item = Item(ComboBoxHSCMode);
  // The new code is derived from the stored one, so the type's code has to be in the copy by now.
  SetHSCTCode(BlockCopy(), n, iocfg::HsctCodeForMode(GetHSCTCode(BlockCopy(), n), hardware_, item));
  ShowCounterKind(ModeKind(), iocfg::PictureOfModeItem(hardware_, item), hardware_);
}

void TFormIOConfigMC3::CheckBoxIntClick(QObject* Sender) {
  if (loading_) return;
  auto* check = static_cast<QCheckBox*>(Sender);
  const int n = check->property("Tag").toInt();
  QComboBox* edge = ComboBoxInt[size_t(n)];
  if (!check->isChecked()) {
    ClearIntDef(BlockCopy(), Inputs(), n, ListView, 0);
  } else if (CheckResource(BlockCopy(), Inputs(), Format("X%d", n).c_str())) {
    // The edge is stored as the item index: 0 rising, 1 falling, 2 both.
    SetXIntDef(BlockCopy(), Inputs(), n, (unsigned char)Item(edge), ListView);
  } else {
    check->setChecked(false);  // runs this handler again for the unchecked box
  }
  // Reads the box again instead of using the earlier test, since a refused input has unchecked it
  // meanwhile.
  edge->setEnabled(check->isChecked());
}

void TFormIOConfigMC3::ComboBoxIntChange(QObject* Sender) {
  if (loading_) return;
  const int n = Sender->property("Tag").toInt();
  // An edge picked for an unused interrupt isn't stored yet; CheckBoxIntClick reads it when the
  // box is ticked. CheckResource isn't asked again, because the ticked box already passed it or
  // was loaded from the block.
  if (CheckBoxInt[size_t(n)]->isChecked())
    SetXIntDef(BlockCopy(), Inputs(), n, (unsigned char)Item(ComboBoxInt[size_t(n)]), ListView);
}

// Counters and interrupts are already in the copy, written by their handlers. Only the polarities,
// pulse outputs and filter wait for OK, and they must be stored before GiveBlockBack.
void TFormIOConfigMC3::TvBtnPanelOkClick(QObject*) {
  unsigned char* b = BlockCopy();
  // The old byte goes in as well, because its bits 0-3 have no box here and must survive.
  b[iocfg::kHscFlags] =
      iocfg::Mc3HscFlags(b[iocfg::kHscFlags], Item(ComboBoxMask), Item(ComboBoxClear), Item(ComboBoxAB));
  const int pulse[kPairs] = {Item(ComboBoxPSO[0]), Item(ComboBoxPSO[1]), Item(ComboBoxPSO[2]),
                             Item(ComboBoxPSO[3])};
  const int sense[kPairs] = {Item(ComboBoxPSOP[0]), Item(ComboBoxPSOP[1]), Item(ComboBoxPSOP[2]),
                             Item(ComboBoxPSOP[3])};
  // With only PSO2 used, as P/R, the items 3, 3, 0, 3 give 0xCF.
  b[iocfg::kPsoMode] = iocfg::PsoModeByte(pulse);
  // Items 1, 1, 0, 1 with Y8-Y15 normal give 0xFB: only bit 2, for Y4-Y5, is clear.
  b[iocfg::kOutputFlags] = iocfg::Mc3OutputFlags(sense, Item(ComboBoxY8_Y15));
  b[iocfg::kFilterFreq] = iocfg::FilterFreqByte(Item(ComboBoxFeq));
  GiveBlockBack();
}
