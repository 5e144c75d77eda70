#include "editor/dialogs/TypedKey.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

void PostTypedKey(QWidget* field, const QString& typed) {
  if (field == nullptr || typed.isEmpty()) return;
  const int key = int(typed[0].toUpper().unicode());
  QApplication::postEvent(field, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, typed));
}
