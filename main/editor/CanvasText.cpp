/*
 * Places GBK text by its top-left corner, measuring it with the font the canvas has at the time of
 * the call, so the font must be set beforehand.
 */
#include "editor/CanvasText.h"

#include <QFontMetrics>

#include "platform/QtGbk.h"

namespace {

// Text with its top-left corner at (x, y), as a canvas places text.
void TextOut(QPainter& canvas, int x, int y, const QString& text) {
  // drawText takes the baseline, hence the added ascent.
  canvas.drawText(QPoint(x, y + canvas.fontMetrics().ascent()), text);
}

}  // namespace

void DrawTextInRect(QPainter& canvas, int left, int top, int right, int bottom, const AnsiString& text,
                    int alignment, TTextClip clip) {
  if (text.empty()) return;
  const QString s = FromGbk(text);
  // QRect includes both corner points: left 10 and right 20 cover pixels 11 to 19.
  const QRect box(QPoint(left + 1, top + 1), QPoint(right - 1, bottom - 1));
  const QFontMetrics metrics = canvas.fontMetrics();
  const int width = metrics.horizontalAdvance(s);
  const int height = metrics.height();

  int x;
  switch (alignment & 3) {
    case 0:
      // With left 10, right 20 and width 4, x = 11 + 5 / 2 = 13.
      x = box.left() + (right - box.left() - width) / 2;
      break;
    case 2:
      x = right - width;
      break;
    default:
      x = left + 1;
  }
  int y;
  switch (alignment & 12) {
    case 0:
      y = box.top() + (bottom - box.top() - height) / 2;
      break;
    case 8:
      y = bottom - height;
      break;
    default:
      y = top + 1;
  }
  canvas.save();
  const int tall = 1 << 20;  // no bound above or below
  // Intersecting keeps a clip the caller has set.
  canvas.setClipRect(clip == TTextClip::Rect ? box : QRect(box.left(), -tall, box.width(), 2 * tall),
                     Qt::IntersectClip);
  TextOut(canvas, x, y, s);
  canvas.restore();
}

void DrawTextLines(QPainter& canvas, int x, int top, int, int bottom, const TStrings& lines, int lineCount,
                   bool doubleSpacing) {
  const int h = canvas.fontMetrics().height();
  const int d = doubleSpacing ? 4 * lineCount - 1 : 2 * lineCount - 1;
  const int gap = (bottom - top) - (d + 1) * h;
  for (int i = 0; i < lines.Count(); ++i) TextOut(canvas, x, top + i * h + (i * gap) / d, FromGbk(lines[i]));
}
