#pragma once
// What the main window and the commands do with dock pages: dock and float
// them by code, drop them as a drag would, and bring them into view.
#include <QPoint>
#include <QRect>

#include "tvutil/FormHelpers.h"

class QWidget;
class TFormDock;

// Docks page into target: a TDockPanel, a TTabDockHost or a TConjoinDockHost
// (after their pages; align picks the side in a panel or side-by-side host),
// or a TFormDock, as a drop on that page's zone align names (alNone: its
// centre). The page keeps its shown state. False when target is no site,
// or the page's site refuses to let it go (a tab host, for itself).
bool ManualDock(TFormDock* page, QWidget* target, TAlign align = alNone);

// Floats page at screenRect (empty: its undocked bounds; a floating page that
// has no place yet only takes their size), keeping its shown state. False when
// its site refuses to let it go.
bool ManualFloat(TFormDock* page, const QRect& screenRect = QRect());

// Drops page at a screen point as the end of a drag by its caption strip
// would, grabbed at grab (its offset from the floating page's top left).
bool DockDropAt(TFormDock* page, QPoint screen, QPoint grab = QPoint(10, 5));

// Brings page into view wherever it is docked: a tab of a tab host becomes
// the current tab of the shown host; a page of a hidden side-by-side host
// shows with the host; a page in a closed panel opens the panel; any other
// hidden page shows; a minimised one is restored. With focus (a widget of the
// page), the page's window is then activated with focus holding the keyboard,
// so that what the user types next goes into the page.
void ShowDockForm(TFormDock* page, QWidget* focus = nullptr);
