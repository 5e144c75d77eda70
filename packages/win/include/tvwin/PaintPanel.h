#pragma once
// TTvPaintPanel: a panel whose face its owner draws through OnPaint and which
// takes the keyboard, arrow keys included (they reach OnKeyDown before any
// shortcut and never move the focus). The ladder editor draws on it.
//
// Its frame (setFrameStyle) is the window border and is always drawn;
// without OnPaint the panel paints itself as an ordinary raised panel.
#include <QFrame>
#include <functional>

class QKeyEvent;
class QMouseEvent;
class QPainter;
class QWheelEvent;

class TTvPaintPanel : public QFrame {
 public:
  template <class Event>
  using THandler = std::function<void(TTvPaintPanel* Sender, Event* event)>;

  explicit TTvPaintPanel(QWidget* parent = nullptr);

  // Draws the face: Canvas covers the area inside the frame, with (0, 0) at
  // its top left, its font the panel's font and its brush the panel's colour.
  std::function<void(TTvPaintPanel* Sender, QPainter& Canvas)> OnPaint;
  std::function<void(TTvPaintPanel* Sender)> OnResize;
  THandler<QKeyEvent> OnKeyDown;
  THandler<QMouseEvent> OnMouseDown;
  THandler<QMouseEvent> OnMouseMove;  // also without a button held
  THandler<QMouseEvent> OnMouseUp;
  THandler<QMouseEvent> OnDblClick;
  THandler<QWheelEvent> OnMouseWheel;

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
};
