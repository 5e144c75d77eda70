/*
 * Draws one node cell of a ladder network on the report canvas, with shapes derived from the cell
 * measures. DrawCell turns away absent and locked cells, hands function boxes to DrawFunction, and
 * for the rest computes a Symbol, stores Geometry and calls DrawElement. That picks the strokes by
 * the cell's kind and passes the operand word on to DrawOperand, which places its texts by
 * Geometry, so Geometry must be set first. Pen and font are state of the canvas and carry over
 * from one call to the next.
 */
#include "print/core/LadderCells.h"

#include <algorithm>
#include <vector>

#include "model/OperandHelpers.h"
#include "print/core/LadderCellParts.h"
#include "print/core/PageFormulas.h"
#include "quillcore/Quillcore18.h"
#include "tvplcdb/FunDB.h"
#include "tvutil/HexText.h"
#include "tvutil/RefCodes.h"

using quillcore::NodeCell;
using namespace laddercell;

namespace {

constexpr uint8_t kCommentNet = 0x10;
constexpr size_t kBoxTextMax = 100;
constexpr size_t kEngineTextBytes = 257;  // the longest operand text and its zero

const NodeCell* CellAt(const TTvNet& net, int row, int column) {
  if (row < 0 || row >= int(net.Rows.size()) || column < 0 || column >= quillcore::kColumns) return nullptr;
  return &net.Rows[size_t(row)].cells[column];
}

bool IsLeadByte(char c) { return uint8_t(c) >= 0x81 && uint8_t(c) <= 0xFE; }

}  // namespace

AnsiString BitOperandText(uint16_t word) {
  char buf[32] = {};
  return DRefToStr(buf, word) ? AnsiString(buf) : AnsiString("?");
}

AnsiString LockMarks(const TTvNet& net) {
  AnsiString marks = net.Locked ? "C" : "";
  // The rfind with position 0 is a starts-with test. A password mark replaces the "C", whether or
  // not the network is locked.
  if (!net.BlockPassword.empty()) marks = net.BlockPassword.rfind("CLOSE", 0) == 0 ? "CC" : "CP";
  return marks;
}

std::array<AnsiString, 2> SplitBoxText(const AnsiString& text) {
  if (text.size() <= kBoxTextMax) return {text, {}};
  size_t cut = 0;
  // Steps by whole characters: with 99 single bytes and then a two-byte one, 99 + 2 passes 100, so
  // the first part ends at 99 bytes.
  while (cut < kBoxTextMax) {
    const size_t step = IsLeadByte(text[cut]) && cut + 1 < text.size() ? 2 : 1;
    if (cut + step > kBoxTextMax) break;
    cut += step;
  }
  return {text.substr(0, cut), text.substr(cut)};
}

LadderCellPainter::LadderCellPainter(const LadderMetrics& m, const CanvasFont& ladderFont,
                                     bool elementComments, LadderLookups lookups)
    : m_(m), font_(ladderFont), comments_(elementComments), lookups_(std::move(lookups)) {}

// The symbol spans K to L in height and M to N in width. With x0 = y0 = 0, right = 81, s = 1 and T
// = 16: F = 1, K = 9, L = 17, Xc = 40, M = 36, N = 44 and pin = 13, the height of the connecting
// lines.
LadderCellPainter::Symbol LadderCellPainter::SymbolOf(int x0, int y0, int right, int bottom) const {
  Symbol g{};
  g.x0 = x0;
  g.y0 = y0;
  g.Xg = right;
  g.Ye = bottom;
  g.F = y0 + m_.s;
  g.Xc = (x0 + right) >> 1;
  g.K = g.F + (m_.T >> 1);
  g.L = g.F + m_.T;
  g.M = g.Xc - (m_.T >> 2);
  g.N = g.Xc + (m_.T >> 2);
  g.pin = (g.K + g.L) >> 1;
  return g;
}

void LadderCellPainter::Line(int x1, int y1, int x2, int y2) { canvas->Line(x1, y1, x2, y2); }

void LadderCellPainter::UseFont(bool small, TColor colour, uint8_t style) {
  // Starts from a copy of the ladder font each time, so repeated small calls do not shrink it
  // further.
  CanvasFont f = font_;
  if (small) --f.Size;
  f.Color = colour;
  f.Style = style;
  canvas->SetFont(f);
}

void LadderCellPainter::Text(const AnsiString& text, int align, int left, int top, int right, int bottom) {
  if (text.empty()) return;
  // Measured in the canvas's current font, so the font must be selected before the call.
  const ReportSize size = canvas->TextExtent(text);
  const ReportPoint p = AlignedTextOrigin(align, {left, top, right, bottom}, size.cx, size.cy, float(m_.s));
  canvas->TextOut(p.x, p.y, text);
}

void LadderCellPainter::Comment(const AnsiString& text, int align, int left, int top, int right, int bottom) {
  if (!comments_ || !lookups_.comment) return;
  const AnsiString comment = lookups_.comment(text);
  if (comment.empty()) return;
  const CanvasFont keep = canvas->Font();
  UseFont(true, kLadderPurple);
  Text(comment, align, left, top, right, bottom);
  canvas->SetFont(keep);
}

bool LadderCellPainter::DrawCell(int x0, int y0, const TTvNet& net, int band, int column, int row) {
  const NodeCell* cell = CellAt(net, row, column);
  if (!canvas || !cell) return true;
  if (Locked(net)) return true;
  // The flag of the first row governs the whole network; columns 1 to 10 are left out, column 0 is
  // still drawn.
  const bool commentNet = !net.Rows.empty() && (net.Rows[0].textFlags & kCommentNet);
  if (commentNet && column >= 1 && column <= 10) return true;
  if (cell->flags & kBoxCell) return DrawFunction(x0, y0, net, column, row);

  const int s = m_.s;
  // The box reaches s past the cell's right and bottom edges, so its lines overlap the start of
  // the next cell and join without a gap.
  const Symbol g = SymbolOf(x0, y0, x0 + m_.W + s, y0 + m_.H + s);
  Geometry = {x0 + s, g.F, g.Xg - s, g.Ye - s, g.M, g.K, g.N, g.L};
  if ((band == 11 && column == 10) || (band == 22 && column == 21)) Line(g.Xg - s, y0, g.Xg - s, g.Ye);
  DrawElement(g, cell->kind, uint16_t(cell->slotA));
  // Rows are H apart, so the line runs along the left edge from this cell's pin height to that of
  // the row below.
  if (cell->links & (kLinkDown | kLinkDownAlt)) Line(x0, g.pin, x0, g.pin + m_.H);
  return true;
}

// Codes 3 to 6 are bars and 7, 8, 18 and 19 coils, each with its operand; 15 to 17 have a mark
// between plain lines and no operand. Other codes except 2 draw nothing.
void LadderCellPainter::DrawElement(const Symbol& g, uint8_t code, uint16_t word) {
  const int s = m_.s, P = m_.P;
  const int K = g.K, L = g.L, M = g.M, N = g.N, Xc = g.Xc, mid = (K + L) >> 1;
  auto sides = [&] {
    Line(g.x0, g.pin, M, g.pin);
    Line(N, g.pin, g.Xg, g.pin);
  };
  auto bars = [&] {
    for (int x : {M, M - s, N, N + s}) Line(x, K, x, L);
  };
  auto slash = [&] { Line(M + 2 * s, L - s, N - 2 * s, K); };
  auto up = [&] {
    Line(Xc, L - s, Xc, K);
    canvas->Polyline({{Xc, K}, {Xc - P, K + P}, {Xc + P, K + P}, {Xc, K}});
  };
  auto down = [&] {
    Line(Xc, K, Xc, L - s);
    canvas->Polyline({{Xc, L - s}, {Xc - P, L - P - s}, {Xc + P, L - P - s}, {Xc, L - s}});
  };
  // Each half is an arc of a box 3 * P wide; the order of the two end points, top first or bottom
  // first, selects the left or right half.
  auto coil = [&] {
    Line(g.x0, g.pin, M - 2 * s, g.pin);
    const int l = M - 2 * s, lr = M + 3 * P - 2 * s, r = N + 2 * s, rl = N - 3 * P + 2 * s;
    canvas->Arc(l, K, lr, L, (l + lr) / 2, K, (l + lr) / 2, L);  // left half
    canvas->Arc(rl, K, r, L, (rl + r) / 2, L, (rl + r) / 2, K);  // right half
    Line(N + 6, g.pin, g.Xg - s, g.pin);
  };
  switch (code) {
    case 2:
      Line(g.x0, g.pin, g.Xg, g.pin);
      return;
    case 3:
    case 4:
    case 5:
    case 6:
      sides();
      bars();
      if (code == 4) slash();
      if (code == 5) up();
      if (code == 6) down();
      DrawOperand(word);
      return;
    case 7:
    case 8:
    case 18:
    case 19:
      coil();
      if (code == 8) slash();
      if (code == 18)
        canvas->Polyline({{N - 3 * s, K + 3 * s},
                          {N - 4 * s, K + 2 * s},
                          {M + 4 * s, K + 2 * s},
                          {M + 3 * s, K + 3 * s},
                          {M + 3 * s, mid - s},
                          {M + 4 * s, mid},
                          {N - 4 * s, mid},
                          {N - 3 * s, mid + s},
                          {N - 3 * s, L - 3 * s},
                          {N - 4 * s, L - 2 * s},
                          {M + 4 * s, L - 2 * s},
                          {M + 3 * s, L - 4 * s}});
      if (code == 19) {
        canvas->Polyline({{M + 3 * s, L - 3 * s},
                          {M + 3 * s, K + 2 * s},
                          {N - 4 * s, K + 2 * s},
                          {N - 3 * s, K + 3 * s},
                          {N - 3 * s, mid - s},
                          {N - 4 * s, mid},
                          {M + 3 * s, mid}});
        canvas->Polyline({{N - 5 * s, mid}, {N - 3 * s, mid + 2 * s}, {N - 3 * s, L - 2 * s}});
      }
      DrawOperand(word);
      return;
    case 15:
    case 16:
    case 17:
      sides();
      if (code == 15) up();
      if (code == 16) down();
      if (code == 17) slash();
      return;
    default:
      return;
  }
}

// Puts the operand between the cell top and the symbol top K, and the comment below the symbol:
// Geometry[1] + T equals L. The font stays changed afterwards, so callers must select their own
// again.
void LadderCellPainter::DrawOperand(uint16_t word) {
  const AnsiString text = BitOperandText(word);
  UseFont(false, kLadderBlue);
  Text(text, 0, Geometry[0], Geometry[1], Geometry[2], Geometry[5]);
  if (!comments_ || !lookups_.comment) return;
  const AnsiString comment = lookups_.comment(text);
  if (comment.empty()) return;
  std::vector<char> line1(comment.size() + 11, '\0'), line2(comment.size() + 11, '\0');
  DecomposeStr(comment.c_str(), line1.data(), line2.data());
  UseFont(true, kLadderPurple);
  const int top = Geometry[1] + m_.T;
  Text(line1.data(), 0, Geometry[0], top, Geometry[2], top + m_.Tc / 2);
  Text(line2.data(), 0, Geometry[0], top + m_.Tc / 2, Geometry[2], Geometry[3]);
}

AnsiString LadderCellPainter::BoxOperand(const TTvNet& net, int row, int column, int j) const {
  std::vector<char> buf(kEngineTextBytes, '\0');
  // The engine reads the rows down to the one showing the operand: a network
  // whose rows end above that row is handed over in a full row buffer.
  const quillcore::NetNodeRow* rows = net.Rows.data();
  // Declared outside the if because rows may point into it during the engine call.
  std::vector<quillcore::NetNodeRow> padded;
  if (net.Rows.size() < size_t(quillcore::kMaxRows)) {
    padded.assign(size_t(quillcore::kMaxRows), quillcore::NetNodeRow{});
    std::copy(net.Rows.begin(), net.Rows.end(), padded.begin());
    rows = padded.data();
  }
  if (!GetParaStrToDisp(rows, row, column, uint8_t(j), buf.data()) || !buf[0]) return "?";
  return AnsiString(buf.data());
}
