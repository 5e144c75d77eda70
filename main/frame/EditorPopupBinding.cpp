#include "frame/EditorPopupBinding.h"

#include <QAction>
#include <QMenu>

#include "editor/TFormLadderEdit.h"
#include "frame/TQuillon.h"

namespace {

constexpr const char* kBoundMark = "popupBound";

// The form's own action of that name (its actions are its direct children).
QAction* FormAction(TQuillon& form, const QString& name) {
  return form.findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
}

// An item the editor made for a main-window action (not a submenu, a
// separator or the window's own close item).
bool IsActionItem(const QAction* item) {
  const QString name = item->objectName();
  return item->menu() == nullptr && !item->isSeparator() &&
         (name.startsWith("Action") || name.startsWith("act"));
}

// Runs before the menu shows: the form's Update handlers, then every item
// takes its action's caption and state (the pause item reads "继续扫描"
// while scanning is paused); items without an action of the form stay grey.
void Prepare(TQuillon& form, QMenu& menu) {
  form.UpdateEditActions();
  form.UpdateLadderActions();
  form.UpdateCommentViewActions();
  form.UpdateControllerActions();
  form.UpdateSimulationActions();
  form.UpdateBlockLockActions();
  for (QAction* item : menu.findChildren<QAction*>()) {
    if (!IsActionItem(item)) continue;
    QAction* action = FormAction(form, item->objectName());
    if (action == nullptr) {
      item->setEnabled(false);
      continue;
    }
    item->setText(action->text());
    item->setEnabled(action->isEnabled());
    item->setCheckable(action->isCheckable());
    item->setChecked(action->isChecked());
    if (!item->property(kBoundMark).toBool()) {
      item->setProperty(kBoundMark, true);
      QObject::connect(item, &QAction::triggered, action, [action] { action->trigger(); });
    }
  }
}

}  // namespace

void BindEditorPopups(TQuillon& form, TFormLadderEdit& window) {
  if (window.property(kBoundMark).toBool()) return;
  window.setProperty(kBoundMark, true);
  for (QMenu* menu : {window.PopupMenuStop, window.PopupMenuRun, window.PopupMenuNetEdit,
                      window.PopupMenuREStop, window.PopupMenuRERun, window.PopupMenuNone})
    QObject::connect(menu, &QMenu::aboutToShow, &window, [&form, menu] { Prepare(form, *menu); });
}
