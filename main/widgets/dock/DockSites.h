#pragma once
// Moving pages between dock sites: the steps the drag, the drops and the
// calls of DockOps.h share. A site is a TDockArea (a panel of the main window
// or the inside of a side-by-side host) or a TTabDockHost.
#include <QPoint>
#include <QRect>
#include <QString>
#include <vector>

#include "tvutil/FormHelpers.h"

class QWidget;
class TConjoinDockHost;
class TDockArea;
class TDockPanel;
class TFormDock;
class TTabDockHost;

// The site of page of each kind, or null.
TDockArea* AreaOf(const TFormDock* page);
TDockPanel* PanelOf(const TFormDock* page);
TConjoinDockHost* ConjoinHostOf(const TFormDock* page);
TTabDockHost* TabHostOf(const TFormDock* page);

// Lets page go from its site towards newTarget (a site, a page, or null for
// the desktop): the site's undock handler runs and may refuse (false); then
// page is a hidden floating window. True at once for a floating page.
bool LeaveSite(TFormDock* page, QWidget* newTarget);

// Docks page into site beside relativeTo (one of an area's pages, or null)
// on the side align names, keeping the page's shown state; the site's drop
// handler runs. False, nothing moved, when site is no site, page is
// relativeTo, or the old site refuses.
bool DockPageInto(TFormDock* page, QWidget* site, TFormDock* relativeTo, TAlign align);

// Floats page at screenRect (with place false only at its size), keeping its
// shown state. False when its site refuses to let it go.
bool FloatPageAt(TFormDock* page, const QRect& screenRect, bool place = true);

// The side a page dropped at clientPoint of target takes, and the outline
// (screen coordinates): the zone of the point; on a page in an area the
// centre means after it, along its line.
TAlign DropZone(const TFormDock* target, QPoint clientPoint, QRect& outline);

// The site holding page is going away: page becomes a hidden floating
// window at its undocked bounds, without any site handler running.
void DetachPage(TFormDock* page);

// A host's caption: the captions of the shown pages but leaving, in order,
// joined by ", " (empty when none).
QString JoinedCaptions(const std::vector<TFormDock*>& pages, const TFormDock* leaving);

// The page under a screen point inside area, or null.
TFormDock* PageAt(const TDockArea* area, QPoint screen);

// The shown window whose dock panels take pages (the main window), or null.
QWidget* DockHomeWindow();

// rect moved (and, when larger, cut) so that it lies inside area.
QRect FitInside(QRect rect, const QRect& area);
