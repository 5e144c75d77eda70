#pragma once
// The grid both use-list pages show over the central PLC object's use-check
// list: a virtual table model whose column 0 is the element, with the column
// titles in the view's fixed title row, and a delegate that paints the cells
// as the pages draw them. The pages count grid rows with the titles as row 0
// (grid row r is entry r - 1); the view's row v is entry v. Data rows read
// UseCheckList when they are painted.
#include <QAbstractTableModel>
#include <QStringList>
#include <QStyledItemDelegate>

class QTableView;
class TTvPLC;
struct UseCheckEntry;

// The pictures of the mark column and the element column: 12 the mark, 15 the
// second mark, 17 used and kept in the project, 18 kept in the project.
QPixmap UseMark(int index);

// Role of a cell's picture index (-1 or absent: none).
constexpr int kUseMarkRole = Qt::UserRole + 1;

class UseListModel : public QAbstractTableModel {
 public:
  UseListModel(TTvPLC& plc, QStringList titles, QObject* parent);
  // The grid's row count, the title row included, after a list was built.
  void SetRowCount(int gridRows);
  int GridRows() const { return rows_; }
  // The view's index of grid row (1 on) and column, and the grid row of one.
  QModelIndex GridIndex(int row, int col) const { return index(row - 1, col); }
  static int GridRow(const QModelIndex& index) { return index.row() + 1; }
  // Every data cell is painted again (the list's contents changed).
  void Repaint();
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_ - 1; }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : int(titles_.size());
  }
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 protected:
  // The entry of a grid row; null past the list (the empty row).
  const UseCheckEntry* Entry(int row) const;
  // A data cell's text and picture (column 0: the picture at its right edge).
  virtual QString CellText(const UseCheckEntry& entry, int column) const;
  virtual int CellMark(const UseCheckEntry& entry, int column) const = 0;
  TTvPLC& plc_;

 private:
  QStringList titles_;
  int rows_ = 8073;
};

class UseListDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The grid view: the fixed title row, no row numbers, rows of 18 pixels, the delegate.
QTableView* MakeUseListGrid(QWidget* parent, UseListModel* model, int defaultWidth);
