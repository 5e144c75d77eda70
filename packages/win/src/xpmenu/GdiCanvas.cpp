/*
 * Turns GDI-style calls into QPainter calls on a painter it borrows. The constructor saves the
 * painter's state and the destructor restores it, so the painter must outlive the canvas, and any
 * save made on it in between must be matched by a restore. Shapes read the current pen and brush
 * colours, while LineTo continues from the point that MoveTo or the previous LineTo left in at_.
 * Solid edges are built from filled strips; rounded shapes switch antialiasing on within their own
 * save and restore.
 */
#include "xpmenu/GdiCanvas.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

GdiCanvas::GdiCanvas(QPainter& painter) : p_(painter) {
  p_.save();
  p_.setRenderHint(QPainter::Antialiasing, false);
}

GdiCanvas::~GdiCanvas() { p_.restore(); }

int GdiCanvas::Depth() const { return p_.device() ? p_.device()->depth() : 32; }

void GdiCanvas::SetFont(const QFont& font) { p_.setFont(font); }

void GdiCanvas::FillRect(const TRect& r, TColor color) {
  if (r.Right > r.Left && r.Bottom > r.Top) p_.fillRect(r.ToQRect(), ColorToQColor(color));
}

void GdiCanvas::FrameRect(const TRect& r, TColor color) {
  if (r.Right <= r.Left || r.Bottom <= r.Top) return;
  const QColor c = ColorToQColor(color);
  // Strips keep the border inside r: with Left 0 and Right 10, the right edge is column 9.
  p_.fillRect(QRect(r.Left, r.Top, r.Width(), 1), c);
  p_.fillRect(QRect(r.Left, r.Bottom - 1, r.Width(), 1), c);
  p_.fillRect(QRect(r.Left, r.Top, 1, r.Height()), c);
  p_.fillRect(QRect(r.Right - 1, r.Top, 1, r.Height()), c);
}

void GdiCanvas::Rectangle(const TRect& r) {
  // The interior goes in first, one pixel smaller, so it stays clear of the frame. When r is two
  // pixels wide or less, the inset is empty and FillRect skips it.
  if (!clearBrush_) FillRect(r.Inset(1), QColorToColor(brush_));
  FrameRect(r, QColorToColor(pen_));
}

void GdiCanvas::RoundRect(const TRect& r, int cornerWidth, int cornerHeight) {
  if (r.Right <= r.Left || r.Bottom <= r.Top) return;
  p_.save();
  p_.setRenderHint(QPainter::Antialiasing, true);
  p_.setPen(QPen(pen_, 1));
  p_.setBrush(clearBrush_ ? QBrush() : QBrush(brush_));
  // The half-pixel offset centres the stroke on pixels: for Left 0 and Right 10 the path runs from
  // 0.5 to 9.5, and the stroke covers 0 to 10. The corner sizes are full ellipse diameters, hence
  // the halving into radii.
  p_.drawRoundedRect(QRectF(r.Left + 0.5, r.Top + 0.5, r.Width() - 1, r.Height() - 1), cornerWidth / 2.0,
                     cornerHeight / 2.0);
  p_.restore();
}

void GdiCanvas::Ellipse(const TRect& r) {
  if (r.Right <= r.Left || r.Bottom <= r.Top) return;
  p_.save();
  p_.setRenderHint(QPainter::Antialiasing, true);
  p_.setPen(QPen(pen_, 1));
  p_.setBrush(clearBrush_ ? QBrush() : QBrush(brush_));
  p_.drawEllipse(QRectF(r.Left + 0.5, r.Top + 0.5, r.Width() - 1, r.Height() - 1));
  p_.restore();
}

void GdiCanvas::LineTo(int x, int y) {
  // From (0,0) to (4,0), major is 4 and the last pixel drawn is (3,0), but at_ becomes (4,0). The
  // next segment then begins on the pixel left out, so a polyline has no gaps or doubled joints.
  const int dx = x - at_.x(), dy = y - at_.y();
  const int major = std::max(std::abs(dx), std::abs(dy));
  if (major > 0) {
    // GDI leaves the end point out: stop one step short of it.
    const QPoint end(x - int(std::lround(double(dx) / major)), y - int(std::lround(double(dy) / major)));
    // Width 0 is a cosmetic pen, one device pixel wide under any painter scale.
    p_.setPen(QPen(pen_, 0));
    p_.drawLine(at_, end);
  }
  at_ = {x, y};
}

void GdiCanvas::Polyline(std::initializer_list<QPoint> points) {
  bool first = true;
  for (const QPoint& pt : points) {
    if (first)
      MoveTo(pt.x(), pt.y());
    else
      LineTo(pt.x(), pt.y());
    first = false;
  }
}

void GdiCanvas::Frame3D(TRect& r, TColor topLeft, TColor bottomRight, int width) {
  for (int i = 0; i < width; ++i) {
    const QColor tl = ColorToQColor(topLeft), br = ColorToQColor(bottomRight);
    // The top-left strips stop one pixel short, which leaves the top-right and bottom-left corners
    // to the bottomRight colour.
    p_.fillRect(QRect(r.Left, r.Top, r.Width() - 1, 1), tl);
    p_.fillRect(QRect(r.Left, r.Top, 1, r.Height() - 1), tl);
    p_.fillRect(QRect(r.Left, r.Bottom - 1, r.Width(), 1), br);
    p_.fillRect(QRect(r.Right - 1, r.Top, 1, r.Height()), br);
    r = r.Inset(1);
  }
}

void GdiCanvas::DrawText(const QString& text, const TRect& r, unsigned format) {
  int flags = Qt::TextShowMnemonic;
  // Centring wins if both bits are set; DT_LEFT is zero and can't be tested, so left is the
  // fallback.
  flags |= format & DT_CENTER ? Qt::AlignHCenter : format & DT_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
  // Vertical centring only works on a single line, as in GDI.
  if (format & DT_SINGLELINE)
    flags |= Qt::TextSingleLine | (format & DT_VCENTER ? Qt::AlignVCenter : Qt::AlignTop);
  else
    flags |= Qt::AlignTop;
  p_.save();
  if (format & DT_RTLREADING) p_.setLayoutDirection(Qt::RightToLeft);
  p_.setPen(text_);
  p_.drawText(r.ToQRect(), flags, text);
  p_.restore();
}

int GdiCanvas::TextWidth(const QString& text) const {
  return QFontMetrics(p_.font()).horizontalAdvance(text);
}

int GdiCanvas::TextHeight(const QString&) const { return QFontMetrics(p_.font()).height(); }

TColor GdiCanvas::Pixel(int x, int y, TColor fallback) const {
  QPaintDevice* device = p_.device();
  // This check is what makes the cast below valid; widgets and pixmaps get the fallback.
  if (!device || device->devType() != QInternal::Image) return fallback;
  const auto* image = static_cast<const QImage*>(device);
  // The image is addressed in device pixels, so the painter's transform has to be applied to the
  // logical point first.
  const QPoint at = p_.deviceTransform().map(QPoint(x, y));
  if (!image->rect().contains(at)) return fallback;
  return QColorToColor(image->pixelColor(at));
}
