// The main window's commands that open the register information dialog and
// the used-element check page.
#include <QAction>
#include <QMenu>

#include "frame/TQuillon.h"
#include "model/TTvPLC.h"
#include "monitor/TFormDockComQ.h"
#include "monitor/TFormDockUseCheck.h"
#include "monitor/TFormPLCRegInf.h"
#include "widgets/CommandForms.h"
#include "widgets/ModalHook.h"

// Needs MMProject to exist. The states are set once at the end and then again each time that menu
// is about to show, so a change of link or password in between is picked up before the user sees
// the entries.
void TQuillon::CreateMonitorFormActions() {
  ActionRegInf = new QAction(QString::fromUtf8("接点及缓存器信息"), this);
  ActionRegInf->setObjectName("ActionRegInf");
  ActionUserInf = new QAction(QString::fromUtf8("接点使用信息"), this);
  ActionUserInf->setObjectName("ActionUserInf");
  ActionDeviceQ = new QAction(QString::fromUtf8("元件注解"), this);
  ActionDeviceQ->setObjectName("ActionDeviceQ");
  ActionDeviceQ->setStatusTip(ActionDeviceQ->text());
  MMProject->addSeparator();
  MMProject->addActions({ActionDeviceQ, ActionRegInf, ActionUserInf});
  connect(MMProject, &QMenu::aboutToShow, this, &TQuillon::UpdateMonitorFormActions);
  connect(ActionRegInf, &QAction::triggered, this, &TQuillon::ShowRegisterInformation);
  connect(ActionDeviceQ, &QAction::triggered, this, [this] { ActionDeviceQExecute(); });
  connect(ActionUserInf, &QAction::triggered, this, [this] { ShowDockForm(&FormOf(FormDockUseCheck)); });
  // Both live until the main window goes, and keep their placement then.
  connect(this, &QObject::destroyed, [] {
    // By the time destroyed is emitted the TQuillon part of the window is gone, so the lambda
    // captures nothing and touches only the globals. They are set to null so that later tests of
    // them don't meet a dangling pointer.
    delete FormPLCRegInf;
    FormPLCRegInf = nullptr;
    delete FormDockUseCheck;
    FormDockUseCheck = nullptr;
  });
  UpdateMonitorFormActions();
}

void TQuillon::UpdateMonitorFormActions() {
  const bool open = LinkState != 0;
  ActionRegInf->setEnabled(open);
  ActionUserInf->setEnabled(open);
  // PLC is consulted only when a project is open, as the && stops before it otherwise.
  ActionDeviceQ->setEnabled(open && !PLC->PasswordFlags[0]);
  if (FormDockComQ) FormDockComQ->UpdateActions(open && !PLC->PasswordFlags[0]);
}

void TQuillon::ShowRegisterInformation() { ExecModal(FormOf(FormPLCRegInf)); }

void TQuillon::ActionDeviceQExecute() {
  // Asked again here, though the menu entry is disabled while the password flag is set. The page
  // is shown only if CheckRunEditDone also agrees.
  if (!CheckProgramPassword(nullptr, false, false)) return;
  TFormDockComQ& page = FormOf(FormDockComQ);
  if (PLC->CheckRunEditDone()) ShowDockForm(&page);
}
