// The status page commands of the main window: adding and deleting a page,
// showing one from its menu item or tree node, and the window that keeps them.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTableView>

#include "editor/dialogs/TFormInputName.h"
#include "frame/FormAction.h"
#include "frame/PageCommands.h"
#include "frame/TFormSectionSeq.h"
#include "frame/TQuillon.h"
#include "monitor/TFormDockStatusPage.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "tvutil/MsgBox.h"
#include "widgets/CommandForms.h"
#include "widgets/ModalHook.h"

namespace {

constexpr int kNameProposal = 4130;    // "StatusPage%d"
constexpr int kCaptionAddPage = 4131;  // "新增监视页"
constexpr int kLabelPageName = 4132;   // "监视页名称"
constexpr int kTextNameTaken = 4133;   // "监视页名称重复,请重新输入!"
constexpr int kCaptionDelPage = 4098;  // "删除监视页"
// These two captions are literal text and go to MakeAction; the numbered ones above are string
// table ids, which NewAction looks up through Text.
constexpr const char* kCaptionPages = "监视页";
constexpr const char* kCaptionPagesWindow = "监视页窗口";
constexpr PageCommandTexts kTexts = {kNameProposal, kCaptionAddPage, kLabelPageName, kTextNameTaken,
                                     kCaptionDelPage};

QString Text(int id) { return QString::fromStdString(LoadStrUtf8(id)); }

// The form becomes the action's Qt parent and so deletes it; the object name makes it reachable
// through findChild.
QAction* NewAction(QObject* form, int captionId, const char* name) {
  auto* a = new QAction(Text(captionId), form);
  a->setObjectName(name);
  return a;
}

}  // namespace

TFormDockStatusPage& TQuillon::StatusPageForm() {
  TFormDockStatusPage& form = FormOf(FormDockStatusPage);
  // The hook is set only while empty, so repeated calls leave it alone. It reads the global
  // Quillon when it runs, so a change reported without a main window is dropped.
  if (!form.OnModified)
    form.OnModified = [] {
      if (Quillon) Quillon->SetModified(true, kNoArea);
    };
  return form;
}

// MMView and MMFont must exist before this runs.
void TQuillon::CreateStatusPageActions() {
  ActionAddStatusPage = NewAction(this, kCaptionAddPage, "ActionAddStatusPage");
  ActionDelStatusPage = NewAction(this, kCaptionDelPage, "ActionDelStatusPage");
  // The separator is looked up by object name. If it is absent, or its parent is no menu, the two
  // actions are added to the window itself.
  QAction* anchor = findChild<QAction*>("MMStatusSeparator");
  if (auto* menu = anchor ? qobject_cast<QMenu*>(anchor->parent()) : nullptr) {
    menu->insertActions(anchor, {ActionAddStatusPage, ActionDelStatusPage});
    connect(menu, &QMenu::aboutToShow, this, &TQuillon::UpdateStatusPageActions);
  } else {
    addActions({ActionAddStatusPage, ActionDelStatusPage});
  }
  connect(ActionAddStatusPage, &QAction::triggered, this, [this] { ActionAddStatusPageExecute(); });
  connect(ActionDelStatusPage, &QAction::triggered, this, [this] { ActionDelStatusPageExecute(); });

  ActionStatusPage = MakeAction(this, kCaptionPages, "ActionStatusPage");
  ActionWindowStatusPage = MakeAction(this, kCaptionPagesWindow, "ActionWindowStatusPage");
  MMView->insertActions(MMFont->menuAction(), {ActionStatusPage, ActionWindowStatusPage});
  connect(MMView, &QMenu::aboutToShow, this, &TQuillon::UpdateStatusPageActions);
  for (QAction* a : {ActionStatusPage, ActionWindowStatusPage})
    connect(a, &QAction::triggered, this, [this] { ActionStatusPageExecute(); });
  // This must stay last: it dereferences all four actions.
  UpdateStatusPageActions();
}

// Runs each time a connected menu is about to open. With LinkState 2 and no pages, adding and
// ActionStatusPage are enabled, the other two disabled; with LinkState 0 and one page, only
// ActionWindowStatusPage is enabled.
void TQuillon::UpdateStatusPageActions() {
  const bool open = LinkState != 0;
  const bool pages = FormDockStatusPage && FormDockStatusPage->Pages.Count() > 0;
  ActionAddStatusPage->setEnabled(open);
  ActionDelStatusPage->setEnabled(open && pages);
  ActionStatusPage->setEnabled(open);
  ActionWindowStatusPage->setEnabled(pages);
}

void TQuillon::ActionAddStatusPageExecute() {
  AddPageAsked(*this, StatusPageForm(), kTexts, StatusPageCount);
  RefreshStatusPages();
}

// The form pointer may still be null here, so it is tested before Pages is read; an empty name
// from ChoosePage deletes nothing.
void TQuillon::ActionDelStatusPageExecute() {
  if (!FormDockStatusPage) return;
  const AnsiString name = ChoosePage(FormDockStatusPage->Pages, kCaptionDelPage);
  if (!name.empty()) DeleteStatusPage(name);
}

// Serves both view actions. With no form or no pages it turns into the add command and does not go
// on to ShowDockForm.
void TQuillon::ActionStatusPageExecute() {
  if (!FormDockStatusPage || FormDockStatusPage->Pages.Count() == 0) return ActionAddStatusPageExecute();
  ShowDockForm(FormDockStatusPage, FormDockStatusPage->StringGrid);
}

// Going through StatusPageForm ensures the modified hook is set; when ShowPage returns false, the
// window is not brought up.
void TQuillon::StatusPageExecute(const AnsiString& name) {
  TFormDockStatusPage& pages = StatusPageForm();
  if (!pages.ShowPage(name)) return;
  ShowDockForm(&pages, pages.StringGrid);
}
