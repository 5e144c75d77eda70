// Page arithmetic of the report device: scale, body frame, margin ranges,
// paper size, aligned and spread texts, page-number formats.
#include "print/core/PageFormulas.h"

#include <gtest/gtest.h>

#include "print/core/RecordingCanvas.h"

namespace {

// Printable and physical size are equal, so there is no unprintable strip unless a test sets one
// afterwards.
DeviceMetrics Device(int w, int h, int dpiX, int dpiY) {
  DeviceMetrics m;
  m.PhysicalWidth = m.HorzRes = w;
  m.PhysicalHeight = m.VertRes = h;
  m.DpiX = dpiX;
  m.DpiY = dpiY;
  return m;
}

TEST(PageFormulas, ScaleIsWholeMultiplesOf96DpiOfTheMeanResolution) {
  struct Case {
    int dpiX, dpiY;
    float scale;
  } const cases[] = {{600, 600, 6}, {300, 300, 3}, {150, 150, 1}, {96, 96, 1}, {72, 72, 0}, {600, 300, 4}};
  for (const Case& c : cases)
    EXPECT_EQ(ScaleOf(Device(100, 100, c.dpiX, c.dpiY)), c.scale) << c.dpiX << "x" << c.dpiY;
}

// The margins come in the order left, top, right, bottom. The left and top offsets are truncated
// first, and the far margin is subtracted with its fraction: 5100 - 472 - 472.44 = 4155.56 becomes
// 4155, where truncating both margins would give 4156.
TEST(PageFormulas, BodyFrameTruncatesMillimetresToPixels) {
  const DeviceMetrics m = Device(5100, 6600, 600, 600);
  const BodyFrame f = BodyFrameOf(m, 20, 20, 20, 20);
  EXPECT_EQ(f.LeftPx, 472);  // 20 x 600 / 25.4 = 472.44
  EXPECT_EQ(f.TopPx, 472);
  EXPECT_EQ(f.WidthPx, 4155);  // 5100 - 472 - 472.44, truncated once
  EXPECT_EQ(f.HeightPx, 5655);
  const BodyFrame g = BodyFrameOf(Device(1000, 1000, 300, 150), 10, 10, 0, 5);
  EXPECT_EQ(g.LeftPx, 118);  // 10 x 300 / 25.4 = 118.1
  EXPECT_EQ(g.TopPx, 59);    // 10 x 150 / 25.4 = 59.05
  EXPECT_EQ(g.WidthPx, 1000 - 118);
  EXPECT_EQ(g.HeightPx, 911);  // 1000 - 59 - 29.53
}

// One decimal, rounded: 4960 x 25.4 / 600 = 209.97 is shown as 210.0.
TEST(PageFormulas, PaperSizeInMillimetres) {
  EXPECT_EQ(PaperSizeText(Device(5100, 6600, 600, 600)), "215.9mm * 279.4mm");  // US Letter
  EXPECT_EQ(PaperSizeText(Device(4960, 7016, 600, 600)), "210.0mm * 297.0mm");  // A4
}

// Sides 1 to 4 are top, bottom, left and right. The far strips are what remains after the offset
// and the printable size: 5100 - 100 - 4800 = 200 on the right. Both limits are truncated to whole
// millimetres, so 180 pixels, or 7.62 mm, give 7. Any other side gives an empty range.
TEST(PageFormulas, MarginRangeIsTheStripUpToAQuarterOfThePrintableExtent) {
  DeviceMetrics m = Device(5100, 6600, 600, 600);
  m.PhysicalOffsetX = 100;
  m.PhysicalOffsetY = 120;
  m.HorzRes = 4800;  // right strip 200
  m.VertRes = 6300;  // bottom strip 180
  struct Case {
    int side, min, max;
  } const cases[] = {
      {1, 5, 71},  // 120 px; (120 + 1575) x 25.4 / 600
      {2, 7, 74},  // 180 px; (180 + 1575)
      {3, 4, 55},  // 100 px; (100 + 1200)
      {4, 8, 59},  // 200 px; (200 + 1200)
      {0, 0, 0},  {5, 0, 0}, {-1, 0, 0},
  };
  for (const Case& c : cases) {
    const MarginRange r = MarginRangeOf(m, c.side);
    EXPECT_EQ(r.Min, c.min) << "side " << c.side;
    EXPECT_EQ(r.Max, c.max) << "side " << c.side;
  }
  EXPECT_EQ(MarginRangeOf(Device(0, 0, 0, 0), 1).Max, 0);  // no resolution: no division
}

// The low two bits choose the horizontal place, and 3 acts like 1. Bit 4 puts the text at the top
// and bit 8 at the bottom; with both set, as in 12, the top wins. The scale insets the left and
// top edges but not the right and bottom ones.
TEST(PageFormulas, AlignedTextOrigins) {
  const ReportRect box{100, 200, 500, 300};
  const int w = 60, h = 20;
  const float scale = 6;
  struct Case {
    int align, x, y;
  } const cases[] = {
      {0, (106 + 500 - 60) / 2, (206 + 300 - 20) / 2},  // centred, inset on the left and top
      {1, 106, (206 + 300 - 20) / 2},                   // starts Scale right of the left edge
      {2, 440, (206 + 300 - 20) / 2},                   // ends exactly at the right edge
      {3, 106, (206 + 300 - 20) / 2},
      {1 | 4, 106, 206},
      {2 | 8, 440, 280},
      {12, (106 + 500 - 60) / 2, 206},
  };
  for (const Case& c : cases) {
    const ReportPoint p = AlignedTextOrigin(c.align, box, w, h, scale);
    EXPECT_EQ(p.x, c.x) << "align " << c.align;
    EXPECT_EQ(p.y, c.y) << "align " << c.align;
  }
}

// The first line starts four scale units inside the box: x = 10 + 12 = 22 and y = 20 + 12 = 32.
// Later offsets are truncated, so 176 / 3 = 58.67 adds 58.
TEST(PageFormulas, SpreadLinesUseTheIntegerQuotient) {
  const ReportRect box{10, 20, 200, 120};  // usable = 100 - 4 x 3 = 88
  EXPECT_EQ(SpreadLineOrigin(0, 3, box, 3).x, 22);
  EXPECT_EQ(SpreadLineOrigin(0, 3, box, 3).y, 32);
  EXPECT_EQ(SpreadLineOrigin(1, 3, box, 3).y, 32 + 29);  // 88 / 3
  EXPECT_EQ(SpreadLineOrigin(2, 3, box, 3).y, 32 + 58);  // 176 / 3
}

// Both edges count as part of the space: 100 to 199 is 100 pixels and holds ten lines of 10, while
// one pixel less holds nine. The spacing is a percentage, 20 x 140 / 100 = 28, and a result of 0
// is raised to 1.
TEST(PageFormulas, LinesBetweenCountsALineEndingOnTheBottomEdge) {
  EXPECT_EQ(LinesBetween(100, 199, 10), 10);
  EXPECT_EQ(LinesBetween(100, 198, 10), 9);
  EXPECT_EQ(LinesBetween(0, 50, 0), 51);  // a zero line height counts as 1
  EXPECT_EQ(SpacedLineHeight(20, 140), 28);
  EXPECT_EQ(SpacedLineHeight(20, 0), 1);
}

// The first %d takes the page and the second the page count; a third is copied as typed. Other
// conversions, an oversized width and a lone percent sign are also copied unchanged, so a format
// typed by a user cannot make the code read arguments that are not there.
TEST(PageFormulas, PageNumberFormatsTakeOnlyNumbers) {
  struct Case {
    const char* format;
    const char* text;
  } const cases[] = {
      {"%d", "3"},
      {"%d/%d", "3/7"},
      {"-%3d-", "-  3-"},
      {"%-3d|", "3  |"},
      {"%d%%", "3%"},
      {"%s page %d", "%s page 3"},
      {"%d %d %d", "3 7 %d"},
      {"%n%d", "%n3"},
      {"%99999d", "%99999d"},
      {"", ""},
      {"%", "%"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatPageNumber(c.format, 3, 7), c.text) << c.format;
}

// Size 8 at 600 pixels per inch is 8 x 600 / 72 = 66.67, rounded to 67, and each character is half
// of that wide, 33 in whole pixels. Size 0 still gives a height of 1, so line heights taken from
// it do not become zero.
TEST(RecordingCanvas, FixedMetricsFollowTheFontsPixelSize) {
  RecordingCanvas canvas;
  CanvasFont font;
  font.Size = 8;
  font.PixelsPerInch = 600;
  canvas.SetFont(font);
  EXPECT_EQ(canvas.TextExtent("XXXXX").cx, 5 * 33);  // 67 px em
  EXPECT_EQ(canvas.TextExtent("XXXXX").cy, 67);
  EXPECT_EQ(canvas.TextExtent("").cy, 67);  // a height also for no text
  font.Size = 0;
  canvas.SetFont(font);
  EXPECT_EQ(canvas.TextExtent("ab").cy, 1);
  // The pen is set before the text because each recorded operation carries the pen width in force
  // when it was drawn.
  canvas.SetPen(0xFF, 12, TPenStyle::psSolid);
  canvas.TextOut(1, 2, "t");
  ASSERT_EQ(canvas.TextOps().size(), 1u);
  EXPECT_EQ(canvas.TextOps()[0].penWidth, 12);
  EXPECT_EQ(canvas.Texts(), std::vector<AnsiString>{"t"});
}

}  // namespace
