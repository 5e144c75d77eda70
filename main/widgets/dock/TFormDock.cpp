/*
 * Carries a page between floating, a dock area and a tab, and keeps its site up to date. While
 * hostDockSite_ is null, the window's own geometry and WA_Moved hold the floating place; while
 * docked, undockBounds_ and undockPlaced_ do. Dragging the caption strip drives a TDockDrag, and a
 * page dropped on this one arrives in CMDockClient, which docks it into this page's site or builds
 * a new host for both. Show, hide and title events end in NoteStateChange, which passes them to
 * that site.
 */
#include "widgets/dock/TFormDock.h"

#include <QCloseEvent>
#include <QScreen>

#include "tvutil/Reg.h"
#include "widgets/core/DockAlign.h"
#include "widgets/dock/DockCaption.h"
#include "widgets/dock/DockSites.h"
#include "widgets/dock/TConjoinDockHost.h"
#include "widgets/dock/TDockDrag.h"
#include "widgets/dock/TDockPanel.h"
#include "widgets/dock/TTabDockHost.h"

// ComputeDockAlign casts the frame core's int straight to TAlign, so the two sets of values must
// stay equal.
static_assert(alNone == kDockNone && alTop == kDockTop && alBottom == kDockBottom && alLeft == kDockLeft &&
              alRight == kDockRight && alClient == kDockClient);

TFormDock::TFormDock(QWidget* parent) : TDockWindow(parent) {
  setMinimumSize(100, 50);
  TDockCaption* strip = CaptionStrip();
  strip->OnDragStart = [this](QPoint press) { drag_ = std::make_unique<TDockDrag>(this, press); };
  strip->OnDragMove = [this](QPoint at) {
    if (drag_) drag_->Move(at);
  };
  // The drag is moved out of drag_ first, so the member is already null while Drop runs, and the
  // drag is freed afterwards.
  strip->OnDragEnd = [this](QPoint at) {
    if (std::unique_ptr<TDockDrag> drag = std::move(drag_)) drag->Drop(at);
  };
}

// Done here, while the object is still a TFormDock, because the tab host finds its pages by that
// type.
TFormDock::~TFormDock() { LeaveSite(this, nullptr); }

QRect TFormDock::UndockedBounds() const {
  if (Floating()) return geometry();
  if (undockPlaced_) return undockBounds_;
  // Near where it is docked, at its floating size (its docked size when it
  // never had one), inside the window that holds it.
  const QSize size = undockBounds_.isEmpty() ? this->size() : undockBounds_.size();
  // A docked page at screen (40, 60) with a remembered size of 300 x 200 asks for that rectangle,
  // fitted into the frame of its window.
  return FitInside(QRect(mapToGlobal(QPoint(0, 0)), size), window()->frameGeometry());
}

void TFormDock::SetUndockedBounds(const QRect& bounds, bool placed) {
  if (Floating()) {
    // setGeometry also sets WA_Moved, which HasPlace reads; resize leaves it alone, so a size
    // without a place stays without one.
    if (placed)
      setGeometry(bounds);
    else
      resize(bounds.size());
  } else {
    undockBounds_ = bounds;
    undockPlaced_ = placed;
  }
}

bool TFormDock::HasPlace() const { return Floating() ? testAttribute(Qt::WA_Moved) : undockPlaced_; }

void TFormDock::TakeFirstPlace() {
  const QWidget* home = DockHomeWindow();
  QRect area;
  if (home != nullptr) {
    area = home->frameGeometry();
  } else if (const QScreen* s = screen()) {
    area = s->availableGeometry();
  }
  if (area.isEmpty()) return;
  QRect place(QPoint(), size());
  place.moveCenter(area.center());
  // Sets WA_Moved, so later shows keep the position. In an area of 1000 x 800 at the origin, a 200
  // x 100 page is centred at (400, 350). With an empty area nothing is set and the next show tries
  // again.
  setGeometry(FitInside(place, area));
}

void TFormDock::SetHostDockSite(QWidget* site) {
  // A QPointer: if the site is destroyed, it turns null and the page counts as floating.
  hostDockSite_ = site;
  CaptionStrip()->setVisible(!qobject_cast<TTabDockHost*>(site));
}

TAlign TFormDock::ComputeDockAlign(QWidget* control, QRect& rect, QPoint clientPoint) {
  DockZoneRect zone;
  const int align =
      ::ComputeDockAlign(control->width(), control->height(), clientPoint.x(), clientPoint.y(), zone);
  if (align == kDockNone) return alNone;
  // The zone's right and bottom are exclusive, so left 0 and right 50 make a width of 50. Without
  // a zone, rect keeps the caller's value.
  rect = QRect(control->mapToGlobal(QPoint(zone.left, zone.top)),
               QSize(zone.right - zone.left, zone.bottom - zone.top));
  return TAlign(align);
}

void TFormDock::CMDockClient(TCMDockClient& message) {
  TFormDock* source = message.DockSource;
  if (!source || source == this) return;
  QRect outline;
  if (TDockArea* area = AreaOf(this)) {
    DockPageInto(source, area, this, DropZone(this, message.MousePos, outline));
    return;
  }
  if (TTabDockHost* tabs = TabHostOf(this)) {
    DockPageInto(source, tabs, nullptr, alClient);
    return;
  }
  const TAlign zone = ComputeDockAlign(this, outline, message.MousePos);
  // Bounds and shown flag are read before any docking, since docking gives the page a new parent
  // and geometry.
  if (zone == alNone) return;
  // Both pages go into a new host where this page floats now.
  const QRect bounds = geometry();
  const bool shown = !isHidden();
  TDockWindow* host;
  bool joined;
  if (zone == alClient) {
    auto* tabs = new TTabDockHost;
    host = tabs;
    host->setGeometry(bounds);
    joined = DockPageInto(this, tabs, nullptr, alClient) && DockPageInto(source, tabs, nullptr, alClient);
  } else {
    auto* conjoin = new TConjoinDockHost;
    host = conjoin;
    host->setGeometry(bounds);
    // This page goes in first because the dropped one is placed relative to it.
    joined = DockPageInto(this, conjoin->DockArea(), nullptr, alNone) &&
             DockPageInto(source, conjoin->DockArea(), this, zone);
  }
  if (!joined) {
    // The dropped page's site kept it: this page floats on alone.
    FloatPageAt(this, bounds);
    setVisible(shown);
    delete host;
    return;
  }
  host->show();
  if (auto* tabs = qobject_cast<TTabDockHost*>(host)) tabs->UpdateCaption();
}

void TFormDock::FormDockOver(TDragDockObject& source, QPoint clientPoint, bool& accept) {
  accept = source.Control && source.Control != this;
  if (accept) source.DropAlign = DropZone(this, clientPoint, source.DockRect);
}

void TFormDock::FormClose() {
  // A floating page matches no branch and is simply hidden by the close.
  if (TConjoinDockHost* host = ConjoinHostOf(this)) {
    host->CloseClient(this);
  } else if (TDockPanel* panel = PanelOf(this)) {
    ShowDockPanel(panel, false, nullptr);
  } else if (TTabDockHost* tabs = TabHostOf(this)) {
    tabs->CloseClient(this);
  }
}

void TFormDock::FormShow() { NoteStateChange(); }

void TFormDock::NoteStateChange() {
  // AreaOf covers panels and side-by-side hosts alike; only the latter has a joined caption to
  // refresh.
  if (TDockArea* area = AreaOf(this)) {
    area->UpdateVisibility();
    if (TConjoinDockHost* host = ConjoinHostOf(this)) host->UpdateCaption();
  } else if (TTabDockHost* tabs = TabHostOf(this)) {
    tabs->UpdateClient(this);
  }
}

bool TFormDock::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::Show:
      // Before the window system maps it, which would put it at its own choice.
      if (isWindow() && !testAttribute(Qt::WA_Moved)) TakeFirstPlace();
      break;
    // Qt sends ShowToParent and HideToParent when the page's own flag changes, even inside a
    // hidden host, where no Show event would come.
    case QEvent::ShowToParent:
      FormShow();
      break;
    case QEvent::HideToParent:
      NoteStateChange();
      break;
    case QEvent::WindowTitleChange:
      CaptionStrip()->SetText(windowTitle());
      NoteStateChange();
      break;
    default:
      break;
  }
  return TDockWindow::event(event);
}

void TFormDock::closeEvent(QCloseEvent* event) {
  // The page is still shown at this point, as Qt hides it only after the event is accepted; the
  // sites therefore have to discount it themselves.
  FormClose();
  event->accept();
}

namespace {

// The position flag of the settings store's form placement.
constexpr unsigned short kPlacementPosition = 1;

// A stand-in window carrying the page's name and floating bounds, for the
// settings store, which reads and sets a form's own geometry.
template <class Work>
bool WithFloatingStandIn(const QString& name, QRect& bounds, Work work) {
  QWidget standIn;
  standIn.setObjectName(name);
  standIn.setGeometry(bounds);
  const bool ok = work(&standIn);
  // Copied back whether or not work succeeded.
  bounds = standIn.geometry();
  return ok;
}

}  // namespace

bool TFormDock::LoadPlacement(unsigned short flags) {
  if (Floating()) return Reg.LoadForm(this, flags);
  const bool loaded =
      WithFloatingStandIn(objectName(), undockBounds_, [&](QWidget* w) { return Reg.LoadForm(w, flags); });
  // Loading can only turn the flag on: flags 3 sets it after a successful load, flags 2 leaves it
  // as it was.
  undockPlaced_ = undockPlaced_ || (loaded && (flags & kPlacementPosition));
  return loaded;
}

bool TFormDock::SavePlacement(unsigned short flags) {
  // A page that never had a place keeps none: it opens inside the main window.
  if (!HasPlace()) flags &= ~kPlacementPosition;
  if (Floating()) return Reg.SaveForm(this, flags);
  return WithFloatingStandIn(objectName(), undockBounds_, [&](QWidget* w) { return Reg.SaveForm(w, flags); });
}
