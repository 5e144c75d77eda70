/*
 * Offers the choice between ASCII, QVD and no output preview, and tells the text table editors
 * which one holds. The choice is kept nowhere but in the radio buttons, so it lasts as long as the
 * dialog object. CurrentTextPreviewFormat reads it through the global pointer, which starts out
 * null.
 */
#include "tables/TFormASCIIPOut.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "editor/dialogs/DialogPanels.h"
#include "tvwin/BtnPanel.h"

TFormASCIIPOut* FormASCIIPOut = nullptr;

namespace {

QRadioButton* NewRadio(QWidget* parent, const char* caption, const char* name) {
  auto* radio = new QRadioButton(QString::fromUtf8(caption), parent);
  radio->setObjectName(name);
  return radio;
}

}  // namespace

TFormASCIIPOut::TFormASCIIPOut(QWidget* owner) : QDialog(owner) {
  setObjectName("FormASCIIPOut");
  setWindowTitle(QString::fromUtf8("输出预览"));
  GroupBox = new QGroupBox(QString::fromUtf8("请选择输出预览格式"), this);
  RadioButtonPRT = NewRadio(GroupBox, "ASCII 格式输出预览", "RadioButtonPRT");
  RadioButtonQVD = NewRadio(GroupBox, "QVD 格式输出预览", "RadioButtonQVD");
  RadioButtonNone = NewRadio(GroupBox, "无输出预览格式", "RadioButtonNone");
  // Radio buttons with the same parent exclude one another, so from here on exactly one of the
  // three is checked.
  RadioButtonPRT->setChecked(true);
  auto* radios = new QVBoxLayout(GroupBox);
  for (QRadioButton* r : {RadioButtonPRT, RadioButtonQVD, RadioButtonNone}) radios->addWidget(r);

  TvBtnPanel = NewOkCancelPanel(this);
  auto* all = new QVBoxLayout(this);
  all->setContentsMargins(12, 12, 12, 0);
  all->addWidget(GroupBox);
  all->addWidget(TvBtnPanel);
  all->setSizeConstraint(QLayout::SetFixedSize);  // a fixed dialog border
}

// ASCII is what remains when neither of the other two is checked, so it needs no test of its own.
TextPreviewFormat TFormASCIIPOut::PreviewFormat() const {
  if (RadioButtonQVD->isChecked()) return pfQVD;
  if (RadioButtonNone->isChecked()) return pfNone;
  return pfASCII;
}

TextPreviewFormat CurrentTextPreviewFormat() {
  return FormASCIIPOut ? FormASCIIPOut->PreviewFormat() : pfASCII;
}
