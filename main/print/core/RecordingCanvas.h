#pragma once
// A canvas that keeps what is drawn on it instead of drawing, with fixed
// metrics: a text is half the font's pixel size wide per byte and the pixel
// size high. Layout can be checked on it without any font or device.
#include <vector>

#include "print/core/ReportCanvas.h"

struct RecordedOp {
  enum Kind { Text, Line, Polyline, Rectangle, RoundRect, Arc, Fill };
  Kind kind = Text;
  std::vector<int> coords;  // x, y pairs (Arc: box then the two end points)
  AnsiString text;          // Text only
  int penWidth = 0;
  TColor penColour = 0;
  TPenStyle penStyle = TPenStyle::psSolid;
  TColor fontColour = 0;
  int fontPixels = 0;
};

class RecordingCanvas : public ReportCanvas {
 public:
  ReportSize TextExtent(const AnsiString& text) override;
  void TextOut(int x, int y, const AnsiString& text) override;
  void Line(int x1, int y1, int x2, int y2) override;
  void Polyline(const std::vector<ReportPoint>& points) override;
  void Rectangle(int left, int top, int right, int bottom) override;
  void RoundRect(int left, int top, int right, int bottom, int rx, int ry) override;
  void Arc(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4) override;
  void FillRect(int left, int top, int right, int bottom) override;
  void SetPen(TColor colour, int width, TPenStyle style) override;
  void SetBrush(TColor colour, TBrushStyle style) override;
  void SetFont(const CanvasFont& font) override { font_ = font; }
  const CanvasFont& Font() const override { return font_; }

  const std::vector<RecordedOp>& Ops() const { return ops_; }
  // The texts drawn, in order.
  std::vector<AnsiString> Texts() const;
  // The text operations only.
  std::vector<RecordedOp> TextOps() const;
  int PenWidth() const { return penWidth_; }

 private:
  void Add(RecordedOp::Kind kind, std::vector<int> coords, const AnsiString& text = {});
  std::vector<RecordedOp> ops_;
  CanvasFont font_;
  int penWidth_ = 1;
  TColor penColour_ = 0;
  TPenStyle penStyle_ = TPenStyle::psSolid;
};
