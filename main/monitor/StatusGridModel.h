#pragma once
// The status page grid's cells: 12 columns of four groups (reference, state,
// value) and 24 rows, row 0 the header. A cell signals a change only when
// its text changes, so a refresh repaints just the cells whose state or
// value moved.
#include <QAbstractTableModel>
#include <QString>
#include <array>
#include <functional>

#include "monitor/core/TTvStatusPage.h"

class TStatusGridModel : public QAbstractTableModel {
 public:
  explicit TStatusGridModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  // Text, and the background of the cell's kind: the header row on the
  // button face, reference columns on the info background, state and value
  // columns on a light blue.
  QVariant data(const QModelIndex& index, int role) const override;
  // Reference cells that the page wants on the button face instead; may be empty.
  std::function<bool(int col, int row)> FaceCell;

  const QString& Cell(int col, int row) const { return cells_[size_t(row)][size_t(col)]; }
  // Writes a cell; true (and the view told) when its text changed.
  bool SetCell(int col, int row, const QString& text);
  // Empties rows 1..23.
  void ClearItems();

 private:
  std::array<std::array<QString, kPageColumns>, kPageRows> cells_;
};
