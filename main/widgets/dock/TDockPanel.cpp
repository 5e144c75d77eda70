/*
 * Builds the two edge panels around a main window's client widget and opens or closes them as
 * pages come and go. InstallDockPanels nests the left splitter inside the bottom one, and
 * ShowDockPanel does the sizing for both sides. The drop and undock handlers call it when a shown
 * page enters a closed panel or no other shown page remains. Most of the geometry depends on
 * Collapsed, since a closed panel has no area of its own to measure.
 */
#include "widgets/dock/TDockPanel.h"

#include <QMainWindow>
#include <QSplitter>
#include <numeric>

#include "widgets/dock/TFormDock.h"

TDockPanel::TDockPanel(TAlign side, QWidget* window, QSplitter* splitter)
    : TDockArea(side == alLeft ? Qt::Vertical : Qt::Horizontal, nullptr),
      side_(side),
      window_(window),
      splitter_(splitter) {
  setObjectName(side == alLeft ? "PanelLeft" : "PanelBottom");
}

bool TDockPanel::Collapsed() const { return isHidden() || (side_ == alLeft ? width() : height()) == 0; }

QRect TDockPanel::ScreenRect() const {
  if (!Collapsed()) return QRect(mapToGlobal(QPoint(0, 0)), size());
  // A closed panel is placed by its splitter instead: at the left edge with width 0, or at the
  // lower edge with height 0.
  if (side_ == alLeft) return QRect(splitter_->mapToGlobal(QPoint(0, 0)), QSize(0, splitter_->height()));
  return QRect(splitter_->mapToGlobal(QPoint(0, splitter_->height())), QSize(splitter_->width(), 0));
}

void TDockPanel::PanelLeftDockOver(TDragDockObject& source, bool& accept) {
  accept = source.Control != nullptr;
  if (!accept) return;
  const QRect r = ScreenRect();
  // A closed panel previews the quarter it would open to: 250 pixels for a client width of 1000.
  source.DockRect =
      Collapsed() ? QRect(r.topLeft(), QSize(DockClientSize(window_).width() / 4, r.height())) : r;
  source.DropAlign = alNone;
}

void TDockPanel::PanelBottomDockOver(TDragDockObject& source, bool& accept) {
  accept = source.Control != nullptr;
  if (!accept) return;
  const QRect r = ScreenRect();
  const int quarter = DockClientSize(window_).height() / 4;
  // The outline grows upwards from the lower edge: with the edge at 700 and a client height of
  // 600, it runs from 550 to 700.
  source.DockRect = Collapsed() ? QRect(r.left(), r.top() - quarter, r.width(), quarter) : r;
  source.DropAlign = alNone;
}

void TDockPanel::PanelLeftDockDrop(TFormDock* page) {
  // A closed panel opens for a shown page; a hidden one opens it when shown
  // (ShowDockForm).
  if (Collapsed() && !page->isHidden()) ShowDockPanel(this, true, nullptr);
}

bool TDockPanel::PanelLeftUnDock(TFormDock* page, QWidget* newTarget) {
  // A move within the same panel must not close it.
  if (newTarget == this) return true;
  for (TFormDock* other : DockClients()) {
    // The leaving page is still a client at this point, so it has to be left out of the search.
    if (other != page && !other->isHidden()) return true;
  }
  ShowDockPanel(this, false, nullptr);
  return true;
}

bool TDockPanel::PanelLeftGetSiteInfo(TFormDock* client, QRect& influenceRect) const {
  // For a closed left panel at x 100, the 0-wide rectangle becomes a strip 20 pixels wide from 90.
  influenceRect = ScreenRect().adjusted(-10, -10, 10, 10);
  return client != nullptr;
}

TDockPanels InstallDockPanels(QMainWindow* window) {
  TDockPanels p;
  // Taking the widget out first keeps it alive, since setCentralWidget deletes the central widget
  // it replaces.
  QWidget* client = window->takeCentralWidget();
  if (!client) client = new QWidget;
  p.SplitterBottom = new QSplitter(Qt::Vertical);
  p.SplitterBottom->setObjectName("SplitterBottom");
  p.SplitterLeft = new QSplitter(Qt::Horizontal);
  p.SplitterLeft->setObjectName("SplitterLeft");
  p.PanelLeft = new TDockPanel(alLeft, window, p.SplitterLeft);
  p.PanelBottom = new TDockPanel(alBottom, window, p.SplitterBottom);
  p.SplitterLeft->addWidget(p.PanelLeft);
  p.SplitterLeft->addWidget(client);
  p.SplitterBottom->addWidget(p.SplitterLeft);
  p.SplitterBottom->addWidget(p.PanelBottom);
  for (QSplitter* s : {p.SplitterLeft, p.SplitterBottom}) {
    s->setHandleWidth(3);
    // Keeps the user from dragging a panel down to nothing with the handle.
    s->setChildrenCollapsible(false);
  }
  // The client area takes what the window gains or loses.
  p.SplitterLeft->setStretchFactor(1, 1);
  p.SplitterBottom->setStretchFactor(0, 1);
  window->setCentralWidget(p.SplitterBottom);
  ShowDockPanel(p.PanelLeft, false, nullptr);
  ShowDockPanel(p.PanelBottom, false, nullptr);
  return p;
}

void ShowDockPanel(TDockPanel* panel, bool open, QWidget* control) {
  // The undock handler calls this while the leaving page still counts, so one shown page doesn't
  // prevent closing, but two do.
  if (!panel || (!open && panel->VisibleDockClientCount() > 1)) return;
  const bool left = panel->Side() == alLeft;
  if (!open) {
    panel->hide();
    panel->resize(left ? QSize(0, panel->height()) : QSize(panel->width(), 0));
    panel->Splitter()->refresh();
    return;
  }
  QSplitter* s = panel->Splitter();
  // The panel has to be shown, and the splitter refreshed, before the sizes are read and set,
  // because QSplitter gives hidden children no room.
  panel->show();
  s->refresh();
  const QSize client = DockClientSize(panel->MainWindow());
  const QList<int> sizes = s->sizes();
  const int total = std::accumulate(sizes.begin(), sizes.end(), 0);
  const int want = left ? client.width() / 4 : client.height() / 4;
  // The sum stays the same and the neighbour takes the rest: with a client width of 1000 and a
  // total of 997, the left panel gets 250 and the client 747.
  s->setSizes(left ? QList<int>{want, total - want} : QList<int>{total - want, want});
  if (control) control->show();
}

QSize DockClientSize(const QWidget* window) {
  QSize size = window->size();
  auto* main = qobject_cast<const QMainWindow*>(window);
  if (QWidget* menu = main ? main->menuWidget() : nullptr; menu && !menu->isHidden()) {
    // Only a menu bar that isn't hidden is taken off: 600 high with a 20-pixel menu gives 580.
    // Tool bars and a status bar still count as client area here.
    size.rheight() -= menu->height();
  }
  return size;
}
