/*
 * Holds the page's texts in one array and serves them to a Qt table view: page row 0 as the
 * horizontal header, the later rows as the body. SetCell stores a text and signals just the spot
 * that changed; the view then reads it back through data or headerData. Page coordinates are not
 * range checked, so callers must stay inside the page.
 */
#include "monitor/StatusGridModel.h"

#include <QApplication>
#include <QColor>
#include <QPalette>

namespace {

const QColor kInfoBackground(0xFF, 0xFF, 0xE1);
const QColor kStateValueBackground(0xEF, 0xF7, 0xFE);

}  // namespace

TStatusGridModel::TStatusGridModel(QObject* parent) : QAbstractTableModel(parent) {}

int TStatusGridModel::rowCount(const QModelIndex& parent) const {
  // A flat table has no children under a valid index; the title row is not counted.
  return parent.isValid() ? 0 : kPageRows - 1;
}

int TStatusGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kPageColumns;
}

QVariant TStatusGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int col = index.column(), row = PageRow(index);
  if (role == Qt::DisplayRole) return Cell(col, row);
  if (role == Qt::BackgroundRole) {
    // Column 4 gives 4 % 3 = 1, a state cell; 0, 3, 6 and 9 hold references.
    if (col % 3 != 0) return kStateValueBackground;
    if (FaceCell && FaceCell(col, row)) return QApplication::palette().color(QPalette::Button);
    return kInfoBackground;
  }
  return {};
}

QVariant TStatusGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= kPageColumns) return {};
  if (role == Qt::DisplayRole) return Cell(section, 0);
  return {};
}

bool TStatusGridModel::SetCell(int col, int row, const QString& text) {
  QString& cell = cells_[size_t(row)][size_t(col)];
  if (cell == text) return false;
  cell = text;
  if (row == 0) {
    // A title has no model index (its view row would be -1), so the header is signalled instead.
    emit headerDataChanged(Qt::Horizontal, col, col);
  } else {
    const QModelIndex at = PageIndex(col, row);
    emit dataChanged(at, at, {Qt::DisplayRole});
  }
  return true;
}

void TStatusGridModel::ClearItems() {
  for (int row = 1; row < kPageRows; ++row)
    for (QString& cell : cells_[size_t(row)]) cell.clear();
  emit dataChanged(index(0, 0), index(rowCount() - 1, kPageColumns - 1), {Qt::DisplayRole});
}
