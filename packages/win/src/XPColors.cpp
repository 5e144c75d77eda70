/*
 * Derives shaded, tinted and grey variants of a colour and applies the tinting and greying to
 * whole bitmaps. GrayBitmap and DimBitmap run GrayColor and NewColor over the pixels with a null
 * canvas, so bitmaps get the full-colour result, while a direct NewColor call for a canvas under
 * 16 bits deep is snapped to a colour that canvas can show. Those two change the caller's image in
 * place; DrawBitmapShadow leaves it alone and paints a silhouette made from a copy.
 */
#include "tvwin/XPColors.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

int Clamp255(long v) { return int(std::clamp<long>(v, 0, 255)); }

// Squared distance over the three channels. It is at most 3 * 255 * 255 = 195075, so it fits an
// int and stays below the starting value in NearestColor.
int ColorDistance(QRgb a, TColor b) {
  const int dr = qRed(a) - GetRValue(b), dg = qGreen(a) - GetGValue(b), db = qBlue(a) - GetBValue(b);
  return dr * dr + dg * dg + db * db;
}

// The colour a low-colour canvas would show for rgb.
TColor NearestColor(const QPaintDevice* canvas, TColor rgb) {
  QList<QRgb> table;
  if (canvas->devType() == QInternal::Image) table = static_cast<const QImage*>(canvas)->colorTable();
  // A canvas that is not an image, or an image without a colour table, is matched against black
  // and white only.
  if (table.isEmpty()) table = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
  QRgb best = table.front();
  int bestDistance = std::numeric_limits<int>::max();
  for (QRgb c : table) {
    const int d = ColorDistance(c, rgb);
    if (d < bestDistance) best = c, bestDistance = d;
  }
  return RGB(qRed(best), qGreen(best), qBlue(best));
}

TColor FromQRgb(QRgb p) { return RGB(qRed(p), qGreen(p), qBlue(p)); }
QRgb ToQRgb(TColor c, int alpha) { return qRgba(GetRValue(c), GetGValue(c), GetBValue(c), alpha); }

// Replaces every pixel's colour by recolor(colour), keeping its alpha; a
// pixel equal to the one before it reuses the last result.
template <class Recolor>
void RecolorBitmap(QImage& bitmap, Recolor recolor) {
  if (bitmap.isNull()) return;
  // The loop reads each row as 32-bit QRgb values, so the format must be ARGB32. The caller's
  // image keeps the converted format afterwards.
  if (bitmap.format() != QImage::Format_ARGB32) bitmap = bitmap.convertToFormat(QImage::Format_ARGB32);
  // Needed because 0 is a valid pixel: without the flag a first pixel of 0 would match the initial
  // value of previous and skip recolor.
  bool havePrevious = false;
  QRgb previous = 0, result = 0;
  for (int y = 0; y < bitmap.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
    for (int x = 0; x < bitmap.width(); ++x) {
      if (!havePrevious || line[x] != previous) {
        previous = line[x];
        result = ToQRgb(recolor(FromQRgb(previous)), qAlpha(previous));
        havePrevious = true;
      }
      line[x] = result;
    }
  }
}

}  // namespace

bool IsHighColor(const QPaintDevice* canvas) { return !canvas || canvas->depth() >= 16; }

TColor GetShadeColor(const QPaintDevice*, TColor color, int amount) {
  const TColor rgb = ColorToRGB(color);
  // A positive amount darkens and a negative one lightens. Green loses 2 less than the others:
  // (100, 100, 100) with amount 10 gives (90, 92, 90).
  return RGB(Clamp255(long(GetRValue(rgb)) - amount), Clamp255(long(GetGValue(rgb)) - amount + 2),
             Clamp255(long(GetBValue(rgb)) - amount));
}

TColor NewColor(const QPaintDevice* canvas, TColor color, int percent) {
  percent = std::min(percent, 100);
  const TColor rgb = ColorToRGB(color);
  // Moves a channel the given percentage of the way to 255: 100 at 30 percent is 100 + 46.5,
  // rounded to 147. A negative percentage darkens, with Clamp255 stopping at 0.
  auto tint = [percent](int x) { return Clamp255(x + std::lround((255 - x) * percent / 100.0)); };
  const TColor result = RGB(tint(GetRValue(rgb)), tint(GetGValue(rgb)), tint(GetBValue(rgb)));
  return IsHighColor(canvas) ? result : NearestColor(canvas, result);
}

TColor GrayColor(const QPaintDevice*, TColor color, int amount) {
  const TColor rgb = ColorToRGB(color);
  // The ceiling is 240, not 255, so white with amount 0 comes out as a light grey.
  const int v = std::clamp((GetRValue(rgb) + GetGValue(rgb) + GetBValue(rgb)) / 3 + amount, 0, 240);
  return RGB(v, v, v);
}

void GrayBitmap(QImage& bitmap, int amount) {
  RecolorBitmap(bitmap, [amount](TColor c) { return GrayColor(nullptr, c, amount); });
}

void DimBitmap(QImage& bitmap, int percent) {
  percent = std::min(percent, 100);
  RecolorBitmap(bitmap, [percent](TColor c) { return NewColor(nullptr, c, percent); });
}

void DrawBitmapShadow(const QImage& bitmap, QPainter& canvas, int x, int y, TColor shadow) {
  if (bitmap.isNull()) return;
  const QImage image = bitmap.convertToFormat(QImage::Format_ARGB32);
  const bool alpha = bitmap.hasAlphaChannel();
  // Without an alpha channel, the bottom-left pixel's colour marks the background that casts no
  // shadow.
  const QRgb transparent = image.pixel(0, image.height() - 1);
  QImage shape(image.size(), QImage::Format_ARGB32);
  shape.fill(Qt::transparent);
  const QRgb ink = ToQRgb(ColorToRGB(shadow), 255);
  for (int j = 0; j < image.height(); ++j)
    for (int i = 0; i < image.width(); ++i) {
      const QRgb p = image.pixel(i, j);
      // A pixel that is only partly transparent still gets fully opaque ink, so soft edges become
      // hard in the shadow.
      if (alpha ? qAlpha(p) != 0 : p != transparent) shape.setPixel(i, j, ink);
    }
  canvas.drawImage(x, y, shape);
}
