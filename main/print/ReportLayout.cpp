// The layout operations of the report context: page start, title block,
// lines per page, text lines in columns, ladder cell metrics.
#include <QDate>
#include <QLocale>
#include <algorithm>

#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "print/PrintHost.h"
#include "print/TTvReportEx.h"
#include "print/core/PageFormulas.h"

namespace {

constexpr uint16_t kTwoColumns = 0x10;
constexpr uint16_t kThreeColumns = 0x20;
constexpr uint16_t kElementComments = 0x0004;

AnsiString TodayText() {
  return ToGbk(QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
}

}  // namespace

// Resets PageRect to the printable area, then cuts the caption from its top and the page number
// strip from its bottom; the body gets the rest. It must follow each NewPage, because PrintTitle
// moves PageRect.top down. False means the caption's first line or the number strip would take too
// much of the page.
bool TTvReportEx::StartPage() {
  TTvPrinter& p = *Printer;
  PageRect = {p.LeftPx, p.TopPx, p.LeftPx + p.WidthPx, p.TopPx + p.HeightPx};
  const int middle = (PageRect.top + PageRect.bottom) / 2;
  ReportCanvas* canvas = p.GetCanvas();
  if (Header.Option & kHeaderCaption) {
    TStringList lines;
    lines.SetText(Header.Caption);
    if (lines.Count() > 0) {
      p.SelectFont(Fonts[5]);
      if (p.TextHeight(lines[0]) > (PageRect.bottom - PageRect.top) / 2) return false;
      for (int i = 0; i < lines.Count(); ++i) {
        if (canvas) canvas->TextOut(PageRect.left, PageRect.top, lines[i]);
        PageRect.top += p.TextHeight(lines[i]);
        // A caption that runs past the middle of the page is cut off here, so the body keeps some
        // room.
        if (PageRect.top > middle) break;
      }
      p.SetPen(0x000000, 2, TPenStyle::psSolid);
      if (canvas) canvas->Line(PageRect.left, PageRect.top, PageRect.right, PageRect.top);
      PageRect.top += int(3 * p.Scale);
    }
  }
  if (Header.Option & kHeaderPageNumber) {
    p.SelectFont(Fonts[4]);
    const int h = int(p.TextHeight(Header.PageNumFmt) * 1.6);
    if (PageRect.bottom - h < middle) return false;
    PageRect.bottom -= h;
    FooterRect = {PageRect.left, PageRect.bottom, PageRect.right, PageRect.bottom + h};
    // FooterRect is already fixed, so this gap shortens only the body and does not move the
    // number.
    PageRect.bottom = int(PageRect.bottom - 8 * p.Scale);
    switch (Header.PageNumType) {
      case 1:
        TextBuffer = FormatPageNumber(Header.PageNumFmt, p.PageNumber, 0);
        break;
      case 2:
        // Execute sets TotalPages at the end of a preview pass, so the real total is known only
        // after the counting pass that Preview and Print run first.
        TextBuffer = FormatPageNumber(Header.PageNumFmt, p.PageNumber, TotalPages);
        break;
      default:
        TextBuffer.clear();
    }
    // Locations 1, 2 and 4 become alignments 1, 2 and 0. With another location no number is drawn,
    // though its strip stays reserved.
    int align = -1;
    if (Header.PageNumLoc == 1) align = 1;
    if (Header.PageNumLoc == 2) align = 2;
    if (Header.PageNumLoc == 4) align = 0;
    if (align >= 0)
      p.TextOutAligned(TextBuffer, align, FooterRect.left, FooterRect.top, FooterRect.right,
                       FooterRect.bottom);
  }
  return true;
}

// A FileName set on the report wins, even an empty one; the open project is asked only without it.
AnsiString TTvReportEx::TitleFileName() const {
  if (FileName) return *FileName;
  return PrintForms() ? PrintForms()->ProjectFile() : AnsiString();
}

// Moves PageRect.top below the lines it writes, and the body starts there. LinesPerPage adds up
// the same heights without drawing, so a change to one needs the same change in the other.
void TTvReportEx::PrintTitle(const AnsiString& title) {
  TTvPrinter& p = *Printer;
  p.SelectFont(Fonts[4]);
  ReportCanvas* canvas = p.GetCanvas();
  auto line = [&](const AnsiString& text, const AnsiString& measured) {
    const int b = int(1.6 * p.TextHeight(measured));
    if (canvas) canvas->TextOut(PageRect.left, PageRect.top + b / 4, text);
    PageRect.top += b;
  };
  if (Header.Option & kHeaderFileName) {
    const AnsiString text = Format(LoadStr(5715).c_str(), TitleFileName().c_str());
    line(text, text);
  }
  if (Header.Option & kHeaderPrintDate) {
    const AnsiString text = Format(LoadStr(5716).c_str(), TodayText().c_str());
    line(text, text);
  }
  // The height is taken from the page number format and not from the title, just as LinesPerPage
  // does.
  line(Format(LoadStr(5713).c_str(), title.c_str()), Header.PageNumFmt);
  PageRect.top += int(8 * p.Scale);
}

// Counts from the current PageRect.top, so it belongs after StartPage and before PrintTitle;
// afterwards the title would be counted twice. A null item means 100 as the line spacing.
int TTvReportEx::LinesPerPage(TPrintListItem* item, const TFont& font) {
  TTvPrinter& p = *Printer;
  p.SelectFont(Fonts[4]);
  const int optionLine = int(1.6 * p.TextHeight("iWgt"));
  int y = PageRect.top;
  if (Header.Option & kHeaderFileName) y += optionLine;
  if (Header.Option & kHeaderPrintDate) y += optionLine;
  y = int(y + 1.6 * p.TextHeight(Header.PageNumFmt));
  p.SelectFont(font);
  const int line = SpacedLineHeight(p.TextHeight("iWgt"), item ? item->LineSpacing : 100);
  return LinesBetween(int(y + 8 * p.Scale), PageRect.bottom, line);
}

// Prints the lines under the title and repeats the title on each further page. Items of Kind 0 may
// use two or three columns, read down and then across. False means there was nothing to print or
// not one line fits under the title.
bool TTvReportEx::PrintLines(TPrintListItem* item, TStringList* lines, const TFont& font,
                             const AnsiString& title) {
  if (!lines || !item) return false;
  const int count = lines->Count();
  if (count == 0) {
    // An empty listing of Kind 0 still shows its title; other kinds print nothing.
    if (item->Kind == 0) PrintTitle(title);
    return false;
  }
  TTvPrinter& p = *Printer;
  PrintTitle(title);
  p.SelectFont(font);
  const int L = SpacedLineHeight(p.TextHeight((*lines)[0]), item->LineSpacing);
  const int x = PageRect.left;
  int y = PageRect.top;
  if (y + L > PageRect.bottom) return false;
  const bool columns = item->Kind == 0;
  const int rows = (PageRect.bottom - y) / L;
  const int width = PageRect.right - PageRect.left;
  for (int i = 0; i < count; ++i, y += L) {
    if (y + L > PageRect.bottom) {
      p.NewPage();
      StartPage();
      PrintTitle(title);
      p.SelectFont(font);
      y = PageRect.top;
      if (columns) {
        if (item->Options & kTwoColumns) i += rows;
        if (item->Options & kThreeColumns) i += 2 * rows;
        if (i >= count) break;
      }
    }
    ReportCanvas* canvas = p.GetCanvas();
    if (!canvas) continue;
    const int ty = y + L / 4;
    canvas->TextOut(x, ty, (*lines)[i]);
    if (!columns) continue;
    if ((item->Options & kTwoColumns) && i + rows < count)
      canvas->TextOut(x + width / 2, ty, (*lines)[i + rows]);
    if (item->Options & kThreeColumns) {
      if (i + rows < count) canvas->TextOut(x + width / 3, ty, (*lines)[i + rows]);
      if (i + 2 * rows < count) canvas->TextOut(x + (width / 3) * 2, ty, (*lines)[i + 2 * rows]);
    }
  }
  return true;
}

// Sizes a ladder cell from sample texts in font slot 0. Without a canvas it returns false and
// leaves the previous sizes in place.
bool TTvReportEx::CalcCellMetrics(uint16_t options) {
  if (!Printer || !Printer->GetCanvas()) return false;
  TTvPrinter& p = *Printer;
  p.SelectFont(Fonts[0]);
  CellTextWidth = p.TextWidth("XXXXX");
  CellTextHeight = 2 * p.TextHeight("W");
  // Comments use the shrunken font, so the cell text has to be measured before this call and the
  // comment text after it.
  p.ShrinkFont();
  CommentTextWidth = p.TextWidth("XXXXXXXXX");
  CommentTextHeight = 2 * p.TextHeight("W");
  CellWidth = int(std::max(CellTextWidth, CommentTextWidth) + 5 * p.Scale);
  // Comments add height only when the option is set, but their width counts in CellWidth either
  // way.
  const int commentPart = (options & kElementComments) ? CommentTextHeight : 0;
  CellHeight = int(CellTextHeight + commentPart + 5 * p.Scale);
  // A cell 480 wide gets a gutter of 320 and an inset of 30.
  GutterWidth = CellWidth * 2 / 3;
  CellInset = CellWidth / 16;
  return true;
}
