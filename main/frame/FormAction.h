#pragma once
// An action of the main form: its caption, its name (what menus, tool bars
// and the editors' popups find it by) and an optional shortcut.
#include <QAction>
#include <QKeySequence>

inline QAction* MakeAction(QObject* form, const char* caption, const char* name, const char* keys = nullptr) {
  auto* a = new QAction(QString::fromUtf8(caption), form);
  a->setObjectName(name);
  if (keys) a->setShortcut(QKeySequence(QString::fromUtf8(keys)));
  return a;
}
