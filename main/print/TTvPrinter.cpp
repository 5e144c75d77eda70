/*
 * Gives report code one set of drawing and paging calls, whether the pages go to a PrintTarget or
 * into the Pages list. Device metrics and millimetre margins together yield the pixel frame, which
 * is recomputed when either changes. Drawing calls ask GetCanvas for the current canvas and do
 * nothing, or measure 0, without one. A run goes BeginDoc, NewPage between pages, EndDoc; preview
 * pages outlive the run until ClearPages or the next preview BeginDoc.
 */
#include "print/TTvPrinter.h"

#include <QPrinter>

#include "platform/StringList.h"
#include "platform/StringTable.h"
#include "print/core/PageFormulas.h"

CanvasFont ToCanvasFont(const TFont& font, int ppi) {
  CanvasFont f;
  f.Name = font.Name;
  f.Size = font.Size();
  f.Color = font.Color < 0 ? 0x000000 : font.Color;
  f.Style = font.Style;
  f.PixelsPerInch = ppi;
  return f;
}

// Binding the null printer at once gives the object usable metrics and a body frame before a
// caller picks a device.
TTvPrinter::TTvPrinter(bool preview) : Preview(preview) { SetPrinter(nullptr); }

TTvPrinter::~TTvPrinter() { ClearPages(); }

void TTvPrinter::SetDevice(const DeviceMetrics& m, PrintTarget* target) {
  Device = target;
  PhysicalWidth = m.PhysicalWidth;
  PhysicalHeight = m.PhysicalHeight;
  PhysicalOffsetX = m.PhysicalOffsetX;
  PhysicalOffsetY = m.PhysicalOffsetY;
  HorzRes = m.HorzRes;
  VertRes = m.VertRes;
  DpiX = m.DpiX;
  DpiY = m.DpiY;
  Scale = ScaleOf(m);
  // Must follow the assignments above: SetMargins reads the new metrics back through Metrics() to
  // turn the unchanged millimetre margins into pixels.
  SetMargins(MarginLeft, MarginTop, MarginRight, MarginBottom);
}

DeviceMetrics TTvPrinter::Metrics() const {
  // The values are positional, so their order must follow DeviceMetrics.
  return {PhysicalWidth, PhysicalHeight, PhysicalOffsetX, PhysicalOffsetY, HorzRes, VertRes, DpiX, DpiY};
}

void TTvPrinter::SetMargins(int left, int top, int right, int bottom) {
  MarginLeft = left;
  MarginTop = top;
  MarginRight = right;
  MarginBottom = bottom;
  const BodyFrame f = BodyFrameOf(Metrics(), left, top, right, bottom);
  LeftPx = f.LeftPx;
  TopPx = f.TopPx;
  WidthPx = f.WidthPx;
  HeightPx = f.HeightPx;
}

ReportCanvas* TTvPrinter::GetCanvas() {
  if (Preview) return previewCanvas_;
  return Device ? Device->Canvas() : nullptr;
}

void TTvPrinter::SetPen(TColor colour, int width, TPenStyle style) {
  // With Scale 1.5, a width of 3 gives 4.5 and is passed on as 4.
  if (ReportCanvas* c = GetCanvas()) c->SetPen(colour, int(width * Scale), style);
}

void TTvPrinter::SetBrush(TColor colour, TBrushStyle style) {
  if (ReportCanvas* c = GetCanvas()) c->SetBrush(colour, style);
}

void TTvPrinter::SelectFont(const TFont& font) {
  // The mean is an integer: 600 by 300 dpi gives 450.
  if (ReportCanvas* c = GetCanvas()) c->SetFont(ToCanvasFont(font, (DpiX + DpiY) / 2));
}

// Changes the canvas font only, so the next SelectFont brings back the report font's full size.
void TTvPrinter::ShrinkFont() {
  if (ReportCanvas* c = GetCanvas()) {
    CanvasFont f = c->Font();
    --f.Size;
    c->SetFont(f);
  }
}

int TTvPrinter::TextHeight(const AnsiString& text) {
  ReportCanvas* c = GetCanvas();
  return c ? c->TextExtent(text).cy : 0;
}

int TTvPrinter::TextWidth(const AnsiString& text) {
  ReportCanvas* c = GetCanvas();
  return c ? c->TextExtent(text).cx : 0;
}

void TTvPrinter::TextOutAligned(const AnsiString& text, int align, int left, int top, int right, int bottom) {
  ReportCanvas* c = GetCanvas();
  if (text.empty() || !c) return;
  // Measured with the font now on the canvas, so SelectFont has to come first.
  const ReportSize size = c->TextExtent(text);
  const ReportPoint p = AlignedTextOrigin(align, {left, top, right, bottom}, size.cx, size.cy, Scale);
  c->TextOut(p.x, p.y, text);
}

void TTvPrinter::TextOutLines(const AnsiString& text, const ReportRect& box, TColor colour) {
  ReportCanvas* c = GetCanvas();
  if (!c) return;
  // Only the colour changes; name, size and style stay as selected. The new colour remains on the
  // canvas after the call.
  CanvasFont f = c->Font();
  f.Color = colour;
  c->SetFont(f);
  TStringList lines;
  lines.SetText(text);
  for (int i = 0; i < lines.Count(); ++i) {
    const ReportPoint p = SpreadLineOrigin(i, lines.Count(), box, Scale);
    c->TextOut(p.x, p.y, lines[i]);
  }
}

bool TTvPrinter::BeginDoc() {
  PageNumber = 1;
  if (!Preview) return Device && Device->BeginDoc();
  ClearPages();
  NewPage();
  // NewPage has just raised the number from 1 to 2, so it is set back for the first page. The
  // printer branch returns earlier and calls no NewPage.
  PageNumber = 1;
  return true;
}

void TTvPrinter::NewPage() {
  if (Preview) {
    if (!Pages.empty()) Pages.back()->Finish();
    // Dropped before the new page is made, so that without a page no canvas is offered.
    previewCanvas_ = nullptr;
    // Falls back to the drawing maker when a counting pass has no measured maker. Both choices are
    // members, so the reference binds without a copy.
    const PageMaker& make = Measuring && MakeMeasuredPage ? MakeMeasuredPage : MakePage;
    if (make) Pages.push_back(make(PhysicalWidth, PhysicalHeight));
    if (!Pages.empty()) previewCanvas_ = Pages.back()->Canvas();
  } else if (Device) {
    Device->NewPage();
  }
  ++PageNumber;
}

void TTvPrinter::EndDoc() {
  if (Preview) {
    if (!Pages.empty()) Pages.back()->Finish();
    previewCanvas_ = nullptr;
  } else if (Device) {
    Device->EndDoc();
  }
}

void TTvPrinter::ClearPages() {
  // The canvas comes from a page in Pages, so the pointer has to go before the pages do.
  previewCanvas_ = nullptr;
  Pages.clear();
}

AnsiString TTvPrinter::GetPaperSizeText() const { return PaperSizeText(Metrics()); }

void TTvPrinter::GetMarginRange(int side, int& min, int& max) const {
  const MarginRange r = MarginRangeOf(Metrics(), side);
  min = r.Min;
  max = r.Max;
}

AnsiString TTvPrinter::GetMarginRangeText(int side) const {
  int min = 0, max = 0;
  GetMarginRange(side, min, max);
  return Format(LoadStr(5700).c_str(), min, max);
}
