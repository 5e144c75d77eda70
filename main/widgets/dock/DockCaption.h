#pragma once
// The caption strip of a dock page or dock host: its title, a close button,
// and a left-button drag reported to the owner (a page starts a dock drag
// with it, a host moves its window).
#include <QWidget>
#include <functional>

class QToolButton;

class TDockCaption : public QWidget {
  Q_OBJECT
 public:
  explicit TDockCaption(QWidget* parent);

  void SetText(const QString& text);
  QString Text() const { return text_; }
  QToolButton* CloseButton() const { return close_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  // Screen positions: OnDragStart once the mouse has moved the drag distance
  // with the left button down (with the press position), then OnDragMove for
  // every move and OnDragEnd at the release.
  std::function<void(QPoint pressScreen)> OnDragStart;
  std::function<void(QPoint screen)> OnDragMove;
  std::function<void(QPoint screen)> OnDragEnd;
  std::function<void()> OnClose;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QString text_;
  QToolButton* close_;
  QPoint press_;
  bool pressed_ = false;
  bool dragging_ = false;
};
