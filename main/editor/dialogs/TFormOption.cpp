/*
 * Shows the bits of an option mask as check boxes and two limits as text, and turns them back into
 * values on OK. The constructor makes one box per row of the option table, and the same index then
 * links row, box and mask in both directions. Each showing refills the controls from the three
 * public values, so these must be set before the form is shown. Only OK writes them back, so after
 * Cancel they are as the caller set them.
 */
#include "editor/dialogs/TFormOption.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "editor/dialogs/DialogPanels.h"
#include "platform/QtGbk.h"
#include "tvwin/BtnPanel.h"

TFormOption* FormOption = nullptr;

namespace {

constexpr int kWarningRows = 7;  // the warning boxes stand in columns of seven

// One limit row: label, edit and range label.
void AddLimitRow(QGridLayout* grid, int row, QLabel* label, QLineEdit* edit, QLabel* range) {
  edit->setFixedWidth(56);
  label->setBuddy(edit);
  grid->addWidget(label, row, 0);
  grid->addWidget(edit, row, 1);
  grid->addWidget(range, row, 2);
}

}  // namespace

TFormOption::TFormOption(QWidget* owner) : QDialog(owner) {
  setObjectName("FormOption");
  setWindowTitle(QString::fromUtf8("选项"));
  GroupBox1 = new QGroupBox(QString::fromUtf8("省略警告讯息"), this);
  GroupBox2 = new QGroupBox(QString::fromUtf8("省略语法检查"), this);
  auto* warnings = new QGridLayout(GroupBox1);
  auto* checks = new QHBoxLayout(GroupBox2);
  int warning = 0;
  // Hidden rows get a box too, so CheckBoxes has no gaps and the loops over it need no null test.
  for (size_t i = 0; i < kCheckOptionCount; ++i) {
    const CheckOptionRow& row = kCheckOptionRows[i];
    QGroupBox* group = row.check ? GroupBox2 : GroupBox1;
    auto* box = new QCheckBox(QString::fromUtf8(row.caption), group);
    box->setObjectName(row.box);
    CheckBoxes[i] = box;
    if (row.hidden) {
      box->hide();
    } else if (row.check) {
      checks->addWidget(box);
    } else {
      // Fills a column downwards before starting the next: the tenth visible warning (warning = 9)
      // goes to row 2, column 1. Hidden rows don't count, so they leave no holes.
      warnings->addWidget(box, warning % kWarningRows, warning / kWarningRows);
      ++warning;
    }
  }
  checks->addStretch();

  LabelE = new QLabel(QString::fromUtf8("当错误讯息超过笔数停止"), this);
  EditE = new QLineEdit(this);
  LabelRangeE = new QLabel("[1 .. 50]", this);
  LabelW = new QLabel(QString::fromUtf8("当警告讯息超过笔数停止"), this);
  EditW = new QLineEdit(this);
  LabelRangeW = new QLabel("[1 .. 50]", this);
  auto* limits = new QGridLayout;
  AddLimitRow(limits, 0, LabelE, EditE, LabelRangeE);
  AddLimitRow(limits, 1, LabelW, EditW, LabelRangeW);
  limits->setColumnStretch(3, 1);
  TvBtnPanel = NewOkCancelPanel(this);

  auto* all = new QVBoxLayout(this);
  all->setSizeConstraint(QLayout::SetFixedSize);
  all->setContentsMargins(12, 12, 12, 0);
  all->addWidget(GroupBox1);
  all->addWidget(GroupBox2);
  all->addLayout(limits);
  all->addWidget(TvBtnPanel);

  TvBtnPanel->OnOkClick = [this](QObject*) { TvBtnPanelOkClick(); };
}

QCheckBox* TFormOption::CheckBox(const char* name) const {
  for (QCheckBox* box : CheckBoxes)
    if (box->objectName() == QLatin1String(name)) return box;
  return nullptr;
}

// Refilling at each showing discards ticks and texts left from a cancelled one.
void TFormOption::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

void TFormOption::FormActivate() {
  for (size_t i = 0; i < kCheckOptionCount; ++i)
    CheckBoxes[i]->setChecked((CheckOptions & kCheckOptionRows[i].mask) != 0);
  EditE->setText(QString::number(ErrorLimit));
  EditW->setText(QString::number(WarningLimit));
}

void TFormOption::TvBtnPanelOkClick() {
  // Hidden boxes are read as well: FormActivate ticked them from the mask, so their options pass
  // through OK unchanged although the user can't see them.
  std::array<bool, kCheckOptionCount> checked;
  for (size_t i = 0; i < kCheckOptionCount; ++i) checked[i] = CheckBoxes[i]->isChecked();
  CheckOptions = CheckOptionsOf(checked);
  ErrorLimit = CheckLimitOf(ToGbk(EditE->text()));
  WarningLimit = CheckLimitOf(ToGbk(EditW->text()));
}
