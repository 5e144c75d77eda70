/*
 * Builds, shows and refreshes the list of PLC results under an editor. The pane's visibility and
 * the timer's state go together: ShowResultPane changes both, and RefreshResultPane looks at both
 * to decide whether polling goes on after a read. The timer belongs to the caller, who connects it
 * to the refresh.
 */
#include "tables/ResultPane.h"

#include <QGroupBox>
#include <QSplitter>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/QtGbk.h"

QGroupBox* NewResultPane(QSplitter* splitter, QTreeWidget*& list) {
  auto* pane = new QGroupBox(QString::fromUtf8("运算结果"), splitter);
  pane->setObjectName("GroupBoxMonitor");
  list = new QTreeWidget(pane);
  list->setObjectName("ListViewUpdate");
  list->setRootIsDecorated(false);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setUniformRowHeights(true);
  list->setHeaderLabels(
      {QString::fromUtf8("资料类别"), QString::fromUtf8("数值"), QString::fromUtf8("说明")});
  const int widths[] = {100, 60, 240};
  for (int c = 0; c < 3; ++c) list->setColumnWidth(c, widths[c]);
  (new QVBoxLayout(pane))->addWidget(list);
  splitter->addWidget(pane);
  pane->hide();
  return pane;
}

void ShowResultPane(QSplitter* splitter, QGroupBox* pane, int editHeight, QTimer* timer, bool show) {
  pane->setVisible(show);
  if (show) {
    const int total = splitter->height();
    // The sizes go by splitter order, editor first. With the splitter and the editor both 400
    // high, half is 200 and the sizes are {200, 200}.
    const int half = editHeight / 2;
    splitter->setSizes({total - half, half});
    timer->start();
  } else {
    timer->stop();
  }
}

void RefreshResultPane(QGroupBox* pane, QTreeWidget* list, QTimer* timer,
                       const std::function<bool(std::vector<MotionMonitorRow>&)>& read) {
  std::vector<MotionMonitorRow> rows;
  const bool running = timer->isActive();
  timer->stop();
  const bool got = read(rows);
  // Events handled during the read may have closed the pane, so visibility is tested again
  // afterwards. A refresh made with the timer stopped leaves it stopped.
  if (running && pane->isVisible()) timer->start();
  if (!got) return;
  list->clear();
  for (const MotionMonitorRow& r : rows) {
    auto* item = new QTreeWidgetItem(list);
    item->setText(0, FromGbk(r.caption));
    item->setText(1, FromGbk(r.value));
    item->setText(2, FromGbk(r.description));
  }
}
