#pragma once
// Drawing with the conventions of a GDI canvas on a QPainter, so the flat
// look's geometry reads as it is specified: rectangles exclusive at right and
// bottom, lines that stop one pixel short of their end point, outlines in the
// pen colour and interiors in the brush colour. Aliased, as GDI draws.
#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>
#include <initializer_list>

#include "tvwin/SysColors.h"

class QFont;
class QPainter;

// A rectangle as GDI keeps it: Right and Bottom lie just outside.
struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;

  static TRect Of(const QRect& r) { return {r.left(), r.top(), r.right() + 1, r.bottom() + 1}; }
  QRect ToQRect() const { return QRect(Left, Top, Right - Left, Bottom - Top); }
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  // Shrunk by n on every side (grown for a negative n).
  TRect Inset(int n) const { return {Left + n, Top + n, Right - n, Bottom - n}; }
  TRect Inset(int dx, int dy) const { return {Left + dx, Top + dy, Right - dx, Bottom - dy}; }
};

// DrawText formats.
inline constexpr unsigned DT_LEFT = 0x0000;
inline constexpr unsigned DT_CENTER = 0x0001;
inline constexpr unsigned DT_RIGHT = 0x0002;
inline constexpr unsigned DT_VCENTER = 0x0004;
inline constexpr unsigned DT_SINGLELINE = 0x0020;
inline constexpr unsigned DT_RTLREADING = 0x20000;

class GdiCanvas {
 public:
  explicit GdiCanvas(QPainter& painter);
  ~GdiCanvas();
  GdiCanvas(const GdiCanvas&) = delete;
  GdiCanvas& operator=(const GdiCanvas&) = delete;

  QPainter& Painter() { return p_; }
  // The device's bits per pixel.
  int Depth() const;

  void SetPen(TColor color) { pen_ = ColorToQColor(color); }
  void SetBrush(TColor color) {
    brush_ = ColorToQColor(color);
    clearBrush_ = false;
  }
  void ClearBrush() { clearBrush_ = true; }
  TColor BrushColor() const { return QColorToColor(brush_); }
  void SetFont(const QFont& font);
  void SetTextColor(TColor color) { text_ = ColorToQColor(color); }

  void FillRect(const TRect& r, TColor color);
  void FillRect(const TRect& r) { FillRect(r, QColorToColor(brush_)); }
  // A one-pixel border just inside r.
  void FrameRect(const TRect& r, TColor color);
  // Outline in the pen, interior in the brush (none when clear).
  void Rectangle(const TRect& r);
  void RoundRect(const TRect& r, int cornerWidth, int cornerHeight);
  void Ellipse(const TRect& r);
  void MoveTo(int x, int y) { at_ = {x, y}; }
  void LineTo(int x, int y);
  void Polyline(std::initializer_list<QPoint> points);
  // Top-left lines in topLeft, bottom-right lines in bottomRight, width
  // pixels deep; r shrinks by width.
  void Frame3D(TRect& r, TColor topLeft, TColor bottomRight, int width);
  // Text in the text colour, '&' marking the mnemonic as GDI does.
  void DrawText(const QString& text, const TRect& r, unsigned format);
  int TextWidth(const QString& text) const;
  int TextHeight(const QString& text) const;
  // The colour at (x, y) where the device can tell (an image), else fallback.
  TColor Pixel(int x, int y, TColor fallback) const;

 private:
  QPainter& p_;
  QColor pen_ = Qt::black;
  QColor brush_ = Qt::white;
  QColor text_ = Qt::black;
  bool clearBrush_ = false;
  QPoint at_;
};
