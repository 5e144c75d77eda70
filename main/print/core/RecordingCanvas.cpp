/*
 * Each drawing call becomes one RecordedOp appended by Add, stamped with the pen and font in force
 * at that moment. SetPen and SetFont must therefore come before the drawing they are meant to
 * affect, and a later change leaves recorded operations as they were. Texts and TextOps filter
 * that record afterwards and keep its order.
 */
#include "print/core/RecordingCanvas.h"

ReportSize RecordingCanvas::TextExtent(const AnsiString& text) {
  const int px = CanvasFontPixels(font_);
  // The floor of 1 keeps text from measuring zero wide with a 1 pixel font. At 13 pixels a byte is
  // 6 wide, so "ABC" measures 18 by 13.
  const int perByte = px / 2 > 0 ? px / 2 : 1;
  return {int(text.size()) * perByte, px};
}

void RecordingCanvas::Add(RecordedOp::Kind kind, std::vector<int> coords, const AnsiString& text) {
  RecordedOp op;
  op.kind = kind;
  op.coords = std::move(coords);
  op.text = text;
  op.penWidth = penWidth_;
  op.penColour = penColour_;
  op.penStyle = penStyle_;
  op.fontColour = font_.Color;
  op.fontPixels = CanvasFontPixels(font_);
  ops_.push_back(std::move(op));
}

void RecordingCanvas::TextOut(int x, int y, const AnsiString& text) { Add(RecordedOp::Text, {x, y}, text); }

void RecordingCanvas::Line(int x1, int y1, int x2, int y2) { Add(RecordedOp::Line, {x1, y1, x2, y2}); }

void RecordingCanvas::Polyline(const std::vector<ReportPoint>& points) {
  std::vector<int> coords;
  // Points are flattened, so (1,2),(3,4) is kept as 1, 2, 3, 4 in a single operation.
  for (const ReportPoint& p : points) coords.insert(coords.end(), {p.x, p.y});
  Add(RecordedOp::Polyline, std::move(coords));
}

void RecordingCanvas::Rectangle(int left, int top, int right, int bottom) {
  Add(RecordedOp::Rectangle, {left, top, right, bottom});
}

void RecordingCanvas::RoundRect(int left, int top, int right, int bottom, int rx, int ry) {
  Add(RecordedOp::RoundRect, {left, top, right, bottom, rx, ry});
}

void RecordingCanvas::Arc(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4) {
  Add(RecordedOp::Arc, {left, top, right, bottom, x3, y3, x4, y4});
}

void RecordingCanvas::FillRect(int left, int top, int right, int bottom) {
  Add(RecordedOp::Fill, {left, top, right, bottom});
}

void RecordingCanvas::SetPen(TColor colour, int width, TPenStyle style) {
  penColour_ = colour;
  penStyle_ = style;
  penWidth_ = width;
}

// The brush leaves no trace, so a Fill operation tells where it was drawn but not in which colour.
void RecordingCanvas::SetBrush(TColor, TBrushStyle) {}

std::vector<AnsiString> RecordingCanvas::Texts() const {
  std::vector<AnsiString> out;
  for (const RecordedOp& op : ops_)
    if (op.kind == RecordedOp::Text) out.push_back(op.text);
  return out;
}

std::vector<RecordedOp> RecordingCanvas::TextOps() const {
  std::vector<RecordedOp> out;
  for (const RecordedOp& op : ops_)
    if (op.kind == RecordedOp::Text) out.push_back(op);
  return out;
}
