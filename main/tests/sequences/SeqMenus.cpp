/*
 * Holds one table of menu commands and drives the main window's real menus to choose one of them.
 * MenuItems, MenuWeight and MenuItemTraits read the table, so a command's name, weight and traits
 * stay together in one row. ClickMenuItem does not use the table: it looks the action up by object
 * name, finds the chain of menus above it, opens them one by one and clicks. While the menus are
 * being opened the Answers object is told so through SetMenuStep, and that mark is taken back on
 * each way out.
 */
#include "SeqMenus.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <algorithm>

#include "SeqAnswers.h"
#include "frame/TQuillon.h"

namespace sequences {

namespace {

// Separate bits, so that a row can join several with |.
enum Flag : unsigned { kReloads = 1, kEdits = 2, kUndo = 4 };

struct MenuItem {
  // The QAction's object name, which ClickMenuItem hands to findChild; a name no action bears
  // makes the click return false.
  const char* name;
  int weight;
  unsigned flags;
};

// The items a user may choose, with how often and what they may do. Left
// out: leaving the program, help, printing, the link's debug log, settings
// that slow the link down, the tool-bar switches.
// clang-format off
constexpr MenuItem kItems[] = {
  // file
  {"ActionNew",             1, kReloads},
  {"ActionOpenFromFile",    1, kReloads},
  {"ActionOpenFromPLC",     2, kReloads},
  {"ActionSave",            2, 0},
  {"ActionSaveAsToFile",    1, 0},
  {"ActionSaveAsToPLC",     2, 0},
  {"ActionClose",           1, kReloads},
  {"ActionImportLad",       1, kEdits},
  {"ActionExportLad",       1, 0},
  {"ActionImportComment",   1, 0},
  {"ActionExportComment",   1, 0},
  {"ActionImportStatus",    1, 0},
  {"ActionExportStatus",    1, 0},
  {"ActionImportTable",     1, 0},
  {"ActionExportTable",     1, 0},
  {"ActionImportProgBlock", 1, kEdits},
  {"ActionExportProgBlock", 1, 0},
  // edit
  {"ActionUndo",            4, kUndo},
  {"ActionCut",             2, kEdits},
  {"ActionCopy",            2, 0},
  {"ActionPaste",           3, kEdits},
  {"ActionDelete",          2, kEdits},
  {"ActionSelectAll",       1, 0},
  {"ActionFind",            1, 0},
  {"ActionSearchAgain",     1, 0},
  {"ActionReplace",         2, kEdits},
  {"ActionGoto",            1, 0},
  {"ActionAddUpNet",        2, kEdits},
  {"ActionAddDownNet",      2, kEdits},
  {"ActionAddUpNets",       1, kEdits},
  {"ActionAddDownNets",     1, kEdits},
  {"ActionEditNetQ",        2, 0},
  {"ActionEditSectionQ",    1, 0},
  // project
  {"ActionAddMainSection",  1, 0},
  {"ActionAddSubSection",   1, 0},
  {"ActionDelMainSection",  1, 0},
  {"ActionDelSubSection",   1, 0},
  {"ActionAddStatusPage",   1, 0},
  {"ActionAddSysCdMoniPage", 2, 0},
  {"ActionDelStatusPage",   1, 0},
  {"ActionDelSysCdMoniPage", 1, 0},
  {"ActionSyntaxCheck",     1, 0},
  {"ActionPassword",        2, 0},
  {"ActionMainPsw",         1, 0},
  {"ActionDataPsw",         1, 0},
  {"ActionLadID",           1, 0},
  {"ActionProjectInf",      1, 0},
  {"ActionMemAllocation",   1, 0},
  {"ActionCommentRelocation", 1, 0},
  {"ActionRename",          1, 0},
  // view and windows
  {"ActionViewRegData",     2, 0},
  {"ActionStatusPage",      1, 0},
  {"ActionSysCdMoniPage",   2, 0},
  {"ActionViewProject",     1, 0},
  {"ActionDeviceQ",         1, 0},
  {"ActionNewWin",          8, 0},
  {"ActionHorizontalTile",  1, 0},
  {"ActionVerticalTile",    1, 0},
  {"ActionCascade",         1, 0},
  // controller
  {"ActionOnLine",          5, kReloads},
  {"ActionOffLine",         3, 0},
  {"ActionRun",             2, 0},
  {"ActionStop",            2, 0},
  {"ActionRunEditMode",     1, 0},
  {"ActionRunEditCR",       1, 0},
  {"ActionRunEditEsc",      1, kEdits},
  {"ActionCmpPLCLad",       2, 0},
  {"ActionCmpPLCReg",       1, 0},
  {"ActionClearPLC",        3, kReloads},
  {"ActionReadSysToFile",   3, 0},
  {"ActionReadFileToSys",   2, kReloads},
  {"ActionReadRegToFile",   5, 0},
  {"ActionReadFileToReg",   4, 0},
  {"ActionPLCID",           1, 0},
  {"ActionSetupPLCID",      1, 0},
  {"ActionSetupStationNum", 1, 0},
  {"ActionSetupCalendar",   1, 0},
  {"ActionSetupPort0",      1, 0},
  {"ActionSetupPort1",      1, 0},
  {"ActionSetupPort2",      1, 0},
  {"ActionSetupPort3",      1, 0},
  {"ActionSetupPort4",      1, 0},
  {"ActionSetProtocol",     1, 0},
  {"ActionForceOn",         1, 0},
  {"ActionForceOff",        1, 0},
  {"ActionCommStatus",      1, 0},
  {"ActionFlash",           1, 0},
  {"ActionFlashWrite",      1, 0},
  {"ActionSimuLad",         2, 0},
  {"ActionSimuLadStop",     2, 0},
  {"ActionSimuRunPause",    1, 0},
};
// clang-format on

const MenuItem* Find(const std::string& name) {
  for (const MenuItem& i : kItems)
    if (name == i.name) return &i;
  return nullptr;
}

// The menus from the menu bar down to the one holding item; empty when none does.
bool PathTo(QMenu* menu, QAction* item, std::vector<QMenu*>& path) {
  // Pushed before the search and popped when it fails, so a dead branch leaves path as it was. For
  // an item in a submenu, path ends as the top menu, then the submenu.
  path.push_back(menu);
  for (QAction* a : menu->actions()) {
    if (a == item) return true;
    if (a->menu() != nullptr && PathTo(a->menu(), item, path)) return true;
  }
  path.pop_back();
  return false;
}

void CloseMenus() {
  // Escape closes the innermost menu only, so the active popup is asked for anew each time. The
  // limit of 8 ends the loop if a popup stays open.
  for (int i = 0; i < 8 && QApplication::activePopupWidget() != nullptr; ++i)
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
}

}  // namespace

const std::vector<std::string>& MenuItems() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const MenuItem& i : kItems) n.push_back(i.name);
    return n;
  }();
  return names;
}

int MenuWeight(const std::string& item) {
  const MenuItem* i = Find(item);
  // A name outside the table weighs 0 instead of failing.
  return i != nullptr ? i->weight : 0;
}
MenuTraits MenuItemTraits(const std::string& item) {
  const MenuItem* i = Find(item);
  const unsigned flags = i != nullptr ? i->flags : 0;
  // In the order of MenuTraits' fields. ActionPaste has flags 2: 2 & 1 is 0, 2 & 2 is not, 2 & 4
  // is 0, which gives edits alone. An unknown name gives three times false.
  return {(flags & kReloads) != 0, (flags & kEdits) != 0, (flags & kUndo) != 0};
}

bool ClickMenuItem(const std::string& name, Answers& answers) {
  auto* item = Quillon->findChild<QAction*>(QString::fromStdString(name));
  if (item == nullptr) return false;
  std::vector<QMenu*> path;
  QMenuBar* bar = Quillon->menuBar();
  for (QAction* top : bar->actions())
    if (top->menu() != nullptr && top->isVisible() && PathTo(top->menu(), item, path)) break;
  // Nothing is open and the menu step not yet marked, so a plain return is enough here.
  if (path.empty()) return false;
  answers.SetMenuStep(true);
  // From here on a failure must go through this, or menus stay open and the menu step stays
  // marked.
  const auto giveUp = [&answers] {
    CloseMenus();
    answers.SetMenuStep(false);
    return false;
  };
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(path.front()->menuAction()).center());
  if (!QTest::qWaitFor([&] { return path.front()->isVisible(); }, 2000)) return giveUp();
  // Starts at 1 because the click on the bar has opened path[0]; an item right in a top menu skips
  // the loop.
  for (size_t i = 1; i < path.size(); ++i) {
    QMenu* menu = path[i - 1];
    QAction* sub = path[i]->menuAction();
    if (!sub->isVisible() || !sub->isEnabled()) return giveUp();
    // Down moves the highlight and wraps at the end. With 6 actions at most 12 presses are sent,
    // so an entry the keys can't reach ends the search.
    for (int k = 0; k < 2 * menu->actions().size() && menu->activeAction() != sub; ++k)
      QTest::keyClick(menu, Qt::Key_Down);
    if (menu->activeAction() != sub) return giveUp();
    QTest::keyClick(menu, Qt::Key_Right);
    if (!QTest::qWaitFor([&] { return path[i]->isVisible(); }, 2000)) return giveUp();
  }
  QMenu* target = path.back();
  if (!item->isVisible() || !item->isEnabled()) return giveUp();
  // Taken back before the click, because the action runs inside mouseClick: a modal dialog it
  // opens is up before that call returns.
  answers.SetMenuStep(false);
  QTest::mouseClick(target, Qt::LeftButton, {}, target->actionGeometry(item).center());
  // Tells that the item was clicked, not that its command succeeded.
  return true;
}

}  // namespace sequences
