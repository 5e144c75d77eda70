/*
 * Holds pages as tabs, each on its own sheet, and finds a page by searching the sheets, so the tab
 * widget itself is the only list of pages. Pages report title and shown-flag changes through
 * UpdateClient, which adjusts the tab and then the joined caption. A tab pulled off the bar is
 * dragged by a TDockDrag started in the event filter. When a leaving page will leave one behind,
 * PageControlUnDock queues a close, and FormClose then floats the last page and frees the host.
 */
#include "widgets/dock/TTabDockHost.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "widgets/dock/DockCaption.h"
#include "widgets/dock/DockSites.h"
#include "widgets/dock/TDockDrag.h"
#include "widgets/dock/TFormDock.h"

TTabDockHost::TTabDockHost() : TDockWindow(nullptr), pageControl_(new QTabWidget(Body())) {
  setObjectName("TabDockHost");
  pageControl_->setObjectName("PageControl");
  pageControl_->setTabPosition(QTabWidget::South);
  pageControl_->setDocumentMode(true);
  auto* layout = new QVBoxLayout(Body());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(pageControl_);
  pageControl_->tabBar()->installEventFilter(this);
  MoveByCaption();
}

TTabDockHost::~TTabDockHost() {
  // Pages must be out before the base destructors delete the child widgets. DockClients returns a
  // copy, so detaching does not disturb the loop.
  for (TFormDock* page : DockClients()) DetachPage(page);
}

int TTabDockHost::TabOf(const TFormDock* page) const {
  // A null page skips the loop and yields -1.
  for (int i = 0; page && i < pageControl_->count(); ++i) {
    if (PageOfTab(i) == page) return i;
  }
  return -1;
}

TFormDock* TTabDockHost::PageOfTab(int index) const {
  QWidget* sheet = pageControl_->widget(index);
  // Only direct children count, so a TFormDock nested deeper in a page is not taken for the tab's
  // page. An index out of range has no sheet and gives null.
  return sheet ? sheet->findChild<TFormDock*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void TTabDockHost::AddClient(TFormDock* page) {
  if (!page || Contains(page)) return;
  // Each page sits on a sheet of its own: the page control hides the sheets
  // of the other tabs, which leaves the pages' own shown flags alone.
  auto* sheet = new QWidget;
  auto* layout = new QVBoxLayout(sheet);
  layout->setContentsMargins(0, 0, 0, 0);
  // Makes the page a direct child of the sheet, where PageOfTab looks for it.
  layout->addWidget(page);
  pageControl_->setCurrentIndex(pageControl_->addTab(sheet, page->windowTitle()));
}

bool TTabDockHost::RemoveClient(TFormDock* page) {
  const int tab = TabOf(page);
  if (tab < 0) return false;
  QWidget* sheet = pageControl_->widget(tab);
  // The page leaves its sheet before the sheet is deleted, or it would be freed with it. The tab
  // index was taken earlier because TabOf no longer finds the page after this; removeTab does not
  // delete the sheet, hence the explicit delete.
  page->setParent(nullptr, kFloatingFlags);
  pageControl_->removeTab(tab);
  delete sheet;
  UpdateCaption();
  return true;
}

std::vector<TFormDock*> TTabDockHost::DockClients() const {
  std::vector<TFormDock*> pages;
  for (int i = 0; i < pageControl_->count(); ++i) {
    if (TFormDock* page = PageOfTab(i)) pages.push_back(page);
  }
  return pages;
}

void TTabDockHost::UpdateClient(TFormDock* page) {
  const int tab = TabOf(page);
  if (tab < 0) return;
  pageControl_->setTabText(tab, page->windowTitle());
  pageControl_->setTabVisible(tab, !page->isHidden());
  UpdateCaption();
}

void TTabDockHost::ShowClient(TFormDock* page) {
  const int tab = TabOf(page);
  if (tab < 0) return;
  page->show();
  pageControl_->setTabVisible(tab, true);
  pageControl_->setCurrentIndex(tab);
  show();
  raise();
}

void TTabDockHost::CloseClient(TFormDock* page) {
  // The closing page still has its shown flag, so it is skipped. With A closing and B hidden, a
  // shown C keeps the host up; if C is hidden too, the host hides and keeps its tabs.
  for (TFormDock* other : DockClients()) {
    if (other != page && !other->isHidden()) return;
  }
  hide();
}

// A page about to leave is still a tab when this runs, so it has to be named to be left out.
void TTabDockHost::UpdateCaption(const TFormDock* leaving) {
  const QString caption = JoinedCaptions(DockClients(), leaving);
  setWindowTitle(caption);
  CaptionStrip()->SetText(caption);
}

void TTabDockHost::PageControlDockOver(TDragDockObject& source, bool& accept) {
  accept = source.Control && !Contains(source.Control);
  if (!accept) return;
  // The outline is the whole page control, as a dropped page becomes a tab wherever it lands.
  source.DockRect = QRect(pageControl_->mapToGlobal(QPoint(0, 0)), pageControl_->size());
  source.DropAlign = alClient;
}

void TTabDockHost::PageControlDockDrop(TFormDock*) { UpdateCaption(); }

// Runs while the page is still a tab, so a count of 2 means one will remain. The close is queued
// to run after the removal; called at once, FormClose would still see two pages and free nothing.
bool TTabDockHost::PageControlUnDock(TFormDock* page, QWidget* newTarget) {
  if (newTarget == this) return false;
  // The last page but one is leaving: the host closes, floating the other.
  if (DockClientCount() == 2)
    QMetaObject::invokeMethod(
        this, [this] { close(); }, Qt::QueuedConnection);
  UpdateCaption(page);
  return true;
}

void TTabDockHost::FormClose() {
  const std::vector<TFormDock*> pages = DockClients();
  // With several pages the host stays alive, and the accepted close event merely hides it.
  if (pages.size() > 1) return;
  if (pages.size() == 1) {
    TFormDock* last = pages.front();
    // The last page appears where it was on screen but takes the size of the whole host.
    FloatPageAt(last, QRect(last->mapToGlobal(QPoint(0, 0)), size()));
  }
  // Deferred because this can run inside the host's own close event.
  deleteLater();
}

void TTabDockHost::closeEvent(QCloseEvent* event) {
  FormClose();
  event->accept();
}

bool TTabDockHost::eventFilter(QObject* watched, QEvent* event) {
  if (watched != pageControl_->tabBar()) return TDockWindow::eventFilter(watched, event);
  QTabBar* bar = pageControl_->tabBar();
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (e->button() == Qt::LeftButton) {
        pressedTab_ = bar->tabAt(e->position().toPoint());
        pressAt_ = e->globalPosition().toPoint();
      }
      // Not consumed, so the tab bar still selects the tab.
      return false;
    }
    case QEvent::MouseMove: {
      auto* e = static_cast<QMouseEvent*>(event);
      const QPoint at = e->globalPosition().toPoint();
      // Leaving the bar is required besides the distance: with a drag distance of 10, a move by
      // (6, 5) counts as 11 and is far enough, yet starts nothing while the mouse is over the bar.
      if (!drag_ && pressedTab_ >= 0 && (e->buttons() & Qt::LeftButton) &&
          (at - pressAt_).manhattanLength() >= QApplication::startDragDistance() &&
          !bar->rect().contains(e->position().toPoint())) {
        // A tab pulled off the tab bar drags its page.
        if (TFormDock* page = PageOfTab(pressedTab_)) drag_ = std::make_unique<TDockDrag>(page, pressAt_);
      }
      if (!drag_) return false;
      drag_->Move(at);
      // Once a drag runs, the tab bar no longer sees the moves.
      return true;
    }
    case QEvent::MouseButtonRelease: {
      pressedTab_ = -1;
      // Ownership passes to a local, so drag_ is null while Drop runs; without a drag the tab bar
      // gets the release as usual.
      std::unique_ptr<TDockDrag> drag = std::move(drag_);
      if (!drag) return false;
      drag->Drop(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
      return true;
    }
    default:
      return false;
  }
}
