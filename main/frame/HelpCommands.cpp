/*
 * Ties the Help menu's items to handlers and owns the main form's help hook. A function-help
 * request picks a context, has the form start help, then goes to the hook, or to the plain help
 * file when no hook exists; register help goes straight to its file. StartHelpHook and
 * StopHelpHook share one static record, so the hook, its cookie and the note of who loaded the
 * viewer stay together between the two calls.
 */
#include "frame/HelpCommands.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QUrl>
#include <memory>

#include "editor/TFormLadderEdit.h"
#include "editor/TTvSectionList.h"
#include "frame/Hh.h"
#include "frame/Hh_funcs.h"
#include "frame/TQuillon.h"
#include "platform/Paths.h"
#include "platform/StringTable.h"
#include "widgets/PlainMessage.h"

namespace {

constexpr int32_t kDefaultFunctionContext = 160;

struct MainHelp {
  std::unique_ptr<THookHelpSystem> hook;
  // Returned by HH_INITIALIZE and handed back with HH_UNINITIALIZE when the hook goes.
  intptr_t cookie = 0;
  // Set when StartHelpHook itself loaded the viewer; StopHelpHook leaves one that was already
  // loaded in place.
  bool loadedHere = false;
};
MainHelp& Help() {
  static MainHelp help;
  return help;
}

// An OEM configuration may hide a help item, and its command with it.
bool HelpAllowed(TQuillon& form, QAction* item) { return !form.Naming.Oem.Active || item->isVisible(); }
bool FunctionHelpAllowed(TQuillon& form) { return HelpAllowed(form, form.MMFunHelp); }

// The help file named by label, beside the program, opened as it is when it exists.
void OpenHelpFile(const QLabel& label) {
  const QString path = QDir(QString::fromLocal8Bit(ProgramDir().c_str())).absoluteFilePath(label.text());
  if (QFileInfo::exists(path)) QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// The hook is asked for only after StartHelp, which may have just made it. Without one the context
// is dropped and the whole file opens.
void ShowContext(TQuillon& form, int32_t context) {
  form.StartHelp();
  if (THookHelpSystem* hook = MainHelpHook())
    hook->HelpContext(context);
  else
    OpenHelpFile(*form.LabelHelpFun);
}

void ActionHelpFunExecute(TQuillon& form) {
  if (!FunctionHelpAllowed(form)) return;
  int32_t context = kDefaultFunctionContext;
  // With LinkState 0 or no active ladder editor the default context 160 stays.
  if (form.LinkState != 0)
    if (TFormLadderEdit* edit = form.SectionList().GetActiveEdit()) context = edit->GetFunctionHelpId();
  ShowContext(form, context);
}

void ActionHelpRegExecute(TQuillon& form) {
  if (HelpAllowed(form, form.MMRegHelp)) OpenHelpFile(*form.LabelHelpReg);
}

}  // namespace

void CreateHelpActions(TQuillon& form) {
  form.MMFunHelp->setEnabled(true);
  QObject::connect(form.MMFunHelp, &QAction::triggered, &form, [&form] { ActionHelpFunExecute(form); });
  form.MMRegHelp->setEnabled(true);
  QObject::connect(form.MMRegHelp, &QAction::triggered, &form, [&form] { ActionHelpRegExecute(form); });
  auto* debugFile = new QAction(QString::fromUtf8("除错"), &form);
  debugFile->setObjectName("ActionDebugFile");
  form.MMView->addAction(debugFile);
  // DebugMode can change while the program runs, so the item's visibility is set again each time
  // the menu opens.
  QObject::connect(form.MMView, &QMenu::aboutToShow, debugFile,
                   [&form, debugFile] { debugFile->setVisible(form.DebugMode); });
  debugFile->setVisible(form.DebugMode);
  InstallHelpKey();
}

void ShowFunctionHelp(TQuillon& form, int32_t context) {
  if (FunctionHelpAllowed(form)) ShowContext(form, context);
}

THookHelpSystem* MainHelpHook() { return Help().hook.get(); }

bool StartHelpHook(const std::string& helpFile, bool debugMode) {
  MainHelp& help = Help();
  if (HHCtrlHandle == 0) {
    const std::string path = GetPathToHHCtrlOCX();
    if (!path.empty()) {
      if (debugMode) ShowPlainMessage(Format("HtmlPath(%s) loading HTML Help", path.c_str()));
      LoadHtmlHelp();
      help.loadedHere = HHCtrlHandle != 0;
    }
  } else if (debugMode) {
    ShowPlainMessage(
        Format("HHCtrlHandle(%d) HtmlPath(%s)", int(HHCtrlHandle), GetPathToHHCtrlOCX().c_str()));
  }
  if (HHCtrlHandle == 0) {
    if (debugMode) ShowPlainMessage("HTML Help not loaded");
    return false;
  }
  help.hook.reset();  // the old hook gives the handler back before the new one takes it
  help.hook = std::make_unique<THookHelpSystem>(helpFile, "", htHHAPI);
  help.cookie = HtmlHelp(nullptr, "", HH_INITIALIZE, 0);
  return true;
}

void StopHelpHook() {
  MainHelp& help = Help();
  if (help.hook) {
    // The hook's destructor still sends HH_CLOSE_ALL, which HtmlHelp ignores once the handle is 0,
    // so the hook must go before the unload below.
    help.hook.reset();
    HtmlHelp(nullptr, "", HH_UNINITIALIZE, help.cookie);
  }
  if (help.loadedHere) UnloadHtmlHelp();
  help.loadedHere = false;
}
