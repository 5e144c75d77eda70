/*
 * Puts the two print commands into the File menu and runs the print dialog for the open project.
 * On a print, PrintSourceOf collects unit names, password locks, tables and status pages,
 * PrintListOf turns them into entries, and these are loaded into the report of the dialog before
 * it opens. The dialog is the global FormPrintEx, created on the first print, reused afterwards,
 * and deleted with the form. PLC is dereferenced unchecked, so it must exist before a print is
 * triggered.
 */
#include "frame/PrintCommand.h"

#include <QAction>
#include <QMenu>

#include "editor/TFormLadderEdit.h"
#include "editor/TTvSectionList.h"
#include "editor/core/TTvSectionEdit.h"
#include "frame/FormAction.h"
#include "frame/TQuillon.h"
#include "frame/core/PrintList.h"
#include "frame/core/ProgramState.h"
#include "model/TTvPLC.h"
#include "monitor/TFormDockStatusPage.h"
#include "print/GlobalPrinter.h"
#include "print/TFormPrintEx.h"
#include "print/TTvReportEx.h"
#include "widgets/ModalHook.h"

namespace {

// An earlier image marks here that its main program prints while locked.
constexpr size_t kMainPrintMarkOffset = 0x67AD;

template <class List>
std::vector<AnsiString> Names(const List& units) {
  std::vector<AnsiString> names;
  for (int i = 0; i < units.Count(); ++i) names.push_back(units.Strings(i));
  return names;
}

void ActionPrintExecute(TQuillon& form) {
  if (!PLC->CheckRunEditDone()) return;
  if (FormPrintEx == nullptr) FormPrintEx = new TFormPrintEx(&form);
  TTvReportEx& report = *FormPrintEx->Report;
  report.Printer->SetPrinter(&GlobalPrinter());
  // The dialog survives from one print to the next, so without this the previous run's entries
  // would still be in the report.
  report.ClearItems();
  for (const PrintListEntry& e : PrintListOf(PrintSourceOf(form)))
    report.AddItem(e.kind, e.code, e.param, 0, e.caption);
  FormPrintEx->FillItemLists();
  ExecModal(*FormPrintEx);
}

}  // namespace

PrintListSource PrintSourceOf(TQuillon& form) {
  TTvPLC& plc = *PLC;
  PrintListSource s;
  if (TFormLadderEdit* edit = form.SectionList().GetActiveEdit())
    s.selectedNets = edit->CurEdit != nullptr && edit->CurEdit->NetSelectMode != 0;
  s.mainUnits = Names(plc.MainSections);
  s.subUnits = Names(plc.SubSections);
  // PrintableLadder gets the password flags, true while locked, together with the layout, because
  // the print mark is read from the image whatever its layout is.
  ProgramLocks locks;
  locks.newLayout = plc.ProjectMem->IsNewLayout();
  locks.program = plc.PasswordFlags[kProgramPassword];
  locks.main = plc.PasswordFlags[kMainPassword];
  locks.sub = plc.PasswordFlags[kSubPassword];
  locks.mainPrintMark = plc.ProjectMem->Image[kMainPrintMarkOffset];
  PrintableLadder(locks, s.mainLadder, s.subLadder);
  for (int i = 0; i < form.Tables.Count(); ++i)
    s.tables.push_back({form.Tables.Items(i)->Name, form.Tables.Items(i)->Type});
  // Without the status page window the list just stays empty.
  if (FormDockStatusPage)
    for (int i = 0; i < FormDockStatusPage->Pages.Count(); ++i)
      s.statusPages.push_back(FormDockStatusPage->Pages.Name(i));
  return s;
}

void CreatePrintCommands(TQuillon& form) {
  QAction* setup = MakeAction(&form, "打印设定", "ActionSetupPrint");
  QAction* print = MakeAction(&form, "打印", "ActionPrint", "Ctrl+P");
  print->setToolTip(QString::fromUtf8("列印"));
  print->setStatusTip(QString::fromUtf8("列印"));
  // Above the separator before "离开".
  const QList<QAction*> items = form.MMFile->actions();
  // With the exit action at index 7, items[6] is the separator, so the commands land between it
  // and a new separator above them. When the action is first or not found (-1), the exit action
  // itself is the anchor.
  const qsizetype exit = items.indexOf(form.ActionExit);
  QAction* before = exit > 0 ? items[exit - 1] : form.ActionExit;
  form.MMFile->insertActions(before, {setup, print});
  form.MMFile->insertSeparator(setup);
  QObject::connect(setup, &QAction::triggered, &form, [&form] { RunPrinterSetup(&form); });
  QObject::connect(print, &QAction::triggered, &form, [&form] { ActionPrintExecute(form); });
  QObject::connect(form.MMFile, &QMenu::aboutToShow, &form, [&form] { UpdatePrintCommands(form); });
  // The print dialog is the form's own; it goes with the form.
  QObject::connect(&form, &QObject::destroyed, [] {
    // QObject emits destroyed before it deletes its children, so the dialog goes here once. The
    // null pointer lets a later form create its own.
    delete FormPrintEx;
    FormPrintEx = nullptr;
  });
  UpdatePrintCommands(form);
}

void UpdatePrintCommands(TQuillon& form) {
  for (const char* name : {"ActionSetupPrint", "ActionPrint"})
    if (auto* a = form.findChild<QAction*>(name)) a->setEnabled(form.LinkState != 0);
}
