#pragma once
// One drag of a page by its caption strip (or its tab): the target under
// the mouse draws its outline, and the drop docks the page there; over no
// target the page floats where the outline shows it.
#include <QPointer>
#include <memory>

#include "widgets/dock/TFormDock.h"

class QRubberBand;

// What lies under a screen point for a dragged page.
struct TDockTarget {
  // A floating or docked TFormDock, a TTabDockHost, a TConjoinDockHost or a
  // TDockPanel; null: the desktop.
  QWidget* Site = nullptr;
  // False with a site: dropping there does nothing (a page on itself, a tab
  // on its own host).
  bool Accept = false;
  // Outline and side.
  TDragDockObject Drag;
  // The point in Site's coordinates.
  QPoint ClientPos;
};

// The target for source at screen: the floating page or host there raised
// last, else a panel of a main window (a page in it, or the panel itself,
// also when closed and the point lies within 10 pixels of its edge).
TDockTarget FindDockTarget(TFormDock* source, QPoint screen);

// Drops source on target as a drag ends there; over the desktop it floats
// at floatRect. False when nothing moved.
bool DropOnTarget(TFormDock* source, const TDockTarget& target, const QRect& floatRect);

class TDockDrag {
 public:
  // Starts dragging source, grabbed at pressScreen.
  TDockDrag(TFormDock* source, QPoint pressScreen);
  ~TDockDrag();

  // The mouse moved: the outline follows.
  void Move(QPoint screen);
  // The mouse was released: the page docks or floats there.
  void Drop(QPoint screen);

  // Where the page would float with the mouse at screen.
  QRect FloatRect(QPoint screen) const;

 private:
  QPointer<TFormDock> source_;
  QPoint grab_;
  std::unique_ptr<QRubberBand> outline_;
};
