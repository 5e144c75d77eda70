// The dialogs of the MA main units of OS 2 and 3: software counters HSC2 and
// HSC3 on X0-X7, retentive outputs; OS 3 adds A/B and P/R counting, the
// signal polarities and the polarity of Y8-Y15.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

#include "EarlyBoxes.h"
#include "EarlyRules.h"
#include "tviocfg/FormIOConfigEarly.h"
#include "tviocfg/IoConfigBlock.h"

namespace {

QLabel* NewSoftwareCounterText() {
  auto* text = new QLabel(QString::fromUtf8("软体计数器"));
  text->setObjectName("StaticText2");
  return text;
}

}  // namespace

TFormIOConfigMA2::TFormIOConfigMA2(QWidget* owner) : EarlyIoConfigForm(iocfg::kFormMA2, owner) {
  StaticText2 = NewSoftwareCounterText();
  // The nulls and the empty list stand where the MA3 and MC dialogs pass their polarity group,
  // extra pages and output boxes.
  BuildFrame(StaticText2, nullptr, {}, nullptr);
}

bool TFormIOConfigMA2::SetCode(unsigned char* block) {
  TakeBlock(block);
  return true;
}

std::span<const iocfg::ModeItem> TFormIOConfigMA2::Modes() const { return iocfg::kModesUD; }

// This dialog has no boxes whose bytes are built only on OK, so the copy goes back as it is.
void TFormIOConfigMA2::TvBtnPanelOkClick(QObject*) { GiveBlockBack(); }

TFormIOConfigMA3::TFormIOConfigMA3(QWidget* owner) : EarlyIoConfigForm(iocfg::kFormMA3, owner) {
  StaticText2 = NewSoftwareCounterText();
  ComboBoxMask = iocfg::NewPolarityBox("ComboBoxMask");
  ComboBoxClear = iocfg::NewPolarityBox("ComboBoxClear");
  ComboBoxAB = iocfg::NewPolarityBox("ComboBoxAB");
  GroupBoxHSCSteup = iocfg::NewBoxGroup(
      "GroupBoxHSCSteup", "HSC2-HSC3 之极性",
      {{"遮没讯号:", ComboBoxMask}, {"清除讯号:", ComboBoxClear}, {"A-B相讯号:", ComboBoxAB}});
  ComboBoxY8_Y15 = iocfg::NewPolarityBox("ComboBoxY8_Y15");
  QGroupBox* outputs = iocfg::NewBoxGroup("GroupBoxOut", "输出极性", {{"Y8-Y15 输出:", ComboBoxY8_Y15}});
  BuildFrame(StaticText2, GroupBoxHSCSteup, {}, outputs);
}

bool TFormIOConfigMA3::SetCode(unsigned char* block) {
  // The copy has to be taken first, because the polarity boxes below are set from it.
  TakeBlock(block);
  // With flags 0xAF, bit 5 is set and bits 6 and 4 are clear: mask shows normal, clear and A-B
  // show inverted. Ma3HscFlags turns these items back into 0xAF.
  const unsigned char flags = BlockCopy()[iocfg::kHscFlags];
  ComboBoxMask->setCurrentIndex(iocfg::PolarityItem(flags, 5));
  ComboBoxClear->setCurrentIndex(iocfg::PolarityItem(flags, 6));
  ComboBoxAB->setCurrentIndex(iocfg::PolarityItem(flags, 4));
  ComboBoxY8_Y15->setCurrentIndex(iocfg::PolarityItem(BlockCopy()[iocfg::kOutputFlags], 4));
  return true;
}

std::span<const iocfg::ModeItem> TFormIOConfigMA3::Modes() const { return iocfg::kModesABUDPR; }

// The polarity choices live only in their boxes until OK, so both bytes must be in the copy before
// GiveBlockBack. Each byte is built afresh from the items; nothing of its old value is kept.
void TFormIOConfigMA3::TvBtnPanelOkClick(QObject*) {
  BlockCopy()[iocfg::kHscFlags] =
      iocfg::Ma3HscFlags(Item(ComboBoxMask), Item(ComboBoxClear), Item(ComboBoxAB));
  BlockCopy()[iocfg::kOutputFlags] = iocfg::Ma3OutputFlags(Item(ComboBoxY8_Y15));
  GiveBlockBack();
}
