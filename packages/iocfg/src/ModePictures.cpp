// Two signal traces per counting mode with the counting edges marked.
#include "ModePictures.h"

#include <QPainter>

namespace iocfg {
namespace {

constexpr int kWidth = 100, kHeight = 50;

// A square wave from x0 with pulses of the given period, high at y - 8.
void Wave(QPainter& p, int y, int x0, int period, int phase) {
  QPolygon line;
  int level = 0;
  line << QPoint(4, y);
  for (int x = x0 + phase; x < kWidth - 4; x += period / 2) {
    line << QPoint(x, y - level * 8);
    level ^= 1;
    line << QPoint(x, y - level * 8);
  }
  line << QPoint(kWidth - 4, y - level * 8);
  p.drawPolyline(line);
}

// Arrows under the counting edges of a trace.
void Edges(QPainter& p, int y, int x0, int period, int phase, int every) {
  int n = 0;
  for (int x = x0 + phase; x < kWidth - 4; x += period / 2, ++n) {
    if (n % every != 0) continue;
    p.drawLine(x, y + 2, x - 2, y + 5);
    p.drawLine(x, y + 2, x + 2, y + 5);
  }
}

}  // namespace

QPixmap ModePicture(int index) {
  QPixmap pixmap(kWidth, kHeight);
  pixmap.fill(Qt::white);
  if (index < 0 || index > 7) return pixmap;
  QPainter p(&pixmap);
  p.setPen(QPen(Qt::black, 1));
  const int top = 18, bottom = 42;
  // U/D: pulses on one input or the other; P/R: pulses and a direction level;
  // A/B: two traces a quarter period apart.
  switch (index / 2) {
    case 0:
      Wave(p, top, 14, 16, 0);
      p.drawLine(4, bottom, kWidth - 4, bottom);
      Edges(p, top, 14, 16, 0, index % 2 ? 1 : 2);
      break;
    case 1:
      Wave(p, top, 14, 16, 0);
      p.drawPolyline(
          QPolygon{QPoint(4, bottom), QPoint(50, bottom), QPoint(50, bottom - 8), QPoint(96, bottom - 8)});
      Edges(p, top, 14, 16, 0, index % 2 ? 1 : 2);
      break;
    default:
      Wave(p, top, 14, 20, 0);
      Wave(p, bottom, 14, 20, 5);
      // A/B counts on one edge, A/B*2 on both edges of A, *3 and *4 on more.
      Edges(p, top, 14, 20, 0, index == 4 ? 2 : 1);
      if (index >= 6) Edges(p, bottom, 14, 20, 5, index == 6 ? 2 : 1);
      break;
  }
  p.setFont(QFont(QStringLiteral("DejaVu Sans"), 6));
  static constexpr const char* kNames[8][2] = {{"UP", "DN"}, {"UP", "DN"}, {"PLS", "DIR"}, {"PLS", "DIR"},
                                               {"A", "B"},   {"A", "B"},   {"A", "B"},     {"A", "B"}};
  p.drawText(QRect(0, top - 16, 14, 10), Qt::AlignLeft, kNames[index][0]);
  p.drawText(QRect(0, bottom - 16, 14, 10), Qt::AlignLeft, kNames[index][1]);
  return pixmap;
}

}  // namespace iocfg
