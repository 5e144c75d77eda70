/*
 * Draws on a QPainter with the habits of a GDI canvas: a current point, a pen, a brush and a font
 * colour are kept between calls, and a line leaves out its last pixel. Line and Stroke run through
 * LineTo, which fills or plots whole pixels itself. Text calls go through PrepareText first, which
 * hands the font colour and brush to the painter. Colours stay TColor until the moment of drawing,
 * when ToQColor resolves them with the palette.
 */
#include "editor/LadderCanvas.h"

#include <QFontMetrics>
#include <QPoint>
#include <QtMath>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "editor/CanvasText.h"
#include "platform/QtGbk.h"
#include "tvwin/SysColors.h"

// The painter belongs to the caller and must outlive the canvas.
TLadderCanvas::TLadderCanvas(QPainter& painter, const QPalette& palette)
    : painter_(painter), palette_(palette) {
  painter_.setRenderHint(QPainter::Antialiasing, false);
}

QColor TLadderCanvas::ToQColor(TColor color) const { return ColorToQColor(color, palette_); }

void TLadderCanvas::SetFont(const QFont& font, TColor color) {
  // Fonts are compared by address, so the caller's font has to stay alive and unchanged while
  // selected; a font altered in place would not be picked up.
  if (font_ != &font) {
    font_ = &font;
    painter_.setFont(font);
  }
  fontColor_ = color;
}

void TLadderCanvas::LineTo(int x, int y) {
  const TPoint from = at_;
  // The point moves before any return, so the next segment continues from here even when this one
  // has no length.
  at_ = {x, y};
  const QColor color = ToQColor(pen_);
  // Going left, the start stays in and the end out: from x 10 to 4 fills 5 to 10.
  if (from.Y == y) {  // the pixels from the start up to the end, the end left out
    if (from.X != x)
      painter_.fillRect(x > from.X ? QRect(from.X, y, x - from.X, 1) : QRect(x + 1, y, from.X - x, 1), color);
    return;
  }
  if (from.X == x) {
    painter_.fillRect(y > from.Y ? QRect(x, from.Y, 1, y - from.Y) : QRect(x, y + 1, 1, from.Y - y), color);
    return;
  }
  // Bresenham's line, its last pixel left out.
  std::vector<QPoint> points;
  const int dx = std::abs(x - from.X), dy = -std::abs(y - from.Y);
  const int sx = from.X < x ? 1 : -1, sy = from.Y < y ? 1 : -1;
  // From 0,0 to 4,2 this plots 0,0, then 1,1, then 2,1, then 3,2.
  int err = dx + dy, px = from.X, py = from.Y;
  while (px != x || py != y) {
    points.emplace_back(px, py);
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      px += sx;
    }
    if (e2 <= dx) {
      err += dx;
      py += sy;
    }
  }
  painter_.setPen(QPen(color, 0));
  painter_.drawPoints(points.data(), int(points.size()));
}

void TLadderCanvas::Line(int x1, int y1, int x2, int y2) {
  MoveTo(x1, y1);
  LineTo(x2, y2);
}

// A single point draws nothing, and a closed figure has to repeat its first point.
void TLadderCanvas::Stroke(const TStroke& stroke) {
  if (stroke.Points.empty()) return;
  MoveTo(stroke.Points[0].X, stroke.Points[0].Y);
  for (size_t i = 1; i < stroke.Points.size(); ++i) LineTo(stroke.Points[i].X, stroke.Points[i].Y);
}

void TLadderCanvas::Pixel(int x, int y, TColor color) {
  painter_.fillRect(QRect(x, y, 1, 1), ToQColor(color));
}

void TLadderCanvas::Pixels(const std::vector<QPoint>& points, TColor color) {
  painter_.setPen(QPen(ToQColor(color), 0));
  painter_.drawPoints(points.data(), int(points.size()));
}

void TLadderCanvas::FillRect(const TRect& r, TColor color) {
  // Right and bottom are exclusive, and an empty or reversed rectangle is skipped.
  if (r.Right <= r.Left || r.Bottom <= r.Top) return;
  painter_.fillRect(QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top), ToQColor(color));
}

// The corners are rounded by omitting one pixel each: for a width of 10 from 0, the top line
// covers 1 to 8.
void TLadderCanvas::RoundRect(const TRect& r) {
  if (r.Right - r.Left < 2 || r.Bottom - r.Top < 2) return;
  FillRect({r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1});
  Line(r.Left + 1, r.Top, r.Right - 1, r.Top);
  Line(r.Left + 1, r.Bottom - 1, r.Right - 1, r.Bottom - 1);
  Line(r.Left, r.Top + 1, r.Left, r.Bottom - 1);
  Line(r.Right - 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
}

// Two one-pixel frames, 1 and 2 pixels outside the rectangle.
void TLadderCanvas::Frame2(const TRect& r) {
  for (int out : {1, 2}) {
    const TRect o = r.Inflated(out);
    Line(o.Left, o.Top, o.Right - 1, o.Top);
    LineTo(o.Right - 1, o.Bottom - 1);
    LineTo(o.Left, o.Bottom - 1);
    LineTo(o.Left, o.Top);
  }
}

void TLadderCanvas::Arc(const TArc& arc) {
  // The ellipse inside the box (its right and bottom edges left out), from the
  // angle of the start point counter-clockwise to the angle of the end point.
  const QRectF box(arc.Box.Left, arc.Box.Top, arc.Box.Right - arc.Box.Left - 1,
                   arc.Box.Bottom - arc.Box.Top - 1);
  const QPointF c = box.center();
  // Screen y grows downwards, so it is subtracted the other way round to get counter-clockwise
  // angles.
  auto angle = [&c](TPoint p) { return qRadiansToDegrees(std::atan2(c.y() - p.Y, p.X - c.x())); };
  const double start = angle(arc.Start);
  double span = angle(arc.End) - start;
  // From 90 to -90 degrees the span of -180 becomes 180, the left half; equal angles give the full
  // ellipse.
  if (span <= 0) span += 360;
  painter_.setPen(QPen(ToQColor(pen_), 0));
  painter_.setBrush(Qt::NoBrush);
  // Qt counts arc angles in sixteenths of a degree.
  painter_.drawArc(box, qRound(start * 16), qRound(span * 16));
}

// Needed before each text because line drawing may have left its own pen in the painter.
void TLadderCanvas::PrepareText() {
  painter_.setPen(ToQColor(fontColor_));
  painter_.setBackgroundMode(Qt::OpaqueMode);
  painter_.setBackground(ToQColor(brush_));
}

void TLadderCanvas::TextOut(int x, int y, const AnsiString& text) {
  if (text.empty()) return;
  PrepareText();
  // Qt places text by its baseline, so the ascent is added to the given top.
  painter_.drawText(QPoint(x, y + painter_.fontMetrics().ascent()), FromGbk(text));
}

void TLadderCanvas::TextInRect(const TRect& r, const AnsiString& text, int alignment) {
  if (text.empty()) return;
  PrepareText();
  DrawTextInRect(painter_, r.Left, r.Top, r.Right, r.Bottom, text, alignment, TTextClip::Sides);
}

void TLadderCanvas::TextLines(int x, int top, int right, int bottom, const TStrings& lines, int lineCount,
                              bool doubleSpacing) {
  PrepareText();
  DrawTextLines(painter_, x, top, right, bottom, lines, lineCount, doubleSpacing);
}

int TLadderCanvas::TextWidth(const AnsiString& text) {
  return painter_.fontMetrics().horizontalAdvance(FromGbk(text));
}

// The height depends on the selected font alone, so set the font first.
int TLadderCanvas::TextHeight(const AnsiString&) { return painter_.fontMetrics().height(); }
