/*
 * Lays pages out in a tree of splitters under root_, with clients_ recording which pages belong
 * and in what order they came. InsertClient extends a splitter or nests a new one; RemoveClient
 * takes a page out and lets Collapse remove the nesting that is no longer needed. InsertClient
 * doesn't settle what is shown, so its caller sets the page's visibility and then calls
 * UpdateVisibility.
 */
#include "widgets/dock/TDockArea.h"

#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>

#include "widgets/dock/DockSites.h"
#include "widgets/dock/TFormDock.h"

namespace {

QSplitter* SplitterOf(const QWidget* w) { return qobject_cast<QSplitter*>(w->parentWidget()); }

Qt::Orientation OrientationOf(TAlign align) {
  return align == alLeft || align == alRight ? Qt::Horizontal : Qt::Vertical;
}

}  // namespace

TDockArea::TDockArea(Qt::Orientation defaultOrientation, QWidget* parent)
    : QWidget(parent), orientation_(defaultOrientation) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  root_ = NewSplitter(orientation_);
  layout->addWidget(root_);
}

TDockArea::~TDockArea() {
  // Detaching takes the pages out of the widget tree, since Qt would otherwise delete them as
  // children of the area.
  for (TFormDock* page : DockClients()) DetachPage(page);
}

QSplitter* TDockArea::NewSplitter(Qt::Orientation orientation) {
  auto* s = new QSplitter(orientation);
  s->setChildrenCollapsible(false);
  s->setHandleWidth(3);
  return s;
}

void TDockArea::InsertClient(TFormDock* page, TFormDock* relativeTo, TAlign align) {
  if (!page || Contains(page)) return;
  if (relativeTo && !Contains(relativeTo)) relativeTo = nullptr;
  if (relativeTo && (align == alNone || align == alClient)) align = ClientDropAlign(relativeTo);
  const Qt::Orientation o = align == alNone || align == alClient ? orientation_ : OrientationOf(align);
  const bool before = align == alLeft || align == alTop;
  clients_.emplace_back(page);

  if (!relativeTo) {
    // With A and B side by side and C added at alBottom, the new vertical root holds the old
    // splitter above and C below.
    if (root_->count() > 1 && root_->orientation() != o) {
      // The whole area becomes one side of a new split.
      QSplitter* old = root_;
      root_ = NewSplitter(o);
      layout()->replaceWidget(old, root_);
      root_->addWidget(old);
      old->show();
    }
    // The orientation changes here only when the root has at most one child and so no line to
    // break.
    root_->setOrientation(o);
    root_->insertWidget(before ? 0 : root_->count(), page);
    return;
  }
  QSplitter* s = SplitterOf(relativeTo);
  const int at = s->indexOf(relativeTo);
  // An only child has no line yet, so the splitter turns to suit the side and no nested one is
  // needed.
  if (s->count() == 1) s->setOrientation(o);
  if (s->orientation() == o) {
    // Share relativeTo's room in half.
    QList<int> sizes = s->sizes();
    // The sizes are read before the insert and their sum is kept, so the other pages keep their
    // room: from 301, the new page gets 150 and relativeTo keeps 151.
    const int half = sizes[at] / 2;
    sizes[at] -= half;
    s->insertWidget(before ? at : at + 1, page);
    sizes.insert(before ? at : at + 1, half);
    s->setSizes(sizes);
    return;
  }
  // relativeTo and page split relativeTo's place across the line.
  QSplitter* pair = NewSplitter(o);
  // Moving a widget to another parent can change its hidden state, so it is read first and put
  // back.
  const bool relShown = !relativeTo->isHidden();
  s->replaceWidget(at, pair);
  pair->addWidget(relativeTo);
  relativeTo->setVisible(relShown);
  pair->insertWidget(before ? 0 : 1, page);
  // Equal values share the room equally; QSplitter scales them to the space it has.
  pair->setSizes({1, 1});
  pair->show();
}

bool TDockArea::RemoveClient(TFormDock* page) {
  auto it = std::find(clients_.begin(), clients_.end(), page);
  if (!page || it == clients_.end()) return false;
  clients_.erase(it);
  // Looked up before the page loses its parent, which is the only way to its splitter.
  QSplitter* s = SplitterOf(page);
  page->setParent(nullptr, TDockWindow::kFloatingFlags);
  if (s) Collapse(s);
  UpdateVisibility();
  return true;
}

void TDockArea::Collapse(QSplitter* s) {
  // A nested splitter left with one child gives its place to that child.
  while (s && s != root_ && s->count() <= 1) {
    QSplitter* parent = SplitterOf(s);
    if (s->count() == 1) {
      QWidget* only = s->widget(0);
      const bool hidden = only->isHidden();
      // The remaining child has to move out before s is deleted, or it would be deleted with it.
      // An empty s is simply deleted, and the climb goes on with its parent.
      parent->replaceWidget(parent->indexOf(s), only);
      only->setVisible(!hidden);
    }
    delete s;
    s = parent;
  }
  // A root holding only a splitter hands over to it.
  while (root_->count() == 1) {
    auto* inner = qobject_cast<QSplitter*>(root_->widget(0));
    if (!inner) break;
    QSplitter* old = root_;
    // The layout makes inner a child of the area, so deleting the old root doesn't take it along.
    // An empty root is kept, ready for the next insert.
    layout()->replaceWidget(old, inner);
    inner->show();
    root_ = inner;
    delete old;
  }
}

std::vector<TFormDock*> TDockArea::DockClients() const {
  std::vector<TFormDock*> pages;
  for (const QPointer<TFormDock>& p : clients_) {
    // A page destroyed elsewhere leaves a null entry in clients_, so counts have to go through
    // this list.
    if (p) pages.push_back(p);
  }
  return pages;
}

int TDockArea::VisibleDockClientCount() const {
  const std::vector<TFormDock*> pages = DockClients();
  return int(std::count_if(pages.begin(), pages.end(), [](TFormDock* p) { return !p->isHidden(); }));
}

bool TDockArea::Contains(const TFormDock* page) const {
  return page && std::find(clients_.begin(), clients_.end(), page) != clients_.end();
}

TAlign TDockArea::ClientDropAlign(const TFormDock* target) const {
  const QSplitter* s = target ? SplitterOf(target) : nullptr;
  // A splitter with one child has no line of its own, so the area's default applies.
  const Qt::Orientation o = s && s->count() > 1 ? s->orientation() : orientation_;
  return o == Qt::Horizontal ? alRight : alBottom;
}

void TDockArea::UpdateVisibility() {
  // Guards against a nested call while splitters are being shown and hidden.
  if (updating_) return;
  updating_ = true;
  UpdateSplitter(root_);
  updating_ = false;
}

bool TDockArea::UpdateSplitter(QSplitter* s) {
  bool any = false;
  for (int i = 0; i < s->count(); ++i) {
    QWidget* w = s->widget(i);
    if (auto* inner = qobject_cast<QSplitter*>(w)) {
      // Children are settled before their parent, and the loop has no early exit, since each
      // nested splitter needs its own update even when a shown page was already found.
      const bool shown = UpdateSplitter(inner);
      inner->setVisible(shown);
      any |= shown;
    } else {
      any |= !w->isHidden();
    }
  }
  return any;
}
