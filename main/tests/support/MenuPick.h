#pragma once
// A command chosen from a menu of the main form as a user clicks it: the
// menu pops up, the enabled item is clicked, and its handler runs.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QTest>

namespace menu_pick {

inline void Pick(QMenu* menu, QAction* item) {
  menu->popup(QPoint(0, 0));
  ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000));
  ASSERT_TRUE(item->isEnabled()) << item->objectName().toStdString();
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
  QCoreApplication::processEvents();
}

}  // namespace menu_pick
