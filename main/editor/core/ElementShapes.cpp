/*
 * Turns an element kind, its cell geometry and a mark size into lists of strokes and arcs, without
 * drawing anything. ElementShapeOf flattens the geometry into a Frame, then picks helpers by kind,
 * which append to the shape or return one stroke for it. The helpers share no state but that
 * shape. Two separate functions tell which kinds have an operand and whether a status word means
 * ON.
 */
#include "editor/core/ElementShapes.h"

#include "quillcore/NodeRow.h"

using namespace quillcore;

namespace {

TStroke Line(int x1, int y1, int x2, int y2) { return {{{x1, y1}, {x2, y2}}}; }

// L, R, T and B are the symbol's sides, m is the mark size, left and right are the cell's sides,
// and y is the rung's height.
struct Frame {
  int L, R, T, B, cx, m, left, right, innerRight, y;
};

Frame FrameOf(const TCellGeometry& g, int m) {
  return {g.SymRect.Left,  g.SymRect.Right,  g.SymRect.Top,     g.SymRect.Bottom, g.CellCenter.X, m,
          g.CellRect.Left, g.CellRect.Right, g.InnerRect.Right, g.RungY};
}

// The rung up to the symbol and on from it.
void RungAround(TElementShape& s, const Frame& f) {
  s.Lines.push_back(Line(f.left, f.y, f.L, f.y));
  s.Lines.push_back(Line(f.R, f.y, f.right, f.y));
}

void Bars(TElementShape& s, const Frame& f) {
  // The second line of each bar lies outside the first, so the thickness takes nothing from the
  // space between L and R.
  for (int x : {f.L, f.R, f.L - 1, f.R + 1}) s.Lines.push_back(Line(x, f.T, x, f.B));
}

// One stroke draws shaft and head, coming back to the tip to close the triangle. With cx 20, T 10
// and m 3 the wings are at (17, 13) and (23, 13).
TStroke ArrowUp(const Frame& f) {
  return {{{f.cx, f.B - 1}, {f.cx, f.T}, {f.cx - f.m, f.T + f.m}, {f.cx + f.m, f.T + f.m}, {f.cx, f.T}}};
}

TStroke ArrowDown(const Frame& f) {
  // A vertical bar from T to B ends at pixel B - 1, so the tip sits there to stay level with it.
  const int tip = f.B - 1, wing = f.B - f.m - 1;
  return {{{f.cx, f.T}, {f.cx, tip}, {f.cx - f.m, wing}, {f.cx + f.m, wing}, {f.cx, tip}}};
}

TStroke ContactDiagonal(const Frame& f) { return Line(f.L + 2, f.B - 1, f.R - 2, f.T); }

// Short ticks out of both bars on their two top and two bottom lines.
void ContactForced(TElementShape& s, const Frame& f) {
  for (int y : {f.T, f.T + 1, f.B - 1, f.B - 2}) {
    s.Forced.push_back(Line(f.L, y, f.L - 2 * f.m, y));
    s.Forced.push_back(Line(f.R, y, f.R + 2 * f.m, y));
  }
}

void Coil(TElementShape& s, const Frame& f, bool forced) {
  s.IsCoil = true;
  int start = f.left;
  // A forced coil has two slanted strokes in place of the first part of its rung. With left 0, y
  // 20 and m 3 they run from (0, 20) and (1, 20) to (12, 8) and (12, 9), and the rung starts at
  // 12.
  if (forced) {
    const int m4 = 4 * f.m;
    s.Forced.push_back(Line(f.left, f.y, f.left + m4, f.y - m4));
    s.Forced.push_back(Line(f.left + 1, f.y, f.left + m4, f.y - m4 + 1));
    start = f.left + m4;
  }
  s.Lines.push_back(Line(start, f.y, f.L - 2, f.y));
  s.Lines.push_back(Line(f.R + 2, f.y, f.innerRight, f.y));
  s.OnFill = {f.L + 2, f.T + 1, f.R - 2, f.B - 1};
  // "(" and ")", then both again one pixel further out.
  for (int out : {2, 3}) {
    // Arcs run counter-clockwise, so "(" starts at its top and ")" at its bottom; swapping the two
    // points would draw the rest of the ellipse instead.
    const int l = f.L - out, r = f.R + out, inner = 3 * f.m;
    s.Arcs.push_back({{l, f.T, l + inner, f.B}, {l + f.m, f.T}, {l + f.m, f.B}});
    s.Arcs.push_back({{r - inner, f.T, r, f.B}, {r - f.m, f.B}, {r - f.m, f.T}});
  }
}

// How far the letters S and R keep from the symbol's sides: three pixels, and
// with larger marks three more than the arcs reach in (L + m - 2), so that a
// letter never touches the brackets.
int LetterInset(const Frame& f) { return f.m + 1 > 3 ? f.m + 1 : 3; }

TStroke LetterS(const Frame& f) {
  const int mid = Half(f.T + f.B), in = LetterInset(f);
  // The points below keep a fixed 3 from L and R, so both sides are shifted by the inset less 3.
  // With m 5 the inset is 6 and the letter starts at f.L + 6.
  const int L = f.L + in - 3, R = f.R - in + 3, T = f.T, B = f.B;
  return {{{R - 3, T + 3},
           {R - 4, T + 2},
           {L + 4, T + 2},
           {L + 3, T + 3},
           {L + 3, mid - 1},
           {L + 4, mid},
           {R - 4, mid},
           {R - 3, mid + 1},
           {R - 3, B - 3},
           {R - 4, B - 2},
           {L + 4, B - 2},
           {L + 3, B - 4}}};
}

void LetterR(TElementShape& s, const Frame& f) {
  const int mid = Half(f.T + f.B), in = LetterInset(f);
  const int L = f.L + in - 3, R = f.R - in + 3, T = f.T, B = f.B;
  s.Marks.push_back({{{L + 3, B - 3},
                      {L + 3, T + 2},
                      {R - 4, T + 2},
                      {R - 3, T + 3},
                      {R - 3, mid - 1},
                      {R - 4, mid},
                      {L + 3, mid}}});
  // The leg is a stroke of its own, since the first one ends back at the stem.
  s.Marks.push_back({{{R - 5, mid}, {R - 3, mid + 2}, {R - 3, B - 2}}});
}

}  // namespace

bool HasOperandText(uint8_t kind) {
  // The range test needs the contact and coil kinds from nkContact to nkCoilNot to stay
  // contiguous.
  return (kind >= nkContact && kind <= nkCoilNot) || kind == nkCoilSet || kind == nkCoilReset;
}

bool ElementIsOn(uint8_t kind, uint16_t status) {
  switch (kind) {
    case nkContactNot:
      return (status & 0x0001) == 0;
    case nkContactUp:
      return (status & 0x1000) != 0;
    case nkContactDown:
      return (status & 0x0100) != 0;
    // The inverted coil comes here too, so its bit is not inverted. Status 0x1001 is ON for
    // nkContact and nkContactUp, but not for nkContactNot or nkContactDown.
    default:
      return (status & 0x0001) != 0;
  }
}

// The forced flag changes contacts and coils only; line and flow kinds ignore it and leave
// IsContact and IsCoil false.
TElementShape ElementShapeOf(uint8_t kind, const TCellGeometry& g, int markSize, bool forced) {
  TElementShape s;
  const Frame f = FrameOf(g, markSize);
  switch (kind) {
    case nkLine:
      s.Lines.push_back(Line(f.left, f.y, f.right, f.y));
      break;
    case nkContact:
    case nkContactNot:
    case nkContactUp:
    case nkContactDown:
      s.IsContact = true;
      RungAround(s, f);
      Bars(s, f);
      if (forced) ContactForced(s, f);
      s.OnFill = {f.L + 2, f.T, f.R - 1, f.B};
      if (kind == nkContactNot) s.Marks.push_back(ContactDiagonal(f));
      if (kind == nkContactUp) s.Marks.push_back(ArrowUp(f));
      if (kind == nkContactDown) s.Marks.push_back(ArrowDown(f));
      break;
    case nkCoil:
      Coil(s, f, forced);
      break;
    case nkCoilNot:
      Coil(s, f, forced);
      s.Marks.push_back(Line(f.L + 2, f.B - 1, f.R - 2, f.T + 1));
      break;
    case nkCoilSet:
      Coil(s, f, forced);
      s.Marks.push_back(LetterS(f));
      break;
    case nkCoilReset:
      Coil(s, f, forced);
      LetterR(s, f);
      break;
    case nkFlowUp:
      RungAround(s, f);
      s.Marks.push_back(ArrowUp(f));
      break;
    case nkFlowDown:
      RungAround(s, f);
      s.Marks.push_back(ArrowDown(f));
      break;
    case nkFlowNot:
      RungAround(s, f);
      s.Marks.push_back(ContactDiagonal(f));
      break;
    default:
      break;
  }
  return s;
}
