/*
 * Builds the backup check boxes from one table and keeps their state and the window's placement in
 * the settings store. The constructor ends with FormCreate, which loads both, and the destructor
 * runs FormDestroy, which saves them. placed_ ties loading, showing and saving together: it tells
 * whether the window has a place worth keeping.
 */
#include "frame/TFormPLCSysBackSet.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>

#include "editor/dialogs/CenterOnScreen.h"
#include "editor/dialogs/DialogPanels.h"
#include "tvutil/Reg.h"
#include "tvwin/BtnPanel.h"

TFormPLCSysBackSet* FormPLCSysBackSet = nullptr;

namespace {

// Position and size.
constexpr unsigned short kPlacement = 3;

// One row for each check box. The constructor, FormCreate and FormDestroy all loop over kBoxes, so
// a new box needs its member and a row here, and nothing else in those loops.
struct Box {
  QCheckBox* TFormPLCSysBackSet::*box;
  const char* name;
  const char* caption;
  const char* value;  // its settings value
  bool program;       // in the program group, else in the memory group
};
// clang-format off
constexpr Box kBoxes[] = {
  {&TFormPLCSysBackSet::LabelBackLad,    "LabelBackLad",    "程序",        "BackLad",    true},
  {&TFormPLCSysBackSet::LabelBackPLCSys, "LabelBackPLCSys", "PLC系统状态", "BackPLCSys", true},
  {&TFormPLCSysBackSet::LabelBackDiscr,  "LabelBackDiscr",  "一般接点",    "BackDiscr",  false},
  {&TFormPLCSysBackSet::LabelBackSDiscr, "LabelBackSDiscr", "特殊接点",    "BackSDiscr", false},
  {&TFormPLCSysBackSet::LabelBackReg,    "LabelBackReg",    "一般缓存器",  "BackReg",    false},
  {&TFormPLCSysBackSet::LabelBackSReg,   "LabelBackSReg",   "特殊缓存器",  "BackSReg",   false},
  {&TFormPLCSysBackSet::LabelBackTCReg,  "LabelBackTCReg",  "T/C缓存器",   "BackTCReg",  false},
  {&TFormPLCSysBackSet::LabelBackFReg,   "LabelBackFReg",   "档案缓存器",  "BackFReg",   false},
};
// clang-format on

}  // namespace

TFormPLCSysBackSet::TFormPLCSysBackSet(QWidget* owner) : QDialog(owner) {
  setObjectName("FormPLCSysBackSet");
  setWindowTitle(QString::fromUtf8("设定"));
  FormSysBackLadSet = new QGroupBox(QString::fromUtf8("程序备份设定"), this);
  FormSysBackLadSet->setObjectName("FormSysBackLadSet");
  FormSysBackMemSet = new QGroupBox(QString::fromUtf8("内存备份设定"), this);
  FormSysBackMemSet->setObjectName("FormSysBackMemSet");
  auto* programs = new QVBoxLayout(FormSysBackLadSet);
  auto* memory = new QVBoxLayout(FormSysBackMemSet);
  for (const Box& b : kBoxes) {
    QGroupBox* group = b.program ? FormSysBackLadSet : FormSysBackMemSet;
    auto* box = new QCheckBox(QString::fromUtf8(b.caption), group);
    box->setObjectName(b.name);
    box->setChecked(true);
    (b.program ? programs : memory)->addWidget(box);
    this->*(b.box) = box;
  }
  TvBtnPanel1 = NewOkCancelPanel(this);
  TvBtnPanel1->setObjectName("TvBtnPanel1");
  auto* all = new QVBoxLayout(this);
  all->addWidget(FormSysBackLadSet);
  all->addWidget(FormSysBackMemSet);
  all->addWidget(TvBtnPanel1);
  // Has to come after the loop above, since it reaches each box through its member pointer.
  FormCreate();
}

// The boxes are child widgets, deleted only in the base class destructor, so FormDestroy can still
// read them here.
TFormPLCSysBackSet::~TFormPLCSysBackSet() { FormDestroy(); }

void TFormPLCSysBackSet::FormCreate() {
  Reg.LoadForm(this, kPlacement);
  // Only a stored position moves the window.
  placed_ = testAttribute(Qt::WA_Moved);
  for (const Box& b : kBoxes) {
    bool checked = true;
    // A value that is missing or unreadable counts as checked.
    if (!Reg.LoadBoolean("", b.value, checked)) checked = true;
    (this->*(b.box))->setChecked(checked);
  }
}

void TFormPLCSysBackSet::FormDestroy() {
  // A run that never showed the window leaves the next one without a place.
  if (placed_) Reg.SaveForm(this, kPlacement);
  // Stores the state the boxes have at destruction, whichever button closed the dialog last.
  for (const Box& b : kBoxes) Reg.SaveBoolean("", b.value, (this->*(b.box))->isChecked());
}

void TFormPLCSysBackSet::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only the first show without a stored place goes on; later shows keep the position the window
  // has.
  if (placed_) return;
  placed_ = true;
  const QWidget* over = QApplication::activeWindow();
  // The dialog may itself be the active window by now, and centring it over itself would mean
  // nothing.
  if (over == nullptr || over == this) return CenterOnScreen(this);
  adjustSize();
  // Half the dialog's frame is taken from the other window's centre: a centre of (500, 400) and a
  // frame of 300 by 200 give (350, 300).
  move(over->frameGeometry().center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
}
