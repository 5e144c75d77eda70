// The diagnosis page commands of the main window: adding and deleting a
// page, showing one from its menu item, and the window that keeps them.
// Diagnosis pages are not part of the project file.
#include <QAction>
#include <QMenu>

#include "frame/PageCommands.h"
#include "monitor/TFormDockSysCdMoniPage.h"

namespace {

constexpr int kNameProposal = 4267;    // "SysCdMoniPage%d"
constexpr int kCaptionAddPage = 4261;  // "新增系统诊断监视页"
constexpr int kLabelPageName = 4262;   // "系统诊断监视页名称"
constexpr int kTextNameTaken = 4133;   // "监视页名称重复,请重新输入!"
constexpr int kCaptionDelPage = 4264;  // "删除系统诊断监视页"
// The initialiser is positional, so the ids must stay in this order: name proposal, add caption,
// name label, text for a taken name, delete caption. Swapping two still compiles and shows the
// wrong text.
constexpr PageCommandTexts kTexts = {kNameProposal, kCaptionAddPage, kLabelPageName, kTextNameTaken,
                                     kCaptionDelPage};

QAction* NewAction(QObject* form, const char* caption, const char* name) {
  auto* a = new QAction(QString::fromUtf8(caption), form);
  a->setObjectName(name);
  return a;
}

}  // namespace

// Fills in the timer and the modified hook only where they are still empty, so repeated calls keep
// what is already set. Code that only counts or deletes pages tests the FormDockSysCdMoniPage
// pointer instead of calling this.
TFormDockSysCdMoniPage& TQuillon::SysCdMoniPageForm() {
  TFormDockSysCdMoniPage& form = FormOf(FormDockSysCdMoniPage);
  if (!form.ClockTimer) form.ClockTimer = TimerClock;
  if (!form.OnModified)
    form.OnModified = [] {
      // The hook captures nothing and looks the main window up at each call; a change reported
      // while Quillon is null is dropped.
      if (Quillon) Quillon->SetModified(true, kNoArea);
    };
  return form;
}

void TQuillon::CreateDiagnosisPageActions() {
  ActionAddSysCdMoniPage = NewAction(this, "新增程序代码监控页", "ActionAddSysCdMoniPage");
  ActionDelSysCdMoniPage = NewAction(this, "删除程序代码监控页", "ActionDelSysCdMoniPage");
  QAction* anchor = findChild<QAction*>("MMSysCdMoniSeparator");
  // The separator's parent must be the menu itself. Without the separator, or with a parent of
  // another type, the two actions are added to the window instead.
  if (auto* menu = anchor ? qobject_cast<QMenu*>(anchor->parent()) : nullptr) {
    menu->insertActions(anchor, {ActionAddSysCdMoniPage, ActionDelSysCdMoniPage});
    connect(menu, &QMenu::aboutToShow, this, &TQuillon::UpdateDiagnosisPageActions);
  } else {
    addActions({ActionAddSysCdMoniPage, ActionDelSysCdMoniPage});
  }
  connect(ActionAddSysCdMoniPage, &QAction::triggered, this, [this] { ActionAddSysCdMoniPageExecute(); });
  connect(ActionDelSysCdMoniPage, &QAction::triggered, this, [this] { ActionDelSysCdMoniPageExecute(); });

  ActionSysCdMoniPage = NewAction(this, "系统诊断页", "ActionSysCdMoniPage");
  MMView->insertAction(MMFont->menuAction(), ActionSysCdMoniPage);
  connect(MMView, &QMenu::aboutToShow, this, &TQuillon::UpdateDiagnosisPageActions);
  connect(ActionSysCdMoniPage, &QAction::triggered, this, [this] { ActionSysCdMoniPageExecute(); });
  // Must stay after the last NewAction: the update uses all three actions without testing them for
  // null.
  UpdateDiagnosisPageActions();
}

void TQuillon::UpdateDiagnosisPageActions() {
  const bool open = LinkState != 0;
  ActionAddSysCdMoniPage->setEnabled(open);
  // The pointer is tested before Pages is read, since the form may not exist yet.
  ActionDelSysCdMoniPage->setEnabled(open && FormDockSysCdMoniPage &&
                                     FormDockSysCdMoniPage->Pages.Count() > 0);
  ActionSysCdMoniPage->setEnabled(open);
}

void TQuillon::ActionAddSysCdMoniPageExecute() {
  // The refresh runs whether or not a page was added, as no result is looked at.
  AddPageAsked(*this, SysCdMoniPageForm(), kTexts, SysCdMoniPageCount);
  RefreshDiagPages();
}

void TQuillon::ActionDelSysCdMoniPageExecute() {
  if (!FormDockSysCdMoniPage) return;
  // An empty name means that no page was chosen, and nothing is deleted.
  const AnsiString name = ChoosePage(FormDockSysCdMoniPage->Pages, kCaptionDelPage);
  if (!name.empty()) DeleteDiagnosisPage(name);
}

void TQuillon::ActionSysCdMoniPageExecute() {
  // With no form or no page there is nothing to show, so the command turns into adding a page.
  if (!FormDockSysCdMoniPage || FormDockSysCdMoniPage->Pages.Count() == 0)
    return ActionAddSysCdMoniPageExecute();
  ShowDockForm(FormDockSysCdMoniPage, FormDockSysCdMoniPage->StringGrid);
}

void TQuillon::SysCdMoniPageExecute(const AnsiString& name) {
  TFormDockSysCdMoniPage& pages = SysCdMoniPageForm();
  // An unknown name leaves the dock window as it is.
  if (!pages.ShowPage(name)) return;
  ShowDockForm(&pages, pages.StringGrid);
}
