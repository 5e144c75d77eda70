#pragma once
// TDockWindow: what dock pages and dock hosts share, a caption strip above a
// body. Floating it is a frameless tool window of the main window: it stays
// above the main window (not above every window, so the dialogs the program
// opens come up over it), drawn with a thin border by which it is resized;
// docked it is the strip and the body.
#include <QWidget>

class QVBoxLayout;
class TDockCaption;

class TDockWindow : public QWidget {
  Q_OBJECT
 public:
  // The window flags of a floating page or host.
  static constexpr Qt::WindowFlags kFloatingFlags = Qt::Tool | Qt::FramelessWindowHint;

  TDockCaption* CaptionStrip() const { return caption_; }
  QWidget* Body() const { return body_; }
  // Grows each time a floating dock window is shown or activated: of two
  // overlapping windows the one with the larger stamp was raised last.
  int RaiseStamp() const { return raiseStamp_; }

 protected:
  // Created floating (no parent) or inside parent.
  explicit TDockWindow(QWidget* parent);

  // Border and margins for the window's state (floating or docked); called
  // after every change of parent.
  void UpdateChrome();
  // Dragging the caption strip moves the window (hosts; pages dock instead).
  void MoveByCaption();

  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  Qt::Edges EdgesAt(QPoint pos) const;
  void Stamp();
  // Floating: a window of the main window (its transient parent).
  void KeepAboveHome();

  static inline int lastStamp_ = 0;
  TDockCaption* caption_;
  QWidget* body_;
  QVBoxLayout* layout_;
  int raiseStamp_ = 0;
  Qt::Edges resizing_;
  QPoint pressScreen_;
  QPoint moveGrab_;
  QRect pressGeometry_;
};
