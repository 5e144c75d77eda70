/*
 * Builds the go-to dialog and turns what the user picks into a section and a network index.
 * FillUnits has to run before the dialog is used, and again once sections have been added or
 * deleted, because the list items hold bare section pointers. SelectedUnit casts the current
 * item's pointer back, and TargetIndex combines it with the typed number.
 */
#include "editor/TFormGo.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include "editor/core/dialogs/FindFields.h"
#include "editor/core/dialogs/NumberText.h"
#include "editor/dialogs/CenterOnScreen.h"
#include "editor/dialogs/DialogPanels.h"
#include "model/TTvPLC.h"
#include "platform/QtGbk.h"
#include "tvwin/BtnPanel.h"

TFormGo* FormGo = nullptr;

TFormGo::TFormGo(QWidget* owner) : QDialog(owner) {
  setObjectName("FormGo");
  setWindowTitle(QString::fromUtf8("到 ..."));
  LabelUnit = new QLabel(QString::fromUtf8("程序单元列表"), this);
  ListBoxUnit = new QListWidget(this);
  ListBoxUnit->setObjectName("ListBoxUnit");
  ListBoxUnit->setFixedSize(220, 160);
  LabelUnit->setBuddy(ListBoxUnit);
  LabelNum = new QLabel(QString::fromUtf8("网络编号:"), this);
  EditNum = new QLineEdit(this);
  EditNum->setObjectName("EditNum");
  EditNum->setMaximumWidth(80);
  LabelNum->setBuddy(EditNum);
  TvBtnPanel = NewOkCancelPanel(this);

  auto* num = new QGridLayout;
  num->addWidget(LabelNum, 0, 0);
  num->addWidget(EditNum, 0, 1, Qt::AlignLeft);
  num->setColumnStretch(2, 1);
  auto* all = new QVBoxLayout(this);
  all->setSizeConstraint(QLayout::SetFixedSize);
  all->setContentsMargins(12, 12, 12, 0);
  all->addWidget(LabelUnit);
  all->addWidget(ListBoxUnit);
  all->addLayout(num);
  all->addWidget(TvBtnPanel);
}

void TFormGo::FillUnits(const TTvPLC& plc) {
  ListBoxUnit->clear();
  for (const SectionList* list : {&plc.MainSections, &plc.SubSections}) {
    for (int i = 0; i < list->Count(); ++i) {
      auto* item = new QListWidgetItem(FromGbk(list->Strings(i)), ListBoxUnit);
      // Stored as void* because SelectedUnit reads it back as void*; the type put into a QVariant
      // and the type asked of it have to match.
      item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(list->Objects(i))));
    }
  }
  // Row -1 leaves an empty list without a current item, so SelectedUnit gives null.
  ListBoxUnit->setCurrentRow(ListBoxUnit->count() > 0 ? 0 : -1);
  EditNum->clear();
}

TTvSection* TFormGo::SelectedUnit() const {
  const QListWidgetItem* item = ListBoxUnit->currentItem();
  return item != nullptr ? static_cast<TTvSection*>(item->data(Qt::UserRole).value<void*>()) : nullptr;
}

int TFormGo::TargetIndex() const {
  const TTvSection* unit = SelectedUnit();
  return unit != nullptr ? GoToNetIndex(*unit, IntOfText(ToGbk(EditNum->text()), 0)) : -1;
}

void TFormGo::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Runs at each showing, so a dialog kept between uses is centred anew.
  CenterOnScreen(this);
  EditNum->setFocus();
}
