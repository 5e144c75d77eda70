// Text placed on a canvas by alignment code and spread as lines, drawn on a QImage.
#include "editor/CanvasText.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

namespace {

// Side of the square image in pixels. It is larger than the areas the tests draw into, so ink that
// strays past a right or bottom edge still lands on the image and is found.
constexpr int kSize = 300;

// The box of the pixels that are not white; empty when none.
QRect InkBox(const QImage& image) {
  // The box starts inside out, so the first pixel with ink sets all four sides. Right stays at -1
  // only if no such pixel was met.
  int left = image.width(), top = image.height(), right = -1, bottom = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != qRgb(255, 255, 255)) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  // Both corners belong to the box: a single pixel at (5, 7) gives right() 5 and width 1, which is
  // not a null rectangle.
  return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

class CanvasTextTest : public testing::Test {
 protected:
  // A new QImage holds undefined pixels, so it is filled before use. The font is sized in pixels
  // to keep it independent of the screen's resolution; its other measures still depend on the
  // installed font, so the tests ask QFontMetrics for them.
  CanvasTextTest() : image(kSize, kSize, QImage::Format_RGB32) {
    image.fill(Qt::white);
    font.setPixelSize(20);
  }
  QImage image;
  QFont font;
};

TEST_F(CanvasTextTest, AlignmentPlacesTheTextInsideTheRectangle) {
  // Rectangle 40..240 x 50..150; the drawing area starts 1 pixel inside at left and top.
  struct Case {
    // The low two bits (mask 3) choose the horizontal place and the next two (mask 12) the
    // vertical one. 0 centres, 2 is right and 8 is bottom; 1 and 3 both mean left, 4 and 12 both
    // mean top.
    int alignment;
    const char* name;
  };
  const Case cases[] = {
      {0, "centred"}, {1 | 4, "left top"}, {3 | 12, "left top too"}, {2 | 8, "right bottom"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    DrawTextInRect(painter, 40, 50, 240, 150, "HIH", c.alignment);
    // The painter must finish before the pixels are read and before the next case fills the image
    // again.
    painter.end();
    const QRect ink = InkBox(image);
    ASSERT_FALSE(ink.isNull());
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance("HIH");
    switch (c.alignment & 3) {
      case 0:
        // 41 + 199 / 2 = 140 is the middle of the drawing area. The tolerance allows for the blank
        // margins a font leaves around its letters.
        EXPECT_NEAR(ink.center().x(), 41 + (240 - 41) / 2, 3);
        break;
      case 2:
        EXPECT_NEAR(ink.right(), 239, 4);
        break;
      default:
        EXPECT_NEAR(ink.left(), 41, 4);
    }
    switch (c.alignment & 12) {
      case 0:
        EXPECT_NEAR(ink.center().y(), 51 + (150 - 51) / 2, 4);
        break;
      case 8:
        // A line that ends at the bottom edge starts one font height above it, so its ink can't
        // begin higher than that.
        EXPECT_GE(ink.top(), 150 - metrics.height());
        break;
      default:
        // 51 + ascent is the baseline of a line that starts at the top; capitals rise above it.
        EXPECT_LE(ink.top(), 51 + metrics.ascent());
    }
    EXPECT_GE(ink.left(), 41);
    EXPECT_GE(ink.top(), 51);
    EXPECT_LT(ink.right(), 240);
    EXPECT_LT(ink.bottom(), 150);
    EXPECT_LE(ink.width(), width);
  }
}

TEST_F(CanvasTextTest, TextLongerThanTheRectangleIsClipped) {
  QPainter painter(&image);
  painter.setFont(font);
  // The rectangle is 10 pixels high for a 20 pixel font, so the text is too tall as well as too
  // long. What remains must lie in 101..129 x 101..109, both ends included.
  DrawTextInRect(painter, 100, 100, 130, 110, "a long text that does not fit", 0);
  painter.end();
  const QRect ink = InkBox(image);
  ASSERT_FALSE(ink.isNull());
  EXPECT_TRUE(QRect(QPoint(101, 101), QPoint(129, 109)).contains(ink)) << ink.x() << "," << ink.y();
}

TEST_F(CanvasTextTest, EmptyTextDrawsNothing) {
  QPainter painter(&image);
  painter.setFont(font);
  DrawTextInRect(painter, 0, 0, 100, 100, "", 0);
  painter.end();
  EXPECT_TRUE(InkBox(image).isNull());
}

TEST_F(CanvasTextTest, LinesAreSpreadOverTheHeight) {
  const QFontMetrics metrics(font);
  const int h = metrics.height();
  struct Case {
    int lineCount;
    bool doubleSpacing;
    int listed;
  };
  // Every listed line is drawn, whatever the count says.
  for (const Case c : {Case{3, false, 3}, Case{3, true, 3}, Case{2, false, 4}, Case{1, false, 1}}) {
    SCOPED_TRACE(testing::Message() << c.lineCount << (c.doubleSpacing ? " double" : " single"));
    TStringList lines;
    for (int i = 0; i < c.listed; ++i) lines.Add("HH");
    const int top = 10, bottom = 290;
    const int d = c.doubleSpacing ? 4 * c.lineCount - 1 : 2 * c.lineCount - 1;
    const int gap = (bottom - top) - (d + 1) * h;
    for (int i = 0; i < c.listed; ++i) {
      // Each line alone, to find where it went.
      image.fill(Qt::white);
      QPainter painter(&image);
      painter.setFont(font);
      TStringList one;
      // The other lines are passed as empty text, so line i keeps its index, and thus its place,
      // while being the only one to leave ink.
      for (int k = 0; k < c.listed; ++k) one.Add(k == i ? "HH" : "");
      DrawTextLines(painter, 20, top, 0, bottom, one, c.lineCount, c.doubleSpacing);
      painter.end();
      const QRect ink = InkBox(image);
      ASSERT_FALSE(ink.isNull()) << "line " << i;
      const int y = top + i * h + (i * gap) / d;
      EXPECT_GE(ink.top(), y) << "line " << i;
      EXPECT_LT(ink.bottom(), y + h) << "line " << i;
      EXPECT_NEAR(ink.left(), 20, 4);
    }
  }
}

}  // namespace
