// The commands that connect the project and the controller: "联机至PLC",
// "储存至PLC", "联机" and "离线", with their Update rules, in the PLC menu
// and the File menu.
#include <QMenu>
#include <QMenuBar>

#include "frame/TQuillon.h"
#include "model/TTvPLC.h"
#include "tvutil/MsgBox.h"
#include "widgets/PlainMessage.h"

namespace {

// Both ends count: 2 and 6 are online, 1 and 7 are not.
bool Online(TLinkState state) { return state >= 2 && state <= 6; }

}  // namespace

// Makes the menu on the first call and returns the same one afterwards, so callers need not care
// who comes first. MMHelp must exist by then, as the new menu goes in front of it.
QMenu* TQuillon::PlcMenu() {
  if (MMPLC == nullptr) {
    MMPLC = new QMenu(QString::fromUtf8("PLC(&C)"), this);
    MMPLC->setObjectName("MMPLC");
    menuBar()->insertMenu(MMHelp->menuAction(), MMPLC);
  }
  return MMPLC;
}

void TQuillon::CreateOnlineActions() {
  // Called for its effect: MMPLC must be set before the actions are added to it.
  PlcMenu();
  ActionOnLine = MMPLC->addAction(QString::fromUtf8("联机"));
  ActionOnLine->setObjectName("ActionOnLine");
  ActionOnLine->setShortcut(QKeySequence(Qt::Key_F12));
  ActionOffLine = MMPLC->addAction(QString::fromUtf8("离线"));
  ActionOffLine->setObjectName("ActionOffLine");
  ActionOffLine->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F12));
  // Application-wide, so the keys also work while another window of the program is active.
  for (QAction* a : {ActionOnLine, ActionOffLine}) a->setShortcutContext(Qt::ApplicationShortcut);
  connect(ActionOpenFromPLC, &QAction::triggered, this, &TQuillon::ActionOpenFromPLCExecute);
  connect(ActionSaveAsToPLC, &QAction::triggered, this, &TQuillon::ActionSaveAsToPLCExecute);
  connect(ActionOnLine, &QAction::triggered, this, &TQuillon::ActionOnLineExecute);
  connect(ActionOffLine, &QAction::triggered, this, &TQuillon::ActionOffLineExecute);
  // The states are worked out afresh whenever either menu opens. The direct call below sets them
  // for the shortcuts, which can be used before a menu was opened.
  for (QMenu* menu : {MMPLC, MMFile})
    connect(menu, &QMenu::aboutToShow, this, &TQuillon::UpdateOnlineActions);
  UpdateOnlineActions();
}

void TQuillon::UpdateOnlineActions() {
  if (ActionOnLine == nullptr) return;  // before the form's data is complete
  const bool simulating = PLC->Simulating(), connected = PLC->Connected();
  ActionOpenFromPLC->setEnabled(!simulating);
  ActionSaveAsToPLC->setEnabled(LinkState == 1 && !simulating);
  ActionOnLine->setEnabled(!connected && !simulating);
  // Needs both the link state and the connection; LinkState 3 without a connection leaves the
  // command grey.
  ActionOffLine->setEnabled(Online(LinkState) && connected && !simulating);
}

void TQuillon::ActionOpenFromPLCExecute() {
  // Yes opens a project file and goes online only if that succeeded, No reads the project from the
  // controller, and any other answer does nothing.
  switch (MsgBox(4105, 4302, MB_YESNOCANCEL | MB_ICONINFORMATION)) {
    case IDYES:
      if (OpenProjectFromFile()) GoOnlineWithProject();
      break;
    case IDNO:
      OpenProjectFromPLC();
      break;
    default:
      break;
  }
}

void TQuillon::ActionSaveAsToPLCExecute() {
  TTvPLC& plc = *PLC;
  if (!plc.CheckRunEditDone()) return;
  if (plc.ProjectMem->PasswordError) {
    ShowPlainMessage("Password Error!!");
    return;
  }
  // The question is asked only when the check returns something other than 0, and only a No stops
  // the save.
  if (plc.CheckHeadSyntax() != 0 && MsgBox(1107, 1021, MB_YESNO | MB_ICONINFORMATION) == IDNO) return;
  SaveProjectToPLC();
}

// Repeats the tests of UpdateOnlineActions, since the state may have changed after the action was
// last enabled. With LinkState 0 the user is first asked where the project comes from.
void TQuillon::ActionOnLineExecute() {
  if (PLC->Simulating()) return;
  if (LinkState == 0)
    ActionOpenFromPLCExecute();
  else if (!PLC->Connected())
    GoOnlineWithProject();
}
