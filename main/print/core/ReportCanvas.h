#pragma once
// The drawing surface every report page is drawn on: the printer's page, a
// preview page or a recording in tests. Coordinates are device pixels of the
// page; texts are GBK; colours are 0x00BBGGRR values.
#include <cstdint>
#include <vector>

#include "platform/AnsiString.h"

using TColor = int32_t;

enum class TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear };
enum class TBrushStyle { bsSolid, bsClear };

// The font of a canvas: a report font brought to the canvas's resolution.
// Its em is Size points at PixelsPerInch (CanvasFontPixels).
struct CanvasFont {
  AnsiString Name = "Lucida Console";
  int Size = 8;  // points
  TColor Color = 0x000000;
  uint8_t Style = 0;  // bits 1 bold, 2 italic, 4 underline, 8 strike-out
  int PixelsPerInch = 96;
};

// Pixel height of the font's em on its canvas, rounded; at least 1.
inline int CanvasFontPixels(const CanvasFont& font) {
  const int px = (font.Size * font.PixelsPerInch + 36) / 72;
  return px > 0 ? px : 1;
}

struct ReportSize {
  int cx = 0;
  int cy = 0;
};

struct ReportPoint {
  int x = 0;
  int y = 0;
};

class ReportCanvas {
 public:
  virtual ~ReportCanvas() = default;
  // Width and height of text in the current font; the height is the font's
  // line height, never 0, also for an empty text.
  virtual ReportSize TextExtent(const AnsiString& text) = 0;
  // Draws text with its top-left corner at (x, y).
  virtual void TextOut(int x, int y, const AnsiString& text) = 0;
  virtual void Line(int x1, int y1, int x2, int y2) = 0;
  virtual void Polyline(const std::vector<ReportPoint>& points) = 0;
  virtual void Rectangle(int left, int top, int right, int bottom) = 0;
  virtual void RoundRect(int left, int top, int right, int bottom, int rx, int ry) = 0;
  // The arc of the ellipse in the box from (x3, y3) counter-clockwise to (x4, y4).
  virtual void Arc(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4) = 0;
  virtual void FillRect(int left, int top, int right, int bottom) = 0;
  // A width of 0 draws the thinnest line the device has.
  virtual void SetPen(TColor colour, int width, TPenStyle style) = 0;
  virtual void SetBrush(TColor colour, TBrushStyle style) = 0;
  virtual void SetFont(const CanvasFont& font) = 0;
  virtual const CanvasFont& Font() const = 0;
};
