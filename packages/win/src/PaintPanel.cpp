/*
 * Hands painting, resizing, keyboard and mouse input of a focusable frame to optional callbacks.
 * Keys and wheel turns without a handler go on to QFrame, while the other mouse events stop here.
 */
#include "tvwin/PaintPanel.h"

#include <qdrawutil.h>

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace {

bool IsArrow(int key) {
  return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

}  // namespace

TTvPaintPanel::TTvPaintPanel(QWidget* parent) : QFrame(parent) {
  setFocusPolicy(Qt::StrongFocus);
  // Moves are reported even with no button held.
  setMouseTracking(true);
  setAutoFillBackground(true);
}

bool TTvPaintPanel::event(QEvent* e) {
  // Arrow keys belong to the panel: no shortcut may take them first.
  if (e->type() == QEvent::ShortcutOverride && IsArrow(static_cast<QKeyEvent*>(e)->key())) {
    // Accepting the override makes Qt deliver the key as an ordinary key press, which reaches
    // keyPressEvent.
    e->accept();
    return true;
  }
  return QFrame::event(e);
}

void TTvPaintPanel::paintEvent(QPaintEvent* e) {
  if (!OnPaint) {
    QFrame::paintEvent(e);
    QPainter p(this);
    qDrawShadePanel(&p, contentsRect(), palette(), false, 1);
    return;
  }
  QPainter p(this);
  drawFrame(&p);
  const QRect face = contentsRect();
  // The clip comes before the shift because face is in widget coordinates. With a frame 2 pixels
  // wide, the handler's (0, 0) is the widget's (2, 2).
  p.setClipRect(face);
  p.translate(face.topLeft());
  p.setFont(font());
  p.setBrush(palette().color(backgroundRole()));
  OnPaint(this, p);
}

void TTvPaintPanel::resizeEvent(QResizeEvent* e) {
  QFrame::resizeEvent(e);
  if (OnResize) OnResize(this);
}

void TTvPaintPanel::keyPressEvent(QKeyEvent* e) {
  if (OnKeyDown)
    OnKeyDown(this, e);
  else
    QFrame::keyPressEvent(e);
}

void TTvPaintPanel::mousePressEvent(QMouseEvent* e) {
  if (OnMouseDown) OnMouseDown(this, e);
}

void TTvPaintPanel::mouseMoveEvent(QMouseEvent* e) {
  if (OnMouseMove) OnMouseMove(this, e);
}

void TTvPaintPanel::mouseReleaseEvent(QMouseEvent* e) {
  if (OnMouseUp) OnMouseUp(this, e);
}

void TTvPaintPanel::mouseDoubleClickEvent(QMouseEvent* e) {
  if (OnDblClick) OnDblClick(this, e);
}

void TTvPaintPanel::wheelEvent(QWheelEvent* e) {
  if (OnMouseWheel)
    OnMouseWheel(this, e);
  else
    QFrame::wheelEvent(e);
}
