#pragma once
// The status page grid's cells: 12 columns of four groups (reference, state,
// value) and the page's rows 1..23 of items below row 0, the titles. The
// view shows the titles in its own header, which stays in place and whose
// column edges the user drags; the view's row r is the page's row r + 1. A
// cell signals a change only when its text changes, so a refresh repaints
// just the cells whose state or value moved.
#include <QAbstractTableModel>
#include <QString>
#include <array>
#include <functional>

#include "monitor/core/TTvStatusPage.h"

class TStatusGridModel : public QAbstractTableModel {
 public:
  explicit TStatusGridModel(QObject* parent = nullptr);

  // The item rows (page rows 1..23).
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  // Text, and the background of the cell's kind: reference columns on the
  // info background, state and value columns on a light blue.
  QVariant data(const QModelIndex& index, int role) const override;
  // The column titles (page row 0).
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  // Reference cells (page coordinates) that the page wants on the button face instead; may be empty.
  std::function<bool(int col, int row)> FaceCell;

  // A cell in page coordinates: row 0 the title, rows 1..23 the items.
  const QString& Cell(int col, int row) const { return cells_[size_t(row)][size_t(col)]; }
  // Writes a cell; true (and the view told) when its text changed.
  bool SetCell(int col, int row, const QString& text);
  // Empties rows 1..23.
  void ClearItems();
  // The view's index of an item cell (row 1..23), and the page row of one.
  QModelIndex PageIndex(int col, int row) const { return index(row - 1, col); }
  static int PageRow(const QModelIndex& index) { return index.row() + 1; }

 private:
  std::array<std::array<QString, kPageColumns>, kPageRows> cells_;
};
