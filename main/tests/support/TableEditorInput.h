#pragma once
// A user's hands on a table editor's widgets: buttons clicked, fields
// retyped, list items picked with the keyboard; and what a list row and a
// field's colour show.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>
#include <QtTest/QTest>

#include "tvwin/SysColors.h"

namespace table_input {

// The text colours of a valid and of a refused field.
inline const QColor kGreen = ColorToQColor(0x008000);
inline const QColor kRed = ColorToQColor(0x0000FF);

inline QColor Colour(QWidget* w) { return w->palette().color(QPalette::Text); }

inline void Click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

inline void Retype(QLineEdit* edit, const char* text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, text);
}

// Picks the list's item at index as a user does with the keyboard.
inline void Choose(QComboBox* list, int index) {
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Home);
  for (int i = 0; i < index; ++i) QTest::keyClick(list, Qt::Key_Down);
  ASSERT_EQ(list->currentIndex(), index);
}
inline void Choose(QComboBox* list, const char* text) {
  const int index = list->findText(QString::fromUtf8(text));
  ASSERT_GE(index, 0) << text;
  Choose(list, index);
}

// Picks the item of that text from the list's drop-down with the mouse, for
// a form whose Up and Down keys go from field to field.
inline void ChooseFromDropDown(QComboBox* list, const char* text) {
  const int index = list->findText(QString::fromUtf8(text));
  ASSERT_GE(index, 0) << text;
  list->setFocus();
  list->showPopup();
  QAbstractItemView* view = list->view();
  ASSERT_TRUE(QTest::qWaitFor([view] { return view->isVisible(); }, 2000));
  const QModelIndex item = list->model()->index(index, list->modelColumn());
  view->scrollTo(item);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(item).center());
  ASSERT_EQ(list->currentIndex(), index) << text;
}

// The texts of a list row, column by column.
inline QStringList Row(QTreeWidget* view, int row) {
  QStringList texts;
  for (int c = 0; c < view->columnCount(); ++c) texts << view->topLevelItem(row)->text(c);
  return texts;
}

}  // namespace table_input
