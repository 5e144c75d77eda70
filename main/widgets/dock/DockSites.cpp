/*
 * Moves a page between dock sites by changing its site link and its place in the site's widgets
 * together. DockPageInto and FloatPageAt both go through LeaveSite first, so the old site's undock
 * handler has run and the page is out before it gets a new home, and a refusal there stops the
 * whole move. Both read whether the page was shown before that step and set it again after it,
 * because leaving hides the page. The other functions answer lookup and geometry questions.
 */
#include "widgets/dock/DockSites.h"

#include <QApplication>
#include <algorithm>

#include "widgets/dock/TConjoinDockHost.h"
#include "widgets/dock/TDockPanel.h"
#include "widgets/dock/TFormDock.h"
#include "widgets/dock/TTabDockHost.h"

TDockArea* AreaOf(const TFormDock* page) {
  return page ? qobject_cast<TDockArea*>(page->HostDockSite()) : nullptr;
}

TDockPanel* PanelOf(const TFormDock* page) {
  return page ? qobject_cast<TDockPanel*>(page->HostDockSite()) : nullptr;
}

// A panel is an area too, so the top-level window decides: a page in a panel of the main window
// gives null here.
TConjoinDockHost* ConjoinHostOf(const TFormDock* page) {
  TDockArea* area = AreaOf(page);
  return area ? qobject_cast<TConjoinDockHost*>(area->window()) : nullptr;
}

TTabDockHost* TabHostOf(const TFormDock* page) {
  return page ? qobject_cast<TTabDockHost*>(page->HostDockSite()) : nullptr;
}

bool LeaveSite(TFormDock* page, QWidget* newTarget) {
  QWidget* site = page->HostDockSite();
  if (!site) return true;
  if (auto* tabs = qobject_cast<TTabDockHost*>(site)) {
    // The handler runs while the page is still a client: the sites' handlers count or skip it on
    // that basis. A refusal returns before the page is taken out.
    if (!tabs->PageControlUnDock(page, newTarget)) return false;
    tabs->RemoveClient(page);
  } else if (auto* area = qobject_cast<TDockArea*>(site)) {
    if (auto* panel = qobject_cast<TDockPanel*>(area)) {
      if (!panel->PanelLeftUnDock(page, newTarget)) return false;
    } else if (auto* host = ConjoinHostOf(page)) {
      if (!host->FormUnDock(page, newTarget)) return false;
    }
    area->RemoveClient(page);
  }
  // Cleared last, since ConjoinHostOf above finds the host through this link.
  page->SetHostDockSite(nullptr);
  return true;
}

bool DockPageInto(TFormDock* page, QWidget* site, TFormDock* relativeTo, TAlign align) {
  auto* tabs = qobject_cast<TTabDockHost*>(site);
  auto* area = qobject_cast<TDockArea*>(site);
  if (!page || (!tabs && !area) || page == relativeTo) return false;
  const bool shown = !page->isHidden();
  const QRect undocked = page->UndockedBounds();
  const bool placed = page->HasPlace();
  if (!LeaveSite(page, site)) return false;
  if (tabs) {
    tabs->AddClient(page);
  } else {
    // A relativeTo that isn't in this area counts as none, and the page is then placed against the
    // whole area.
    area->InsertClient(page, relativeTo && area->Contains(relativeTo) ? relativeTo : nullptr, align);
  }
  // Must come before the drop handlers, as ConjoinHostOf finds the host through this link.
  page->SetHostDockSite(site);
  page->SetUndockedBounds(undocked, placed);
  // Set before the handlers below run: splitter visibility, the opening of a closed panel and the
  // host's caption all depend on whether the page is hidden.
  page->setVisible(shown);
  if (tabs) {
    tabs->UpdateClient(page);
    tabs->PageControlDockDrop(page);
  } else {
    area->UpdateVisibility();
    if (auto* panel = qobject_cast<TDockPanel*>(area)) {
      panel->PanelLeftDockDrop(page);
    } else if (auto* host = ConjoinHostOf(page)) {
      host->FormDockDrop(page);
    }
  }
  return true;
}

bool FloatPageAt(TFormDock* page, const QRect& screenRect, bool place) {
  const bool shown = !page->isHidden();
  if (!LeaveSite(page, nullptr)) return false;
  page->SetUndockedBounds(screenRect, place);
  page->setVisible(shown);
  if (shown) page->raise();
  return true;
}

TAlign DropZone(const TFormDock* target, QPoint clientPoint, QRect& outline) {
  auto* control = const_cast<TFormDock*>(target);
  TAlign zone = TFormDock::ComputeDockAlign(control, outline, clientPoint);
  const TDockArea* area = AreaOf(target);
  if (zone != alClient || !area) return zone;
  // Beside a page in an area there is no "on top of it": the page goes after
  // it, taking the half a drop on that edge would take.
  zone = area->ClientDropAlign(target);
  // A point on the middle of the chosen edge gives the matching outline: a 200 by 100 target
  // yields (199, 50) for alRight and (100, 99) for alBottom. Only the outline of this second call
  // is used.
  const QPoint edge = zone == alRight ? QPoint(target->width() - 1, target->height() / 2)
                                      : QPoint(target->width() / 2, target->height() - 1);
  TFormDock::ComputeDockAlign(control, outline, edge);
  return zone;
}

void DetachPage(TFormDock* page) {
  const QRect undocked = page->UndockedBounds();
  page->setParent(nullptr, TDockWindow::kFloatingFlags);
  page->SetHostDockSite(nullptr);
  page->setGeometry(undocked);
}

QString JoinedCaptions(const std::vector<TFormDock*>& pages, const TFormDock* leaving) {
  QStringList captions;
  for (TFormDock* page : pages) {
    if (page != leaving && !page->isHidden()) captions << page->windowTitle();
  }
  return captions.join(", ");
}

TFormDock* PageAt(const TDockArea* area, QPoint screen) {
  // childAt gives the innermost widget, often one deep inside a page, so the loop climbs until it
  // meets a page or the area itself.
  QWidget* w = area->childAt(area->mapFromGlobal(screen));
  while (w && w != area) {
    if (auto* page = qobject_cast<TFormDock*>(w)) return page;
    w = w->parentWidget();
  }
  return nullptr;
}

QWidget* DockHomeWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && !w->findChildren<TDockPanel*>().isEmpty()) return w;
  return nullptr;
}

QRect FitInside(QRect rect, const QRect& area) {
  // Cutting comes first so that the upper bounds below can't fall under the lower ones, which
  // std::clamp requires. For an area from 0 to 799 and a rect 300 wide at 700, the bound is 799 +
  // 1 - 300, so it moves to 500.
  rect.setSize(rect.size().boundedTo(area.size()));
  rect.moveLeft(std::clamp(rect.left(), area.left(), area.right() + 1 - rect.width()));
  rect.moveTop(std::clamp(rect.top(), area.top(), area.bottom() + 1 - rect.height()));
  return rect;
}
