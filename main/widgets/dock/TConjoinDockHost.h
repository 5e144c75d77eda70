#pragma once
// TConjoinDockHost: a floating window holding pages side by side, made when
// a page is dropped on an edge of a floating page. When it comes down to one
// page it floats that page and frees itself.
#include "widgets/dock/TDockWindow.h"

class TDockArea;
class TFormDock;
struct TDragDockObject;

class TConjoinDockHost : public TDockWindow {
  Q_OBJECT
 public:
  // Hidden, floating, no pages.
  TConjoinDockHost();

  // The site the pages dock into.
  TDockArea* DockArea() const { return area_; }

  // The captions of the shown pages but leaving, in dock order, joined by ", ".
  void UpdateCaption(const TFormDock* leaving = nullptr);
  // A page is closing: with at most one other shown page left the hidden
  // pages float out (hidden) and the host closes, floating the shown one.
  void CloseClient(TFormDock* page);

  // Handlers: a page dragged over the host away from its pages (it goes
  // after them), a page docked, a page leaving for newTarget, the host
  // closing (one page left: it floats and the host is freed; none: freed;
  // more: hidden).
  void FormDockOver(TDragDockObject& source, bool& accept);
  void FormDockDrop(TFormDock* page);
  bool FormUnDock(TFormDock* page, QWidget* newTarget);
  void FormClose();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  TDockArea* area_;
};
