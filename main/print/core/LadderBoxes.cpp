// Function boxes of ladder cells on report pages, by drawing kind.
#include <cstring>

#include "model/OperandHelpers.h"
#include "print/core/LadderCellParts.h"
#include "print/core/LadderCells.h"
#include "tvplcdb/FunDB.h"

using quillcore::NodeCell;
using namespace laddercell;

namespace {

constexpr uint8_t kBoldItalic = 0x03;
// Columns spanned by a box of kind 14, whatever width its boxSize holds.
constexpr int kTextBoxCells = 11;
// Taken as the parameter cell when a function sits in the last column. It has static lifetime, so
// references to it stay valid.
const NodeCell kNoCell{};

bool Flag(const NodeCell& cell, uint8_t bit) { return (cell.flags & bit) != 0; }

AnsiString Mnemonic(const TFunData& d) {
  // strnlen stops at the field's size, so a mnemonic that fills the array without a closing null
  // is read correctly.
  return AnsiString(d.mnemonic, strnlen(d.mnemonic, sizeof d.mnemonic));
}

}  // namespace

// The head cell, with boxPos 0, draws the whole box; the other cells of the box add only their
// downward link. The cell to the right of the head supplies the operands and marks. The result is
// false only when FunDB has no record for the head cell.
bool LadderCellPainter::DrawFunction(int x0, int y0, const TTvNet& net, int column, int row) {
  const int s = m_.s, W = m_.W, H = m_.H;
  const NodeCell& cell = net.Rows[size_t(row)].cells[column];
  canvas->SetPen(0x000000, s, TPenStyle::psSolid);
  if (cell.boxPos != 0) {
    const Symbol g = SymbolOf(x0, y0, x0 + W + s, y0 + H + s);
    if (cell.links & kLinkDown) Line(x0, g.pin, x0, g.pin + H);
    return true;
  }
  const TFunData* data = FunDB.GetFunDataByNodeCode(Flag(cell, kBasicCell), cell.kind);
  if (!data) return false;
  const int kind = data->captionKind;
  // boxSize packs the width in bits 4 and 5 and the height in the low four bits: 0x32 is 3 cells
  // wide and 2 high.
  const int width = (data->boxSize >> 4) & 3, height = data->boxSize & 0x0F;
  const int Xg = kind == 14 ? x0 + kTextBoxCells * W - 1 : x0 + width * W + s;
  const Symbol g = SymbolOf(x0, y0, Xg, y0 + height * H + s);
  // Set for head cells with a record only; a cell that returned above leaves the previous box's
  // values in place.
  Geometry = {x0 + s, g.F, Xg - s, g.Ye - 4 * s, g.M, g.K, g.N, g.L};
  // The bounds test keeps the read inside the row when column is the last one.
  const NodeCell& param =
      column + 1 < quillcore::kColumns ? net.Rows[size_t(row)].cells[column + 1] : kNoCell;
  // The last value is the mean of g.K and g.L, rounded down: 100 and 107 give 103. The draw
  // methods put the first pin line at this height and further ones H lower each.
  const Box b{g, cell, param, *data, (g.K + g.L) >> 1};
  UseFont(true, font_.Color);
  switch (kind) {
    case 2:
    case 3:
      DrawStepBox(b, net, column, row);
      break;
    case 4:
    case 10:
    case 11:
      DrawMarkedBox(b, net, column, row);
      break;
    case 14:
      DrawTextBox(b, net, column, row);
      break;
    case 0:
    case 1:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 15:
      DrawPinnedBox(b, net, column, row);
      break;
    // Other kinds, such as 12 and 13, draw no box but still get the link below and return true.
    default:
      break;
  }
  if (cell.links & kLinkDown) Line(x0, b.y1, x0, b.y1 + H);
  return true;
}

// Draws kinds 2 and 3 as a closed five-point outline with its tip at the right, on the pin line.
// Kind 2 has its connecting line after the tip, kind 3 before the left edge.
void LadderCellPainter::DrawStepBox(const Box& b, const TTvNet&, int, int) {
  const int s = m_.s, W = m_.W, H = m_.H, T = m_.T;
  const int x0 = b.g.x0, y1 = b.y1, Xr = b.g.Xg - (W >> 2), xl = x0 + (W >> 2);
  const int top = y1 - (T >> 2), bottom = y1 + (T >> 2), mid = (xl + Xr) >> 1;
  canvas->Polyline(
      {{xl, top}, {Xr - (W >> 3), top}, {Xr, y1}, {Xr - (W >> 3), bottom}, {xl, bottom}, {xl, top}});
  const bool from = b.data.captionKind == 2;
  if (from)
    Line(Xr, y1, b.g.Xg, y1);
  else
    Line(x0, y1, xl, y1);
  Text(Mnemonic(b.data), 0, xl, top, mid, bottom);
  Text(BitOperandText(uint16_t(b.param.slotA)), 0, mid, top, Xr, bottom);
  // Kind 2 takes its vertical links from the parameter cell and draws them at the end of the
  // second column; kind 3 uses its own cell and the left edge.
  const uint8_t links = from ? b.param.links : b.cell.links;
  // Each link is a pair of lines. With x0 = 0, W = 40 and s = 1, kind 2 draws at 79 and 75, kind 3
  // at 0 and 5.
  const int a = from ? x0 + 2 * W - s : x0, c = from ? x0 + 2 * W - 5 * s : x0 + 5 * s;
  for (int x : {a, c}) {
    if (links & kStepDown) Line(x, y1, x, y1 + H);
    if (links & kStepUp) Line(x, y1, x, y1 - H);
  }
}

// Draws kinds 4, 10 and 11 as a plain frame. Kind 4 holds the mnemonic alone and has no line
// leaving on the right; kind 10 gets a second frame 4 * s inside the first.
void LadderCellPainter::DrawMarkedBox(const Box& b, const TTvNet&, int, int) {
  const int s = m_.s, W = m_.W, H = m_.H;
  const int x0 = b.g.x0, y1 = b.y1, Xg = b.g.Xg;
  const int l = x0 + (W >> 2), t = b.g.F + (m_.T >> 2), r = Xg - (W >> 2), bt = b.g.Ye - 4 * s;
  const int kind = b.data.captionKind;
  Line(x0, y1, l, y1);
  if (kind != 4) Line(r, y1, Xg, y1);
  canvas->Rectangle(l, t, r, bt);
  if (kind == 4) {
    Text(Mnemonic(b.data), 0, l, t, r, bt);
    return;
  }
  if (kind == 10) canvas->Rectangle(l + 4 * s, t + 4 * s, r - 4 * s, bt - 4 * s);
  const int mid = (l + r) >> 1;
  const AnsiString operand = BitOperandText(uint16_t(b.param.slotA));
  Text(Mnemonic(b.data), 0, l, t, mid, bt);
  Text(operand, 0, mid, t, r, bt);
  // The comment uses the full frame width and lies half a comment line lower, which keeps it off
  // the operand's centre.
  Comment(operand, 0, l, t + m_.Tc / 2, r, bt + m_.Tc / 2);
  // x0 + W is the left edge of the parameter cell. The line starts at the frame's lower edge so
  // that it doesn't run through the box.
  if (b.param.links & kLinkDownAlt) Line(x0 + W, bt, x0 + W, y1 + H);
}

// Draws kind 14: input pins marked with LockMarks, tagged output pins, a rounded frame, the
// caption and the operand text. Font colours are set per group, so each UseFont has to stay ahead
// of its texts.
void LadderCellPainter::DrawTextBox(const Box& b, const TTvNet& net, int column, int row) {
  const int s = m_.s, W = m_.W, H = m_.H, Wc = m_.Wc;
  const int x0 = b.g.x0, Xg = b.g.Xg;
  const int l = x0 + (W >> 1), t = b.g.F + (m_.T >> 2), r = Xg - (W >> 1) + 3, bt = b.g.Ye - 4 * s;
  UseFont(false, kLadderRed);
  for (int j = 0; j < b.data.inputCount; ++j) {
    const int y = b.y1 + j * H;
    Line(x0, y, l, y);
    Text(LockMarks(net), 0, x0 + s, y - Wc / 4, l, y + Wc / 4);
  }
  UseFont(false, kLadderPurple);
  for (int j = 0; j < b.data.outputCount; ++j) {
    const int y = b.y1 + j * H;
    Line(r, y, Xg, y);
    Text(FunDB.GetFunOutTagStr(&b.data, j), 0, r, y - Wc / 4, Xg - s, y + Wc / 4);
  }
  canvas->RoundRect(l, t, r, bt, 2, 2);
  UseFont(true, kLadderBlue);
  const int textLeft = l + (W >> 2), end = x0 + kTextBoxCells * W - 2;
  // The band reaches Wc / 4 above and below t, so the caption sits across the frame's top edge.
  Text(FunDB.GetFunCaptionByDB(&b.data, Flag(b.param, kDoubleCell), Flag(b.param, kPulseCell)), 1, textLeft,
       t - Wc / 4, end, t + Wc / 4);
  const auto parts = SplitBoxText(BoxOperand(net, row, column, 0));
  // One part uses the whole frame. Two parts are moved H / 8 up and down, so with H = 80 they lie
  // 20 apart.
  if (parts[1].empty()) {
    Text(parts[0], 1, textLeft, t, r, bt);
  } else {
    Text(parts[0], 1, textLeft, t - H / 8, r, bt - H / 8);
    Text(parts[1], 1, textLeft, t + H / 8, r, bt + H / 8);
  }
  Line(end, b.g.y0, end, b.g.Ye);
}

// Draws the pins and frame shared by the remaining kinds, then leaves the inside to
// DrawBoxContents. Pin tags are written in bands Wc / 2 high centred on their lines.
void LadderCellPainter::DrawPinnedBox(const Box& b, const TTvNet& net, int column, int row) {
  const int s = m_.s, W = m_.W, H = m_.H, Wc = m_.Wc, Tc = m_.Tc;
  const int x0 = b.g.x0, Xg = b.g.Xg;
  const int Xl = x0 + (W >> 1), Xr = Xg - (W >> 1), Yt = b.g.F + (m_.T >> 2), Yb = b.g.Ye - 4 * s;
  UseFont(false, kLadderRed);
  for (int j = 0; j < b.data.inputCount; ++j) {
    const int y = b.y1 + j * H;
    Line(x0, y, Xl, y);
    Text(FunDB.GetFunInTagStr(&b.data, j), 0, x0 + s, y - Wc / 4, Xl, y + Wc / 4);
  }
  UseFont(false, kLadderPurple);
  for (int j = 0; j < b.data.outputCount; ++j) {
    const int y = b.y1 + j * H;
    Line(Xr, y, Xg, y);
    Text(FunDB.GetFunOutTagStr(&b.data, j), 0, Xr, y - Wc / 4, Xg - s, y + Wc / 4);
  }
  if (b.data.captionKind == 15) {
    // Kind 15 gets a pair of brackets instead of a frame: the sides are full height, with arms Tc
    // / 2 long pointing inward.
    canvas->Polyline({{Xl + Tc / 2, Yt}, {Xl, Yt}, {Xl, Yb}, {Xl + Tc / 2, Yb}});
    canvas->Polyline({{Xr - Tc / 2, Yt}, {Xr, Yt}, {Xr, Yb}, {Xr - Tc / 2, Yb}});
  } else {
    canvas->Rectangle(Xl, Yt, Xr, Yb);
  }
  // DrawBoxContents writes with this font; its kinds 1 and 15 switch away for the caption and put
  // it back before the operand rows.
  UseFont(true, kLadderBlue);
  DrawBoxContents(b, net, column, row);
}

void LadderCellPainter::DrawBoxContents(const Box& b, const TTvNet& net, int column, int row) {
  const int s = m_.s, W = m_.W, H = m_.H, Wc = m_.Wc, Tc = m_.Tc;
  const int x0 = b.g.x0, Xg = b.g.Xg;
  // These edges must match those in DrawPinnedBox, or the text and the divider would miss the
  // frame.
  const int Xl = x0 + (W >> 1), Xr = Xg - (W >> 1), Yt = b.g.F + (m_.T >> 2), Yb = b.g.Ye - 4 * s;
  // Divides the inside: with W = 40 the frame starts at x0 + 20 and the divider is at x0 + 50,
  // which leaves 30 for the left part.
  const int Xd = x0 + W + (W >> 2);
  const TFunData& d = b.data;
  auto caption = [&](const NodeCell& marks) {
    return FunDB.GetFunCaptionByDB(&d, Flag(marks, kDoubleCell), Flag(marks, kPulseCell));
  };
  auto top = [&](const AnsiString& text, int left, int right) {
    Text(text, 0, left, Yt - Wc / 4, right, Yt + Wc / 4);
  };
  switch (d.captionKind) {
    case 0:
    case 5: {
      Line(Xd, Yt, Xd, Yb);
      // Kind 5 reads its caption marks from its own cell, kind 0 from the parameter cell. Kind 5
      // also shows slotA as a bit operand unless kNoBitOperand is set.
      const bool own = d.captionKind == 5;
      top(caption(own ? b.cell : b.param), Xl, Xd);
      Text(Mnemonic(d), 0, Xl, Yt, Xd, Yb);
      const AnsiString operand = own && !(b.param.attrs & kNoBitOperand)
                                     ? BitOperandText(uint16_t(b.param.slotA))
                                     : BoxOperand(net, row, column, 0);
      Text(operand, 0, Xd, Yt, Xr, Yb);
      Comment(operand, 0, Xd, Yt + Tc / 2, Xr, Yb + Tc / 2);
      return;
    }
    case 1: {
      const CanvasFont keep = canvas->Font();
      UseFont(true, kLadderBlue, kBoldItalic);
      top(caption(b.param), Xl, Xr);
      canvas->SetFont(keep);
      DrawOperandRows(b, net, column, row, Yt + Tc / 4, Tc / 2);
      return;
    }
    case 15: {
      const AnsiString text = caption(b.param);
      const size_t dot = text.find('.');
      // The dot stays with the first part: "AB.CD" becomes "AB." and "CD". Without a dot the
      // second part is empty.
      const AnsiString first = dot == AnsiString::npos ? text : text.substr(0, dot + 1);
      const AnsiString rest = dot == AnsiString::npos ? AnsiString() : text.substr(dot + 1);
      const CanvasFont keep = canvas->Font();
      UseFont(true, kLadderBlue, kBoldItalic);
      Text(first, 0, Xl, Yt, Xd, Yt);
      // H / 2 is also the step of DrawOperandRows, which starts at Yt here, so the two caption
      // parts line up with the first two operands.
      Text(rest, 0, Xl, Yt + H / 2, Xd, Yt + H / 2);
      canvas->SetFont(keep);
      DrawOperandRows(b, net, column, row, Yt, 0);
      return;
    }
    case 6: {
      Line(Xd, Yt, Xd, Yb);
      top(Mnemonic(d), Xl, Xd);
      const AnsiString number = Format("T%d", int(b.param.slotB));
      Text(number, 0, Xl, Yt, Xd, Yb);
      // The comment bands are wider than the frame by half a cell: this one starts at x0 and the
      // preset's ends at Xg.
      Comment(number, 1, x0, Yt + Tc / 2, Xd, Yb + Tc / 2);
      char buf[32] = {};
      const AnsiString preset =
          OperandWordToStr(buf, (b.param.attrs & kConstOperand) != 0, true, uint16_t(b.param.slotA)) ? buf
                                                                                                     : "?";
      Text(preset, 0, Xd, Yt, Xr, Yb);
      Comment(preset, 2, Xd, Yt + Tc / 2, Xg, Yb + Tc / 2);
      return;
    }
    case 7: {
      // With Tc = 20 and H = 80, the number takes Yt + 5 to 15 and its comment 15 to 25; the PV
      // row and its comment follow 40 lower.
      const int y = Yt + Tc / 4, h = Tc / 2;
      const AnsiString number = Format("C%d", int(b.param.slotB));
      Text(number, 0, Xl, y, Xd, y + h);
      Comment(number, 0, Xl, y + h, Xr, y + 2 * h);
      const int y2 = y + H / 2;
      const AnsiString operand = BoxOperand(net, row, column, 0);
      Text("PV:", 0, Xl, y2, Xd, y2 + h);
      Text(operand, 0, Xd, y2, Xr, y2 + h);
      Comment(operand, 0, Xl, y2 + h, Xr, y2 + 2 * h);
      return;
    }
    case 8:
      Text(Mnemonic(d), 0, Xl, Yt, Xr, Yb);
      return;
    case 9:
      // The parameter cell's kind is printed as a number of at least two digits, so 7 shows as 07.
      top(Format("%02d", int(b.param.kind)), Xl, Xd);
      Text(Mnemonic(d), 0, Xl, Yt, Xr, Yb);
      return;
    default:
      return;
  }
}

// Operand rows of kinds 1 and 15: label (kind 1) and operand text per row,
// each row's comment half a comment line lower, H / 2 apart.
void LadderCellPainter::DrawOperandRows(const Box& b, const TTvNet& net, int column, int row, int y,
                                        int height) {
  const int W = m_.W, Tc = m_.Tc;
  const int Xl = b.g.x0 + (W >> 1), Xr = b.g.Xg - (W >> 1), Xd = b.g.x0 + W + (W >> 2);
  // The record's paramCount sets the number of rows. Three rows with H = 80 start 0, 40 and 80
  // below the given y.
  for (int j = 0; j < b.data.paramCount; ++j, y += m_.H / 2) {
    if (b.data.captionKind == 1) Text(FunDB.GetFunParaTagStr(&b.data, j), 0, Xl, y, Xd, y + height);
    const AnsiString operand = BoxOperand(net, row, column, j);
    Text(operand, 0, Xd, y, Xr, y + height);
    Comment(operand, 0, Xl, y + Tc / 2, Xr, y + Tc / 2 + height);
  }
}
