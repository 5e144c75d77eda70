// The print dialog's controls and layout.
#include "print/TFormPrintEx.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/QtGbk.h"
#include "print/TTvReportEx.h"
#include "tvwin/BtnPanel.h"
#include "widgets/NamedControls.h"

// Cleared by the destructor when it points to the dialog being destroyed.
TFormPrintEx* FormPrintEx = nullptr;

namespace {

using named_controls::NewButton;
using named_controls::NewLabel;

// The five selection lists by kind: list, page caption and action names.
struct KindPage {
  // Object name of the list. An entry's index in kKindPages is its kind, the same index used for
  // SelectionLists, the action arrays and the font controls, so reordering the table shifts them
  // together.
  const char* list;
  const char* page;
  const char* selectAll;
  const char* add;
  const char* fontButton;
  const char* fontText;
};
// clang-format off
constexpr KindPage kKindPages[] = {
  {"ListViewLad",     "解题网络",  "ActionLadSelectAll",     "ActionLadAdd",     "SBLadFont",     "STLadFont"},
  {"ListViewComment", "批注/说明", "ActionCommentSelectAll", "ActionCommentAdd", "SBCommentFont", "STCommentFont"},
  {"ListViewTable",   "表格",      "ActionTableSelectAll",   "ActionTableAdd",   "SBTableFont",   "STTableFont"},
  {"ListViewStatus",  "监视页",    "ActionStatusSelectAll",  "ActionStatusAdd",  "SBStatusFont",  "STStatusFont"},
  {"ListViewOther",   "系统/其它", "ActionOtherSelectAll",   "ActionOtherAdd",   "SBOtherFont",   "STOtherFont"},
};
// clang-format on

template <class Box>
Box* NewBox(QWidget* owner, const char* name, const char* caption) {
  // Works for a Box built from a text and a parent, here QCheckBox and QRadioButton. The caption
  // is UTF-8 and the owner deletes the box.
  auto* box = new Box(QString::fromUtf8(caption), owner);
  box->setObjectName(name);
  return box;
}

QAction* NewAction(QWidget* owner, const char* name, const char* caption) {
  auto* action = new QAction(QString::fromUtf8(caption), owner);
  action->setObjectName(name);
  owner->addAction(action);
  return action;
}

QToolButton* ActionButton(QWidget* owner, QAction* action) {
  auto* button = new QToolButton(owner);
  // The button is named after its action: ActionLadAdd gives ActionLadAddButton.
  button->setObjectName(action->objectName() + "Button");
  // With a default action the button takes over its text and enabled state, so UpdateActions need
  // only deal with the action.
  button->setDefaultAction(action);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return button;
}

QTreeWidget* NewListView(QWidget* owner, const char* name) {
  auto* list = new QTreeWidget(owner);
  list->setObjectName(name);
  list->setColumnCount(2);
  list->setHeaderLabels({QString::fromUtf8("类别"), QString::fromUtf8("项目")});
  list->setRootIsDecorated(false);
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Entries stay where they are inserted. The chosen list depends on this, since its order is the
  // print order that the move actions change.
  list->setSortingEnabled(false);
  list->header()->setStretchLastSection(true);
  return list;
}

QSpinBox* NewMarginEdit(QWidget* owner, const char* name) {
  auto* edit = new QSpinBox(owner);
  edit->setObjectName(name);
  // The suffix is display only; value() still returns the plain number of millimetres.
  edit->setSuffix(" mm");
  return edit;
}

}  // namespace

// The order of the build steps matters, as the control pointers have no value before their step.
// PageControl is the parent of the pages, BuildLists makes the lists and actions that
// SelectionPage places, and BuildButtons lays out what the others made. Settings, font texts and
// action states come last, once the controls exist.
TFormPrintEx::TFormPrintEx(QWidget* owner) : QDialog(owner), Report(std::make_unique<TTvReportEx>()) {
  setObjectName("FormPrintEx");
  setWindowTitle(QString::fromUtf8("打印"));
  PageControl = new QTabWidget(this);
  PageControl->setObjectName("PageControl");
  BuildLists();
  BuildOptionPages();
  BuildFormatPage();
  BuildButtons();
  resize(780, 500);
  LoadSettings();
  RefreshFontTexts();
  UpdateActions();
}

TFormPrintEx::~TFormPrintEx() {
  // Saving works here because child widgets and Report are destroyed only after this body has
  // ended.
  SaveSettings();
  if (FormPrintEx == this) FormPrintEx = nullptr;
}

// Makes the lists and their actions with the dialog as parent for now; SelectionPage and
// BuildButtons later put them into layouts, which moves the lists to their new parents.
void TFormPrintEx::BuildLists() {
  ListViewPrintItem = NewListView(this, "ListViewPrintItem");
  ActionItemSelectAll = NewAction(this, "ActionItemSelectAll", "全选");
  ActionItemRemove = NewAction(this, "ActionItemRemove", "移除");
  ActionMoveUp = NewAction(this, "ActionMoveUp", "上移");
  ActionMoveDown = NewAction(this, "ActionMoveDown", "下移");
  connect(ActionItemSelectAll, &QAction::triggered, this, [this] { SelectAll(ListViewPrintItem, true); });
  connect(ActionItemRemove, &QAction::triggered, this, [this] { ItemRemove(); });
  connect(ActionMoveUp, &QAction::triggered, this, [this] { MoveSelected(-1); });
  connect(ActionMoveDown, &QAction::triggered, this, [this] { MoveSelected(1); });
  connect(ListViewPrintItem, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
  for (int kind = 0; kind < 5; ++kind) {
    const KindPage& k = kKindPages[kind];
    // The local pointer is there for the lambdas below: they copy it, so each handler keeps its
    // own list after the loop has moved on.
    QTreeWidget* list = SelectionLists[kind] = NewListView(this, k.list);
    SelectAllActions[kind] = NewAction(this, k.selectAll, "全选");
    AddActions[kind] = NewAction(this, k.add, "加入");
    connect(SelectAllActions[kind], &QAction::triggered, this, [this, list] { SelectAll(list, true); });
    connect(AddActions[kind], &QAction::triggered, this, [this, list] { AddSelected(list); });
    // A double click does the same as the add action: it hands over the list, not the entry
    // clicked.
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this, list] { AddSelected(list); });
    connect(list, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
  }
}

// Builds the tab page of one kind around the list and actions from BuildLists. Tabs appear in the
// order of the calls, so calling with 0 to 4 keeps the tab order equal to the kinds. A null
// options adds no option row.
QWidget* TFormPrintEx::SelectionPage(int kind, QWidget* options) {
  const KindPage& k = kKindPages[kind];
  auto* page = new QWidget(PageControl);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(SelectionLists[kind], 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ActionButton(page, SelectAllActions[kind]));
  buttons->addWidget(ActionButton(page, AddActions[kind]));
  buttons->addStretch(1);
  FontButtons[kind] = NewButton(page, k.fontButton, "字型");
  FontTexts[kind] = NewLabel(page, k.fontText, "");
  buttons->addWidget(FontTexts[kind]);
  buttons->addWidget(FontButtons[kind]);
  // kind is captured by value, since the parameter is gone by the time the button is clicked.
  connect(FontButtons[kind], &QPushButton::clicked, this, [this, kind] { FontButtonClick(kind); });
  layout->addLayout(buttons);
  if (options) layout->addWidget(options);
  PageControl->addTab(page, QString::fromUtf8(k.page));
  return page;
}

// Fills the tabs for kinds 0 to 4. Each block makes its options first and passes them to
// SelectionPage, whose layout moves them from the dialog into the page.
void TFormPrintEx::BuildOptionPages() {
  auto* lad = new QWidget(this);
  auto* ladLayout = new QGridLayout(lad);
  CheckBoxPrtLad = NewBox<QCheckBox>(lad, "CheckBoxPrtLad", "打印阶梯图");
  CheckBoxPrtNmne = NewBox<QCheckBox>(lad, "CheckBoxPrtNmne", "打印助忆码");
  CBLadUnitQ = NewBox<QCheckBox>(lad, "CBLadUnitQ", "程序单元批注");
  CBLadNetQ = NewBox<QCheckBox>(lad, "CBLadNetQ", "网络批注");
  CBLadDeviceQ = NewBox<QCheckBox>(lad, "CBLadDeviceQ", "组件批注");
  CBLadStepNum = NewBox<QCheckBox>(lad, "CBLadStepNum", "步序号码");
  auto* columns = new QGroupBox(QString::fromUtf8("栏数:"), lad);
  auto* columnsLayout = new QHBoxLayout(columns);
  // Radio buttons with the same parent exclude each other, so the group box keeps the column
  // choice a set of its own.
  RadioButtonCol1 = NewBox<QRadioButton>(columns, "RadioButtonCol1", "1");
  RadioButtonCol2 = NewBox<QRadioButton>(columns, "RadioButtonCol2", "2");
  RadioButtonCol3 = NewBox<QRadioButton>(columns, "RadioButtonCol3", "3");
  for (QRadioButton* b : {RadioButtonCol1, RadioButtonCol2, RadioButtonCol3}) columnsLayout->addWidget(b);
  // Starting values; LoadSettings runs later in the constructor, after these are set.
  CheckBoxPrtLad->setChecked(true);
  CheckBoxPrtNmne->setChecked(true);
  RadioButtonCol1->setChecked(true);
  ladLayout->addWidget(CheckBoxPrtLad, 0, 0);
  ladLayout->addWidget(CBLadUnitQ, 0, 1);
  ladLayout->addWidget(CBLadNetQ, 0, 2);
  ladLayout->addWidget(CheckBoxPrtNmne, 1, 0);
  ladLayout->addWidget(CBLadDeviceQ, 1, 1);
  ladLayout->addWidget(CBLadStepNum, 1, 2);
  ladLayout->addWidget(columns, 2, 0, 1, 3);
  SelectionPage(0, lad);

  auto* comment = new QWidget(this);
  auto* commentLayout = new QHBoxLayout(comment);
  CBDescriptionQ = NewBox<QCheckBox>(comment, "CBDescriptionQ", "组件说明");
  CBDataQ = NewBox<QCheckBox>(comment, "CBDataQ", "缓存器资料或数值");
  commentLayout->addWidget(CBDescriptionQ);
  commentLayout->addWidget(CBDataQ);
  SelectionPage(1, comment);

  // A single option needs no container, so the check box itself serves as the options widget.
  CBTableValue = NewBox<QCheckBox>(this, "CBTableValue", "资料或数值");
  SelectionPage(2, CBTableValue);

  auto* status = new QWidget(this);
  auto* statusLayout = new QHBoxLayout(status);
  // Both buttons have status as parent, so Qt lets at most one of them be checked; neither is
  // checked here.
  RBStatusRef = NewBox<QRadioButton>(status, "RBStatusRef", "打印编号");
  RBStatusComment = NewBox<QRadioButton>(status, "RBStatusComment", "打印批注");
  statusLayout->addWidget(RBStatusRef);
  statusLayout->addWidget(RBStatusComment);
  SelectionPage(3, status);
  SelectionPage(4, nullptr);
}

void TFormPrintEx::BuildFormatPage() {
  TabSheetSetup = new QWidget(PageControl);
  TabSheetSetup->setObjectName("TabSheetSetup");
  auto* layout = new QGridLayout(TabSheetSetup);
  EditLimitT = NewMarginEdit(TabSheetSetup, "EditLimitT");
  EditLimitB = NewMarginEdit(TabSheetSetup, "EditLimitB");
  EditLimitL = NewMarginEdit(TabSheetSetup, "EditLimitL");
  EditLimitR = NewMarginEdit(TabSheetSetup, "EditLimitR");
  const std::pair<const char*, QSpinBox*> edits[] = {
      {"上:", EditLimitT}, {"下:", EditLimitB}, {"左:", EditLimitL}, {"右:", EditLimitR}};
  int row = 0;
  for (const auto& [caption, edit] : edits) {
    layout->addWidget(new QLabel(QString::fromUtf8(caption), TabSheetSetup), row, 0);
    // row goes up only here, after the label has used it, so the caption and its edit share a row.
    // After the four margins row is 4.
    layout->addWidget(edit, row++, 1);
    // valueChanged also fires when code sets a new value, so EditLimitChange runs for those
    // changes as well as for typed ones.
    connect(edit, &QSpinBox::valueChanged, this, [this] { EditLimitChange(); });
  }
  LabelPagesize = NewLabel(TabSheetSetup, "LabelPagesize", "");
  layout->addWidget(LabelPagesize, row++, 0, 1, 2);
  ButtonPageHead = NewButton(TabSheetSetup, "ButtonPageHead", "页首/页尾设定");
  connect(ButtonPageHead, &QPushButton::clicked, this, [this] { ButtonPageHeadClick(); });
  layout->addWidget(ButtonPageHead, row++, 0, 1, 2);
  // The size label took row 4 and the button row 5, so row is now 6: an empty row that takes up
  // the spare height and keeps the controls at the top.
  layout->setRowStretch(row, 1);
  PaintBox = new QWidget(TabSheetSetup);
  PaintBox->setObjectName("PaintBox");
  PaintBox->setMinimumSize(160, 160);
  // PaintBox is a plain QWidget with no painting of its own; the dialog's eventFilter catches its
  // paint events and draws the sketch.
  PaintBox->installEventFilter(this);
  // Spans rows 0 to 6, that is row + 1 = 7 rows, beside the margin controls in column 2.
  layout->addWidget(PaintBox, 0, 2, row + 1, 1);
  layout->setColumnStretch(2, 1);
  PageControl->addTab(TabSheetSetup, QString::fromUtf8("格式设定"));
  // Connected after the tabs are added: the first addTab already changes the current page, and
  // that must not run a handler in a half-built dialog.
  connect(PageControl, &QTabWidget::currentChanged, this, [this] {
    if (PageControl->currentWidget() == TabSheetSetup) TabSheetSetupShow();
  });
}

// Makes the chosen-items box and the button row, then the dialog's main layout. It runs last of
// the build steps because it places PageControl and ListViewPrintItem, which must exist by then.
void TFormPrintEx::BuildButtons() {
  auto* chosen = new QGroupBox(QString::fromUtf8("打印项目"), this);
  auto* chosenLayout = new QVBoxLayout(chosen);
  chosenLayout->addWidget(ListViewPrintItem, 1);
  auto* chosenButtons = new QHBoxLayout;
  for (QAction* a : {ActionItemSelectAll, ActionItemRemove, ActionMoveUp, ActionMoveDown})
    chosenButtons->addWidget(ActionButton(chosen, a));
  chosenLayout->addLayout(chosenButtons);

  BitBtnPreview = NewButton(this, "BitBtnPreview", "打印预览");
  BitBtnSetup = NewButton(this, "BitBtnSetup", "打印设定");
  connect(BitBtnPreview, &QPushButton::clicked, this, [this] { BitBtnPreviewClick(); });
  connect(BitBtnSetup, &QPushButton::clicked, this, [this] { BitBtnSetupClick(); });
  TvBtnPanel = new TTvBtnPanel(this);
  TvBtnPanel->setObjectName("TvBtnPanel");
  TvBtnPanel->SetHelpBtn(false);
  // The panel is given its captions in GBK, so the UTF-8 literals go through QString first.
  TvBtnPanel->SetOkCaption(ToGbk(QString::fromUtf8("打印")));
  TvBtnPanel->SetCancelCaption(ToGbk(QString::fromUtf8("取消")));
  TvBtnPanel->OnOkClick = [this](QObject*) { TvBtnPanelOkClick(); };
  // Fixes the panel at the size it has now, so the layout cannot stretch or squeeze it.
  TvBtnPanel->setFixedSize(TvBtnPanel->size());

  auto* top = new QHBoxLayout;
  // Spare width is shared 3 to 2 between the tabs and the chosen items: of 750 pixels, about 450
  // and 300.
  top->addWidget(PageControl, 3);
  top->addWidget(chosen, 2);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(BitBtnPreview);
  bottom->addWidget(BitBtnSetup);
  bottom->addStretch(1);
  bottom->addWidget(TvBtnPanel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addLayout(bottom);
}

void TFormPrintEx::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  RefreshFontTexts();  // FormActivate
  // A dialog that opens on its format page shows that page too: the printer
  // may have changed since it was last shown.
  if (PageControl->currentWidget() == TabSheetSetup) TabSheetSetupShow();
}

bool TFormPrintEx::eventFilter(QObject* watched, QEvent* event) {
  if (watched == PaintBox && event->type() == QEvent::Paint) {
    // Runs inside PaintBox's paint event, the time at which Qt allows painting on a widget.
    // Returning true keeps the event from the widget's own handler.
    PaintBoxPaint();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}
