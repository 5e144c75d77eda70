/*
 * Shows the PLC's use-check list as a table without copying it. The model translates a view row to
 * a list entry and answers with a text and a picture index; the delegate fetches both through
 * data() and paints the cell itself, taking the picture from UseMark. Since the entries are read
 * at paint time, whoever rebuilds the list must call SetRowCount when its length changes, or
 * Repaint when only its contents do.
 */
#include "monitor/UseListGrid.h"

#include <QHeaderView>
#include <QPainter>
#include <QPixmap>
#include <QTableView>
#include <algorithm>

#include "model/TTvPLC.h"
#include "monitor/GridTitles.h"
#include "platform/QtGbk.h"

namespace {

constexpr int kRowHeight = 18;
const QColor kNavy(0, 0, 128), kMaroon(128, 0, 0);

// Draws the box first, so that a tick lies on top of it.
QPixmap MakeMark(const QColor& colour, bool tick, bool box) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  if (box) {
    p.setPen(QPen(QColor(0x80, 0x60, 0x00), 1));
    p.setBrush(QColor(0xFF, 0xE0, 0x80));
    p.drawRect(1, 1, 13, 13);
  }
  if (tick) {
    p.setPen(QPen(colour, 2.2));
    p.drawPolyline(QPolygonF({QPointF(3, 8), QPointF(6.5, 12), QPointF(13, 3.5)}));
  }
  return pixmap;
}

}  // namespace

// The four pictures are drawn once, on the first call, which must come after the application
// object exists because QPixmap needs it. An index without a picture gives a null pixmap, which
// paints as nothing.
QPixmap UseMark(int index) {
  static const QPixmap kMark = MakeMark(QColor(0, 128, 0), true, false);
  static const QPixmap kSecond = MakeMark(QColor(0, 64, 200), true, false);
  static const QPixmap kUsedProject = MakeMark(QColor(0, 128, 0), true, true);
  static const QPixmap kProject = MakeMark(Qt::transparent, false, true);
  switch (index) {
    case 12:
      return kMark;
    case 15:
      return kSecond;
    case 17:
      return kUsedProject;
    case 18:
      return kProject;
    default:
      return {};
  }
}

UseListModel::UseListModel(TTvPLC& plc, QStringList titles, QObject* parent)
    : QAbstractTableModel(parent), plc_(plc), titles_(std::move(titles)) {}

// The title row is part of the count, so the minimum of 1 means no data rows and keeps rowCount(),
// which is rows_ - 1, from going negative. The reset makes attached views drop their old indexes
// and selection.
void UseListModel::SetRowCount(int gridRows) {
  beginResetModel();
  rows_ = std::max(gridRows, 1);
  endResetModel();
}

// An empty table has no last cell to name as the end of the range, hence the test.
void UseListModel::Repaint() {
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// Grid row 1 is entry 0. For row 0 the subtraction wraps to a huge index, but the row test comes
// first and yields null. The pointer leads into the PLC's list and is meant for use within the
// call.
const UseCheckEntry* UseListModel::Entry(int row) const {
  const size_t at = size_t(row - 1);
  return row >= 1 && at < plc_.UseCheckList.size() ? &plc_.UseCheckList[at] : nullptr;
}

// The length is bounded by the field's size, so a text that fills the field without a terminating
// zero is read correctly.
QString UseListModel::CellText(const UseCheckEntry& entry, int column) const {
  return column == 0 ? QString::fromLatin1(entry.Text, int(strnlen(entry.Text, sizeof entry.Text)))
                     : QString();
}

QVariant UseListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const UseCheckEntry* entry = Entry(GridRow(index));
  if (!entry) return {};
  if (role == Qt::DisplayRole) return CellText(*entry, index.column());
  if (role == kUseMarkRole) return CellMark(*entry, index.column());
  return {};
}

QVariant UseListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  switch (role) {
    case Qt::DisplayRole:
      return titles_.value(section);
    case Qt::FontRole: {
      QFont bold;
      bold.setBold(true);
      return bold;
    }
    case Qt::ForegroundRole:
      return kNavy;
    default:
      return {};
  }
}

// Column 0 serves as a row heading: it cannot be selected, and the delegate paints it without
// looking at the selection state.
Qt::ItemFlags UseListModel::flags(const QModelIndex& index) const {
  if (!index.isValid() || index.column() == 0) return Qt::ItemIsEnabled;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void UseListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
  const QRect r = option.rect;
  const QString text = index.data(Qt::DisplayRole).toString();
  const QVariant markValue = index.data(kUseMarkRole);
  const int mark = markValue.isValid() ? markValue.toInt() : -1;
  const QPalette& pal = option.palette;
  painter->save();
  QFont bold = option.font;
  bold.setBold(true);
  if (index.column() == 0) {
    painter->fillRect(r, pal.color(QPalette::Button));
    painter->setFont(bold);
    painter->setPen(kMaroon);
    painter->drawText(r.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
    // QRect::right() is the last pixel inside the cell, hence the + 1. In a cell from 0 to 99 the
    // 16-pixel picture starts at 82 and ends at 97, leaving two pixels free at the edge.
    if (mark >= 0) painter->drawPixmap(r.right() + 1 - 18, r.top() + (r.height() - 16) / 2, UseMark(mark));
  } else {
    const bool selected = option.state & QStyle::State_Selected;
    painter->fillRect(r, selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base));
    painter->setPen(selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text));
    painter->drawText(r.adjusted(1, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop, text);
    if (mark >= 0) {
      // Centres the picture: a cell from 0 to 99 has its middle at 50, so the picture starts at
      // 42.
      const int left = (r.left() + r.right() + 1) / 2 - 8, top = (r.top() + r.bottom() + 1) / 2 - 8;
      painter->drawPixmap(left, top, UseMark(mark));
    }
  }
  painter->restore();
}

// The view owns neither its model nor its delegate. The delegate is therefore parented to the
// grid, while the model depends on the parent it was created with and must outlive its use here.
QTableView* MakeUseListGrid(QWidget* parent, UseListModel* model, int defaultWidth) {
  auto* grid = new QTableView(parent);
  grid->setObjectName("StringGrid");
  grid->setModel(model);
  grid->setItemDelegate(new UseListDelegate(grid));
  ShowTitleRow(*grid);
  grid->verticalHeader()->hide();
  grid->horizontalHeader()->setDefaultSectionSize(defaultWidth);
  // The minimum is set as well, because the one a style derives from its font can exceed the row
  // height.
  grid->verticalHeader()->setMinimumSectionSize(kRowHeight);
  grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
  grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setShowGrid(true);
  return grid;
}
