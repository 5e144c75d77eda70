#include "link/TFormPLCSysBack.h"

#include <QGridLayout>
#include <QLabel>

#include "frame/NamedControls.h"

TFormPLCSysBack* FormPLCSysBack = nullptr;

using named_controls::NewLabel;

TFormPLCSysBack::TFormPLCSysBack(QWidget* owner) : QDialog(owner) {
  setObjectName("FormPLCSysBack");
  setWindowTitle(QString::fromUtf8("数据传输"));
  LabelbBackPLCSys = NewLabel(this, "LabelbBackPLCSys", "PLC系统资料");
  LabelBackLad = NewLabel(this, "LabelBackLad", "程序");
  LabelBackDiscr = NewLabel(this, "LabelBackDiscr", "一般接点");
  LabelBackSDiscr = NewLabel(this, "LabelBackSDiscr", "特殊接点");
  LabelBackReg = NewLabel(this, "LabelBackReg", "一般缓存器");
  LabelBackSReg = NewLabel(this, "LabelBackSReg", "特殊缓存器");
  LabelBackTCReg = NewLabel(this, "LabelBackTCReg", "T/C缓存器");
  LabelBackFReg = NewLabel(this, "LabelBackFReg", "档案缓存器");
  LabelBackLHint = NewLabel(this, "LabelBackLHint", "");
  LabelBackDHint = NewLabel(this, "LabelBackDHint", "");
  LabelBackSDHint = NewLabel(this, "LabelBackSDHint", "");
  LabelBackRHint = NewLabel(this, "LabelBackRHint", "");
  LabelBackSRHint = NewLabel(this, "LabelBackSRHint", "");
  LabelBackTCRHint = NewLabel(this, "LabelBackTCRHint", "");
  LabelBackFRHint = NewLabel(this, "LabelBackFRHint", "");
  auto* grid = new QGridLayout(this);
  grid->addWidget(LabelbBackPLCSys, 0, 0);
  const SysBackArea areas[] = {SysBackArea::Ladder,           SysBackArea::Bits,
                               SysBackArea::SpecialBits,      SysBackArea::Registers,
                               SysBackArea::SpecialRegisters, SysBackArea::TimerCounter,
                               SysBackArea::FileRegisters};
  int row = 1;
  for (SysBackArea area : areas) {
    grid->addWidget(AreaLabel(area), row, 0);
    HintLabel(area)->setMinimumWidth(110);
    grid->addWidget(HintLabel(area), row, 1);
    ++row;
  }
}

QLabel* TFormPLCSysBack::AreaLabel(SysBackArea area) const {
  QLabel* const labels[] = {LabelBackLad,  LabelBackDiscr, LabelBackSDiscr, LabelBackReg,
                            LabelBackSReg, LabelBackTCReg, LabelBackFReg};
  return labels[size_t(area)];
}

QLabel* TFormPLCSysBack::HintLabel(SysBackArea area) const {
  QLabel* const hints[] = {LabelBackLHint,  LabelBackDHint,   LabelBackSDHint, LabelBackRHint,
                           LabelBackSRHint, LabelBackTCRHint, LabelBackFRHint};
  return hints[size_t(area)];
}
