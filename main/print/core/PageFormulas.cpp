/*
 * Turns device metrics, boxes and format strings into pixel positions, millimetre values and
 * texts. The functions hold no state and don't call one another, so they can be used in any order.
 * Lengths convert at 25.4 mm per inch, with the horizontal and vertical resolutions kept apart.
 * Guards against zero resolutions, counts and line heights sit in the functions that divide by
 * them.
 */
#include "print/core/PageFormulas.h"

#include <cstdio>
#include <cstring>

// Both divisions are integer ones: 300 x 600 dpi has the mean 450 and gives 4, not 4.69.
float ScaleOf(const DeviceMetrics& m) { return float(((m.DpiX + m.DpiY) / 2) / 96); }

BodyFrame BodyFrameOf(const DeviceMetrics& m, int left, int top, int right, int bottom) {
  const double k = 1 / 25.4;
  BodyFrame f;
  f.LeftPx = int(left * m.DpiX * k);
  f.TopPx = int(top * m.DpiY * k);
  // Subtracts the left margin already truncated but the right one still exact, and truncates once
  // at the end. With 4960 pixels at 600 dpi and 20 mm margins, 4960 - 472 - 472.44 gives 4015.
  f.WidthPx = int(m.PhysicalWidth - f.LeftPx - right * m.DpiX * k);
  f.HeightPx = int(m.PhysicalHeight - f.TopPx - bottom * m.DpiY * k);
  return f;
}

MarginRange MarginRangeOf(const DeviceMetrics& m, int side) {
  // strip is the unprintable edge and the minimum; the maximum adds a quarter of the printable
  // length. An offset of 100 with VertRes 6800 at 600 dpi gives 4 to 76 mm.
  double strip = 0, quarter = 0, dpi = 0;
  switch (side) {
    case 1:
      strip = m.PhysicalOffsetY, quarter = m.VertRes / 4.0, dpi = m.DpiY;
      break;
    case 2:
      strip = m.PhysicalHeight - m.PhysicalOffsetY - m.VertRes, quarter = m.VertRes / 4.0, dpi = m.DpiY;
      break;
    case 3:
      strip = m.PhysicalOffsetX, quarter = m.HorzRes / 4.0, dpi = m.DpiX;
      break;
    case 4:
      strip = m.PhysicalWidth - m.PhysicalOffsetX - m.HorzRes, quarter = m.HorzRes / 4.0, dpi = m.DpiX;
      break;
    default:
      return {};
  }
  if (dpi <= 0) return {};
  return {int(strip * 25.4 / dpi), int((strip + quarter) * 25.4 / dpi)};
}

AnsiString PaperSizeText(const DeviceMetrics& m) {
  const double w = m.DpiX > 0 ? m.PhysicalWidth * 25.4 / m.DpiX : 0;
  const double h = m.DpiY > 0 ? m.PhysicalHeight * 25.4 / m.DpiY : 0;
  return Format("%.1fmm * %.1fmm", w, h);
}

ReportPoint AlignedTextOrigin(int align, const ReportRect& box, int w, int h, float scale) {
  const int left = int(box.left + scale);
  const int top = int(box.top + scale);
  ReportPoint p;
  switch (align & 3) {
    case 0:
      p.x = (left + box.right - w) / 2;
      break;
    case 2:
      p.x = box.right - w;
      break;
    default:
      p.x = left;
  }
  switch (align & 12) {
    case 0:
      p.y = (top + box.bottom - h) / 2;
      break;
    case 8:
      p.y = box.bottom - h;
      break;
    default:
      p.y = top;
  }
  return p;
}

ReportPoint SpreadLineOrigin(int index, int count, const ReportRect& box, float scale) {
  // Takes 4 x scale off the height once, for the inset at the top. Multiplying before dividing
  // keeps rounding from adding up: a height of 104 at scale 1 puts four lines at steps 0, 25, 50
  // and 75.
  const int usable = int((box.bottom - box.top) - 4 * scale);
  const int step = count > 0 ? (index * usable) / count : 0;
  return {int(box.left + 4 * scale), int(box.top + 4 * scale + step)};
}

int LinesBetween(int top, int bottom, int lineHeight) {
  if (lineHeight < 1) lineHeight = 1;
  // Both end rows count, so 0 to 99 holds five lines of 20.
  return (bottom - top + 1) / lineHeight;
}

int SpacedLineHeight(int textHeight, int spacingPercent) {
  const int line = textHeight * spacingPercent / 100;
  return line > 0 ? line : 1;
}

AnsiString FormatPageNumber(const AnsiString& format, int page, int total) {
  const int values[2] = {page, total};
  int next = 0;
  AnsiString out;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      out += format[i];
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    size_t end = i + 1;
    while (end < format.size() && std::strchr("-+ 0#", format[end])) ++end;
    const size_t digits = end;
    while (end < format.size() && end - digits < 3 && format[end] >= '0' && format[end] <= '9') ++end;
    if (end < format.size() && (format[end] == 'd' || format[end] == 'i') && next < 2) {
      // The field is rebuilt from the checked flags and at most three width digits, so "%03d/%d"
      // with 7 and 12 gives "007/12".
      const AnsiString field = format.substr(i, end - i) + 'd';
      out += Format(field.c_str(), values[next++]);
      i = end;
    } else {
      // Copies only the percent sign; the loop then copies what follows as plain text. A third %d
      // ends up here too.
      out += format[i];
    }
  }
  return out;
}
