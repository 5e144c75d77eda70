/*
 * Maps dialog choices and item codes to ids, images and option bits, and works out the preview and
 * margin sketch geometry. Everything is a function of its arguments and constant tables, with no
 * state kept between calls. For the preview, a zoom item becomes a factor in PreviewZoomOf, and
 * PreviewLayoutOf turns such a factor into scroll ranges and a page rectangle. Both rely on the
 * same 40 pixel allowance, so a change to one must be made in the other.
 */
#include "print/core/PrintDialogRules.h"

#include <algorithm>
#include <cmath>

namespace {

// clang-format off
constexpr PageNumChoice kPageNumChoices[] = {
  {1, 5720},  // "#"
  {2, 5721},  // "#/$"
  {1, 5722},  // "第#页"
  {2, 5723},  // "第#页/共有$页"
};

struct ImageRow {
  uint16_t code;
  int image;
};
// Searched by code, so the order is free; 0x2004 and 0x2008 share image 9.
constexpr ImageRow kImages[] = {
  {0x0000, 0},  {0x0001, 1},
  {0x1000, 2},  {0x1001, 3},  {0x1002, 4},
  {0x2000, 5},  {0x2001, 6},  {0x2002, 7},  {0x2003, 8},  {0x2004, 9},
  {0x2005, 10}, {0x2006, 11}, {0x2007, 12}, {0x2008, 9},
  {0x3000, 13},
  {0x4000, 14}, {0x4001, 15}, {0x4002, 16},
};

// Indexed by TPrintListItem::Kind, so the order must follow the kind values.
constexpr int kCategoryIds[] = {6001, 6003, 6090, 6091, 6093};  // by kind
// clang-format on

constexpr uint16_t kCrossReference = 0x4003;

bool IsLadderCode(uint16_t code) { return code <= 2; }
bool IsTableCode(uint16_t code) { return code >= 0x2000 && code <= 0x2008; }

}  // namespace

PageNumChoice PageNumChoiceOf(int index) {
  if (index < 0 || index >= int(std::size(kPageNumChoices))) return {};
  return kPageNumChoices[index];
}

int PageNumLocItem(int loc) {
  if (loc == 1) return 0;
  if (loc == 2) return 2;
  return 1;
}

// Inverse of PageNumLocItem for the three known locations; an unknown location shown as centre
// comes back as 4.
int PageNumLocOf(int item) {
  if (item == 0) return 1;
  if (item == 1) return 4;
  return 2;
}

// Stricter than FormatPageNumber: flags and widths such as "%03d" are refused, and so is a percent
// sign at the end.
bool PageNumFmtFits(const AnsiString& format, int type) {
  int numbers = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    if (i + 1 >= format.size()) return false;
    // Steps over the character after the percent sign, so "%%d" counts as a percent sign and a
    // plain d, not as a number.
    const char next = format[++i];
    if (next == 'd')
      ++numbers;
    else if (next != '%')
      return false;
  }
  return (type == 1 || type == 2) && numbers == type;
}

int CategoryIdOf(const TPrintListItem& item) {
  // Tested before Kind, so a cross reference gets its own category whatever its kind.
  if (item.Code == kCrossReference) return 6094;
  if (item.Kind < 0 || item.Kind >= int(std::size(kCategoryIds))) return 0;
  return kCategoryIds[item.Kind];
}

int ImageIndexOf(uint16_t code) {
  for (const ImageRow& row : kImages)
    if (row.code == code) return row.image;
  return -1;
}

uint16_t JobOptionsOf(uint16_t code, uint16_t current, const PrintChoices& c) {
  if (IsLadderCode(code)) {
    // Ladder options are built from zero and current is ignored. Detail bits are set only with
    // their listing's own bit: ladder with network comments plus a three-column mnemonic gives
    // 0x1002 | 0x2020 = 0x3022.
    uint16_t options = 0;
    if (c.PrintLadder) {
      options |= 0x1000;
      if (c.UnitComments) options |= 0x0001;
      if (c.NetComments) options |= 0x0002;
      if (c.ElementComments) options |= 0x0004;
      if (c.StepNumbers) options |= 0x0008;
    }
    if (c.PrintMnemonic) {
      options |= 0x2000;
      if (c.MnemonicColumns == 2) options |= 0x0010;
      if (c.MnemonicColumns == 3) options |= 0x0020;
    }
    return options;
  }
  if (code == 0x1002) return uint16_t((c.Descriptions ? 0x0001 : 0) | (c.RegisterData ? 0x0002 : 0));
  if (IsTableCode(code)) return c.TableValues ? 0x0001 : 0;
  if (code == 0x3000) return c.StatusComments ? 0x0001 : 0;
  return current;
}

long double PreviewZoomOf(int item, const DeviceMetrics& m, int clientWidth, int clientHeight) {
  static constexpr long double kFixed[] = {4, 2, 1, 0.75L, 0.5L, 0.25L};
  if (item >= 0 && item < int(std::size(kFixed))) return kFixed[item];
  if ((item != kZoomPageWidth && item != kZoomWholePage) || m.PhysicalWidth <= 0 || m.PhysicalHeight <= 0)
    return 1;
  // Leaves room for the 40 pixels PreviewLayoutOf adds, so a fitted page and its range fill the
  // client.
  const int cw = clientWidth - 40, ch = clientHeight - 40;
  const float qx = float(cw * 10) / float(m.PhysicalWidth);
  const float qy = float(ch * 10) / float(m.PhysicalHeight);
  // The factors 10 and 960 reduce to 96: paper 816 pixels wide at 96 dpi in a client of 856 gives
  // 816 x 10 / 816 x 96 / 960 = 1.
  const long double zx = m.DpiX * (long double)qx / 960;
  const long double zy = m.DpiY * (long double)qy / 960;
  return item == kZoomPageWidth ? zx : std::min(zx, zy);
}

// Items run from the largest zoom to the smallest, so zooming in lowers the index; the two fitted
// items offer neither direction.
bool CanZoomIn(int item) { return item >= 1 && item <= 5; }
bool CanZoomOut(int item) { return item >= 0 && item <= 4; }

PreviewLayout PreviewLayoutOf(long double zoom, const DeviceMetrics& m, int clientWidth, int clientHeight) {
  PreviewLayout l;
  if (m.DpiX <= 0 || m.DpiY <= 0) return l;
  const long double fx = zoom * 960 / m.DpiX, fy = zoom * 960 / m.DpiY;
  // A width of 4960 at 600 dpi and zoom 0.5 gives 396.8, cut to 396, and a range of 436.
  const int w = int(m.PhysicalWidth * fx * 0.1L), h = int(m.PhysicalHeight * fy * 0.1L);
  l.RangeWidth = w + 40;
  l.RangeHeight = h + 40;
  // Centres on the larger of client and range: with that page and a client 800 wide, cx is 400 and
  // the left edge 202.
  const int cx = clientWidth > l.RangeWidth ? clientWidth / 2 : l.RangeWidth / 2;
  const int cy = clientHeight > l.RangeHeight ? clientHeight / 2 : l.RangeHeight / 2;
  l.Page.left = cx - w / 2;
  l.Page.top = cy - h / 2;
  l.Page.right = l.Page.left + w;
  l.Page.bottom = l.Page.top + h;
  return l;
}

AnsiString ZoomText(long double zoom) { return Format("%d%%", int(zoom * 100)); }

void DrawMarginSketch(ReportCanvas& c, const DeviceMetrics& m, const BodyFrame& body, int width, int height) {
  // One whole divisor for both sides keeps the proportions, and the minimum of 1 avoids dividing
  // by zero for small metrics. A longer side of 7016 gives 50 and is drawn 140 pixels long.
  const int d = std::max(1, std::max(m.PhysicalWidth, m.PhysicalHeight) / 140);
  const int w = m.PhysicalWidth / d, h = m.PhysicalHeight / d;
  const int l = (width - w) / 2, t = (height - h) / 2;
  c.SetPen(0x000000, 1, TPenStyle::psSolid);
  c.SetBrush(0xFFFFFF, TBrushStyle::bsSolid);
  c.Rectangle(l, t, l + w, t + h);
  // The shadow: a second line along the bottom and right edges, starting one pixel in from the
  // corners.
  c.Polyline({{l + 1, t + h}, {l + w, t + h}, {l + w, t + 1}});
  c.SetPen(0x000000, 1, TPenStyle::psDot);
  // The frame is scaled by the same divisor and each line is moved one pixel towards the inside of
  // the body.
  const int top = t + body.TopPx / d + 1, bottom = t + (body.TopPx + body.HeightPx) / d - 1;
  const int left = l + body.LeftPx / d + 1, right = l + (body.LeftPx + body.WidthPx) / d - 1;
  c.Line(l, top, l + w - 1, top);
  c.Line(l, bottom, l + w - 1, bottom);
  c.Line(left, t, left, t + h - 1);
  c.Line(right, t, right, t + h - 1);
}
