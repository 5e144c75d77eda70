/*
 * Converts between TFont and QFont in both directions. A TFont height is negative for a character
 * size in pixels and positive for a whole cell height; QFontToFont produces the negative form.
 */
#include "tvutil/QtFont.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>

#include "platform/QtGbk.h"

QFont FontToQFont(const TFont& font) {
  QFont q(FromGbk(font.Name));
  if (font.Height < 0) {
    q.setPixelSize(-font.Height);
  } else if (font.Height > 0) {
    // A cell height: scale a trial size by how the face fills its cell.
    q.setPixelSize(font.Height);
    const int cell = QFontMetrics(q).height();
    // A height of 20 whose trial cell measures 25 gives 20 * 20 / 25 = 16 pixels; Qt needs a size
    // above 0, hence the floor of 1.
    if (cell > 0) q.setPixelSize(std::max(1, int(std::lround(double(font.Height) * font.Height / cell))));
  }
  if (font.Pitch != fpDefault) q.setFixedPitch(font.Pitch == fpFixed);
  if (font.Pitch == fpFixed) q.setStyleHint(QFont::TypeWriter);
  q.setBold(font.Style & fsBold);
  q.setItalic(font.Style & fsItalic);
  q.setUnderline(font.Style & fsUnderline);
  q.setStrikeOut(font.Style & fsStrikeOut);
  return q;
}

void QFontToFont(const QFont& qfont, TFont& font) {
  font.Name = ToGbk(qfont.family());
  // pixelSize() is -1 for a font sized in points, which is converted through PixelsPerInch
  // instead.
  if (qfont.pixelSize() > 0)
    font.Height = -qfont.pixelSize();
  else
    font.Height = -int(std::lround(qfont.pointSizeF() * TFont::PixelsPerInch / 72));
  // An unset pitch stays fpDefault, so converting back does not force one.
  if (qfont.resolveMask() & QFont::FixedPitchResolved)
    font.Pitch = qfont.fixedPitch() ? fpFixed : fpVariable;
  else
    font.Pitch = fpDefault;
  font.Style = (qfont.bold() ? fsBold : 0) | (qfont.italic() ? fsItalic : 0) |
               (qfont.underline() ? fsUnderline : 0) | (qfont.strikeOut() ? fsStrikeOut : 0);
}
