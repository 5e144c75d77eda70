/*
 * Asks where element comments are kept: all in the program, all in the project, or a typed range
 * of elements in one of the two. RBClick shows the range box only while the range choice is
 * checked. On OK the typed text is parsed into Range, and text that cannot be parsed keeps the
 * dialog open. Afterwards the caller reads Mode, and for a range also Range and the two target
 * buttons.
 */
#include "editor/TFormSetDocInLad.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "editor/dialogs/DialogPanels.h"
#include "model/TTvPLC.h"
#include "platform/QtGbk.h"
#include "tvwin/BtnPanel.h"

// The constructor does not set this pointer; whoever creates the dialog has to store it here.
TFormSetDocInLad* FormSetDocInLad = nullptr;

TFormSetDocInLad::TFormSetDocInLad(QWidget* owner) : QDialog(owner) {
  setObjectName("FormSetDocInLad");
  setWindowTitle(QString::fromUtf8("批注范围设定"));
  GroupBox1 = new QGroupBox(this);
  RBDocAllInLad = new QRadioButton(QString::fromUtf8("全部存入程序(PLC)"), GroupBox1);
  RBDocAllInProg = new QRadioButton(QString::fromUtf8("全部存入项目"), GroupBox1);
  RBDocPartInLad = new QRadioButton(QString::fromUtf8("范围设定"), GroupBox1);
  GroupBox2 = new QGroupBox(GroupBox1);
  Label1 = new QLabel(QString::fromUtf8("地址输入:"), GroupBox2);
  Edit1 = new QLineEdit(GroupBox2);
  Edit1->setToolTip("Ex:R0-R100...");
  Edit1->setPlaceholderText("Ex:R0-R100...");
  Edit1->setMinimumWidth(160);
  Label1->setBuddy(Edit1);
  RBPartToLad = new QRadioButton(QString::fromUtf8("存入程序(PLC)"), GroupBox2);
  RBPartToProg = new QRadioButton(QString::fromUtf8("存入项目"), GroupBox2);
  // The range's two buttons sit inside the box of the three choices: each set
  // is a group of its own, or checking one would uncheck the other set.
  auto* choice = new QButtonGroup(this);
  for (QRadioButton* b : {RBDocAllInLad, RBDocAllInProg, RBDocPartInLad}) choice->addButton(b);
  auto* target = new QButtonGroup(this);
  for (QRadioButton* b : {RBPartToLad, RBPartToProg}) target->addButton(b);
  RBDocAllInLad->setChecked(true);
  RBPartToLad->setChecked(true);
  TvBtnPanel1 = NewOkCancelPanel(this);
  TvBtnPanel1->setObjectName("TvBtnPanel1");
  // Its Help button has no topic behind it.
  TvBtnPanel1->SetHelpBtn(true);
  TvBtnPanel1->SetHelpCaption(ToGbk(QString::fromUtf8("说明")));
  // The buttons are as wide as the style draws a push button; the panel asks
  // its layout for room for all three, also while the range part is hidden.
  int width = TvBtnPanel1->BtnWidth();
  // The width starts from the panel's own and can only grow: with 75 set and hints of 70, 90 and
  // 80, all buttons become 90 wide.
  for (const QPushButton* b :
       {TvBtnPanel1->OkButton(), TvBtnPanel1->CancelButton(), TvBtnPanel1->HelpButton()})
    width = std::max(width, b->sizeHint().width());
  TvBtnPanel1->SetBtnWidth(width);

  auto* range = new QGridLayout(GroupBox2);
  range->addWidget(Label1, 0, 0);
  range->addWidget(Edit1, 0, 1);
  range->addWidget(RBPartToLad, 1, 1);
  range->addWidget(RBPartToProg, 2, 1);
  auto* choices = new QVBoxLayout(GroupBox1);
  choices->addWidget(RBDocAllInLad);
  choices->addWidget(RBDocAllInProg);
  choices->addWidget(RBDocPartInLad);
  choices->addWidget(GroupBox2);
  auto* all = new QVBoxLayout(this);
  // Ties the dialog to its layout's size hint, so it grows and shrinks by itself when RBClick
  // shows or hides the range box.
  all->setSizeConstraint(QLayout::SetFixedSize);
  all->setContentsMargins(12, 12, 12, 0);
  all->addWidget(GroupBox1);
  all->addWidget(TvBtnPanel1);

  // clicked comes from the user's action and not from setChecked. Code that checks a button itself
  // must see to it that RBClick runs, as the constructor does below and FormActivate does at each
  // show.
  for (QRadioButton* b : {RBDocAllInLad, RBDocAllInProg, RBDocPartInLad})
    connect(b, &QRadioButton::clicked, this, [this] { RBClick(); });
  TvBtnPanel1->OnOkClick = [this](QObject*) { TvBtnPanel1OkClick(); };
  RBClick();
}

void TFormSetDocInLad::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

void TFormSetDocInLad::FormActivate() { RBClick(); }

void TFormSetDocInLad::RBClick() { GroupBox2->setVisible(RBDocPartInLad->isChecked()); }

// The range choice is tested first, and whole-program is the answer when neither other button is
// checked. The target of a range is not part of the result: RBPartToLad and RBPartToProg must be
// read for it.
DocRangeMode TFormSetDocInLad::Mode() const {
  if (RBDocPartInLad->isChecked()) return DocRangeMode::Range;
  return RBDocAllInProg->isChecked() ? DocRangeMode::AllInProject : DocRangeMode::AllInProgram;
}

void TFormSetDocInLad::TvBtnPanel1OkClick() {
  // The two whole choices need no address, so OK passes without looking at the edit, and Range
  // keeps whatever an earlier OK left in it. Use Range only when Mode returns DocRangeMode::Range.
  if (!RBDocPartInLad->isChecked()) return;
  if (!ParseDocRange(ToGbk(Edit1->text()), *PLC, Range)) {
    Edit1->setFocus();
    setResult(0);  // stays open
  }
}
