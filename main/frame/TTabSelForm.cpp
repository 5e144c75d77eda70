/*
 * Builds the modal choice that OpenTableEditor shows when a table's words differ from the
 * controller's registers; once accepted, the caller reads RadioButtonSelPLC alone to pick the
 * side.
 */
#include "frame/TTabSelForm.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "editor/dialogs/DialogPanels.h"
#include "tvwin/BtnPanel.h"

TTabSelForm* TabSelForm = nullptr;

TTabSelForm::TTabSelForm(QWidget* owner) : QDialog(owner) {
  setObjectName("TabSelForm");
  setWindowTitle(QString::fromUtf8("PLC表格内容与项目表格内容不一致"));
  GroupBox1 = new QGroupBox(QString::fromUtf8("请选择"), this);
  GroupBox1->setObjectName("GroupBox1");
  RadioButtonSelPLC = new QRadioButton(
      QString::fromUtf8("进入PLC表格内容(待确认完成后,项目与PLC表格内容一并修改)"), GroupBox1);
  RadioButtonSelPLC->setObjectName("RadioButtonSelPLC");
  RadioButtonSelTab = new QRadioButton(
      QString::fromUtf8("进入项目表格(待编修完成确认后,项目与PLC表格内容一并同步更改)"), GroupBox1);
  RadioButtonSelTab->setObjectName("RadioButtonSelTab");
  // Sharing GroupBox1 as parent makes the buttons exclusive, so with one checked here, an
  // unchecked RadioButtonSelPLC means the project's table.
  RadioButtonSelPLC->setChecked(true);
  auto* choices = new QVBoxLayout(GroupBox1);
  choices->addWidget(RadioButtonSelPLC);
  choices->addWidget(RadioButtonSelTab);
  TvBtnPanel1 = NewOkCancelPanel(this);

  auto* all = new QVBoxLayout(this);
  // The dialog keeps to its size hint, so it fits the long captions and cannot be resized.
  all->setSizeConstraint(QLayout::SetFixedSize);
  all->setContentsMargins(16, 16, 16, 0);
  all->addWidget(GroupBox1);
  all->addWidget(TvBtnPanel1);
}
