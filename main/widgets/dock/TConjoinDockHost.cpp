/*
 * Wraps one TDockArea in a floating window and takes that window down when too few pages are left
 * to sit side by side. Closing ends in FormClose through closeEvent: CloseClient closes at once,
 * while FormUnDock only queues it. The caption is rebuilt from the shown pages as they dock and
 * leave.
 */
#include "widgets/dock/TConjoinDockHost.h"

#include <QCloseEvent>
#include <QVBoxLayout>

#include "widgets/dock/DockCaption.h"
#include "widgets/dock/DockSites.h"
#include "widgets/dock/TDockArea.h"
#include "widgets/dock/TFormDock.h"

TConjoinDockHost::TConjoinDockHost() : TDockWindow(nullptr), area_(new TDockArea(Qt::Horizontal, Body())) {
  setObjectName("ConjoinDockHost");
  auto* layout = new QVBoxLayout(Body());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(area_);
  MoveByCaption();
}

void TConjoinDockHost::UpdateCaption(const TFormDock* leaving) {
  const QString caption = JoinedCaptions(area_->DockClients(), leaving);
  setWindowTitle(caption);
  CaptionStrip()->SetText(caption);
}

void TConjoinDockHost::CloseClient(TFormDock* page) {
  int othersShown = 0;
  for (TFormDock* other : area_->DockClients()) othersShown += other != page && !other->isHidden();
  // With A closing and both B and C shown, the count is 2 and only the caption changes. With C
  // hidden it is 1: A and C float out hidden, and close() then floats B.
  if (othersShown > 1) {
    UpdateCaption(page);
    return;
  }
  // Hiding the host would hide the page still shown with it: instead the
  // host goes, and that page floats on.
  page->hide();
  // DockClients returns a copy, so floating a page out of the area doesn't disturb the loop.
  for (TFormDock* other : area_->DockClients()) {
    if (other->isHidden())
      FloatPageAt(other, QRect(other->mapToGlobal(QPoint(0, 0)), other->UndockedBounds().size()));
  }
  close();
}

void TConjoinDockHost::FormDockOver(TDragDockObject& source, bool& accept) {
  accept = source.Control != nullptr;
  if (!accept) return;
  source.DockRect = QRect(area_->mapToGlobal(QPoint(0, 0)), area_->size());
  source.DropAlign = alNone;
}

void TConjoinDockHost::FormDockDrop(TFormDock*) { UpdateCaption(); }

bool TConjoinDockHost::FormUnDock(TFormDock* page, QWidget* newTarget) {
  // The last page but one is leaving for another site: the host closes,
  // floating the other.
  if (area_->DockClientCount() == 2 && newTarget != area_) {
    // Queued because the leaving page is still a client here: closing at once would find two pages
    // in FormClose, which then returns without freeing the host.
    QMetaObject::invokeMethod(
        this, [this] { close(); }, Qt::QueuedConnection);
  }
  UpdateCaption(page);
  return true;
}

void TConjoinDockHost::FormClose() {
  const std::vector<TFormDock*> pages = area_->DockClients();
  if (pages.size() > 1) return;
  if (pages.size() == 1) {
    TFormDock* last = pages.front();
    FloatPageAt(last, QRect(last->mapToGlobal(QPoint(0, 0)), last->UndockedBounds().size()));
  }
  // Deferred, since this runs inside the host's own close event.
  deleteLater();
}

void TConjoinDockHost::closeEvent(QCloseEvent* event) {
  FormClose();
  event->accept();
}
