#include "widgets/dock/TDockWindow.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWindow>

#include "widgets/dock/DockCaption.h"
#include "widgets/dock/DockSites.h"

namespace {

// Width of the border of a floating window, which is also its resize grip.
constexpr int kBorder = 3;

}  // namespace

TDockWindow::TDockWindow(QWidget* parent)
    : QWidget(parent, parent ? Qt::Widget : kFloatingFlags),
      caption_(new TDockCaption(this)),
      body_(new QWidget(this)),
      layout_(new QVBoxLayout(this)) {
  // Floating pages and hosts are tool windows of the main window: they
  // don't keep the program running once it is closed.
  setAttribute(Qt::WA_QuitOnClose, false);
  // The strip's close button closes the page or host; each decides in its
  // close event what happens to what it holds.
  caption_->OnClose = [this] { close(); };
  body_->setObjectName("DockBody");
  layout_->setSpacing(0);
  layout_->addWidget(caption_);
  layout_->addWidget(body_, 1);
  setMouseTracking(true);
  UpdateChrome();
}

void TDockWindow::UpdateChrome() {
  const int m = isWindow() ? kBorder : 0;
  layout_->setContentsMargins(m, m, m, m);
  update();
}

void TDockWindow::MoveByCaption() {
  caption_->OnDragStart = [this](QPoint press) { moveGrab_ = press - pos(); };
  caption_->OnDragMove = [this](QPoint at) {
    if (isWindow()) move(at - moveGrab_);
  };
}

void TDockWindow::Stamp() { raiseStamp_ = ++lastStamp_; }

void TDockWindow::KeepAboveHome() {
  // A window kept above every other one would hide the modal dialogs opened
  // later; one that belongs to the main window stays above it only.
  QWindow* own = windowHandle();
  const QWidget* home = DockHomeWindow();
  if (own != nullptr && home != nullptr && home != this) own->setTransientParent(home->windowHandle());
}

bool TDockWindow::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::Show:
      if (isWindow()) KeepAboveHome();
      [[fallthrough]];
    case QEvent::WindowActivate:
      if (isWindow()) Stamp();
      break;
    case QEvent::ParentChange:
      UpdateChrome();
      break;
    default:
      break;
  }
  return QWidget::event(event);
}

void TDockWindow::paintEvent(QPaintEvent*) {
  if (!isWindow()) return;
  QPainter p(this);
  const QPalette& pal = palette();
  p.fillRect(rect(), pal.color(QPalette::Window));
  p.setPen(pal.color(QPalette::Dark));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  p.setPen(pal.color(QPalette::Light));
  p.drawRect(rect().adjusted(1, 1, -2, -2));
}

Qt::Edges TDockWindow::EdgesAt(QPoint pos) const {
  Qt::Edges edges;
  if (!isWindow()) return edges;
  const int grip = kBorder + 2;
  if (pos.x() < grip) edges |= Qt::LeftEdge;
  if (pos.x() >= width() - grip) edges |= Qt::RightEdge;
  if (pos.y() < grip) edges |= Qt::TopEdge;
  if (pos.y() >= height() - grip) edges |= Qt::BottomEdge;
  return edges;
}

void TDockWindow::mousePressEvent(QMouseEvent* event) {
  resizing_ = event->button() == Qt::LeftButton ? EdgesAt(event->position().toPoint()) : Qt::Edges();
  pressScreen_ = event->globalPosition().toPoint();
  pressGeometry_ = geometry();
  if (!resizing_) QWidget::mousePressEvent(event);
}

void TDockWindow::mouseMoveEvent(QMouseEvent* event) {
  if (!resizing_) {
    const Qt::Edges e = EdgesAt(event->position().toPoint());
    const bool diagonalDown = e == (Qt::LeftEdge | Qt::TopEdge) || e == (Qt::RightEdge | Qt::BottomEdge);
    const bool diagonalUp = e == (Qt::RightEdge | Qt::TopEdge) || e == (Qt::LeftEdge | Qt::BottomEdge);
    if (diagonalDown)
      setCursor(Qt::SizeFDiagCursor);
    else if (diagonalUp)
      setCursor(Qt::SizeBDiagCursor);
    else if (e & (Qt::LeftEdge | Qt::RightEdge))
      setCursor(Qt::SizeHorCursor);
    else if (e)
      setCursor(Qt::SizeVerCursor);
    else
      unsetCursor();
    return;
  }
  // Resize from the edges held, keeping the opposite edges where they were.
  const QPoint d = event->globalPosition().toPoint() - pressScreen_;
  QRect g = pressGeometry_;
  const QSize min = minimumSize().expandedTo(minimumSizeHint());
  if (resizing_ & Qt::LeftEdge) g.setLeft(std::min(g.left() + d.x(), g.right() + 1 - min.width()));
  if (resizing_ & Qt::RightEdge) g.setRight(std::max(g.right() + d.x(), g.left() + min.width() - 1));
  if (resizing_ & Qt::TopEdge) g.setTop(std::min(g.top() + d.y(), g.bottom() + 1 - min.height()));
  if (resizing_ & Qt::BottomEdge) g.setBottom(std::max(g.bottom() + d.y(), g.top() + min.height() - 1));
  setGeometry(g);
}

void TDockWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (resizing_ && event->button() == Qt::LeftButton) {
    resizing_ = Qt::Edges();
    return;
  }
  QWidget::mouseReleaseEvent(event);
}
