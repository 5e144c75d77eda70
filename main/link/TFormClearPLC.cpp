/*
 * Builds four exclusive choices over an OK/Cancel panel and does no clearing itself: the caller
 * reads the radio buttons after the dialog closes.
 */
#include "link/TFormClearPLC.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "editor/dialogs/DialogPanels.h"
#include "tvwin/BtnPanel.h"

TFormClearPLC* FormClearPLC = nullptr;

namespace {

// The group box must be the parent, since Qt makes radio buttons exclusive among those with the
// same parent.
QRadioButton* Choice(QWidget* group, QLayout* rows, const char* name, const char* caption) {
  auto* b = new QRadioButton(QString::fromUtf8(caption), group);
  b->setObjectName(name);
  rows->addWidget(b);
  return b;
}

}  // namespace

TFormClearPLC::TFormClearPLC(QWidget* owner) : QDialog(owner) {
  setObjectName("FormClearPLC");
  setWindowTitle(QString::fromUtf8("清除PLC资料"));
  auto* group = new QGroupBox(QString::fromUtf8("清除资料选项"), this);
  auto* rows = new QVBoxLayout(group);
  RadioButtonClearAll = Choice(group, rows, "RadioButtonClearAll", "清除全部资料 (初始化)");
  RadioButtonClearLadder = Choice(group, rows, "RadioButtonClearLadder", "只清除程式");
  RadioButtonClearReg = Choice(group, rows, "RadioButtonClearReg", "只清除暂存器");
  RadioButtonClearCoil = Choice(group, rows, "RadioButtonClearCoil", "只清除线圈");
  // Set at construction and not on showing, so a later use opens with the last choice.
  RadioButtonClearAll->setChecked(true);
  TvBtnPanel = NewOkCancelPanel(this);
  auto* all = new QVBoxLayout(this);
  all->setSizeConstraint(QLayout::SetFixedSize);
  all->addWidget(group);
  all->addWidget(TvBtnPanel);
}
