#pragma once
// The main window's dock panels: PanelLeft along its left edge and
// PanelBottom above its status bar, each beside the window's client area in
// a splitter (SplitterLeft, SplitterBottom). A closed panel is hidden with
// width (height) 0; it opens to a quarter of the window's client area when a
// shown page docks into it and collapses when its last shown page leaves or
// closes. A page dragged to the window's edge where a closed panel lies
// docks into it.
#include "widgets/dock/TDockArea.h"

class QMainWindow;
class QSplitter;
struct TDragDockObject;

class TDockPanel : public TDockArea {
  Q_OBJECT
 public:
  // side: alLeft or alBottom; window: the main window whose client area the
  // panel takes a quarter of; splitter: the splitter holding the panel.
  TDockPanel(TAlign side, QWidget* window, QSplitter* splitter);

  TAlign Side() const { return side_; }
  QWidget* MainWindow() const { return window_; }
  QSplitter* Splitter() const { return splitter_; }
  // Hidden, or no room across.
  bool Collapsed() const;

  // Handlers: a page dragged over the panel away from its pages (outline:
  // a quarter of the client area from the panel's edge, or the open panel),
  // a page docked, a page leaving for newTarget, and the site test of a
  // dragged page: the screen rectangle in which the panel takes it (the
  // panel's rectangle and 10 pixels around, so a closed panel can be hit).
  void PanelLeftDockOver(TDragDockObject& source, bool& accept);
  void PanelBottomDockOver(TDragDockObject& source, bool& accept);
  void PanelLeftDockDrop(TFormDock* page);
  bool PanelLeftUnDock(TFormDock* page, QWidget* newTarget);
  bool PanelLeftGetSiteInfo(TFormDock* client, QRect& influenceRect) const;

  // The panel's rectangle in screen coordinates; at the edge of the client
  // area, 0 across, while it is closed.
  QRect ScreenRect() const;

 private:
  TAlign side_;
  QWidget* window_;
  QSplitter* splitter_;
};

struct TDockPanels {
  TDockPanel* PanelLeft = nullptr;
  TDockPanel* PanelBottom = nullptr;
  QSplitter* SplitterLeft = nullptr;
  QSplitter* SplitterBottom = nullptr;
};

// Puts the two closed panels around window's central widget (set it first;
// it stays the client area, inside the splitters). The panels are children
// of the window and go with it.
TDockPanels InstallDockPanels(QMainWindow* window);

// Opens panel (open) to a quarter of its window's client width (left) or
// height (bottom), showing control when given, or collapses it to 0. A
// collapse is skipped while more than one page of the panel is shown.
void ShowDockPanel(TDockPanel* panel, bool open, QWidget* control);

// The size of window's client area: the window less its menu bar.
QSize DockClientSize(const QWidget* window);
