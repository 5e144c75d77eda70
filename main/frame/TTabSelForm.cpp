#include "frame/TTabSelForm.h"

#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "editor/dialogs/DialogPanels.h"
#include "platform/StringTable.h"
#include "tvwin/BtnPanel.h"

TTabSelForm* TabSelForm = nullptr;

namespace {

constexpr int kTableEditCaption = 4100;  // "表格编辑"

}  // namespace

TTabSelForm::TTabSelForm(QWidget* owner) : QDialog(owner) {
  setObjectName("TabSelForm");
  setWindowTitle(QString::fromStdString(LoadStrUtf8(kTableEditCaption)));
  Label1 = new QLabel(QString::fromUtf8("PLC表格内容与项目表格内容不一致"), this);
  RadioButtonSelPLC =
      new QRadioButton(QString::fromUtf8("进入PLC表格内容(待确认完成后,项目与PLC表格内容一并修改)"), this);
  RadioButtonSelPLC->setObjectName("RadioButtonSelPLC");
  RadioButtonSelTab = new QRadioButton(
      QString::fromUtf8("进入项目表格(待编修完成确认后,项目与PLC表格内容一并同步更改)"), this);
  RadioButtonSelTab->setObjectName("RadioButtonSelTab");
  RadioButtonSelPLC->setChecked(true);
  TvBtnPanel1 = NewOkCancelPanel(this);

  auto* all = new QVBoxLayout(this);
  all->setSizeConstraint(QLayout::SetFixedSize);
  all->setContentsMargins(16, 16, 16, 0);
  all->addWidget(Label1);
  all->addWidget(RadioButtonSelPLC);
  all->addWidget(RadioButtonSelTab);
  all->addWidget(TvBtnPanel1);
}
