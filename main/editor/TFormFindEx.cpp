/*
 * Builds the search dialog from two tables, one for the kinds and one for their group switches,
 * and turns the state of its boxes into the mask and text a search needs. The tables' order ties
 * everything together: a box's index in KindBoxes is its row in kFindKindRows, and the groups
 * address their members by those indexes. The selected tab tells which of the two searches is
 * meant. Each show selects the old text again, so typing replaces it.
 */
#include "editor/TFormFindEx.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "editor/dialogs/DialogPanels.h"
#include "editor/dialogs/UpperCaseEdit.h"
#include "platform/QtGbk.h"
#include "tvwin/BtnPanel.h"

TFormFindEx* FormFindEx = nullptr;

namespace {

// The group must already have a layout, as Group gives it, because the button is added to
// group->layout(). Radio buttons with the same parent exclude each other, so each group box holds
// a choice of its own.
QRadioButton* Radio(QWidget* group, const char* name, const char* caption, bool checked = false) {
  auto* button = new QRadioButton(QString::fromUtf8(caption), group);
  button->setObjectName(name);
  button->setChecked(checked);
  group->layout()->addWidget(button);
  return button;
}

QGroupBox* Group(const char* name, const char* title, QWidget* parent) {
  auto* group = new QGroupBox(QString::fromUtf8(title), parent);
  group->setObjectName(name);
  // Constructed with the group as its parent, the layout installs itself there and belongs to it,
  // so no pointer is kept.
  new QVBoxLayout(group);
  return group;
}

QCheckBox* Box(const char* name, const char* caption, bool checked, QWidget* parent) {
  auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
  box->setObjectName(name);
  box->setChecked(checked);
  return box;
}

}  // namespace

TFormFindEx::TFormFindEx(QWidget* owner) : QDialog(owner) {
  setObjectName("FormFindEx");
  setWindowTitle(QString::fromUtf8("寻找"));
  LabelFindStr = new QLabel(QString::fromUtf8("寻找编号:"), this);
  EditFindStr = new QLineEdit(this);
  EditFindStr->setObjectName("EditFindStr");
  MakeUpperCaseEdit(EditFindStr);
  LabelFindStr->setBuddy(EditFindStr);

  // The kinds: a column per group switch with its members indented below it.
  GroupBoxKind = new QGroupBox(QString::fromUtf8("类别"), this);
  GroupBoxKind->setObjectName("GroupBoxKind");
  auto* kinds = new QGridLayout(GroupBoxKind);
  // All kind boxes must exist before the next loop, which picks them out of KindBoxes by index to
  // place them under their group.
  for (size_t i = 0; i < kFindKindCount; ++i) {
    const FindKindRow& row = kFindKindRows[i];
    KindBoxes[i] = Box(row.box, row.caption, row.checked, GroupBoxKind);
  }
  for (size_t g = 0; g < GroupBoxes.size(); ++g) {
    const FindGroupRow& row = kFindGroupRows[g];
    QCheckBox* group = Box(row.box, row.caption, true, GroupBoxKind);
    GroupBoxes[g] = group;
    auto* column = new QVBoxLayout;
    column->addWidget(group);
    auto* members = new QVBoxLayout;
    members->setContentsMargins(20, 0, 0, 0);
    for (size_t k = 0; k < row.count; ++k) members->addWidget(KindBoxes[row.first + k]);
    column->addLayout(members);
    column->addStretch();
    kinds->addLayout(column, 0, int(g));
    // The signal is clicked rather than toggled, so only the user's click spreads to the members
    // and a setChecked from code doesn't. It works one way: changing a member leaves the switch as
    // it is. The row is captured by value. With first 4 and count 3, a click would set boxes 4, 5
    // and 6.
    connect(group, &QCheckBox::clicked, this, [this, row](bool on) {
      for (size_t k = 0; k < row.count; ++k) KindBoxes[row.first + k]->setChecked(on);
    });
  }
  // This box goes into the grid's second row, under the last group's column; with three groups
  // that is column 2.
  kinds->addWidget(KindBoxes[kFindReadOperandsRow], 1, int(GroupBoxes.size()) - 1);

  TabControl = new QTabWidget(this);
  TabControl->setObjectName("TabControl");
  auto* editorPage = new QWidget(TabControl);
  editorPage->setObjectName("TabSheetEditor");
  auto* editorRow = new QHBoxLayout(editorPage);
  QGroupBox* range = Group("GroupBoxRange", "范围", editorPage);
  RadioButtonSelect = Radio(range, "RadioButtonSelect", "选取范围");
  RadioButtonAll = Radio(range, "RadioButtonAll", "全部", true);
  QGroupBox* origin = Group("GroupBoxOrigin", "起始位址", editorPage);
  RadioButtonProgram = Radio(origin, "RadioButtonProgram", "程式单元");
  RadioButtonCursor = Radio(origin, "RadioButtonCursor", "游标位置", true);
  QGroupBox* direction = Group("GroupBoxDirection", "寻找方向", editorPage);
  RadioButtonSearchUp = Radio(direction, "RadioButtonSearchUp", "往上方");
  RadioButtonSearchDown = Radio(direction, "RadioButtonSearchDown", "往下方", true);
  for (QGroupBox* g : {range, origin, direction}) editorRow->addWidget(g);

  auto* projectPage = new QWidget(TabControl);
  projectPage->setObjectName("TabSheetProject");
  auto* projectRow = new QHBoxLayout(projectPage);
  QGroupBox* units = Group("GroupBoxProject", "范围", projectPage);
  RadioButtonProjectOpen = Radio(units, "RadioButtonProjectOpen", "已开启的程式单元");
  RadioButtonProjectAll = Radio(units, "RadioButtonProjectAll", "专案全部", true);
  RadioButtonProjectDisp = Radio(units, "RadioButtonProjectDisp", "正在显示的程序单元");
  projectRow->addWidget(units);
  projectRow->addStretch();
  // The order of these two calls fixes the tab indexes that SetFindScope and EditorScope rely on:
  // 0 for the editor, 1 for the project.
  TabControl->addTab(editorPage, QString::fromUtf8("寻找"));
  TabControl->addTab(projectPage, QString::fromUtf8("专案中寻找"));

  TvBtnPanel = NewOkCancelPanel(this);

  auto* text = new QHBoxLayout;
  text->addWidget(LabelFindStr);
  text->addWidget(EditFindStr, 1);
  auto* all = new QVBoxLayout(this);
  all->setSizeConstraint(QLayout::SetFixedSize);
  all->setContentsMargins(12, 12, 12, 0);
  all->addLayout(text);
  all->addWidget(GroupBoxKind);
  all->addWidget(TabControl);
  all->addWidget(TvBtnPanel);
}

// Compares object names exactly, case included, first among the kinds and then among the group
// switches.
QCheckBox* TFormFindEx::CheckBox(const char* name) const {
  for (QCheckBox* box : KindBoxes)
    if (box->objectName() == QLatin1String(name)) return box;
  for (QCheckBox* box : GroupBoxes)
    if (box->objectName() == QLatin1String(name)) return box;
  return nullptr;
}

// Only the kind boxes count. A ticked group switch whose members are all cleared adds nothing to
// the mask.
uint16_t TFormFindEx::GetFindMask() const {
  std::array<bool, kFindKindCount> checked;
  for (size_t i = 0; i < kFindKindCount; ++i) checked[i] = KindBoxes[i]->isChecked();
  return FindMaskOf(checked);
}

void TFormFindEx::SetFindScope(bool editor) { TabControl->setCurrentIndex(editor ? 0 : 1); }

bool TFormFindEx::EditorScope() const { return TabControl->currentIndex() == 0; }

AnsiString TFormFindEx::FindText() const { return ToGbk(EditFindStr->text()); }

// The text is decoded before it is upper-cased, and that order matters. The second byte of a GBK
// character can equal a small ASCII letter, so raising raw bytes could turn 0x61 into 0x41 and
// make a different character.
void TFormFindEx::SetFindText(const AnsiString& text) { EditFindStr->setText(FromGbk(text).toUpper()); }

void TFormFindEx::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

void TFormFindEx::FormActivate() {
  EditFindStr->selectAll();
  EditFindStr->setFocus();
}
