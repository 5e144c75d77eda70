#pragma once
// Two ladder editor windows on one unit of the real main form (开新阶梯图视窗,
// tiled): the edits go to the newer one, the other one is looked at and
// worked in as its user goes on. Only keys, clicks and menus reach the
// program; the checks read the windows' state without touching it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "editor/TFormLadderEdit.h"
#include "editor/TTvSectionList.h"
#include "editor/core/EditConfig.h"
#include "editor/core/TTvSectionEdit.h"
#include "frame/TQuillon.h"
#include "tvwin/PaintPanel.h"

namespace main_form_test {

template <class Driver>
class EditorPair : public Driver {
 protected:
  // A second window on the unit, both tiled so that each can be clicked.
  void OpenSecondWindow() {
    this->ClickMenu(this->Form().MMWindow, this->Form().template findChild<QAction*>("ActionNewWin"));
    ASSERT_EQ(this->List().Windows.size(), 2u);
    this->ClickMenu(this->Form().MMWindow, this->Form().template findChild<QAction*>("ActionHorizontalTile"));
    editing_ = this->List().Windows.front();
    other_ = this->List().Windows.back();
  }

  // A point inside the cell at column and row of the network under the
  // window's cursor.
  static QPoint CellIn(const TFormLadderEdit& w, int column, int row) {
    const TTvEditConfig& c = EditConfig;
    const TTvSectionEdit& e = *w.CurEdit;
    const int line = e.CursorY - e.Row + row;
    return w.TvPaintPanel->contentsRect().topLeft() +
           QPoint(c.LeftMargin + column * c.CellWidth + c.CellWidth / 2 - w.ScrollBarH->value(),
                  line * c.CellHeight + c.CellHeight / 2 - w.ScrollBarV->value());
  }
  // A click on the window's cursor cell: the window takes the keys.
  void ClickInto(TFormLadderEdit& w) {
    const TTvSectionEdit& e = *w.CurEdit;
    const QPoint at = CellIn(w, e.CursorX, e.Row);
    ASSERT_TRUE(w.TvPaintPanel->rect().contains(at)) << "the cursor cell is in view";
    QTest::mouseClick(w.TvPaintPanel, Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), w.TvPaintPanel);
    ASSERT_EQ(this->List().GetActiveEdit(), &w);
  }
  // The window's cursor stands on nothing or on a network its unit holds.
  static void ExpectCursorOnItsUnit(const TFormLadderEdit& w) {
    const TTvSectionEdit& e = *w.CurEdit;
    const TTvNet* at = e.CurrentNet;
    if (at == nullptr) return;
    const auto& nets = e.Section->Nets;
    const auto it = std::find_if(nets.begin(), nets.end(), [at](const auto& n) { return n.get() == at; });
    ASSERT_NE(it, nets.end()) << "the cursor keeps a network its unit no longer holds";
    EXPECT_EQ(e.NetIndex, int(it - nets.begin()));
  }
  // Keys and a repaint in the window, as its user goes on working there.
  void WorkIn(TFormLadderEdit& w) {
    ClickInto(w);
    Driver::Key(Qt::Key_Down);
    Driver::Key(Qt::Key_Up);
    Driver::Key(Qt::Key_Right);
    w.TvPaintPanel->repaint();
    ASSERT_TRUE(QTest::qWaitFor([&w] { return !w.TimerPaint->isActive(); }, 2000)) << "painted";
    ExpectCursorOnItsUnit(w);
  }
  // The scroll bar spans the unit's lines as they are now.
  static void ExpectScrollRangeOfTheUnit(const TFormLadderEdit& w) {
    const int client = w.TvPaintPanel->contentsRect().height();
    const int content = w.CurEdit->ContentHeight;
    w.CurEdit->CountLines();
    EXPECT_EQ(content, w.CurEdit->TotalLines * EditConfig.CellHeight + 1) << "the lines of the unit";
    EXPECT_EQ(w.ScrollBarV->maximum(), std::max(0, content - client));
  }

  TFormLadderEdit* editing_ = nullptr;
  TFormLadderEdit* other_ = nullptr;
};

}  // namespace main_form_test
