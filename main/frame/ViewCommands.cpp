// The View menu's ladder and mnemonic commands, the Window menu of the
// editor windows, and the idle update that runs every Update handler of the
// form's actions.
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

#include "editor/TFormDockInstCode.h"
#include "editor/TFormLadderEdit.h"
#include "editor/TTvSectionList.h"
#include "frame/CaptionRoom.h"
#include "frame/CodeSizeCommands.h"
#include "frame/FormAction.h"
#include "frame/FrameCommands.h"
#include "frame/ModalFocus.h"
#include "frame/PrintCommand.h"
#include "frame/ProjectInfoCommands.h"
#include "frame/TQuillon.h"
#include "frame/core/ProgramState.h"
#include "model/TTvPLC.h"
#include "platform/QtGbk.h"
#include "widgets/ActionUpdater.h"

// Needs the View, Project and Help menus, ActionDebugLink and the MDI area to exist already. The
// closing UpdateViewActions also uses ActionViewProject, MMFont and MMCodeSize, so those must be
// made earlier too.
void TQuillon::CreateViewActions() {
  ActionViewLadder = MakeAction(this, "阶梯图", "ActionViewLadder");
  ActionViewInst = MakeAction(this, "助忆码", "ActionViewInst");
  // The editors' views first, after the project tree; the page windows and
  // the font sizes follow.
  MMView->insertActions(ActionDebugLink, {ActionViewLadder, ActionViewInst});
  connect(ActionViewLadder, &QAction::triggered, this, [this] { ActionViewLadderExecute(); });
  connect(ActionViewInst, &QAction::triggered, this, [this] { ActionViewInstExecute(); });
  connect(MMView, &QMenu::aboutToShow, this, &TQuillon::UpdateViewActions);
  connect(MMProject, &QMenu::aboutToShow, this, &TQuillon::UpdateViewActions);

  MMWindow = new QMenu(QString::fromUtf8("视窗(&W)"), this);
  MMWindow->setObjectName("MMWindow");
  menuBar()->insertMenu(MMHelp->menuAction(), MMWindow);
  // The window list is made anew each time the menu opens, so opening, closing or renaming an
  // editor needs no upkeep here.
  connect(MMWindow, &QMenu::aboutToShow, this, &TQuillon::RebuildWindowMenu);

  // Owned by the form's pointers alone: they go first as the form comes apart.
  updater_ = std::make_unique<ActionUpdater>(nullptr, [this] { UpdateActions(); });
  modalFocus_ = std::make_unique<ModalFocusReturn>(nullptr);
  new CaptionRoom(this);
  // The tool buttons follow the editor windows as they come, go and take turns.
  connect(MdiArea, &QMdiArea::subWindowActivated, this, &TQuillon::ScheduleActionUpdate);
  UpdateViewActions();
}

// One condition rules the whole group: a LinkState of 0 disables it, another value enables it.
void TQuillon::UpdateViewActions() {
  const bool open = LinkState != 0;
  for (QAction* a : {ActionViewProject, ActionViewLadder, ActionViewInst}) a->setEnabled(open);
  MMFont->setEnabled(open);
  MMCodeSize->setEnabled(open);
}

// The callback of updater_, which ScheduleActionUpdate asks for. A new group of actions has to be
// added here to be refreshed together with the others.
void TQuillon::UpdateActions() {
  UpdateProjectActions();
  UpdateFileSpareActions();
  UpdateViewActions();
  UpdateCommandActions();
  UpdateStatusPageActions();
  UpdateDiagnosisPageActions();
  UpdateExchangeActions();
  UpdateEditActions();
  UpdateLadderActions();
  UpdateCommentViewActions();
  UpdateConfigActions();
  UpdateMonitorFormActions();
  UpdateNetworkFileActions();
  UpdateBlockLockActions();
  UpdateSimulationActions();
  UpdateSystemBackupActions();
  UpdateOnlineActions();
  UpdateControllerActions();
  UpdateFrameCommands(*this);
  UpdatePrintCommands(*this);
  UpdateCodeSizeCommands(*this);
  UpdateProjectInfoCommands(*this);
}

void TQuillon::ScheduleActionUpdate() {
  // Calls made while there is no updater are dropped.
  if (updater_) updater_->Schedule();
}

// Opens the first main and the first sub unit as far as the passwords permit, then maximizes and
// focuses an editor, even when neither unit could be shown.
void TQuillon::ActionViewLadderExecute() {
  TTvPLC& plc = *PLC;
  // An empty name stands for a list without units; the show lambda below skips it.
  const AnsiString mainName = plc.MainSections.Count() > 0 ? plc.MainSections.Strings(0) : AnsiString();
  const AnsiString subName = plc.SubSections.Count() > 0 ? plc.SubSections.Strings(0) : AnsiString();
  int level = plc.GetPasswordLevel();
  // Level 3 asks for the password of the whole program. Once given, the rest of the method goes on
  // as at level 0; a refusal opens nothing.
  if (level == 3) {
    if (!CheckProgramPassword(nullptr, false, false)) return;
    level = 0;
  }
  // In the older layout level 0 shows both units, level 2 the main one only and level 1 neither.
  bool showMain = level == 0 || level == 2, showSub = level == 0;
  // In the new layout the flags decide instead: the program flag hides both units, the main and
  // sub flags one each. Level 1 still hides both. The flags are read after the password check
  // above, so they are the current ones.
  if (plc.ProjectMem->IsNewLayout()) {
    const bool* locked = plc.PasswordFlags;
    showMain = level != 1 && !locked[kProgramPassword] && !locked[kMainPassword];
    showSub = level != 1 && !locked[kProgramPassword] && !locked[kSubPassword];
  }
  TTvSectionList& list = SectionList();
  auto show = [&list, &plc](const AnsiString& name) {
    if (TTvSection* unit = name.empty() ? nullptr : plc.FindSection(name)) list.ShowSection(unit);
  };
  if (showMain) show(mainName);
  if (showSub) show(subName);
  // The main program's tab ends selected.
  if (showMain && showSub && !subName.empty()) show(mainName);
  TFormLadderEdit* active = list.GetActiveEdit();
  // With no active editor the front of the list is taken, which is the window opened last.
  if (active == nullptr && !list.Windows.empty()) active = list.Windows.front();
  if (active == nullptr) return;
  // The cast gives null when the editor's parent is not an MDI subwindow; the editor then only
  // gets the focus.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(active->parentWidget())) sub->showMaximized();
  active->setFocus();
}

void TQuillon::ActionViewInstExecute() {
  if (FormDockInstCode) ShowDockForm(FormDockInstCode);
}

void TQuillon::ViewEditExecute(const AnsiString& caption) { SectionList().ActivateByCaption(caption); }

void TQuillon::RebuildWindowMenu() {
  // actions() returns a list of its own, so items can be removed from the menu during the loop.
  for (QAction* item : MMWindow->actions()) {
    if (!item->property("editorWindow").toBool()) continue;  // the frame's own commands stay
    MMWindow->removeAction(item);
    // removeAction only takes the item off the menu. Without this the menu, as its parent, would
    // keep the old items until it is destroyed itself.
    item->deleteLater();
  }
  // Oldest first, as the windows were opened.
  const std::vector<TFormLadderEdit*>& windows = SectionList().Windows;
  TFormLadderEdit* active = SectionList().GetActiveEdit();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    QAction* item = MMWindow->addAction((*it)->windowTitle());
    item->setProperty("editorWindow", true);
    item->setCheckable(true);
    item->setChecked(*it == active);
    // The handler keeps the caption by value instead of the window's pointer, so an item never
    // holds the address of a window closed in the meantime.
    const AnsiString caption = ToGbk((*it)->windowTitle());
    connect(item, &QAction::triggered, this, [this, caption] { ViewEditExecute(caption); });
  }
}
