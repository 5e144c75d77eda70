#pragma once
// TFormDock: the base of the dockable pages. A page floats as a small tool
// window, docks into a panel of the main window, or is dropped onto another
// floating page: on its centre both become tabs of a TTabDockHost, on one of
// its edges they are joined side by side in a TConjoinDockHost. The user
// drags a page by its caption strip; code moves pages with ManualDock and
// ManualFloat (DockOps.h). Closing a page hides it; the docking layer never
// frees a page.
//
// A page's "visible" state is its own shown flag (!isHidden()): a page in a
// hidden host or a collapsed panel still counts as visible there.
#include <QPointer>
#include <memory>

#include "tvutil/FormHelpers.h"
#include "widgets/dock/TDockWindow.h"

class TDockDrag;
class TFormDock;

// A page dropped onto a page: the dropped page and the mouse position in the
// client coordinates of the page it was dropped on.
struct TCMDockClient {
  TFormDock* DockSource = nullptr;
  QPoint MousePos;
};

// The page being dragged and what a target under the mouse makes of it: the
// outline to show (screen coordinates, empty: none) and the side it would
// take.
struct TDragDockObject {
  TFormDock* Control = nullptr;
  QRect DockRect;
  TAlign DropAlign = alNone;
};

class TFormDock : public TDockWindow {
  Q_OBJECT
 public:
  // A hidden floating page, at least 100 x 50.
  explicit TFormDock(QWidget* parent = nullptr);
  // Leaves its dock site first, as an undock to the desktop would.
  ~TFormDock() override;

  // Where a page puts its controls (below the caption strip).
  QWidget* Client() const { return Body(); }

  // The site that holds the page: a TDockArea (in a panel or a side-by-side
  // host) or a TTabDockHost; null while the page floats.
  QWidget* HostDockSite() const { return hostDockSite_; }
  bool Floating() const { return !hostDockSite_; }
  // Screen rectangle the page floats at: where it is while floating, where
  // it floated last (or was placed) while docked. A docked page that never
  // had a floating place of its own floats where it is docked, inside the
  // window that holds it.
  QRect UndockedBounds() const;
  // placed: bounds is a place (not only a size) the page keeps.
  void SetUndockedBounds(const QRect& bounds, bool placed = true);
  // The page has a floating place: set by code or the settings, or taken
  // when it was first shown; a floating page shown without one opens inside
  // the main window.
  bool HasPlace() const;

  // For the dock sites: the site that now holds the page (null: floating).
  // Shows the caption strip except on a tab, where the tab names the page.
  void SetHostDockSite(QWidget* site);

  // The zone of clientPoint in control (see ComputeDockAlign of the frame
  // core), rect the part a dropped page takes, in screen coordinates.
  static TAlign ComputeDockAlign(QWidget* control, QRect& rect, QPoint clientPoint);

  // A page was dropped on this one (see the class comment; in a panel or a
  // side-by-side host the dropped page joins that site beside this page).
  virtual void CMDockClient(TCMDockClient& message);

  // Drag over this page: accepts a page other than itself and sets the
  // outline of the zone under clientPoint.
  void FormDockOver(TDragDockObject& source, QPoint clientPoint, bool& accept);
  // Closing: a side-by-side host left with one shown page closes (floating
  // that page), a panel left without shown pages collapses, a tab host
  // without shown tabs hides. The page is hidden, not freed.
  void FormClose();
  // Shown: the host's caption and the page's tab follow.
  void FormShow();

  // Placement through the settings store (Reg.LoadForm and Reg.SaveForm with
  // the same flags), taken from and given to the page's floating bounds, so
  // that a page saved while docked comes back where it floated.
  bool LoadPlacement(unsigned short flags);
  bool SavePlacement(unsigned short flags);

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // The page's shown flag or caption changed: its site follows.
  void NoteStateChange();

  // A floating page shown for the first time without a place: over the
  // middle of the main window, inside it.
  void TakeFirstPlace();

  QPointer<QWidget> hostDockSite_;
  QRect undockBounds_;
  bool undockPlaced_ = false;
  std::unique_ptr<TDockDrag> drag_;
};
