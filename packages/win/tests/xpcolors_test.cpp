#include "tvwin/XPColors.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>

namespace {

// The application palette with known system colours for the test's life.
class PaletteFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = QApplication::palette();
    QPalette p = saved_;
    p.setColor(QPalette::Button, QColor(0x10, 0x20, 0x30));
    p.setColor(QPalette::Highlight, QColor(0x00, 0x78, 0xD7));
    p.setColor(QPalette::Dark, QColor(0xA0, 0xA0, 0xA0));
    QApplication::setPalette(p);
  }
  void TearDown() override { QApplication::setPalette(saved_); }
  QPalette saved_;
};

struct ColorCase {
  TColor color;
  int amount;
  TColor want;
};

}  // namespace

TEST_F(PaletteFixture, SystemColoursResolveOntoThePalette) {
  EXPECT_EQ(ColorToRGB(clBtnFace), RGB(0x10, 0x20, 0x30));
  EXPECT_EQ(ColorToRGB(clHighlight), RGB(0x00, 0x78, 0xD7));
  EXPECT_EQ(ColorToRGB(clBtnShadow), RGB(0xA0, 0xA0, 0xA0));
  EXPECT_EQ(ColorToQColor(clBtnFace), QColor(0x10, 0x20, 0x30));
  // An explicit palette wins over the application's.
  QPalette other;
  other.setColor(QPalette::Base, Qt::yellow);
  EXPECT_EQ(ColorToRGB(clWindow, other), RGB(255, 255, 0));
  // Indexes the system does not define give black.
  EXPECT_EQ(ColorToRGB(TColor(0x80000019u)), clBlack);
  EXPECT_EQ(ColorToRGB(TColor(0x800000FFu)), clBlack);
  // RGB values pass through (0x00BBGGRR), flag bits above blue dropped.
  EXPECT_EQ(ColorToRGB(0x02FF8040), 0xFF8040);
  EXPECT_EQ(ColorToQColor(0x00FF8040), QColor(0x40, 0x80, 0xFF));
  EXPECT_EQ(QColorToColor(QColor(0x40, 0x80, 0xFF, 7)), 0xFF8040);
}

TEST_F(PaletteFixture, ShadeSubtractsWithGreenTwoLighter) {
  // clang-format off
  const ColorCase cases[] = {
    {RGB(100, 100, 100), 10, RGB(90, 92, 90)},
    {RGB(0, 0, 0), 0, RGB(0, 2, 0)},
    {RGB(5, 9, 255), 10, RGB(0, 1, 245)},          // clamped at 0
    {RGB(250, 254, 250), -10, RGB(255, 255, 255)},  // negative lightens, clamped at 255
    {RGB(200, 10, 50), 100, RGB(100, 0, 0)},
    {clBtnFace, 16, RGB(0, 0x12, 0x20)},            // system colour resolved first
  };
  // clang-format on
  for (const ColorCase& c : cases)
    EXPECT_EQ(GetShadeColor(nullptr, c.color, c.amount), c.want) << c.color << " " << c.amount;
}

TEST_F(PaletteFixture, NewColorTintsTowardsWhite) {
  // clang-format off
  const ColorCase cases[] = {
    {RGB(0, 0, 0), 50, RGB(128, 128, 128)},          // 127.5 rounds up
    {RGB(100, 0, 200), 10, RGB(116, 26, 206)},       // 15.5, 25.5, 5.5
    {RGB(250, 250, 250), 10, RGB(251, 251, 251)},    // 0.5 rounds up
    {RGB(1, 2, 3), 0, RGB(1, 2, 3)},
    {RGB(1, 2, 3), 100, RGB(255, 255, 255)},
    {RGB(1, 2, 3), 250, RGB(255, 255, 255)},         // p capped at 100
    {RGB(0, 100, 200), -20, RGB(0, 69, 189)},        // below 0 darkens, clamped
    {clHighlight, 68, RGB(173, 212, 242)},           // 0x00 0x78 0xD7 + 68%
  };
  // clang-format on
  for (const ColorCase& c : cases)
    EXPECT_EQ(NewColor(nullptr, c.color, c.amount), c.want) << c.color << " " << c.amount;

  // A canvas of fewer than 16 bits shows the nearest colour it has.
  QImage indexed(4, 4, QImage::Format_Indexed8);
  indexed.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(200, 0, 0)});
  EXPECT_EQ(NewColor(&indexed, RGB(180, 0, 0), 10), RGB(200, 0, 0));
  EXPECT_EQ(NewColor(&indexed, RGB(180, 180, 180), 10), RGB(255, 255, 255));
  QImage mono(4, 4, QImage::Format_Mono);
  mono.setColorTable({});
  EXPECT_EQ(NewColor(&mono, RGB(10, 10, 10), 10), RGB(0, 0, 0));
  QImage high(4, 4, QImage::Format_RGB16);
  EXPECT_EQ(NewColor(&high, RGB(180, 0, 0), 10), RGB(188, 26, 26));
  EXPECT_TRUE(IsHighColor(&high));
  EXPECT_FALSE(IsHighColor(&indexed));
}

TEST_F(PaletteFixture, GrayIsTheAveragePlusAmountCappedAt240) {
  // clang-format off
  const ColorCase cases[] = {
    {RGB(30, 60, 90), 10, RGB(70, 70, 70)},
    {RGB(1, 1, 2), 0, RGB(1, 1, 1)},                 // 4 div 3
    {RGB(255, 255, 255), 0, RGB(240, 240, 240)},
    {RGB(200, 200, 200), 50, RGB(240, 240, 240)},
    {RGB(10, 10, 10), -20, RGB(0, 0, 0)},
    {clBtnFace, 10, RGB(42, 42, 42)},                // (16 + 32 + 48) div 3 + 10
  };
  // clang-format on
  for (const ColorCase& c : cases)
    EXPECT_EQ(GrayColor(nullptr, c.color, c.amount), c.want) << c.color << " " << c.amount;
}

TEST(XPBitmaps, GrayAndDimRecolourEveryPixelAndKeepAlpha) {
  QImage image(3, 1, QImage::Format_ARGB32);
  image.setPixel(0, 0, qRgba(30, 60, 90, 255));
  image.setPixel(1, 0, qRgba(30, 60, 90, 255));  // a run reuses the result
  image.setPixel(2, 0, qRgba(0, 0, 0, 0));
  QImage gray = image;
  GrayBitmap(gray, 10);
  EXPECT_EQ(gray.pixel(0, 0), qRgba(70, 70, 70, 255));
  EXPECT_EQ(gray.pixel(1, 0), qRgba(70, 70, 70, 255));
  EXPECT_EQ(qAlpha(gray.pixel(2, 0)), 0);

  QImage dim = image;
  DimBitmap(dim, 150);  // capped at 100: white
  EXPECT_EQ(dim.pixel(0, 0), qRgba(255, 255, 255, 255));
  dim = image;
  DimBitmap(dim, 50);
  EXPECT_EQ(dim.pixel(1, 0), qRgba(143, 158, 173, 255));
}

TEST(XPBitmaps, ShadowTakesTheShapeWithoutTheTransparentColour) {
  // Without alpha the bottom-left pixel names the transparent colour.
  QImage glyph(2, 2, QImage::Format_RGB32);
  glyph.fill(qRgb(255, 0, 255));
  glyph.setPixel(1, 0, qRgb(1, 2, 3));
  QImage canvas(4, 4, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  {
    QPainter p(&canvas);
    DrawBitmapShadow(glyph, p, 1, 1, RGB(10, 20, 30));
  }
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(canvas.pixel(x, y), x == 2 && y == 1 ? qRgb(10, 20, 30) : qRgb(255, 255, 255))
          << x << "," << y;
}
