/*
 * Draws the report's shapes and texts through a borrowed QPainter, and measures texts without one.
 * SetFont resolves a canvas font to a QFont and its metrics, which measuring and drawing share, so
 * a counting pass and a drawn page get the same text extents. The pen and brush are kept beside
 * the painter's own, because TextOut has to restore the pen and the filled shapes apply the brush
 * again.
 */
#include "print/QtReportCanvas.h"

#include <QPainter>
#include <QPolygon>
#include <cmath>
#include <mutex>

#include "platform/QtGbk.h"

namespace {

// Classic report font names and the installed fonts that stand in for them.
void InstallSubstitutes() {
  // Qt's substitution table belongs to the whole process, so filling it once serves later fonts
  // too, even if several threads ask first.
  static std::once_flag once;
  std::call_once(once, [] {
    const QStringList mono = {"Noto Sans Mono CJK SC", "DejaVu Sans Mono", "Monospace"};
    const QStringList song = {"Noto Serif CJK SC", "Noto Sans CJK SC", "Noto Sans Mono CJK SC"};
    QFont::insertSubstitutions("Lucida Console", mono);
    QFont::insertSubstitutions("Courier New", mono);
    QFont::insertSubstitutions(QString::fromUtf8("宋体"), song);
    QFont::insertSubstitutions("MS Sans Serif", {"Noto Sans CJK SC", "DejaVu Sans"});
  });
}

Qt::PenStyle QtPenStyle(TPenStyle style) {
  switch (style) {
    case TPenStyle::psDash:
      return Qt::DashLine;
    case TPenStyle::psDot:
      return Qt::DotLine;
    case TPenStyle::psDashDot:
      return Qt::DashDotLine;
    case TPenStyle::psDashDotDot:
      return Qt::DashDotDotLine;
    case TPenStyle::psClear:
      return Qt::NoPen;
    default:
      return Qt::SolidLine;
  }
}

// Degrees, counter-clockwise from three o'clock, of the radial through (x, y).
double AngleOf(double cx, double cy, int x, int y) { return std::atan2(cy - y, x - cx) * 180.0 / M_PI; }

}  // namespace

QColor QtColorOf(TColor colour) { return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF); }

QFont QtFontOf(const CanvasFont& font) {
  InstallSubstitutes();
  QFont f(FromGbk(font.Name));
  f.setPixelSize(CanvasFontPixels(font));
  // Style is a set of bits: 5 gives bold and underlined.
  f.setBold(font.Style & 1);
  f.setItalic(font.Style & 2);
  f.setUnderline(font.Style & 4);
  f.setStrikeOut(font.Style & 8);
  return f;
}

// Selects the default font at once, because TextExtent reads metrics_ without checking that it is
// filled.
QtMeasuringCanvas::QtMeasuringCanvas() { SetFont(font_); }

void QtMeasuringCanvas::SetFont(const CanvasFont& font) {
  font_ = font;
  qfont_ = QtFontOf(font);
  metrics_.emplace(qfont_);
}

QtReportCanvas::QtReportCanvas(QPainter* painter) : painter_(painter), brush_(Qt::white) {
  pen_.setColor(Qt::black);
  pen_.setWidth(0);
}

ReportSize QtMeasuringCanvas::TextExtent(const AnsiString& text) {
  const int h = metrics_->height();
  // The height comes from the font and not from the text, so an empty text has width 0 but still a
  // height of at least 1.
  return {metrics_->horizontalAdvance(FromGbk(text)), h > 0 ? h : 1};
}

void QtReportCanvas::TextOut(int x, int y, const AnsiString& text) {
  // Text lies on the current brush, as on the screen: a label placed on a
  // line is not struck through by it. A clear brush leaves what is below.
  if (brush_.style() != Qt::NoBrush) {
    const ReportSize size = TextExtent(text);
    painter_->fillRect(QRect(x, y, size.cx, size.cy), brush_);
  }
  painter_->setFont(qfont_);
  painter_->setPen(QtColorOf(font_.Color));
  // Qt places text by its baseline, so the ascent is added to turn the top edge y into one.
  painter_->drawText(QPoint(x, y + metrics_->ascent()), FromGbk(text));
  // Text takes its colour from the painter's pen, so the line pen must be put back or later lines
  // would come out in the text colour.
  painter_->setPen(pen_);
}

void QtReportCanvas::Line(int x1, int y1, int x2, int y2) { painter_->drawLine(x1, y1, x2, y2); }

void QtReportCanvas::Polyline(const std::vector<ReportPoint>& points) {
  QPolygon polygon;
  for (const ReportPoint& p : points) polygon << QPoint(p.x, p.y);
  painter_->drawPolyline(polygon);
}

void QtReportCanvas::Rectangle(int left, int top, int right, int bottom) {
  painter_->setBrush(brush_);
  // Right and bottom lie outside the shape, while a QRect built from two points includes both: 0
  // to 10 gives a QRect 10 wide.
  painter_->drawRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
}

void QtReportCanvas::RoundRect(int left, int top, int right, int bottom, int rx, int ry) {
  painter_->setBrush(brush_);
  // rx and ry are the full width and height of the corner ellipse; Qt wants radii.
  painter_->drawRoundedRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), rx / 2.0, ry / 2.0);
}

void QtReportCanvas::Arc(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4) {
  const double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
  const double from = AngleOf(cx, cy, x3, y3);
  double span = AngleOf(cx, cy, x4, y4) - from;
  // Keeps the arc counter-clockwise: from 170 to -170 degrees the difference is -340, which
  // becomes 20. Equal ends give a full turn. Qt counts in sixteenths of a degree, hence the factor
  // below.
  if (span <= 0) span += 360;
  painter_->drawArc(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), int(from * 16), int(span * 16));
}

void QtReportCanvas::FillRect(int left, int top, int right, int bottom) {
  painter_->fillRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), brush_);
}

void QtReportCanvas::SetPen(TColor colour, int width, TPenStyle style) {
  pen_ = QPen(QtColorOf(colour), width, QtPenStyle(style));
  painter_->setPen(pen_);
}

void QtReportCanvas::SetBrush(TColor colour, TBrushStyle style) {
  brush_ = style == TBrushStyle::bsClear ? QBrush(Qt::NoBrush) : QBrush(QtColorOf(colour));
  painter_->setBrush(brush_);
}
