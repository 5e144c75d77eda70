#pragma once
// TTabDockHost: a floating window whose pages are the tabs of its page
// control, made when a page is dropped on the centre of a floating page.
// A page leaves by dragging its tab away; closing the host with one page
// left floats that page and frees the host, with more it only hides.
#include <memory>
#include <vector>

#include "widgets/dock/TDockWindow.h"

class QTabWidget;
class TDockDrag;
class TFormDock;
struct TDragDockObject;

class TTabDockHost : public TDockWindow {
  Q_OBJECT
 public:
  // Hidden, floating, no pages.
  TTabDockHost();
  // The pages leave as hidden floating windows: the host never frees them.
  ~TTabDockHost() override;

  QTabWidget* PageControl() const { return pageControl_; }

  // Site operations (see DockSites.h): a new tab, made current, and its removal.
  void AddClient(TFormDock* page);
  bool RemoveClient(TFormDock* page);
  // The pages in tab order.
  std::vector<TFormDock*> DockClients() const;
  int DockClientCount() const { return int(DockClients().size()); }
  bool Contains(const TFormDock* page) const { return TabOf(page) >= 0; }

  // The tab follows the page's caption and shown flag; the host's caption follows.
  void UpdateClient(TFormDock* page);
  // Shows the host with page's tab current.
  void ShowClient(TFormDock* page);
  // The page is closing: without another shown page the host hides.
  void CloseClient(TFormDock* page);
  // The captions of the shown pages but leaving, in tab order, joined by ", ".
  void UpdateCaption(const TFormDock* leaving = nullptr);

  // Handlers: a page dragged over or dropped on the page control, a page
  // leaving for newTarget (false: refused, as when newTarget is this host),
  // and the host closing.
  void PageControlDockOver(TDragDockObject& source, bool& accept);
  void PageControlDockDrop(TFormDock* page);
  bool PageControlUnDock(TFormDock* page, QWidget* newTarget);
  void FormClose();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int TabOf(const TFormDock* page) const;
  TFormDock* PageOfTab(int index) const;

  QTabWidget* pageControl_;
  int pressedTab_ = -1;
  QPoint pressAt_;
  std::unique_ptr<TDockDrag> drag_;
};
