/*
 * Paints a title strip and turns left-button mouse events into drag callbacks. A press only
 * records its position; movement that reaches the application's drag distance starts the drag, and
 * the release ends it. pressed_ and dragging_ carry this state between the events, and a callback
 * left empty is skipped.
 */
#include "widgets/dock/DockCaption.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <algorithm>

namespace {

constexpr int kPadding = 3;

}  // namespace

TDockCaption::TDockCaption(QWidget* parent) : QWidget(parent), close_(new QToolButton(this)) {
  setObjectName("DockCaption");
  close_->setObjectName("DockCaptionClose");
  close_->setAutoRaise(true);
  close_->setFocusPolicy(Qt::NoFocus);
  close_->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
  connect(close_, &QToolButton::clicked, this, [this] {
    if (OnClose) OnClose();
  });
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TDockCaption::SetText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  update();
}

QSize TDockCaption::sizeHint() const {
  // The extra h in the width leaves room for the square close button: with a font 16 high, h is
  // 22.
  const int h = std::max(fontMetrics().height(), 14) + 2 * kPadding;
  return {fontMetrics().horizontalAdvance(text_) + h + 3 * kPadding, h};
}

QSize TDockCaption::minimumSizeHint() const { return {sizeHint().height() * 2, sizeHint().height()}; }

void TDockCaption::resizeEvent(QResizeEvent*) {
  // The button is a square with a one-pixel margin: a strip 22 high gives side 20 and icons of 14.
  const int side = height() - 2;
  close_->setGeometry(width() - side - 1, 1, side, side);
  close_->setIconSize(QSize(side - 6, side - 6));
}

void TDockCaption::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QPalette& pal = palette();
  p.fillRect(rect(), pal.color(QPalette::Mid).lighter(125));
  p.setPen(pal.color(QPalette::Mid));
  p.drawLine(0, height() - 1, width() - 1, height() - 1);
  p.setPen(pal.color(QPalette::WindowText));
  // The text starts 6 pixels in and ends 3 before the close button; longer titles are elided.
  const QRect textRect(kPadding * 2, 0, close_->x() - kPadding * 3, height());
  p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
             fontMetrics().elidedText(text_, Qt::ElideRight, textRect.width()));
}

void TDockCaption::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  pressed_ = true;
  dragging_ = false;
  press_ = event->globalPosition().toPoint();
}

void TDockCaption::mouseMoveEvent(QMouseEvent* event) {
  if (!pressed_) return;
  const QPoint at = event->globalPosition().toPoint();
  if (!dragging_) {
    // Below this distance the press may still be a plain click, so no callback runs.
    if ((at - press_).manhattanLength() < QApplication::startDragDistance()) return;
    dragging_ = true;
    if (OnDragStart) OnDragStart(press_);
  }
  if (OnDragMove) OnDragMove(at);
}

void TDockCaption::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !pressed_) return;
  const bool wasDragging = dragging_;
  // Cleared before OnDragEnd runs, so a callback that leads back here finds no drag under way.
  pressed_ = dragging_ = false;
  if (wasDragging && OnDragEnd) OnDragEnd(event->globalPosition().toPoint());
}
