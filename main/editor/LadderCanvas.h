#pragma once
// The canvas the ladder is drawn on: a QPainter on the off-screen image, used
// the way the ladder's coordinates mean it. A line leaves out its last pixel,
// a filled rectangle its right and bottom edges; the pen, the brush and the
// font colour stay set until changed; text stands on the brush colour.
#include <QFont>
#include <QPainter>
#include <QPalette>
#include <QPoint>
#include <vector>

#include "editor/core/EditConfig.h"
#include "editor/core/ElementShapes.h"
#include "editor/core/LadderGeometry.h"
#include "platform/AnsiString.h"

class TStrings;

class TLadderCanvas {
 public:
  TLadderCanvas(QPainter& painter, const QPalette& palette);

  QPainter& Painter() { return painter_; }
  QColor ToQColor(TColor color) const;

  void SetPen(TColor color) { pen_ = color; }
  TColor Pen() const { return pen_; }
  void SetBrush(TColor color) { brush_ = color; }
  TColor Brush() const { return brush_; }
  void SetFont(const QFont& font, TColor color);
  void SetFontColor(TColor color) { fontColor_ = color; }
  TColor FontColor() const { return fontColor_; }

  void MoveTo(int x, int y) { at_ = {x, y}; }
  void LineTo(int x, int y);
  void Line(int x1, int y1, int x2, int y2);
  void Stroke(const TStroke& stroke);
  void Pixel(int x, int y, TColor color);
  void Pixels(const std::vector<QPoint>& points, TColor color);
  void FillRect(const TRect& r) { FillRect(r, brush_); }
  void FillRect(const TRect& r, TColor color);
  // Outline in the pen, inside in the brush; the corners cut by one pixel.
  void RoundRect(const TRect& r);
  // An outline two pixels wide just outside r, in the pen.
  void Frame2(const TRect& r);
  void Arc(const TArc& arc);

  // Text with its top-left corner at (x, y) on the brush.
  void TextOut(int x, int y, const AnsiString& text);
  // Text inside r by an alignment code (DrawTextInRect), on the brush; clipped
  // at r's sides only, so a text centred on a line without height shows.
  void TextInRect(const TRect& r, const AnsiString& text, int alignment);
  // Lines spread between top and bottom as if there were lineCount of them.
  void TextLines(int x, int top, int right, int bottom, const TStrings& lines, int lineCount,
                 bool doubleSpacing);
  int TextWidth(const AnsiString& text);
  int TextHeight(const AnsiString& text);

 private:
  void PrepareText();

  QPainter& painter_;
  const QPalette& palette_;
  TColor pen_ = 0;
  TColor brush_ = 0xFFFFFF;
  TColor fontColor_ = 0;
  const QFont* font_ = nullptr;
  TPoint at_;
};
