#pragma once
// The column titles of the monitoring pages' grids (status, diagnosis,
// use-check and comment pages): the view's own header row, fixed above the
// cells so that it stays in sight while they scroll, and whose column edges
// the user drags to resize the columns. The models give the titles as their
// horizontal header data.
#include <QHeaderView>
#include <QTableView>

inline void ShowTitleRow(QTableView& grid) {
  QHeaderView& titles = *grid.horizontalHeader();
  titles.show();
  titles.setSectionResizeMode(QHeaderView::Interactive);
  titles.setSectionsClickable(false);
  titles.setHighlightSections(false);
  titles.setStretchLastSection(false);
}
