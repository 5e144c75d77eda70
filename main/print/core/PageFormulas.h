#pragma once
// The arithmetic of report pages: scale, body frame, margin ranges, paper
// size and where aligned texts and text lines go. Pixels are device pixels;
// every result is truncated toward zero as the page device does it.
#include "platform/AnsiString.h"
#include "print/core/PrintRecords.h"
#include "print/core/ReportCanvas.h"

// Whole multiples of 96 dpi in the mean resolution (0 below 96 dpi).
float ScaleOf(const DeviceMetrics& m);

// The body frame for margins in millimetres.
struct BodyFrame {
  int LeftPx = 0;
  int TopPx = 0;
  int WidthPx = 0;
  int HeightPx = 0;
};
BodyFrame BodyFrameOf(const DeviceMetrics& m, int left, int top, int right, int bottom);

// Smallest and largest margin in millimetres of a side: 1 top, 2 bottom,
// 3 left, 4 right; another side gives 0 and 0.
struct MarginRange {
  int Min = 0;
  int Max = 0;
};
MarginRange MarginRangeOf(const DeviceMetrics& m, int side);

// "%.1fmm * %.1fmm": the paper's width and height.
AnsiString PaperSizeText(const DeviceMetrics& m);

// Where a text of extent (w, h) starts in the box for align bits 0-1
// (0 centre, 1 left, 2 right, 3 left) and 2-3 (0 centre, 4 top, 8 bottom,
// 12 top); the box is inset by scale on its left and top.
ReportPoint AlignedTextOrigin(int align, const ReportRect& box, int w, int h, float scale);
// Where line index of count lines goes in the box of TextOutLines.
ReportPoint SpreadLineOrigin(int index, int count, const ReportRect& box, float scale);

// Lines of height lineHeight that fit between top and bottom, a line ending
// exactly on bottom counting; lineHeight below 1 counts as 1.
int LinesBetween(int top, int bottom, int lineHeight);
// Line height of a listing: text height x spacing (percent) / 100, at least 1.
int SpacedLineHeight(int textHeight, int spacingPercent);

// The page-number text of a user's format: each %d (with flags and width)
// takes the next of page and total; %% is a percent sign; any other
// conversion is copied as it stands, so no format can read past its values.
AnsiString FormatPageNumber(const AnsiString& format, int page, int total);
