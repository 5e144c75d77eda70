/*
 * Checks the conversion between TFont and QFont in both directions. The round trip goes from TFont
 * to QFont and back and compares each carried property; the other tests look at how point sizes
 * and positive heights are translated.
 */
#include "tvutil/QtFont.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

namespace {

struct FontCase {
  const char* name;  // GBK
  int height;
  TFontPitch pitch;
  uint8_t style;
};
// clang-format off
const FontCase kRoundTrips[] = {
  {"MS Sans Serif", -11, fpDefault, 0},
  {"\xcb\xce\xcc\xe5", -16, fpFixed, fsBold},          // a GBK face name
  {"Courier New", -13, fpFixed, fsItalic | fsUnderline},
  {"Arial", -24, fpVariable, fsBold | fsItalic | fsUnderline | fsStrikeOut},
};
// clang-format on

}  // namespace

TEST(QtFont, RoundTripKeepsNameHeightPitchAndStyle) {
  for (const FontCase& c : kRoundTrips) {
    TFont font;
    font.Name = c.name;
    font.Height = c.height;
    font.Pitch = c.pitch;
    font.Style = c.style;
    const QFont q = FontToQFont(font);
    // A negative Height is the character height, so -16 becomes a pixel size of 16.
    EXPECT_EQ(q.pixelSize(), -c.height) << c.name;
    EXPECT_EQ(q.bold(), bool(c.style & fsBold)) << c.name;
    EXPECT_EQ(q.strikeOut(), bool(c.style & fsStrikeOut)) << c.name;

    TFont back;
    back.Charset = 134;
    back.Color = 0x123456;
    QFontToFont(q, back);
    EXPECT_EQ(back.Name, font.Name) << c.name;
    EXPECT_EQ(back.Height, c.height) << c.name;
    EXPECT_EQ(back.Pitch, c.pitch) << c.name;
    EXPECT_EQ(back.Style, c.style) << c.name;
    // What a QFont doesn't carry stays.
    EXPECT_EQ(back.Charset, 134) << c.name;
    EXPECT_EQ(back.Color, 0x123456) << c.name;
  }
}

TEST(QtFont, PointSizesBecomeCharacterHeightsAt96Dpi) {
  TFont font;
  // 9 points are 9 * 96 / 72 = 12 pixels, stored as -12 because it is a character height.
  QFontToFont(QFont("Arial", 9), font);
  EXPECT_EQ(font.Height, -12);
  EXPECT_EQ(font.Size(), 9);
  QFontToFont(QFont("Arial", 12), font);
  EXPECT_EQ(font.Height, -16);
}

TEST(QtFont, PositiveHeightIsTheCellHeight) {
  TFont font;
  font.Name = "DejaVu Sans";
  font.Height = 20;
  const QFont q = FontToQFont(font);
  // The cell includes the space around the characters, so the pixel size must come out below 20.
  EXPECT_LT(q.pixelSize(), 20);
  EXPECT_NEAR(QFontMetrics(q).height(), 20, 1);
  font.Height = 0;  // keeps Qt's default size
  // Qt reports -1 when a font's size was given in points.
  EXPECT_EQ(FontToQFont(font).pixelSize(), -1);
}
