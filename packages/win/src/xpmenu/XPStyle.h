#pragma once
// The style a TXPMenu puts on the menus and tool bars it draws: it hands each
// menu item, tool button and tool bar band to the component named in its
// handler slot and leaves everything else to the application's style, and
// lays menus out flat (item sizes from MeasureItem, no margins).
#include <QProxyStyle>

class TXPMenu;

class XPStyle : public QProxyStyle {
 public:
  explicit XPStyle(TXPMenu* owner);

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override;
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override;
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;

 private:
  bool FillMenuFace(QPainter* painter, const QRect& rect, bool bar) const;

  TXPMenu* owner_;
  // Where the last item measured was found.
  mutable const QWidget* lastWidget_ = nullptr;
  mutable qsizetype lastIndex_ = -1;
};
