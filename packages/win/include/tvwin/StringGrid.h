#pragma once
// TTvStringGrid: the string grid of the comment and register table pages; a
// QTableWidget with nothing of its own, so settings code that handles string
// grids (QTableView) handles it too.
#include <QTableWidget>

class TTvStringGrid : public QTableWidget {
 public:
  using QTableWidget::QTableWidget;
};
