#pragma once
// The table list as the table dialogs show it: name, start, end and
// configured length with the kind's picture, each row holding its table.
// A refill keeps the selected row's place when it is still in range.
#include <functional>
#include <vector>

class QTreeWidget;
class TTableInf;
class TTableInfs;

// The four column headers.
void SetTableColumns(QTreeWidget* list);
// One row per table of tables in list order.
void FillTableRows(QTreeWidget* list, const TTableInfs& tables);
// Empties the list and runs fill, then selects the row at the place of the
// one selected before.
void RefillKeepingPlace(QTreeWidget* list, const std::function<void()>& fill);
// The table of a row.
TTableInf* RowTable(QTreeWidget* list, int row);
// The selected rows, in row order.
std::vector<int> SelectedRows(const QTreeWidget* list);
