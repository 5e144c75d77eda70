#pragma once
// A command of the project tree's popup menu on one of its fixed nodes,
// chosen as a user does: the menu opened on the node, the item clicked.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>

#include "frame/TFormDockProjView.h"

namespace tree_popup {

// name: the tree's own item, which runs the main form's command of that name.
inline void Click(int node, const char* name) {
  TFormDockProjView& tree = *FormDockProjView;
  QTreeWidgetItem* at = tree.FindFixedNode(node);
  ASSERT_NE(at, nullptr);
  tree.TreeView->scrollToItem(at);
  emit tree.TreeView->customContextMenuRequested(tree.TreeView->visualItemRect(at).center());
  QMenu* menu = tree.PopupMenu;
  ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000));
  QAction* item = tree.findChild<QAction*>(name);
  ASSERT_TRUE(item && item->isVisible() && item->isEnabled()) << name;
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
  QCoreApplication::processEvents();
}

}  // namespace tree_popup
