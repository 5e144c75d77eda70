/*
 * Docks, floats and drops pages by code and brings them into view. Docking onto another page hands
 * it a drop message at a point from ZonePoint; other targets go to DockPageInto, and floating goes
 * to FloatPageAt.
 */
#include "widgets/dock/DockOps.h"

#include "widgets/dock/DockSites.h"
#include "widgets/dock/TConjoinDockHost.h"
#include "widgets/dock/TDockDrag.h"
#include "widgets/dock/TDockPanel.h"
#include "widgets/dock/TTabDockHost.h"

namespace {

// A client point of page inside the zone of align.
QPoint ZonePoint(const TFormDock* page, TAlign align) {
  // A tenth in from the edge lies inside the outer fifth: width 100 gives x 10 for left and 89 for
  // right.
  const int w = page->width(), h = page->height();
  switch (align) {
    case alLeft:
      return {w / 10, h / 2};
    case alRight:
      return {w - 1 - w / 10, h / 2};
    case alTop:
      return {w / 2, h / 10};
    case alBottom:
      return {w / 2, h - 1 - h / 10};
    default:
      return {w / 2, h / 2};
  }
}

}  // namespace

bool ManualDock(TFormDock* page, QWidget* target, TAlign align) {
  if (!page || !target || target == page) return false;
  if (auto* onto = qobject_cast<TFormDock*>(target)) {
    TCMDockClient message{page, ZonePoint(onto, align)};
    onto->CMDockClient(message);
    // The outcome is read from the sites: success means both pages now share one, and two null
    // sites do not count.
    return page->HostDockSite() && page->HostDockSite() == onto->HostDockSite();
  }
  if (auto* host = qobject_cast<TConjoinDockHost*>(target)) target = host->DockArea();
  return DockPageInto(page, target, nullptr, align);
}

bool ManualFloat(TFormDock* page, const QRect& screenRect) {
  if (!page) return false;
  if (!screenRect.isEmpty()) return FloatPageAt(page, screenRect);
  // A floating page without a place of its own keeps none: it takes one when shown.
  return FloatPageAt(page, page->UndockedBounds(), !page->Floating() || page->HasPlace());
}

bool DockDropAt(TFormDock* page, QPoint screen, QPoint grab) {
  if (!page) return false;
  // Keeps the grabbed spot under the mouse: a drop at (300, 200) with grab (10, 5) puts the top
  // left at (290, 195).
  const QRect floatRect(screen - grab, page->UndockedBounds().size());
  return DropOnTarget(page, FindDockTarget(page, screen), floatRect);
}

void ShowDockForm(TFormDock* page, QWidget* focus) {
  if (!page) return;
  // A page also counts as not visible when only a parent of it is hidden, so its host or panel is
  // looked at before the page is simply shown.
  if (!page->isVisible()) {
    TConjoinDockHost* host = ConjoinHostOf(page);
    TDockPanel* panel = PanelOf(page);
    if (TTabDockHost* tabs = TabHostOf(page)) {
      tabs->ShowClient(page);
    } else if (host && host->isHidden()) {
      host->show();
      host->UpdateCaption();
      page->show();
    } else if (panel && panel->Collapsed()) {
      ShowDockPanel(panel, true, page);
    } else {
      page->show();
    }
  } else if (page->window()->isMinimized()) {
    page->window()->showNormal();
  }
  if (qobject_cast<TDockWindow*>(page->window())) page->window()->raise();
  if (!focus) return;
  // Raised is not active: the keys would still go to the window the command came from.
  page->window()->activateWindow();
  focus->setFocus(Qt::OtherFocusReason);
}
