#pragma once
// Where the description editor opens beside a grid cell: under the cell, its
// left edge at the cell's, moved left to stay on the screen, and above the
// cell when it would pass the screen's bottom; never above or left of 0.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <algorithm>

inline QPoint MemoPlace(const QRect& cell, const QSize& editor, const QSize& screen) {
  int left = cell.left();
  if (left + editor.width() > screen.width()) left = screen.width() - editor.width();
  int top = cell.bottom() + 1;
  if (top + editor.height() > screen.height()) top = cell.top() - editor.height() - 1;
  return {std::max(left, 0), std::max(top, 0)};
}
