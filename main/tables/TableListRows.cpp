/*
 * Shows tables as rows of a tree list and leads from a row back to its table. FillTableRows stores
 * each table's pointer in the row, RowTable reads it back, and RefillKeepingPlace rebuilds the
 * rows around a caller's fill function.
 */
#include "tables/TableListRows.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <algorithm>

#include "platform/QtGbk.h"
#include "tables/core/TTableInfs.h"
#include "tables/core/TableListView.h"
#include "widgets/ProjectPictures.h"

void SetTableColumns(QTreeWidget* list) {
  list->setHeaderLabels({QString::fromUtf8("名称"), QString::fromUtf8("起始位置"),
                         QString::fromUtf8("终止位置"), QString::fromUtf8("配置长度")});
  list->header()->setSectionsMovable(false);
  for (int column : {0, 1, 2, 3}) list->setColumnWidth(column, column == 0 ? 140 : 90);
}

void FillTableRows(QTreeWidget* list, const TTableInfs& tables) {
  for (int i = 0; i < tables.Count(); ++i) {
    TTableInf* t = tables.Items(i);
    const TableListRow row = TableListRowOf(*t);
    auto* item = new QTreeWidgetItem(
        list, {FromGbk(row.name), FromGbk(row.start), FromGbk(row.end), FromGbk(row.length)});
    // The row does not own the table; after a table is deleted the list must be refilled before
    // RowTable is used on that row.
    item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(t)));
    if (const TableKindRow* kind = FindTableKind(t->Type)) item->setIcon(0, TreePicture(kind->picture));
  }
}

void RefillKeepingPlace(QTreeWidget* list, const std::function<void()>& fill) {
  const std::vector<int> selected = SelectedRows(list);
  const int index = selected.empty() ? -1 : selected.front();
  list->setUpdatesEnabled(false);
  list->clear();
  fill();
  list->setUpdatesEnabled(true);
  // The place is kept, not the table. With row 1 of 3 selected and one table removed, row 1 of the
  // remaining 2 is selected; had it been row 2, nothing would be.
  if (index >= 0 && index < list->topLevelItemCount()) {
    list->topLevelItem(index)->setSelected(true);
    list->setCurrentItem(list->topLevelItem(index));
  }
}

// Null for a row outside the list, as topLevelItem gives null there.
TTableInf* RowTable(QTreeWidget* list, int row) {
  QTreeWidgetItem* item = list->topLevelItem(row);
  return item ? static_cast<TTableInf*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

std::vector<int> SelectedRows(const QTreeWidget* list) {
  std::vector<int> rows;
  for (QTreeWidgetItem* item : list->selectedItems()) rows.push_back(list->indexOfTopLevelItem(item));
  // Qt promises no order for selectedItems; RefillKeepingPlace relies on the front being the
  // topmost row.
  std::sort(rows.begin(), rows.end());
  return rows;
}
