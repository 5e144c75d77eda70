// Column sets applied to and read back from a QTreeWidget's header.
#include <QHeaderView>
#include <QTreeWidget>

#include "platform/QtGbk.h"
#include "tvutil/ColumnsGroup.h"

namespace {

// Header item data roles that carry what a Qt header has no place for.
constexpr int kImageIndexRole = Qt::UserRole + 1;
constexpr int kMaxWidthRole = Qt::UserRole + 2;
constexpr int kMinWidthRole = Qt::UserRole + 3;

Qt::Alignment ToQt(TTvAlignment a) {
  switch (a) {
    case taRightJustify:
      return Qt::AlignRight | Qt::AlignVCenter;
    case taCenter:
      return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
      return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

TTvAlignment FromQt(int a) {
  if (a & Qt::AlignRight) return taRightJustify;
  if (a & Qt::AlignHCenter) return taCenter;
  return taLeftJustify;
}

int IntData(const QTreeWidgetItem* h, int column, int role, int fallback) {
  QVariant v = h->data(column, role);
  return v.isValid() ? v.toInt() : fallback;
}

// Copies a column onto view column i, in the class library's order:
// alignment, auto-size, caption, image index, limits, width.
void ApplyColumn(const TTvColumn& c, QTreeWidget* view, int i) {
  QTreeWidgetItem* h = view->headerItem();
  h->setTextAlignment(i, ToQt(c.Alignment));
  view->header()->setSectionResizeMode(i,
                                       c.AutoSize ? QHeaderView::ResizeToContents : QHeaderView::Interactive);
  h->setText(i, FromGbk(c.Caption));
  h->setData(i, kImageIndexRole, c.ImageIndex);
  h->setData(i, kMaxWidthRole, c.MaxWidth);
  h->setData(i, kMinWidthRole, c.MinWidth);
  view->setColumnWidth(i, c.Width);
}

void TakeColumn(TTvColumn& c, QTreeWidget* view, int i) {
  const QTreeWidgetItem* h = view->headerItem();
  c.Alignment = FromQt(h->textAlignment(i));
  c.AutoSize = view->header()->sectionResizeMode(i) == QHeaderView::ResizeToContents;
  c.Caption = ToGbk(h->text(i));
  c.ImageIndex = IntData(h, i, kImageIndexRole, -1);
  c.MaxWidth = IntData(h, i, kMaxWidthRole, 0);
  c.MinWidth = IntData(h, i, kMinWidthRole, 0);
  c.Width = view->columnWidth(i);
}

}  // namespace

bool TTvColumnsGroup::ReadColumns(int n, QTreeWidget* view) {
  if (!view || n < 0 || size_t(n) >= Sets.size()) return false;
  const std::vector<std::unique_ptr<TTvColumn>>& columns = Sets[size_t(n)]->Columns;
  int count = int(columns.size());
  if (n == CurrentIndex) {
    int shown = std::min(count, view->columnCount());
    for (int i = 0; i < shown; ++i) ApplyColumn(*columns[size_t(i)], view, i);
    return shown == count;
  }
  view->setColumnCount(0);
  view->setColumnCount(count);
  // Report columns keep their own widths; the last one doesn't fill the view.
  view->header()->setStretchLastSection(false);
  for (int i = 0; i < count; ++i) ApplyColumn(*columns[size_t(i)], view, i);
  CurrentIndex = n;
  return true;
}

bool TTvColumnsGroup::WriteColumns(int n, QTreeWidget* view) {
  if (!view || n < 0 || size_t(n) >= Sets.size()) return false;
  std::vector<std::unique_ptr<TTvColumn>>& columns = Sets[size_t(n)]->Columns;
  int taken = std::min(int(columns.size()), view->columnCount());
  for (int i = 0; i < taken; ++i) TakeColumn(*columns[size_t(i)], view, i);
  return taken == view->columnCount();
}
