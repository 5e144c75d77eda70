// The report page device and the layout operations of the report context,
// on devices given by their metrics and recorded pages.
#include <gtest/gtest.h>

#include <map>

#include "platform/Gbk.h"
#include "platform/StringTable.h"
#include "support/RecordedReport.h"

namespace {

// Expected values follow from the resolution. A margin of 20 mm at 600 dpi is 20 / 25.4 x 600 =
// 472.4, kept as 472; at 96 dpi it is 75.6, kept as 75, so the fraction is dropped. The paper text
// is pixels over dpi times 25.4: 5100 / 600 x 25.4 = 215.9. Scale is 6 at 600 dpi, and 1 instead
// of 0.96 at 96 dpi.
TEST(ReportDevice, MetricsOfDevices) {
  struct Case {
    const char* name;
    DeviceMetrics device;
    float scale;
    int pen2, leftPx;
    const char* paper;
  } const cases[] = {
      {"Letter 600 dpi", PageDevice(5100, 6600, 600), 6, 12, 472, "215.9mm * 279.4mm"},
      {"Letter 300 dpi", PageDevice(2550, 3300, 300), 3, 6, 236, "215.9mm * 279.4mm"},
      {"screen 96 dpi", PageDevice(816, 1056, 96), 1, 2, 75, "215.9mm * 279.4mm"},
  };
  for (const Case& c : cases) {
    RecordedReport r(c.device, 20);
    TTvPrinter& p = *r.report.Printer;
    EXPECT_EQ(p.Scale, c.scale) << c.name;
    EXPECT_EQ(p.LeftPx, c.leftPx) << c.name;
    EXPECT_EQ(p.TopPx, c.leftPx) << c.name;
    EXPECT_EQ(p.GetPaperSizeText(), c.paper) << c.name;
    RecordingCanvas& page = r.OpenPrinted();
    // A pen of width 2 is multiplied by Scale, which gives 12, 6 and 2 px on the three devices.
    p.SetPen(0x000000, 2, TPenStyle::psSolid);
    EXPECT_EQ(page.PenWidth(), c.pen2) << c.name;
  }
}

// The unprintable strip sets the lower limit: 120 px at 600 dpi are 5.08 mm, shown as 5. The text
// must carry the same two numbers that GetMarginRange returns.
TEST(ReportDevice, MarginRangeTextUsesTheSettingRangeString) {
  DeviceMetrics m = PageDevice(5100, 6600, 600);
  m.PhysicalOffsetY = 120;
  m.VertRes = 6300;
  RecordedReport r(m);
  // Starting at -1 makes a limit that was never written show up in the checks below.
  int min = -1, max = -1;
  r.report.Printer->GetMarginRange(1, min, max);
  EXPECT_EQ(r.report.Printer->GetMarginRangeText(1),
            Format(Utf8ToGbk("设定范围: %dmm ~ %dmm").c_str(), min, max));
  EXPECT_EQ(min, 5);
  EXPECT_EQ(max, 71);
  // Side numbers 0 and 5 have no range. Both variables still hold 5 and 71 from the call above, so
  // the zeros prove that they are written and not just left alone.
  for (int side : {0, 5}) {
    r.report.Printer->GetMarginRange(side, min, max);
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 0);
  }
}

// The box runs from x 100 to 1000 and y 200 to 400. Right-aligned text ends exactly on the right
// edge: five bytes of 33 px start at 835. Left-aligned text is set in by 6 px, one Scale unit at
// 600 dpi, and the same 6 px enter the vertical centring: (206 + 400 - 67) / 2 = 269.
TEST(ReportDevice, TextOutAlignedPlacesTextInTheBox) {
  RecordedReport r(PageDevice(5100, 6600, 600));
  RecordingCanvas& page = r.OpenPrinted();
  TTvPrinter& p = *r.report.Printer;
  p.SelectFont(r.report.Fonts[4]);  // 8 pt at 600 dpi: 67 px em, 33 px a byte
  p.TextOutAligned("right", 2, 100, 200, 1000, 400);
  p.TextOutAligned("left", 1, 100, 200, 1000, 400);
  p.TextOutAligned("", 0, 100, 200, 1000, 400);
  const auto ops = page.TextOps();
  ASSERT_EQ(ops.size(), 2u);  // the empty text drew nothing
  EXPECT_EQ(ops[0].coords[0] + 5 * 33, 1000);
  EXPECT_EQ(ops[1].coords[0], 106);
  EXPECT_EQ(ops[1].coords[1], (206 + 400 - 67) / 2);
}

// Both \r\n and \n end a line. The 100 px high box loses 12 px at its top, and the remaining 88
// are shared by the three lines. Multiplying before dividing gives tops of 32, 61 and 90; dividing
// first would put the last line at 32 + 2 x 29 = 90 as well, but would lose more with more lines.
TEST(ReportDevice, TextOutLinesSpreadsTheLinesOverTheBox) {
  RecordedReport r(PageDevice(2550, 3300, 300));
  RecordingCanvas& page = r.OpenPrinted();
  r.report.Printer->TextOutLines("one\r\ntwo\nthree", {10, 20, 400, 120}, 0x0000FF);
  const auto ops = page.TextOps();
  ASSERT_EQ(ops.size(), 3u);
  const int usable = 100 - 12;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(ops[i].coords[0], 22);
    EXPECT_EQ(ops[i].coords[1], 32 + i * usable / 3);
    EXPECT_EQ(ops[i].fontColour, 0x0000FF);
  }
}

// A 96 dpi page with no margins: the body is the whole sheet, Scale is 1.
struct PageLayout : ::testing::Test {
  RecordedReport r{PageDevice(900, 300, 96)};
  TTvReportEx& report = r.report;
  // At 96 dpi a size in points becomes pixels by 96 / 72, so 60, 12 and 9 pt come out as whole
  // numbers. The tests below build their expected coordinates on these heights: font 5 for the
  // caption, 4 for title and footer, 0 for listing lines.
  void SetUp() override {
    report.Fonts[5].SetSize(60);  // 80 px lines
    report.Fonts[4].SetSize(12);  // 16 px
    report.Fonts[0].SetSize(9);   // 12 px
  }
};

TEST_F(PageLayout, CaptionStopsAfterTheLinePassingTheMiddle) {
  RecordingCanvas& page = r.OpenPrinted();
  report.Header.Option = kHeaderCaption;
  report.Header.Caption = "one\r\ntwo\r\nthree\r\nfour\r\nfive";
  ASSERT_TRUE(report.StartPage());
  EXPECT_EQ(page.Texts(), (std::vector<AnsiString>{"one", "two"}));  // 0-80, 80-160 passes 150
  // The rule is the last thing StartPage draws here. It lies at the bottom of the last caption
  // line that was printed, and the body begins below its 2 px width.
  const auto& rule = page.Ops().back();
  ASSERT_EQ(rule.kind, RecordedOp::Line);
  EXPECT_EQ(rule.coords, (std::vector<int>{0, 160, 900, 160}));
  EXPECT_EQ(rule.penWidth, 2);
  EXPECT_EQ(report.PageRect.top, 163);
}

// Half of the 300 px sheet is the limit for both parts. A caption whose first line is taller than
// 150 px stops the page, while in the test above a second line passing the middle only ends the
// caption. The footer starts at 300 - 128 = 172 with the 60 pt font, which is allowed, and at 300
// - 192 = 108 with 90 pt, which is not.
TEST_F(PageLayout, PagesThatCannotStart) {
  struct Case {
    const char* name;
    uint16_t option;
    int captionPoints, footerPoints;
    bool starts;
  } const cases[] = {
      {"caption line of 112 px, half the body is 150", kHeaderCaption, 84, 12, true},
      {"caption line of 160 px", kHeaderCaption, 120, 12, false},
      {"footer of 1.6 x 80 px", kHeaderPageNumber, 60, 60, true},
      {"footer of 1.6 x 120 px begins above the middle", kHeaderPageNumber, 60, 90, false},
  };
  for (const Case& c : cases) {
    // Each case gets a newly opened page, so a refused start leaves nothing behind for the next
    // one.
    r.OpenPrinted();
    report.Header.Option = c.option;
    report.Header.Caption = "caption";
    report.Fonts[5].SetSize(c.captionPoints);
    report.Fonts[4].SetSize(c.footerPoints);
    EXPECT_EQ(report.StartPage(), c.starts) << c.name;
  }
}

TEST_F(PageLayout, FooterShowsPageAndTotal) {
  RecordingCanvas& page = r.OpenPrinted();
  report.Header.Option = kHeaderPageNumber;
  report.Header.PageNumType = 2;
  report.Header.PageNumFmt = "%d/%d";
  report.Header.PageNumLoc = 2;
  // Set by hand, since no earlier pass has counted the pages; the format takes the page number
  // first and the total second.
  report.TotalPages = 7;
  report.Printer->PageNumber = 3;
  ASSERT_TRUE(report.StartPage());
  EXPECT_EQ(report.TextBuffer, "3/7");
  ASSERT_EQ(page.TextOps().size(), 1u);
  EXPECT_EQ(page.TextOps()[0].coords[0] + 3 * 8, 900);  // right-aligned in the footer box
  EXPECT_EQ(report.FooterRect.top, 300 - 25);           // trunc(16 x 1.6)
  EXPECT_EQ(report.PageRect.bottom, 300 - 25 - 8);
}

// PageRect.bottom is the last row that belongs to the body. With bottom at 152 the rows 33 to 152
// are exactly 120 px, room for ten lines of 12; one row less leaves 119 px and nine lines.
TEST_F(PageLayout, LinesPerPageCountsALineEndingOnTheBottomEdge) {
  r.OpenPrinted();
  TPrintListItem item;
  item.LineSpacing = 100;
  // Below the title block (trunc(1.6 x 16) + 8 = 33) lines of 12 px.
  report.PageRect = {0, 0, 900, 33 + 10 * 12 - 1};
  EXPECT_EQ(report.LinesPerPage(&item, report.Fonts[0]), 10);
  report.PageRect.bottom -= 1;
  EXPECT_EQ(report.LinesPerPage(&item, report.Fonts[0]), 9);
  report.Header.Option = kHeaderFileName | kHeaderPrintDate;  // two more lines of 25 px
  report.PageRect.bottom = 33 + 50 + 10 * 12 - 1;
  EXPECT_EQ(report.LinesPerPage(&item, report.Fonts[0]), 10);
}

TEST_F(PageLayout, TitleBlockLinesAndTheirBoxes) {
  RecordingCanvas& page = r.OpenPrinted();
  report.StartPage();
  // The flags are set after StartPage, so they act on PrintTitle alone.
  report.Header.Option = kHeaderFileName | kHeaderPrintDate;
  report.PrintTitle("Title");
  const auto ops = page.TextOps();
  ASSERT_EQ(ops.size(), 3u);
  EXPECT_EQ(ops[0].text, Format(Utf8ToGbk("文件名称: %s").c_str(), "demo.qxm"));
  // The date differs from run to run, so only the label is compared: its four characters take 8
  // bytes in GBK.
  EXPECT_EQ(ops[1].text.rfind(Utf8ToGbk("打印日期: %s").substr(0, 8), 0), 0u);
  EXPECT_EQ(ops[2].text, Format(Utf8ToGbk("打印项目: %s").c_str(), "Title"));
  // Each line has a box 25 px high with the text 6 px below its top, so the three texts stand at
  // 6, 31 and 56.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ops[i].coords[1], 25 * i + 25 / 4);
  EXPECT_EQ(report.PageRect.top, 3 * 25 + 8);
}

// 100 numbered lines of a ladder-unit item, R = 40 rows on a page.
struct ColumnListing : PageLayout {
  TStringList lines;
  TPrintListItem item;
  // The base SetUp must run first, because the line counts rest on its fonts. The sheet is 518 px
  // high; the 5 px beyond title and lines are less than one more line, so the count stays at 40.
  void SetUp() override {
    PageLayout::SetUp();
    for (int i = 0; i < 100; ++i) lines.Add(Format("L%d", i));
    item.Kind = 0;
    item.LineSpacing = 100;
    // The body below the title block (33 px) holds 40 lines of 12 px.
    report.Printer->SetDevice(PageDevice(900, 33 + 40 * 12 + 5, 96), &r.printed);
  }
  // The line texts of each printed page, by column x.
  std::vector<std::map<int, std::vector<AnsiString>>> Columns() {
    std::vector<std::map<int, std::vector<AnsiString>>> pages;
    for (const auto& page : r.printed.pages) {
      // A page gets its map even when no line is found on it, which is how a page with only a
      // title can be told from a missing page. The map is ordered by x, so columns run from left
      // to right.
      auto& columns = pages.emplace_back();
      for (const auto& op : page->TextOps())
        if (op.text[0] == 'L') columns[op.coords[0]].push_back(op.text);
    }
    return pages;
  }
  // The upper bound is left out: Range(0, 40) is L0 to L39.
  static std::vector<AnsiString> Range(int from, int to) {
    std::vector<AnsiString> v;
    for (int i = from; i < to; ++i) v.push_back(Format("L%d", i));
    return v;
  }
};

// Option 0x20 divides the 900 px into columns at 0, 300 and 600. They hold 120 lines, so 100 lines
// fill 40, 40 and 20. The listing still opens a second page that carries nothing but the title,
// and this test pins that page count.
TEST_F(ColumnListing, ThreeColumnsFillPageOneAndLeaveATitleOnlyPage) {
  item.Options = 0x20;
  r.OpenPrinted();
  report.StartPage();
  ASSERT_TRUE(report.PrintLines(&item, &lines, report.Fonts[0], "M"));
  const auto pages = Columns();
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].at(0), Range(0, 40));
  EXPECT_EQ(pages[0].at(300), Range(40, 80));
  EXPECT_EQ(pages[0].at(600), Range(80, 100));
  EXPECT_TRUE(pages[1].empty());
  EXPECT_EQ(r.printed.pages[1]->Texts(),
            (std::vector<AnsiString>{Format(Utf8ToGbk("打印项目: %s").c_str(), "M")}));
}

// Option 0x10 gives two columns, 450 px apart. One page takes 80 lines, and the remaining 20 go to
// the first column of page two, which has no second column.
TEST_F(ColumnListing, TwoColumnsContinueOnPageTwo) {
  item.Options = 0x10;
  r.OpenPrinted();
  report.StartPage();
  ASSERT_TRUE(report.PrintLines(&item, &lines, report.Fonts[0], "M"));
  const auto pages = Columns();
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].at(0), Range(0, 40));
  EXPECT_EQ(pages[0].at(450), Range(40, 80));
  EXPECT_EQ(pages[1].at(0), Range(80, 100));
  EXPECT_EQ(pages[1].size(), 1u);
}

TEST_F(ColumnListing, OtherItemsRunInOneColumnOverThreePages) {
  item.Kind = 4;
  item.Options = 0x20;  // columns are for ladder units only
  r.OpenPrinted();
  report.StartPage();
  ASSERT_TRUE(report.PrintLines(&item, &lines, report.Fonts[0], "M"));
  const auto pages = Columns();
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0].at(0), Range(0, 40));
  EXPECT_EQ(pages[1].at(0), Range(40, 80));
  EXPECT_EQ(pages[2].at(0), Range(80, 100));
}

// A false result does not mean that nothing was drawn. Of the first three calls only the empty
// list of a ladder unit prints its title, so "M" appears once and "N" not at all.
TEST_F(ColumnListing, NothingToPrint) {
  r.OpenPrinted();
  report.StartPage();
  EXPECT_FALSE(report.PrintLines(&item, nullptr, report.Fonts[0], "M"));
  TStringList empty;
  EXPECT_FALSE(report.PrintLines(&item, &empty, report.Fonts[0], "M"));  // the title for a ladder unit
  item.Kind = 4;
  EXPECT_FALSE(report.PrintLines(&item, &empty, report.Fonts[0], "N"));  // nothing for others
  EXPECT_EQ(r.printed.pages[0]->Texts(),
            (std::vector<AnsiString>{Format(Utf8ToGbk("打印项目: %s").c_str(), "M")}));
  // 600 pt are 800 px at 96 dpi, more than the whole 518 px sheet.
  report.Fonts[0].SetSize(600);  // not one line fits below the title
  EXPECT_FALSE(report.PrintLines(&item, &lines, report.Fonts[0], "N"));
}

// Text sizes are whole multiples of the font metrics: 165 = 5 x 33 and 261 = 9 x 29 across, 134 =
// 2 x 67 and 116 = 2 x 58 down. The cell takes the wider text plus 30 px even with option 0,
// whereas the comment's height is added only when 0x0004 is set, giving 280 instead of 164. Gutter
// and inset derive from the cell width: 194 and 18.
TEST(CellMetrics, ElementCommentsAndTheSmallerFontsWidth) {
  RecordedReport r(PageDevice(5100, 6600, 600));
  TTvReportEx& report = r.report;
  EXPECT_FALSE(report.CalcCellMetrics(0));  // no page to measure on
  r.OpenPrinted();
  // 8 pt: 67 px em, 33 px a byte; one point smaller: 58 px, 29 px a byte.
  ASSERT_TRUE(report.CalcCellMetrics(0));
  EXPECT_EQ(report.CellTextWidth, 165);
  EXPECT_EQ(report.CommentTextWidth, 261);
  EXPECT_EQ(report.CellWidth, 261 + 30);  // the comment text is wider
  EXPECT_EQ(report.CellTextHeight, 134);
  EXPECT_EQ(report.CommentTextHeight, 116);
  EXPECT_EQ(report.CellHeight, 134 + 30);
  EXPECT_EQ(report.GutterWidth, 291 * 2 / 3);
  EXPECT_EQ(report.CellInset, 291 / 16);
  ASSERT_TRUE(report.CalcCellMetrics(0x0004));
  EXPECT_EQ(report.CellHeight, 134 + 116 + 30);
}

}  // namespace
