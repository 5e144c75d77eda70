/*
 * Draws the program and link-state icons at run time, so no image files are needed. Each public
 * function hands IconOf a lambda that paints one pixmap for a given size, and IconOf collects the
 * sizes into one icon. The OEM variants derive their colour from the number, so one number keeps
 * the same hue in all its icons.
 */
#include "widgets/FrameIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// A colour per OEM number, spread round the colour wheel.
QColor OemColour(int number) { return QColor::fromHsv((number * 47) % 360, 170, 170); }

QPixmap Ladder(int size, const QColor& back) {
  QPixmap pm(size, size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(back);
  p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size * 0.18, size * 0.18);
  // Coordinates are laid out on a 32-unit grid. At size 16 u is 0.5 and the pen rounds to 1 pixel;
  // at 64 u is 2 and it is 4.
  qreal u = size / 32.0;
  // Small sizes are drawn on whole pixels so the lines stay sharp.
  if (size < 32) p.setRenderHint(QPainter::Antialiasing, false);
  QPen pen(Qt::white, std::max(1.0, std::round(2.2 * u)), Qt::SolidLine, Qt::FlatCap);
  p.setPen(pen);
  p.drawLine(QPointF(6 * u, 6 * u), QPointF(6 * u, 26 * u));    // left rail
  p.drawLine(QPointF(26 * u, 6 * u), QPointF(26 * u, 26 * u));  // right rail
  p.drawLine(QPointF(6 * u, 16 * u), QPointF(11 * u, 16 * u));
  p.drawLine(QPointF(11 * u, 11 * u), QPointF(11 * u, 21 * u));  // contact
  p.drawLine(QPointF(15 * u, 11 * u), QPointF(15 * u, 21 * u));
  p.drawLine(QPointF(15 * u, 16 * u), QPointF(18 * u, 16 * u));
  p.setBrush(Qt::NoBrush);
  // Qt counts arc angles in sixteenths of a degree, counter-clockwise, so this is the left half of
  // the ellipse and the next call the right half.
  p.drawArc(QRectF(18 * u, 12 * u, 4 * u, 8 * u), 90 * 16, 180 * 16);  // coil
  p.drawArc(QRectF(19 * u, 12 * u, 4 * u, 8 * u), -90 * 16, 180 * 16);
  p.drawLine(QPointF(23 * u, 16 * u), QPointF(26 * u, 16 * u));
  return pm;
}

// Paints on its own copy of the pixmap, with the badge filling the lower right quarter.
QPixmap Numbered(QPixmap pm, int number) {
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  int size = pm.width();
  QRectF badge(size * 0.5, size * 0.5, size * 0.5, size * 0.5);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 230));
  p.drawEllipse(badge);
  QFont f = p.font();
  f.setPixelSize(int(size * 0.32));
  f.setBold(true);
  p.setFont(f);
  p.setPen(Qt::black);
  p.drawText(badge, Qt::AlignCenter, QString::number(number));
  return pm;
}

QIcon IconOf(const std::function<QPixmap(int)>& draw) {
  QIcon icon;
  // Each size is drawn afresh instead of scaled, which lets Ladder adjust its lines to small
  // sizes.
  for (int size : {16, 24, 32, 48, 64}) icon.addPixmap(draw(size));
  return icon;
}

QPixmap Dot(int size, const QColor& colour) {
  QPixmap pm(size, size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // The outline grows with the icon: 1 pixel at 16, 4 at 64.
  p.setPen(QPen(colour.darker(150), size / 16.0));
  p.setBrush(colour);
  p.drawEllipse(QRectF(size * 0.15, size * 0.15, size * 0.7, size * 0.7));
  return pm;
}

}  // namespace

QIcon ProgramIcon() {
  return IconOf([](int size) { return Ladder(size, QColor(0x1F, 0x5F, 0xA8)); });
}

QIcon OemProgramIcon(int number) {
  return IconOf([number](int size) { return Numbered(Ladder(size, OemColour(number)), number); });
}

QIcon OemOnLineIcon(int number) {
  return IconOf([number](int size) { return Dot(size, OemColour(number).lighter(130)); });
}

QIcon OemOffLineIcon(int number) {
  return IconOf([number](int size) { return Dot(size, OemColour(number).darker(160)); });
}
