// The recent list's menu section: Qt actions after a separator.
#include <QAction>
#include <QFile>
#include <QMenu>

#include "tvutil/RecentList.h"

namespace {

// The menu that holds anchor (an action may be added to several widgets).
QMenu* MenuOf(QAction* anchor) {
  for (QObject* o : anchor->associatedObjects())
    if (auto* menu = qobject_cast<QMenu*>(o)) return menu;
  return nullptr;
}

}  // namespace

void TRecentList::UpdatePopMenu(QAction* anchor, const std::function<void(QAction*)>& onClick) {
  QMenu* menu = anchor ? MenuOf(anchor) : nullptr;
  if (!menu) return;
  QList<QAction*> actions = menu->actions();
  qsizetype at = actions.indexOf(anchor);
  for (qsizetype i = at + 1; i < actions.size(); ++i) {
    menu->removeAction(actions[i]);
    if (actions[i]->parent() == menu) delete actions[i];
  }
  for (int i = 0; i < List.Count(); ++i) {
    // Paths are file-system bytes; shown as the file system decodes them.
    QByteArray bytes = QByteArray::fromStdString(List[i]);
    QString path = QFile::decodeName(bytes);
    auto* action = new QAction(QString("&%1 %2").arg(i + 1).arg(path), menu);
    action->setStatusTip(path);
    action->setData(bytes);
    if (onClick)
      QObject::connect(action, &QAction::triggered, action, [action, onClick] { onClick(action); });
    menu->addAction(action);
  }
}
