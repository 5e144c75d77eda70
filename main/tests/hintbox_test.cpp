/*
 * Draws THintBox offscreen and judges it by its pixels. Most tests render two texts with the same
 * font, size and fill and require the images to be equal or different, so no stored pictures are
 * needed. Where position or wrapping matters, the ink helpers measure columns and rows inside the
 * border instead. A parent of one known colour shows what the box leaves unpainted, and the last
 * test follows when changed lines are parsed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>

#include "editor/dialogs/THintBox.h"

namespace {

const QColor kBack(0x00, 0xC0, 0x00);  // the parent's own colour
const QColor kFill(0xFF, 0xFF, 0xE0);  // the box's fill in these tests

// A parent that paints itself in one colour and notes what it repainted.
class Backdrop : public QWidget {
 public:
  Backdrop() { resize(300, 200); }
  QRegion painted;

 protected:
  // Notes the region Qt asked for, while the fill covers the whole widget and is clipped to that
  // region.
  void paintEvent(QPaintEvent* e) override {
    painted += e->region();
    QPainter(this).fillRect(rect(), kBack);
  }
};

TStringList LinesOf(std::initializer_list<const char*> lines) {
  TStringList list;
  for (const char* l : lines) list.Add(l);
  return list;
}

// A box of a fixed font, size and fill showing lines.
struct Box {
  // The fixed-width font lets the wrap test work out characters per row from the advance of one
  // letter. The default 160 by 80 includes the shadow of 4, which leaves a box of 156 by 76.
  explicit Box(std::initializer_list<const char*> lines, bool markup = true, QSize size = {160, 80}) {
    hint.setFont(QFont("DejaVu Sans Mono", 10));
    hint.SetColor(kFill);
    hint.SetHTMLFormatting(markup);
    hint.resize(size);
    hint.SetLines(LinesOf(lines));
  }
  // One fixed pixel format is needed because QImage compares as unequal across formats, and Ink
  // compares raw pixel values with the fill.
  QImage Image() { return hint.grab().toImage().convertToFormat(QImage::Format_RGB32); }
  THintBox hint;
};

QImage Render(std::initializer_list<const char*> lines, bool markup = true) {
  return Box(lines, markup).Image();
}

// Inked pixels of the text area inside the border: anything but the fill.
bool Ink(const QImage& img, int x, int y) { return img.pixel(x, y) != kFill.rgb(); }
// Takes off the default shadow of 4 and one pixel of border on each side: 160 by 80 gives 154 by
// 74 starting at (1, 1). It holds only for boxes that keep that shadow.
QRect Inside(const QImage& img) { return QRect(1, 1, img.width() - 4 - 2, img.height() - 4 - 2); }
// The first column with ink between rows top and bottom (exclusive); -1 for none.
int FirstInkColumn(const QImage& img, int top, int bottom) {
  const QRect in = Inside(img);
  // Columns are the outer loop, so the first hit is the leftmost ink in those rows.
  for (int x = in.left(); x <= in.right(); ++x)
    for (int y = std::max(top, in.top()); y < std::min(bottom, in.bottom() + 1); ++y)
      if (Ink(img, x, y)) return x;
  return -1;
}
// The number of bands of rows with ink.
int InkRows(const QImage& img) {
  const QRect in = Inside(img);
  int rows = 0;
  bool inRow = false;
  for (int y = in.top(); y <= in.bottom(); ++y) {
    bool any = false;
    for (int x = in.left(); x <= in.right() && !any; ++x) any = Ink(img, x, y);
    if (any && !inRow) ++rows;
    // An empty pixel row ends a band. A letter with a separate dot, such as "i", would count as
    // two, so callers use capitals and digits.
    inRow = any;
  }
  return rows;
}

TEST(HintBox, ShadowSizeResizesByTheDifference) {
  THintBox hint;
  EXPECT_EQ(hint.size(), QSize(200, 200));
  EXPECT_EQ(hint.ShadowSize(), 4);
  // A negative size is ignored: neither the shadow nor the widget changes.
  hint.SetShadowSize(-1);
  EXPECT_EQ(hint.ShadowSize(), 4);
  EXPECT_EQ(hint.size(), QSize(200, 200));
  hint.SetShadowSize(1);
  EXPECT_EQ(hint.ShadowSize(), 1);
  // 200 + (1 - 4) = 197, so the box without its shadow stays 196 wide; the step to 6 below adds 5
  // and gives 202.
  EXPECT_EQ(hint.size(), QSize(197, 197));
  hint.SetShadowSize(1);
  EXPECT_EQ(hint.size(), QSize(197, 197));
  hint.SetShadowSize(6);
  EXPECT_EQ(hint.size(), QSize(202, 202));
}

TEST(HintBox, BoxAndShadowLeaveTheCornersToTheParent) {
  Backdrop parent;
  THintBox hint(&parent);
  hint.SetColor(kFill);
  hint.setGeometry(10, 10, 100, 50);
  // Grabbing the parent draws the box over it, so pixels the box leaves alone show kBack. With the
  // shadow of 4 the box covers 96 by 46, and its last pixel is at (95, 45).
  const QImage img = parent.grab().toImage();
  EXPECT_EQ(img.pixelColor(10, 10), QColor(Qt::black));            // outline
  EXPECT_EQ(img.pixelColor(10 + 95, 10 + 45), QColor(Qt::black));  // its last pixel
  EXPECT_EQ(img.pixelColor(10 + 50, 10 + 25), kFill);
  EXPECT_EQ(img.pixelColor(10 + 99, 10 + 49), QColor(0x80, 0x80, 0x80));  // shadow
  EXPECT_EQ(img.pixelColor(10 + 99, 10 + 2), kBack);                      // above the shadow
  EXPECT_EQ(img.pixelColor(10 + 2, 10 + 49), kBack);                      // left of it
}

TEST(HintBox, WithoutTheBoxOnlyTheTextIsPaintedAndTheParentRepaintsBehind) {
  Backdrop parent;
  THintBox hint(&parent);  // as the editor's hex hint: plain text, shadow 1, red
  hint.SetHTMLFormatting(false);
  hint.SetShadowSize(1);
  hint.SetHintBox(false);
  QPalette pal = hint.palette();
  pal.setColor(QPalette::WindowText, Qt::red);
  hint.setPalette(pal);
  hint.setGeometry(20, 20, 80, 30);
  hint.SetLines(LinesOf({"0064H"}));
  parent.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));

  const QImage img = parent.grab().toImage();
  int text = 0;
  for (int y = 20; y < 50; ++y)
    for (int x = 20; x < 100; ++x) {
      const QColor c = img.pixelColor(x, y);
      if (c == kBack) continue;
      ++text;
      // The parent is pure green, so blended red text keeps more red than blue. A black outline or
      // a grey shadow has both equal and would fail here.
      EXPECT_GT(c.red(), c.blue()) << x << "," << y;  // red text blended over the parent, nothing else
    }
  // Without this the loop would also pass on an empty picture.
  EXPECT_GT(text, 20);

  // Forgets the painting done for the first show, so only the change of text can fill the region
  // again.
  parent.painted = QRegion();
  hint.SetLines(LinesOf({"1"}));
  // The repaint comes through the event loop, hence the waiting check. The whole area must be
  // repainted, since without a fill the old digits would stay visible.
  QTRY_VERIFY(parent.painted.contains(hint.geometry()));
}

TEST(HintBox, TagsAreMatchedWithoutRegardToCase) {
  EXPECT_EQ(Render({"<b>x</b>"}), Render({"<B>x</B>"}));
  // Shows that bold changes the picture at all; the equality above would also hold if tags were
  // ignored.
  EXPECT_NE(Render({"<b>x</b>"}), Render({"x"}));
  EXPECT_EQ(Render({"<strike>y"}), Render({"<STRIKE>y"}));
}

TEST(HintBox, AStyleLastsIntoTheNextLinesUntilClosed) {
  // An open style carries over as if the next line had opened it again; in the following check,
  // closing it on either side of the line break comes to the same.
  EXPECT_EQ(Render({"<B>a", "more"}), Render({"<B>a", "<B>more"}));
  EXPECT_EQ(Render({"<B>a</B>", "more"}), Render({"<B>a", "</B>more"}));
  EXPECT_NE(Render({"<B>a</B>", "more"}), Render({"<B>a", "more"}));
  // A line of tags alone takes no row.
  EXPECT_EQ(Render({"<I>", "text"}), Render({"<I>text"}));
  // A tag that is not known leaves no trace when its line holds nothing but tags, although beside
  // text it is drawn.
  EXPECT_EQ(Render({"<I><X>", "text"}), Render({"<I>text"}));
}

TEST(HintBox, LinesAreGbkText) {
  const QImage zhong = Render({"\xD6\xD0"});  // "中"
  EXPECT_NE(zhong, Render({"?"}));
  EXPECT_NE(zhong, Render({"??"}));
  EXPECT_EQ(zhong, Render({"\xD6\xD0"}, false));
}

TEST(HintBox, UnknownTagsAreDrawnAsText) { EXPECT_EQ(Render({"<X>y"}), Render({"<X>y"}, false)); }

TEST(HintBox, MarkupModeStartsPlainWhateverTheFontsStyle) {
  Box bold({"x"});
  QFont f = bold.hint.font();
  f.setBold(true);
  bold.hint.setFont(f);
  // In mark-up mode only tags make text bold; in plain mode, checked next, the font's own style
  // counts.
  EXPECT_EQ(bold.Image(), Render({"x"}));
  bold.hint.SetHTMLFormatting(false);
  EXPECT_NE(bold.Image(), Render({"x"}));
}

TEST(HintBox, CentredAndRightAlignedLinesSitWhereTheMarginsSay) {
  // The closing tag ends the centred line, so one source line gives two rows.
  Box box({"<CENTER>Title</CENTER>Body"});
  const QImage centred = box.Image();
  const QImage left = Render({"Title", "Body"});
  const int rowHeight = QFontMetrics(box.hint.font()).height();
  // Text area 4 .. 156 wide (160 less the shadow), centre offset less 4.
  const int w = QFontMetrics(box.hint.font()).horizontalAdvance("Title");
  // 152 pixels: the width less the shadow and one margin.
  const int span = 160 - 4 - 4;
  // Measured against the same word at the left margin, so the blank edge of the "T" cancels out. A
  // title 40 wide would be shifted by (152 - 40) / 2 - 4 = 52.
  EXPECT_EQ(FirstInkColumn(centred, 4, 4 + rowHeight) - FirstInkColumn(left, 4, 4 + rowHeight),
            (span - w) / 2 - 4);
  EXPECT_EQ(centred.copy(0, 4 + rowHeight, 160, rowHeight), left.copy(0, 4 + rowHeight, 160, rowHeight));
  ASSERT_EQ(box.hint.LineAlign()->size(), 2u);

  const QImage right = Render({"<RIGHT>Title"});
  // The same width of 40 would give 156 - 40 - 4 - 4 = 108.
  EXPECT_EQ(FirstInkColumn(right, 4, 4 + rowHeight) - FirstInkColumn(left, 4, 4 + rowHeight),
            (160 - 4) - w - 4 - 4);
}

TEST(HintBox, LongLinesWrapInsideTheBoxAndRowsStopAtTheBottom) {
  for (bool markup : {false, true}) {
    Box box({"ABCDEFGHIJKLMNOPQRSTUVWXYZ"}, markup, {70, 200});
    const QImage img = box.Image();
    // The shadow and a margin on either side leave 58 of the 70 pixels.
    const int usable = 70 - 4 - 4 - 4;
    const int perRow = usable / QFontMetrics(box.hint.font()).horizontalAdvance("A");
    // Rounded up: with letters 8 wide, 7 fit in a row, and 26 letters need (26 + 6) / 7 = 4 rows.
    EXPECT_EQ(InkRows(img), (26 + perRow - 1) / perRow) << markup;
    // Nothing right of the usable width.
    for (int x = 4 + usable; x < 70 - 4 - 1; ++x)
      for (int y = 1; y < 200 - 4 - 1; ++y) ASSERT_FALSE(Ink(img, x, y)) << x << "," << y;
  }
  const int rowHeight = QFontMetrics(QFont("DejaVu Sans Mono", 10)).height();
  for (bool markup : {false, true}) {
    // High enough for the top margin, two rows, one spare pixel and the shadow. The third row does
    // not fit and is left out instead of being cut.
    Box box({"1", "2", "3", "4", "5", "6"}, markup, {60, 4 + 2 * rowHeight + 1 + 4});
    EXPECT_EQ(InkRows(box.Image()), 2) << markup;
  }
}

TEST(HintBox, LinesChangedOneByOneAreParsedByUpdate) {
  THintBox hint;
  EXPECT_EQ(hint.ParsedLines(), nullptr);
  hint.Lines().Add("a<BR>b");
  hint.grab();  // the first mark-up paint parses
  ASSERT_NE(hint.ParsedLines(), nullptr);
  EXPECT_EQ(hint.ParsedLines()->Count(), 2);
  hint.Lines().Add("c");
  hint.grab();
  // A later paint reuses the parsed lines, so "c" is not seen until Update parses again.
  EXPECT_EQ(hint.ParsedLines()->Count(), 2);
  hint.Update();
  EXPECT_EQ(hint.ParsedLines()->Count(), 3);
  // One alignment entry for each parsed line, not for each source line; without alignment tags it
  // is 0.
  EXPECT_EQ(*hint.LineAlign(), (std::vector<uint8_t>{0, 0, 0}));
}

}  // namespace
