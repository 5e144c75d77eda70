// The ladder tool actions of the main window (one tool bar button for each
// tool of the editors), the element commands of a connected controller and
// the zoom into a function box's table, with their Update handlers.
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolBar>

#include "editor/ElementPictures.h"
#include "editor/TFormLadderEdit.h"
#include "editor/TTvSectionList.h"
#include "frame/EditorFocus.h"
#include "frame/FormAction.h"
#include "frame/TQuillon.h"
#include "model/TTvPLC.h"
#include "tvwin/PaintPanel.h"

namespace {

// One tool button: its object name, its UTF-8 caption and its picture. The row's position is the
// tool's code, so a row added or removed in the middle renumbers every tool after it.
struct ToolRow {
  const char* name;
  const char* caption;
  int picture;  // of the element pictures; 0: the caption stands on the button
};

// clang-format off
// Index = the tool's code (TLadderTool).
const ToolRow kTools[] = {
  {"ActionCursor",      "游标",         0}, {"ActionGateA",       "常开接点",     1},
  {"ActionGateB",       "常闭接点",     2}, {"ActionGateUp",      "上升沿接点",   3},
  {"ActionGateDown",    "下降沿接点",   4}, {"ActionOut",         "输出线圈",     5},
  {"ActionOutNot",      "反相输出线圈", 6}, {"ActionOutLatch",    "保持线圈",     0},
  {"ActionLineNot",     "反相",         0}, {"ActionLineUp",      "上升沿",       0},
  {"ActionLineDown",    "下降沿",       0}, {"ActionLine",        "水平线",       0},
  {"ActionShort",       "垂直线",       0}, {"ActionSet",         "SET",          0},
  {"ActionRst",         "RST",          0}, {"ActionTimer",       "计时器",       0},
  {"ActionCounter",     "计数器",       0}, {"ActionFunction",    "功能指令",     0},
  {"ActionDeleteNode",  "删除元件",     0}, {"ActionDeleteVLine", "删除垂直线",   0},
  {"ActionOutSet",      "置位线圈",     9}, {"ActionOutRst",      "复位线圈",     10},
  {"ActionLineS",       "连续水平线",   0}, {"ActionDeleteLines", "删除连续线",   0},
};
// clang-format on
constexpr int kHiddenTool = 7;  // the latch coil has no button

}  // namespace

// Builds the tool buttons from kTools, then the element commands and the zoom command under the
// edit menu. The MMEdit menu must exist before this runs, since the new entries are added to it.
void TQuillon::CreateLadderActions() {
  auto* tools = new QActionGroup(this);
  tools->setExclusive(true);
  for (int code = 0; code < int(std::size(kTools)); ++code) {
    QAction* a = MakeAction(this, kTools[code].caption, kTools[code].name);
    // The table index travels with the action as its Tag, and ActionCursorExecute reads it back:
    // ActionTimer stands at index 15, so its button selects tool 15.
    a->setProperty("Tag", code);
    if (kTools[code].picture != 0) a->setIcon(QIcon(ElementPicture(kTools[code].picture)));
    a->setCheckable(true);
    // The latch coil's action is made but hidden, which keeps each position in LadderToolActions
    // equal to its tool code.
    a->setVisible(code != kHiddenTool);
    tools->addAction(a);
    ToolBarLadder->addAction(a);
    connect(a, &QAction::triggered, this, [this, a] { ActionCursorExecute(a); });
    LadderToolActions.push_back(a);
  }
  // Checks the cursor tool, code 0. setChecked emits no triggered signal, so SetCursorTool isn't
  // called here.
  LadderToolActions.front()->setChecked(true);

  QMenu* edit = findChild<QMenu*>("MMEdit");
  QMenu* control = edit->addMenu(QString::fromUtf8("控制"));
  ActionControl = control->menuAction();
  ActionControl->setObjectName("ActionControl");
  ActionNodeEnabled = MakeAction(this, "致能", "ActionNodeEnabled");
  ActionNodeDisabled = MakeAction(this, "抑能", "ActionNodeDisabled");
  ActionForceOn = MakeAction(this, "ON", "ActionForceOn");
  ActionForceOff = MakeAction(this, "OFF", "ActionForceOff");
  control->addActions({ActionNodeEnabled, ActionNodeDisabled, ActionForceOn, ActionForceOff});
  // The characters are the operation codes that NodeCommandExecute switches on; they don't follow
  // the menu order, as enabling is '2' and disabling '1'.
  const std::pair<QAction*, char> nodes[] = {
      {ActionNodeEnabled, '2'}, {ActionNodeDisabled, '1'}, {ActionForceOn, '3'}, {ActionForceOff, '4'}};
  for (const auto& [action, operation] : nodes)
    connect(action, &QAction::triggered, this, [this, op = operation] { NodeCommandExecute(op); });
  actZooming = MakeAction(this, "表格编辑", "actZooming");
  edit->addAction(actZooming);
  connect(actZooming, &QAction::triggered, this, [this] { actZoomingExecute(); });

  // The menu entries are brought up to date just before they show, because the link or the cursor
  // may have changed without a window being activated.
  for (QMenu* menu : {edit, control})
    connect(menu, &QMenu::aboutToShow, this, &TQuillon::UpdateLadderActions);
  // The tool buttons follow the editor windows as they come, go and take turns.
  connect(MdiArea, &QMdiArea::subWindowActivated, this, [this] { UpdateLadderActions(); });
  UpdateLadderActions();
}

// Sets the enabled state of the ladder actions from the active editor, the link and the cursor. It
// needs the actions that CreateLadderActions makes, so it can't run before them.
void TQuillon::UpdateLadderActions() {
  TTvSectionList& list = SectionList();
  const bool editor = list.GetActiveEdit() != nullptr;
  const bool connected = PLC->Host().link->Connected();
  for (QAction* a : LadderToolActions) a->setEnabled(editor);
  ActionControl->setEnabled(editor && connected);
  // The element commands need both a link and an element under the cursor; the tools above need
  // only an open editor and work offline.
  const bool onElement = connected && list.GetCursorNode();
  for (QAction* a : {ActionNodeEnabled, ActionNodeDisabled, ActionForceOn, ActionForceOff})
    a->setEnabled(onElement);
  // Zooming goes by the editor FocusedEditor returns, not by the active one used for the tools,
  // and that editor must also report that it can zoom.
  TFormLadderEdit* focused = FocusedEditor(list);
  actZooming->setEnabled(focused != nullptr && focused->CanZoom());
}

void TQuillon::ActionCursorExecute(QAction* tool) {
  SectionList().SetCursorTool(uint16_t(tool->property("Tag").toInt()));
}

// Sends one element command to the section list. The link is tested again here because it may have
// dropped since the action was last enabled.
void TQuillon::NodeCommandExecute(char operation) {
  if (!PLC->Host().link->Connected()) return;
  TTvSectionList& list = SectionList();
  switch (operation) {
    case '1':
      list.NodeDisabled();
      break;
    case '2':
      list.NodeEnabled();
      break;
    case '3':
      list.ForceOn();
      break;
    // Takes '4', the only other code that CreateLadderActions connects.
    default:
      list.ForceOff();
      break;
  }
}

// Zooms by handing the focused editor's paint panel a Z key press, so the menu command takes the
// same path as the key. postEvent takes ownership of the event.
void TQuillon::actZoomingExecute() {
  TFormLadderEdit* focused = FocusedEditor(SectionList());
  if (focused == nullptr) return;
  // Posted: the menu that ran the command has closed when the key arrives.
  QApplication::postEvent(focused->TvPaintPanel,
                          new QKeyEvent(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z")));
}
