/*
 * Passes the commands' view requests on to the main window, its section list and its dock pages.
 * The pages are reached through global pointers that are tested first, so a request for a page
 * that doesn't exist does nothing. The table list dialog is the one form created here.
 */
#include "frame/MainWindowViews.h"

#include "editor/TTvSectionList.h"
#include "frame/TFormDockProjView.h"
#include "frame/TQuillon.h"
#include "monitor/TFormDockComQ.h"
#include "monitor/TFormDockStatusPage.h"
#include "monitor/TFormDockSysCdMoniPage.h"
#include "tables/TFormTableConfig.h"

void MainWindowViews::RefreshTables() { form_.RefreshTables(); }

void MainWindowViews::RebuildTableMenus(uint32_t kinds) { form_.RebuildTableMenus(kinds); }

void MainWindowViews::RefreshTableNodes() {
  if (FormDockProjView) FormDockProjView->RefreshTableNodes();
}

// Made on first use and kept with the main window.
void MainWindowViews::ShowTableConfig(bool checkRanges) {
  if (!FormTableConfig) FormTableConfig = new TFormTableConfig(form_.FormsHosts(), &form_);
  // Set on every call, since the reused dialog would otherwise keep the last caller's choice.
  FormTableConfig->CheckOnShow = checkRanges;
  FormTableConfig->exec();
}

void MainWindowViews::ReloadEditors() { form_.SectionList().ReloadAll(); }

void MainWindowViews::RunAutoSave() { form_.TimerAutoSaveTimer(); }

void MainWindowViews::DeletePage(bool diagnosis, const AnsiString& name) {
  if (!diagnosis && FormDockStatusPage) FormDockStatusPage->DeletePage(name);
  if (diagnosis && FormDockSysCdMoniPage) FormDockSysCdMoniPage->DeletePage(name);
}

void MainWindowViews::RefreshPages(bool diagnosis) {
  if (diagnosis)
    form_.RefreshDiagPages();
  else
    form_.RefreshStatusPages();
}

// A hidden page is left as it is; the list is rebuilt only while visible.
void MainWindowViews::RefreshCommentPage() {
  if (FormDockComQ && FormDockComQ->isVisible()) FormDockComQ->BuildList();
}
