/*
 * Builds the two password dialogs, whose edits share one upper-casing factory. The constructors
 * create the controls, name them and lay them out; no password is checked here. In TFormPasswordA
 * the chosen radio button sets how Edit1 echoes, and each click on either button empties it.
 */
#include "frame/BackupPasswordForms.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "editor/dialogs/DialogPanels.h"
#include "editor/dialogs/PasswordEdits.h"
#include "editor/dialogs/UpperCaseEdit.h"
#include "tvwin/BtnPanel.h"
#include "widgets/NamedControls.h"

// Both pointers start null, and constructing a form does not set them.
TFormPasswordA* FormPasswordA = nullptr;
TFormPasswordB* FormPasswordB = nullptr;

namespace {

QLineEdit* NewEdit(QWidget* owner, const char* name) {
  auto* edit = new QLineEdit(owner);
  edit->setObjectName(name);
  edit->setMinimumWidth(160);
  MakeUpperCaseEdit(edit);
  return edit;
}

}  // namespace

TFormPasswordA::TFormPasswordA(QWidget* owner) : QDialog(owner) {
  using named_controls::NewLabel;
  setObjectName("FormPasswordA");
  setWindowTitle(QString::fromUtf8("密码验证"));
  Edit1 = NewEdit(this, "Edit1");
  MakeMaskedEdit(Edit1);
  LabelRand = NewLabel(this, "LabelRand", "");
  RadioGroup1 = new QGroupBox(QString::fromUtf8("请选择密码种类"), this);
  RadioGroup1->setObjectName("RadioGroup1");
  RadioButton1 = new QRadioButton(QString::fromUtf8("程序密码"), RadioGroup1);
  RadioButton1->setObjectName("RadioButton1");
  // Setting the check from code emits no clicked signal, so RadioButton1Click does not run here;
  // the edit was masked separately above.
  RadioButton1->setChecked(true);
  // The shared parent makes the two buttons exclusive: checking one unchecks the other.
  RadioButton2 = new QRadioButton(QString::fromUtf8("加密式密码"), RadioGroup1);
  RadioButton2->setObjectName("RadioButton2");
  auto* kinds = new QVBoxLayout(RadioGroup1);
  kinds->addWidget(RadioButton1);
  kinds->addWidget(RadioButton2);
  // clicked also fires when the button is already checked, so clicking the current kind again
  // empties the entry too.
  connect(RadioButton1, &QRadioButton::clicked, this, &TFormPasswordA::RadioButton1Click);
  connect(RadioButton2, &QRadioButton::clicked, this, &TFormPasswordA::RadioButton2Click);
  TvBtnPanel1 = NewOkCancelPanel(this);
  TvBtnPanel1->setObjectName("TvBtnPanel1");

  auto* fields = new QFormLayout;
  fields->addRow(NewLabel(this, "Label1", "密码输入: "), Edit1);
  fields->addRow(NewLabel(this, "Label2", "加密键值:"), LabelRand);
  auto* all = new QVBoxLayout(this);
  // The dialog is held at its layout's size hint, so the user cannot resize it.
  all->setSizeConstraint(QLayout::SetFixedSize);
  all->addLayout(fields);
  all->addWidget(RadioGroup1);
  all->addWidget(TvBtnPanel1);
}

void TFormPasswordA::RadioButton1Click() {
  Edit1->setEchoMode(QLineEdit::Password);
  Edit1->clear();
}

void TFormPasswordA::RadioButton2Click() {
  Edit1->setEchoMode(QLineEdit::Normal);
  // Without this, a program password typed masked would become readable on switching to the other
  // kind.
  Edit1->clear();
}

TFormPasswordB::TFormPasswordB(QWidget* owner) : QDialog(owner) {
  using named_controls::NewLabel;
  setObjectName("FormPasswordB");
  setWindowTitle(QString::fromUtf8("产生加密密码"));
  Edit1 = NewEdit(this, "Edit1");
  MakeMaskedEdit(Edit1);
  Edit1->setToolTip(QString::fromUtf8("[ A .. Z & 0 .. 9 ] 6个字符 除能:不输入任何字符."));
  // Unlike Edit1 this edit is not masked, so the key value can be read while it is typed.
  Edit2 = NewEdit(this, "Edit2");
  TvBtnPanel1 = NewOkCancelPanel(this);
  TvBtnPanel1->setObjectName("TvBtnPanel1");

  auto* fields = new QFormLayout;
  fields->addRow(NewLabel(this, "Label1", "程序密码:"), Edit1);
  fields->addRow(NewLabel(this, "Label2", "加密键值:"), Edit2);
  auto* all = new QVBoxLayout(this);
  all->setSizeConstraint(QLayout::SetFixedSize);
  all->addLayout(fields);
  all->addWidget(TvBtnPanel1);
}
