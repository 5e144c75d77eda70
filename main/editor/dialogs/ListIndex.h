#pragma once
// The chosen item of a list box: the selected row, or -1 when no item is
// selected (a current row without a selection doesn't count).
#include <QListWidget>

inline int SelectedItemIndex(const QListWidget& list) {
  const QList<QListWidgetItem*> selected = list.selectedItems();
  return selected.isEmpty() ? -1 : list.row(selected.front());
}
