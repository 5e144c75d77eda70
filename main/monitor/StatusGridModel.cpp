#include "monitor/StatusGridModel.h"

#include <QApplication>
#include <QColor>
#include <QPalette>

namespace {

const QColor kInfoBackground(0xFF, 0xFF, 0xE1);
const QColor kStateValueBackground(0xEF, 0xF7, 0xFE);

}  // namespace

TStatusGridModel::TStatusGridModel(QObject* parent) : QAbstractTableModel(parent) {}

int TStatusGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kPageRows; }

int TStatusGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kPageColumns;
}

QVariant TStatusGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::DisplayRole) return Cell(index.column(), index.row());
  if (role == Qt::BackgroundRole) {
    if (index.row() == 0) return QApplication::palette().color(QPalette::Button);
    if (index.column() % 3 != 0) return kStateValueBackground;
    if (FaceCell && FaceCell(index.column(), index.row()))
      return QApplication::palette().color(QPalette::Button);
    return kInfoBackground;
  }
  return {};
}

bool TStatusGridModel::SetCell(int col, int row, const QString& text) {
  QString& cell = cells_[size_t(row)][size_t(col)];
  if (cell == text) return false;
  cell = text;
  const QModelIndex at = index(row, col);
  emit dataChanged(at, at, {Qt::DisplayRole});
  return true;
}

void TStatusGridModel::ClearItems() {
  for (int row = 1; row < kPageRows; ++row)
    for (QString& cell : cells_[size_t(row)]) cell.clear();
  emit dataChanged(index(1, 0), index(kPageRows - 1, kPageColumns - 1), {Qt::DisplayRole});
}
