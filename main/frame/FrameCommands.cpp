/*
 * Builds the main window's commands for showing tool bars, arranging editor windows, opening a
 * further editor window and setting options, and keeps their state current. CreateFrameCommands
 * walks two constant tables to make named actions, hangs them in the form's menus and connects
 * them to the helpers here. UpdateFrameCommands later finds the same actions by those names and
 * sets them from the form's link state, tool bars and window list. It runs once at creation, again
 * whenever one of the three menus opens, and after a tool bar is toggled. The form's menus, tool
 * bars and MdiArea must exist before CreateFrameCommands is called.
 */
#include "frame/FrameCommands.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolBar>

#include "editor/CheckOptionCommands.h"
#include "editor/TFormLadderEdit.h"
#include "editor/TTvSectionList.h"
#include "editor/dialogs/TFormOption.h"
#include "frame/FormAction.h"
#include "frame/TQuillon.h"
#include "model/TTvPLC.h"

namespace {

// A tool-bar action of the View menu's "工具列" and the bar it shows.
struct ToolBarToggle {
  const char* caption;
  const char* name;
  // A pointer to member, so the table can be constant; form.*t.bar yields the bar of a given form.
  QToolBar* TQuillon::*bar;
};
constexpr ToolBarToggle kToolBarToggles[] = {
    {"档案", "ActionToolFile", &TQuillon::ToolBarFile},
    {"检视", "ActionToolView", &TQuillon::ToolBarView},
    {"专案", "ActionToolProject", &TQuillon::ToolBarProject},
    {"元件盘", "ActionToolLadder", &TQuillon::ToolBarLadder},
};

// Horizontal gives full-width strips one below the other, Vertical full-height columns side by
// side.
enum class Arrangement { Horizontal, Vertical, Cascade, Icons };
struct ArrangeCommand {
  const char* caption;
  const char* name;
  Arrangement how;
};
constexpr ArrangeCommand kArrangeCommands[] = {
    {"水平并排", "ActionHorizontalTile", Arrangement::Horizontal},
    {"垂直并排", "ActionVerticalTile", Arrangement::Vertical},
    {"重叠显示", "ActionCascade", Arrangement::Cascade},
    {"排列图标", "ActionArrangeIcons", Arrangement::Icons},
};

// Searches the form's children at every depth and returns null when no action has that name.
QAction* Find(TQuillon& form, const char* name) { return form.findChild<QAction*>(name); }

// The editor windows that are neither hidden nor minimised, oldest first.
QList<QMdiSubWindow*> TileableWindows(QMdiArea& area) {
  QList<QMdiSubWindow*> windows;
  for (QMdiSubWindow* w : area.subWindowList(QMdiArea::CreationOrder))
    if (w->isVisible() && !w->isMinimized()) windows << w;
  return windows;
}

void Tile(QMdiArea& area, bool horizontal) {
  const QList<QMdiSubWindow*> windows = TileableWindows(area);
  // TileRects returns exactly one rectangle for each window, so the loop can index both lists
  // alike; without windows both are empty.
  const std::vector<QRect> rects = TileRects(area.viewport()->rect(), int(windows.size()), horizontal);
  for (qsizetype i = 0; i < windows.size(); ++i) {
    // A maximised window has to return to its normal state first, or it would not take up its
    // tile.
    if (windows[i]->isMaximized()) windows[i]->showNormal();
    windows[i]->setGeometry(rects[size_t(i)]);
  }
}

// Minimised windows in a row along the bottom edge, left to right.
void ArrangeIcons(QMdiArea& area) {
  const QRect view = area.viewport()->rect();
  // y is the lower edge of the current row. QRect::bottom() is the last row inside the rectangle,
  // hence the + 1.
  int x = 0, y = view.bottom() + 1;
  for (QMdiSubWindow* w : area.subWindowList(QMdiArea::CreationOrder)) {
    if (!w->isMinimized()) continue;
    const QSize size = w->size();
    // Starts a new row above when the next window would not fit: in a view 500 wide, windows 200
    // wide land at x 0 and 200, and the third wraps because 400 + 200 > 500. The x > 0 test keeps
    // a window wider than the view from leaving an empty row.
    if (x > 0 && x + size.width() > view.width()) {
      x = 0;
      y -= size.height();
    }
    w->move(x, y - size.height());
    x += size.width();
  }
}

void Arrange(TQuillon& form, Arrangement how) {
  QMdiArea& area = *form.MdiArea;
  switch (how) {
    case Arrangement::Horizontal:
    case Arrangement::Vertical:
      Tile(area, how == Arrangement::Horizontal);
      break;
    case Arrangement::Cascade:
      area.cascadeSubWindows();
      break;
    case Arrangement::Icons:
      ArrangeIcons(area);
      break;
  }
}

// A further editor window on the unit of the active window's current tab.
void ActionNewWinExecute(TQuillon& form) {
  TTvSectionList& list = form.SectionList();
  if (list.GetActiveEdit() == nullptr) return;
  if (TTvSection* unit = PLC->FindSection(list.GetActiveSectionName())) list.OpenNewEdit(unit);
}

void ActionOptionExecute(TQuillon& form) {
  EditCheckOptions(&form, form.SyntaxCheck, form.ErrorCnt, form.WarningCnt);
}

}  // namespace

std::vector<QRect> TileRects(const QRect& area, int count, bool horizontal) {
  std::vector<QRect> rects;
  if (count <= 0) return rects;
  const int whole = horizontal ? area.height() : area.width();
  const int share = whole / count;
  for (int i = 0; i < count; ++i) {
    // The last strip takes what the division leaves over: a height of 100 for 3 windows gives
    // strips at 0, 33 and 66 with lengths 33, 33 and 34.
    const int from = i * share, length = i + 1 == count ? whole - from : share;
    rects.push_back(horizontal ? QRect(area.left(), area.top() + from, area.width(), length)
                               : QRect(area.left() + from, area.top(), length, area.height()));
  }
  return rects;
}

void CreateFrameCommands(TQuillon& form) {
  auto* toolBars = new QMenu(QString::fromUtf8("工具列"), &form);
  toolBars->setObjectName("ActionToolbar");
  form.MMView->insertMenu(form.MMFont->menuAction(), toolBars);
  for (const ToolBarToggle& t : kToolBarToggles) {
    QAction* a = MakeAction(&form, t.caption, t.name);
    a->setCheckable(true);
    toolBars->addAction(a);
    QToolBar* bar = form.*t.bar;
    QObject::connect(a, &QAction::triggered, &form, [&form, bar] {
      // The click has already flipped the action's check mark, so the new state is taken from the
      // bar itself and the update then sets the mark to match.
      bar->setVisible(bar->isHidden());
      UpdateFrameCommands(form);
    });
  }

  QAction* newWin = MakeAction(&form, "开新阶梯图视窗", "ActionNewWin");
  QObject::connect(newWin, &QAction::triggered, &form, [&form] { ActionNewWinExecute(form); });
  QList<QAction*> windowItems{newWin};
  for (const ArrangeCommand& c : kArrangeCommands) {
    QAction* a = MakeAction(&form, c.caption, c.name);
    QObject::connect(a, &QAction::triggered, &form, [&form, how = c.how] { Arrange(form, how); });
    windowItems << a;
  }
  // The editor windows' own items follow below the separator.
  windowItems << new QAction(&form);
  windowItems.back()->setSeparator(true);
  form.MMWindow->addActions(windowItems);

  QAction* option = MakeAction(&form, "选项", "ActionOption");
  QObject::connect(option, &QAction::triggered, &form, [&form] { ActionOptionExecute(form); });
  form.MMTool->addAction(option);
  // The options dialog is the form's own; it goes with the form.
  QObject::connect(&form, &QObject::destroyed, [] {
    delete FormOption;
    FormOption = nullptr;
  });

  for (QMenu* menu : {form.MMView, form.MMWindow, form.MMTool})
    QObject::connect(menu, &QMenu::aboutToShow, &form, [&form] { UpdateFrameCommands(form); });
  UpdateFrameCommands(form);
}

void UpdateFrameCommands(TQuillon& form) {
  const bool open = form.LinkState != 0;
  if (auto* toolBars = form.findChild<QMenu*>("ActionToolbar")) toolBars->setEnabled(open);
  for (const ToolBarToggle& t : kToolBarToggles) {
    // Used without a null test, so each name in the tables must have been created by
    // CreateFrameCommands first.
    QAction* a = Find(form, t.name);
    a->setEnabled(open);
    // isHidden() rather than !isVisible(): a bar not explicitly hidden still counts as shown while
    // the main window itself is not on screen. setChecked() does not emit triggered, so this
    // cannot toggle the bar again.
    a->setChecked(!(form.*t.bar)->isHidden());
  }
  for (const char* name : {"ActionOption", "ActionNewWin"}) Find(form, name)->setEnabled(open);
  const bool windows = !form.SectionList().Windows.empty();
  for (const ArrangeCommand& c : kArrangeCommands) Find(form, c.name)->setEnabled(windows);
  if (form.ActionDebugLink) form.ActionDebugLink->setVisible(form.DebugMode);
}
