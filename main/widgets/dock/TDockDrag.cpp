/*
 * Carries a page from the grab to the drop. FindDockTarget decides what lies under a point and
 * lets that site's over handler fill in acceptance and outline; Move draws the result, and Drop
 * looks the target up afresh before DropOnTarget acts on it. Floating windows come before panels.
 * An empty Site means the page floats, while a Site without Accept means that nothing happens.
 */
#include "widgets/dock/TDockDrag.h"

#include <QApplication>
#include <QRubberBand>
#include <algorithm>
#include <vector>

#include "widgets/dock/DockCaption.h"
#include "widgets/dock/DockSites.h"
#include "widgets/dock/TConjoinDockHost.h"
#include "widgets/dock/TDockPanel.h"
#include "widgets/dock/TTabDockHost.h"

namespace {

// Keeps the site but leaves Accept false, so a page released over itself stays put instead of
// floating as it would with no site.
TDockTarget Refused(QWidget* site) {
  TDockTarget t;
  t.Site = site;
  return t;
}

// The target site for source at screen, before the site's over handler.
TDockTarget Over(QWidget* site, TFormDock* source, QPoint screen) {
  TDockTarget t;
  t.Site = site;
  t.ClientPos = site->mapFromGlobal(screen);
  t.Drag.Control = source;
  return t;
}

// A page as the target: floating, or in a panel or a side-by-side host.
TDockTarget PageTarget(TFormDock* page, TFormDock* source, QPoint screen) {
  if (page == source) return Refused(page);
  TDockTarget t = Over(page, source, screen);
  page->FormDockOver(t.Drag, t.ClientPos, t.Accept);
  return t;
}

TDockTarget WindowTarget(TDockWindow* window, TFormDock* source, QPoint screen) {
  if (auto* page = qobject_cast<TFormDock*>(window)) return PageTarget(page, source, screen);
  TDockTarget t = Over(window, source, screen);
  if (auto* tabs = qobject_cast<TTabDockHost*>(window)) {
    tabs->PageControlDockOver(t.Drag, t.Accept);
  } else if (auto* host = qobject_cast<TConjoinDockHost*>(window)) {
    // A page under the point takes the drop; the host's own handler gets only the places between
    // pages.
    if (TFormDock* page = PageAt(host->DockArea(), screen)) return PageTarget(page, source, screen);
    host->FormDockOver(t.Drag, t.Accept);
  }
  return t;
}

// A panel as the target, or nothing (Site null) when screen isn't its.
TDockTarget PanelTarget(TDockPanel* panel, TFormDock* source, QPoint screen) {
  // Inside an open panel a page under the point comes first, then the panel. Outside it, or with
  // the panel closed, the influence rectangle decides, so a point 5 pixels beside an open panel
  // still hits the panel itself.
  if (!panel->Collapsed() && panel->ScreenRect().contains(screen)) {
    if (TFormDock* page = PageAt(panel, screen)) return PageTarget(page, source, screen);
  } else {
    QRect influence;
    if (!panel->PanelLeftGetSiteInfo(source, influence) || !influence.contains(screen)) return {};
  }
  TDockTarget t = Over(panel, source, screen);
  if (panel->Side() == alLeft) {
    panel->PanelLeftDockOver(t.Drag, t.Accept);
  } else {
    panel->PanelBottomDockOver(t.Drag, t.Accept);
  }
  return t;
}

}  // namespace

TDockTarget FindDockTarget(TFormDock* source, QPoint screen) {
  std::vector<TDockWindow*> floating;
  const QWidgetList windows = QApplication::topLevelWidgets();
  for (QWidget* w : windows) {
    auto* d = qobject_cast<TDockWindow*>(w);
    // The source is skipped so that a floating page can't find itself. A docked source isn't a
    // top-level window, so the host around it can still be found.
    if (d && d != source && d->isVisible() && d->geometry().contains(screen)) floating.push_back(d);
  }
  if (!floating.empty()) {
    // Qt's window list isn't a stacking order, so the highest raise stamp picks the front window.
    // Its answer is final: panels beneath it aren't tried, even when it refuses.
    auto top = std::max_element(floating.begin(), floating.end(), [](TDockWindow* a, TDockWindow* b) {
      return a->RaiseStamp() < b->RaiseStamp();
    });
    return WindowTarget(*top, source, screen);
  }
  for (QWidget* w : windows) {
    if (!w->isVisible() || qobject_cast<TDockWindow*>(w)) continue;
    for (TDockPanel* panel : w->findChildren<TDockPanel*>()) {
      TDockTarget t = PanelTarget(panel, source, screen);
      if (t.Site) return t;
    }
  }
  return {};
}

bool DropOnTarget(TFormDock* source, const TDockTarget& target, const QRect& floatRect) {
  if (!source) return false;
  if (!target.Site) return FloatPageAt(source, floatRect);
  if (!target.Accept) return false;
  if (auto* page = qobject_cast<TFormDock*>(target.Site)) {
    TCMDockClient message{source, target.ClientPos};
    page->CMDockClient(message);
    return true;
  }
  if (auto* tabs = qobject_cast<TTabDockHost*>(target.Site))
    return DockPageInto(source, tabs, nullptr, alClient);
  if (auto* host = qobject_cast<TConjoinDockHost*>(target.Site)) {
    // The host is only the window around the pages; the site they link to is its area.
    return DockPageInto(source, host->DockArea(), nullptr, alNone);
  }
  if (auto* panel = qobject_cast<TDockPanel*>(target.Site))
    return DockPageInto(source, panel, nullptr, alNone);
  return false;
}

TDockDrag::TDockDrag(TFormDock* source, QPoint pressScreen) : source_(source) {
  // Keep the mouse where it grabbed the page, within the floating size and
  // on the caption strip.
  const QSize size = source->UndockedBounds().size();
  const QPoint offset = pressScreen - source->mapToGlobal(QPoint(0, 0));
  // A page docked 900 wide and grabbed at x 700 that floats 300 wide gets 299, so it still lies
  // under the mouse. The inner max keeps the upper bound from going below 0, which std::clamp
  // requires.
  grab_ = QPoint(std::clamp(offset.x(), 0, std::max(0, size.width() - 1)),
                 std::clamp(offset.y(), 0, source->CaptionStrip()->sizeHint().height()));
}

// Defined here, where QRubberBand is a complete type, as the unique_ptr needs that to delete it.
TDockDrag::~TDockDrag() = default;

QRect TDockDrag::FloatRect(QPoint screen) const {
  // With the mouse at (500, 400) and a grab of (20, 10), the page starts at (480, 390). source_
  // turns null if the page is destroyed during the drag, and the rectangle is then empty.
  return source_ ? QRect(screen - grab_, source_->UndockedBounds().size()) : QRect();
}

void TDockDrag::Move(QPoint screen) {
  if (!source_) return;
  const TDockTarget target = FindDockTarget(source_, screen);
  // No site shows where the page would float, an accepting site shows its own outline, and a
  // refusal gives an empty rectangle, which hides the band.
  const QRect outline = !target.Site ? FloatRect(screen) : target.Accept ? target.Drag.DockRect : QRect();
  if (outline.isEmpty()) {
    if (outline_) outline_->hide();
    return;
  }
  // Made without a parent, so the band is a top-level window and takes screen coordinates.
  if (!outline_) outline_ = std::make_unique<QRubberBand>(QRubberBand::Rectangle);
  outline_->setGeometry(outline);
  outline_->show();
}

void TDockDrag::Drop(QPoint screen) {
  if (outline_) outline_->hide();
  if (!source_) return;
  DropOnTarget(source_, FindDockTarget(source_, screen), FloatRect(screen));
}
