// The element-comment page opened from the main menu, as a user reaches it.
#pragma once

#include <gtest/gtest.h>

#include <QTabBar>
#include <QTableView>
#include <QTest>

#include "monitor/TFormDockComQ.h"
#include "monitor/UseListGrid.h"

namespace main_form_test {

// The page just opened from the project menu (元件批注): its window made the
// active one, the X tab shown, then a click on the cell of X(row - 1) in column
// (1 comment, 2 description). Returns the page (null after a failed assertion).
inline TFormDockComQ* ClickXCommentCell(int row, int column) {
  TFormDockComQ* page = FormDockComQ;
  [&] {
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([page] { return page->isVisible(); }, 2000));
    page->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page->window()));
  }();
  if (page == nullptr || !page->isVisible()) return nullptr;
  QTest::mouseClick(page->TabControl, Qt::LeftButton, {}, page->TabControl->tabRect(0).center());
  QTableView* grid = page->StringGrid;
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                    grid->visualRect(page->GridModel->GridIndex(row, column)).center());
  return page;
}

}  // namespace main_form_test
