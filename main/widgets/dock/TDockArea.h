#pragma once
// TDockArea: the dock manager of a panel or a side-by-side host. Its pages
// sit in nested splitters: a page dropped on a side of another page shares
// that page's place with it, split in half.
#include <QPointer>
#include <QWidget>
#include <vector>

#include "tvutil/FormHelpers.h"

class QSplitter;
class TFormDock;

class TDockArea : public QWidget {
  Q_OBJECT
 public:
  // defaultOrientation: how pages line up when added without a side.
  TDockArea(Qt::Orientation defaultOrientation, QWidget* parent);
  // The pages leave as hidden floating windows: the area never frees them.
  ~TDockArea() override;

  // Places page beside relativeTo (one of the area's pages) on the side
  // align names; alNone or alClient, or no relativeTo, add it after the
  // others (after relativeTo) along the area's lines. The page's shown state
  // is the caller's business.
  void InsertClient(TFormDock* page, TFormDock* relativeTo, TAlign align);
  // Takes page out: it becomes a hidden window without parent. False when
  // page isn't the area's.
  bool RemoveClient(TFormDock* page);

  // The pages in the order they were docked.
  std::vector<TFormDock*> DockClients() const;
  int DockClientCount() const { return int(DockClients().size()); }
  // The pages that are not hidden (explicitly: a page in a hidden area counts).
  int VisibleDockClientCount() const;
  bool Contains(const TFormDock* page) const;

  // The side a page dropped on the centre of target goes to: after it, along
  // the line target sits in (alRight or alBottom).
  TAlign ClientDropAlign(const TFormDock* target) const;

  // Hides the splitters that hold no shown page, so that hidden pages take
  // no room; called when a page is shown or hidden.
  void UpdateVisibility();

 private:
  QSplitter* NewSplitter(Qt::Orientation orientation);
  void Collapse(QSplitter* splitter);
  bool UpdateSplitter(QSplitter* splitter);

  Qt::Orientation orientation_;
  QSplitter* root_;
  std::vector<QPointer<TFormDock>> clients_;
  bool updating_ = false;
};
