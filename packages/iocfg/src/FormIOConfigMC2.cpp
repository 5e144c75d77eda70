// The dialog of the MC main units of OS 2: hardware counters HSC0-HSC1 on
// their fixed inputs, software counters HSC2-HSC7, rising-edge interrupts on
// X0-X7 and the retentive outputs.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "EarlyRules.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "tviocfg/FormIOConfigEarly.h"
#include "tviocfg/Iocfgutl.h"

namespace {

// Counters below this number are hardware counters; the tabs from HSC2 on are software counters.
constexpr int kHardwareCounters = 2;
constexpr unsigned char kRising = 0;

}  // namespace

TFormIOConfigMC2::TFormIOConfigMC2(QWidget* owner) : EarlyIoConfigForm(iocfg::kFormMC2, owner) {
  StaticTextHSCMode = new QLabel;
  StaticTextHSCMode->setObjectName("StaticTextHSCMode");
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
    // toggled also fires when code changes the box, which is why CheckBoxIntClick tests loading_.
    connect(check, &QCheckBox::toggled, this, [this, check] { CheckBoxIntClick(check); });
    CheckBoxInt[size_t(n)] = check;
    grid->addWidget(check, n, 0);
    grid->addWidget(new QLabel(QString::fromUtf8("正缘")), n, 1);
  }
  grid->setColumnStretch(2, 1);
  auto* page = new QVBoxLayout(TabSheetINT);
  page->addWidget(GroupBoxInt);
  page->addStretch(1);
  QWidget* const between[] = {TabSheetINT};
  BuildFrame(StaticTextHSCMode, nullptr, between, nullptr);
}

bool TFormIOConfigMC2::SetCode(unsigned char* block) {
  TakeBlock(block);
  // GetXIntDef gets the check boxes to set, and each change would run CheckBoxIntClick. Without
  // this flag, loading would write to the interrupt definitions it is just reading.
  loading_ = true;
  for (int n = 0; n < int(CheckBoxInt.size()); ++n)
    GetXIntDef(BlockCopy(), Inputs(), n, CheckBoxInt[size_t(n)], nullptr);
  loading_ = false;
  return true;
}

// Modes() picks its list by hardware_, so this has to run for a tab before that tab's list is
// asked for, and counter_ must already be the tab's counter.
void TFormIOConfigMC2::PrepareTab() {
  hardware_ = counter_ < kHardwareCounters;
  StaticTextHSCMode->setText(
      FromGbk(LoadStr(hardware_ ? iocfg::str::kHardwareCounter : iocfg::str::kSoftwareCounter)));
}

std::span<const iocfg::ModeItem> TFormIOConfigMC2::Modes() const {
  if (hardware_) return iocfg::kModesABUD;
  return iocfg::kModesUD;
}

void TFormIOConfigMC2::CheckBoxIntClick(QObject* Sender) {
  if (loading_) return;
  auto* check = static_cast<QCheckBox*>(Sender);
  const int n = check->property("Tag").toInt();
  // A cleared box gives its interrupt up. A ticked one is stored only if CheckResource accepts the
  // input, named "X3" for box 3; otherwise the tick is taken back.
  if (!check->isChecked()) {
    ClearIntDef(BlockCopy(), Inputs(), n, ListView, 0);
  } else if (CheckResource(BlockCopy(), Inputs(), Format("X%d", n).c_str())) {
    SetXIntDef(BlockCopy(), Inputs(), n, kRising, ListView);
  } else {
    check->setChecked(false);  // runs this handler again for the unchecked box
  }
}

// The interrupt handlers write to the copy at each click, so nothing is left to collect here.
void TFormIOConfigMC2::TvBtnPanelOkClick(QObject*) { GiveBlockBack(); }
