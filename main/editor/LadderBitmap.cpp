// The ladder bitmap painter: background, network numbers, elements and
// function boxes drawn from the display configuration alone.
#include "editor/LadderBitmap.h"

#include <QGuiApplication>
#include <cstring>

#include "editor/LadderFonts.h"
#include "editor/core/EditorCodes.h"
#include "editor/core/ElementShapes.h"
#include "editor/core/LadderGeometry.h"
#include "editor/core/LadderLines.h"
#include "editor/core/LadderRows.h"
#include "editor/core/NetClipboard.h"
#include "editor/core/OperandTexts.h"
#include "model/OperandHelpers.h"
#include "quillcore/Quillcore18.h"
#include "tvplcdb/FunDB.h"
#include "tvutil/HexText.h"
#include "tvwin/SysColors.h"

using quillcore::NodeCell;

namespace {

constexpr TColor kRed = 0x0000FF;
constexpr TColor kGrey = 0x808080;
// PaintOperandText shows this operand as "?" without looking up a text for it.
constexpr uint16_t kNoOperand = 4095;

// Box kinds of the instruction records, as the painter draws them.
enum TPictureBox : uint8_t {
  // These values are compared with captionKind of the instruction records, so they have to stay
  // equal to the numbers stored there.
  pbOneOperand = 0,
  pbOperandList = 1,
  pbFrom = 2,
  pbTo = 3,
  pbStepEnd = 4,
  pbSetReset = 5,
  pbTimer = 6,
  pbCounter = 7,
  pbEnd = 8,
  pbNoOperand = 9,
  pbInitialStep = 10,
  pbStep = 11,
  pbCompare = 15,
};

// Scales n drawing units to pixels and cuts the fraction off: a LineUnit of 1.5 would turn 3 units
// into 4 pixels and 1 unit into 1.
int Units(const TLadderPicture& p, int n) { return int(float(n) * p.Config.LineUnit); }

// The length is capped at 16, so a mnemonic that fills the whole field needs no terminating zero.
AnsiString Mnemonic(const TFunData& data) { return AnsiString(data.mnemonic, strnlen(data.mnemonic, 16)); }

AnsiString RefText(uint16_t ref) {
  const AnsiString text = ElementOperandText(ref);
  return text.empty() ? AnsiString("?") : text;
}

// Both a failed lookup and an empty text come back as "?", so a box shows a mark where an operand
// is absent.
AnsiString BoxOperand(const TTvNet& net, int row, int column, int index) {
  char buf[300] = {};
  if (!GetParaStrToDisp(net.Rows.data(), row, column, uint8_t(index), buf) || buf[0] == 0) return "?";
  return buf;
}

// An operand's element comment under it, in the comment font's colour.
void OperandComment(TLadderPicture& p, const AnsiString& text, const TRect& r) {
  if (!p.Config.ViewDeviceQ) return;
  const TvDocInf* doc = p.Plc.FindDoc(text);
  if (doc == nullptr || doc->Comment.empty()) return;
  // The former colour is put back at the end because PaintGeneralBox goes on to draw further
  // operand lines without setting it again.
  const TColor was = p.Canvas.FontColor();
  p.Canvas.SetFontColor(p.Config.CommentFont.Color);
  p.Canvas.TextInRect(r, doc->Comment, 0);
  p.Canvas.SetFontColor(was);
}

// Kinds 0, 1, 5 to 9 and 15: pins, outline and content.
void PaintGeneralBox(TLadderPicture& p, const TTvNet& net, int row, int column, const TFunData& data,
                     uint8_t kind, const TCellGeometry& g) {
  TLadderCanvas& c = p.Canvas;
  const TTvEditConfig& cfg = p.Config;
  const int W = cfg.CellWidth, H = cfg.TextHeight, CW = cfg.CommentWidth, CH = cfg.CommentHeight;
  const int Ht = cfg.CellHeight, y0 = g.RungY;
  const int left = g.CellRect.Left, Rc = g.CellRect.Right;
  // P, Q, R and S are the left, top, right and bottom edges of the box body, set in from the
  // cell's sides to leave room for the pins. U parts the label column from the value column. With
  // left 0 and CellWidth 40, P is 20 and U is 50.
  const int P = left + Half(W), Q = g.InnerRect.Top + Quarter(H), R = Rc - Half(W), S = g.InnerRect.Bottom;
  const int U = left + W + Quarter(W);

  c.SetFont(p.LadderFont, cfg.InPinColor);
  // Pins are one cell height apart starting at the rung, so the third input lies at y0 + 2 * Ht.
  // Each pin's name is placed in a band centred on its wire.
  for (int j = 0; j < data.inputCount; ++j) {
    const int y = y0 + j * Ht;
    c.Line(left, y, P, y);
    c.TextInRect({g.InnerRect.Left, y - Quarter(CW), P, y + Quarter(CW)}, FunDB.GetFunInTagStr(&data, j), 0);
  }
  // Only the colour changes here; the ladder font chosen for the input pins is still selected.
  c.SetFontColor(cfg.OutPinColor);
  for (int i = 0; i < data.outputCount; ++i) {
    const int y = y0 + i * Ht;
    c.Line(R, y, Rc, y);
    c.TextInRect({R, y - Quarter(CW), g.InnerRect.Right, y + Quarter(CW)}, FunDB.GetFunOutTagStr(&data, i),
                 0);
  }
  // A comparison gets two open brackets instead of a closed outline. Its body needs no fill, as
  // PaintFunctionBox has already cleared the area.
  if (kind == pbCompare) {
    c.Stroke({{{P + Half(CH), Q}, {P, Q}, {P, S}, {P + Half(CH), S}}});
    c.Stroke({{{R - Half(CH), Q}, {R, Q}, {R, S}, {R - Half(CH), S}}});
  } else {
    // The fill has to come before the outline, which it would otherwise partly wipe out. The
    // outline returns to its first point because LineTo leaves out the end pixel of each segment.
    c.FillRect({P, Q, R, S}, cfg.BackColor);
    c.Stroke({{{P, Q}, {R, Q}, {R, S}, {P, S}, {P, Q}}});
  }
  c.SetFont(p.CommentFont, cfg.LadderFont.Color);

  // The cell right of the origin carries the instruction's flags and operand slots.
  // PaintFunctionBox has already checked that this column exists.
  const NodeCell& second = net.Rows[size_t(row)].cells[column + 1];
  const AnsiString caption =
      FunDB.GetFunCaptionByDB(&data, second.flags & quillcore::cfDouble, second.flags & quillcore::cfPulse);
  const AnsiString mnemonic = Mnemonic(data);
  // The band lies across the top edge of the body, reaching equally far above and below it.
  const TRect captionBand{P, Q - Quarter(CW), U, Q + Quarter(CW)};
  // Operand lines: label from P to U, text from U to R.
  auto lines = [&](int top, const AnsiString* labels) {
    // Each operand moves down by half a cell height, so two operands fit in one cell row. The text
    // takes the upper part of its step and the element comment the part below.
    for (int j = 0; j < data.paramCount; ++j, top += Half(Ht)) {
      // A given label array has two entries, so operands from the third on get an empty label
      // instead of reading past its end.
      const AnsiString label =
          labels != nullptr ? (j < 2 ? labels[j] : AnsiString()) : FunDB.GetFunParaTagStr(&data, j);
      c.TextInRect({P, top, U, top + Half(CH)}, label, 0);
      const AnsiString text = BoxOperand(net, row, column, j);
      c.TextInRect({U, top, R, top + Half(CH)}, text, 0);
      OperandComment(p, text, {P, top + Half(CH), R, top + CH});
    }
  };
  switch (kind) {
    case pbOneOperand: {
      c.Line(U, Q, U, S);
      c.TextInRect(captionBand, caption, 0);
      c.TextInRect({P, Q, U, S}, mnemonic, 0);
      const AnsiString text = BoxOperand(net, row, column, 0);
      c.TextInRect({U, Q, R, S}, text, 0);
      // The comment uses the value's band moved down by 10 units, which puts it below the
      // operand's text.
      OperandComment(p, text, {U, Q + Units(p, 10), R, S + Units(p, 10)});
      break;
    }
    case pbOperandList:
      // No divider is drawn for a list, so the caption may use the full body width. The lines
      // start a little below the top edge to keep clear of it.
      c.TextInRect({P, Q - Quarter(CW), R, Q + Quarter(CW)}, caption, 0);
      lines(Q + Quarter(CH), nullptr);
      break;
    case pbCompare: {
      // The caption is cut after its first dot and serves as the labels of the two compared
      // operands: "X.Y" gives "X." and "Y". Without a dot the first label stays empty and the
      // whole caption goes to the second.
      const size_t dot = caption.find('.');
      const AnsiString labels[2] = {dot == AnsiString::npos ? AnsiString() : caption.substr(0, dot + 1),
                                    dot == AnsiString::npos ? caption : caption.substr(dot + 1)};
      lines(Q, labels);
      break;
    }
    case pbSetReset: {
      c.Line(U, Q, U, S);
      c.TextInRect(captionBand, caption, 0);
      c.TextInRect({P, Q, U, S}, mnemonic, 0);
      // With saAWide set, the operand has to be read from the rows through BoxOperand. Otherwise
      // slotA is itself the element reference and RefText can name it.
      const AnsiString text = (second.attrs & quillcore::saAWide) ? BoxOperand(net, row, column, 0)
                                                                  : RefText(uint16_t(second.slotA));
      c.TextInRect({U, Q, R, S}, text, 0);
      OperandComment(p, text, {U, Q + Units(p, 10), R, S + Units(p, 10)});
      break;
    }
    case pbTimer: {
      c.Line(U, Q, U, S);
      // The mnemonic takes the caption's place above the box, since the left column is needed for
      // the timer number from slotB. The right column shows the set value from slotA, formatted
      // according to attribute bit 0x80.
      c.TextInRect(captionBand, mnemonic, 0);
      c.TextInRect({P, Q, U, S}, Format("T%d", int(uint16_t(second.slotB))), 0);
      char value[32] = {};
      OperandWordToStr(value, (second.attrs & 0x80) != 0, true, uint16_t(second.slotA));
      c.TextInRect({U, Q, R, S}, value, 0);
      break;
    }
    case pbCounter: {
      // A counter shows two lines half a cell apart, its number from slotB and then its "PV:"
      // value. Neither the caption nor the mnemonic is drawn.
      const int top = Q + Quarter(CH);
      c.TextInRect({P, top, U, top + Half(CH)}, Format("C%d", int(uint16_t(second.slotB))), 0);
      const int top2 = top + Half(Ht);
      c.TextInRect({P, top2, U, top2 + Half(CH)}, "PV:", 0);
      c.TextInRect({U, top2, R, top2 + Half(CH)}, BoxOperand(net, row, column, 0), 0);
      break;
    }
    case pbEnd:
      c.TextInRect({P, Q, R, S}, mnemonic, 0);
      break;
    case pbNoOperand:
      // The caption is replaced by the second cell's kind in at least two digits, so 7 appears as
      // "07".
      c.TextInRect(captionBand, Format("%02d", int(second.kind)), 0);
      c.TextInRect({P, Q, R, S}, mnemonic, 0);
      break;
    default:
      break;
  }
}

// Draws kinds pbFrom and pbTo as a five-cornered arrow pointing right and centred on the rung. The
// mnemonic fills the left half and the element named by slotA the right. The pen and brush are
// expected to be set already by PaintFunctionBox.
void PaintArrowBox(TLadderPicture& p, const TTvNet& net, int row, int column, const TFunData& data,
                   uint8_t kind, const TCellGeometry& g) {
  TLadderCanvas& c = p.Canvas;
  const TTvEditConfig& cfg = p.Config;
  const int W = cfg.CellWidth, H = cfg.TextHeight, Ht = cfg.CellHeight, y0 = g.RungY;
  const int left = g.CellRect.Left, Rc = g.CellRect.Right;
  // The arrow is taller when comments or register values are switched on.
  const int half = (cfg.ViewDeviceQ || cfg.ViewRegData) ? Half(H) : Quarter(H);
  const int P = left + Quarter(W), Q = y0 - half, R = Rc - Quarter(W), S = y0 + half, U = Half(P + R);
  const int tip = R - Eighth(W);
  const NodeCell& origin = net.Rows[size_t(row)].cells[column];
  const NodeCell& second = net.Rows[size_t(row)].cells[column + 1];
  // pbFrom has its wire on the right, as the start of a line, and pbTo on the left, as the end of
  // one.
  if (kind == pbFrom)
    c.Line(R, y0, Rc, y0);
  else
    c.Line(left, y0, P, y0);
  c.Stroke({{{P, Q}, {tip, Q}, {R, y0}, {tip, S}, {P, S}, {P, Q}}});
  c.SetFont(p.CommentFont, cfg.LadderFont.Color);
  c.TextInRect({P, Q, U, S}, Mnemonic(data), 0);
  c.TextInRect({U, Q, R, S}, RefText(uint16_t(second.slotA)), 0);
  // The vertical links are kept in the cell on the wire's side: the second cell for pbFrom, the
  // origin for pbTo.
  const NodeCell& carrier = kind == pbFrom ? second : origin;
  if (carrier.links & (quillcore::lkBoxDown | quillcore::lkBoxUp)) {
    // The link is a double line. With LineUnit 1 it runs 1 and 3 pixels before the end of the
    // second cell for pbFrom, and 0 and 2 pixels after the left edge for pbTo.
    const int x1 = kind == pbFrom ? left + 2 * W - Units(p, 1) : left;
    const int x2 = kind == pbFrom ? left + 2 * W - Units(p, 3) : left + Units(p, 2);
    for (int x : {x1, x2}) c.Line(x, y0, x, y0 + Ht);
  }
}

// Draws the step kinds, all with a wire on the left. pbStepEnd stops after its mnemonic, while
// pbStep and pbInitialStep go on to the right wire, the link down and the element from slotA.
void PaintStepBox(TLadderPicture& p, const TTvNet& net, int row, int column, const TFunData& data,
                  uint8_t kind, const TCellGeometry& g) {
  TLadderCanvas& c = p.Canvas;
  const TTvEditConfig& cfg = p.Config;
  const int W = cfg.CellWidth, H = cfg.TextHeight, Ht = cfg.CellHeight, y0 = g.RungY;
  const int left = g.CellRect.Left, Rc = g.CellRect.Right;
  const int P = left + Quarter(W), Q = g.InnerRect.Top + Quarter(H), R = Rc - Quarter(W),
            S = g.InnerRect.Bottom;
  const int U = Half(P + R);
  auto rect = [&c, &cfg](const TRect& r) {
    c.FillRect(r, cfg.BackColor);
    c.Stroke({{{r.Left, r.Top}, {r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left, r.Bottom}, {r.Left, r.Top}}});
  };
  c.Line(left, y0, P, y0);
  if (kind == pbStepEnd) {
    rect({P, Q, R, S});
    c.SetFont(p.CommentFont, cfg.LadderFont.Color);
    c.TextInRect({P, Q, R, S}, Mnemonic(data), 0);
    return;
  }
  const NodeCell& second = net.Rows[size_t(row)].cells[column + 1];
  c.Line(R, y0, Rc, y0);
  // The link leaves the bottom of the body one cell width from the left and ends at the rung of
  // the row below.
  if (second.links & quillcore::lkStepDown) c.Line(left + W, S, left + W, y0 + Ht);
  rect({P, Q, R, S});
  // An initial step gets a second frame 2 units inside the first. It must follow the outer one,
  // whose fill would erase it.
  if (kind == pbInitialStep) rect({P + Units(p, 2), Q + Units(p, 2), R - Units(p, 2), S - Units(p, 2)});
  c.SetFont(p.CommentFont, cfg.LadderFont.Color);
  c.TextInRect({P, Q, U, S}, Mnemonic(data), 0);
  c.TextInRect({U, Q, R, S}, RefText(uint16_t(second.slotA)), 0);
}

}  // namespace

// The configuration, canvas and PLC are held by reference and must outlive the picture. The fonts
// are built once and kept as members because TLadderCanvas::SetFont recognises a font by its
// address.
TLadderPicture::TLadderPicture(const TTvEditConfig& config, TLadderCanvas& canvas, TTvPLC& plc, bool running)
    : Config(config),
      Canvas(canvas),
      Plc(plc),
      Running(running),
      LadderFont(LadderQFont(config.LadderFont)),
      CommentFont(LadderQFont(config.CommentFont)) {}

void DrawLadderBackground(TLadderPicture& p, int width, int height, bool mainProgram) {
  TLadderCanvas& c = p.Canvas;
  const TTvEditConfig& cfg = p.Config;
  c.FillRect({0, 0, width, height}, cfg.BackColor);
  // The grey band ends 8 units left of the rail, and scrolling right by Sx narrows it. With
  // LeftMargin 60, LineUnit 1 and Sx 10 it ends at 42 and the rail position is 50.
  const int band = cfg.LeftMargin - p.Sx - Units(p, 8);
  c.FillRect({0, 0, band, height}, clBtnFace);
  c.SetPen(kGrey);
  c.Line(band, 0, band, height);
  // The two power rails turn red while the controller runs. The pen goes back to the line colour
  // afterwards.
  c.SetPen(p.Running ? kRed : cfg.LineColor);
  const int rail = cfg.LeftMargin - p.Sx;
  c.Line(rail - Units(p, 1), 0, rail - Units(p, 1), height);
  // The second rail tells the kinds of program apart: 2 units left of the rail position for the
  // main program, 4 for any other.
  const int second = rail - Units(p, mainProgram ? 2 : 4);
  c.Line(second, 0, second, height);
  c.SetPen(cfg.LineColor);
  std::vector<QPoint> dots;
  // A cell size of zero would divide by zero in the remainder below or keep the loops from
  // advancing. The first dot row starts at or above the canvas to stay in step with the cells: Sy
  // 50 and CellHeight 40 start at -10, then 30.
  if (cfg.CellHeight > 0 && cfg.CellWidth > 0)
    for (int y = -(p.Sy % cfg.CellHeight); y < height; y += cfg.CellHeight)
      for (int x = rail; x < width; x += cfg.CellWidth) dots.emplace_back(x, y);
  c.Pixels(dots, cfg.LadderFont.Color);
}

void DrawNetNumber(TLadderPicture& p, int rowOffset, int netIndex) {
  TLadderCanvas& c = p.Canvas;
  const TTvEditConfig& cfg = p.Config;
  c.SetFont(p.CommentFont, cfg.CommentFont.Color);
  const AnsiString text = Format("N%03d", netIndex);
  const int left = -p.Sx + Units(p, 1);
  const int top = rowOffset * cfg.CellHeight - p.Sy + Units(p, 1);
  const int right = cfg.LeftMargin - p.Sx - Units(p, 8);
  // The box is two text lines high although only one is written, so the number stands in its upper
  // half.
  const int bottom = top + 2 * c.TextHeight(text) + Units(p, 1);
  c.SetPen(cfg.HeaderPenColor);
  // The brush also becomes the background of the number's text. It stays set afterwards, so the
  // cell painters choose their own.
  c.SetBrush(clInfoBk);
  c.FillRect({left, top, right, bottom + Units(p, 1)});
  c.Stroke({{{left, top},
             {right, top},
             {right, bottom + Units(p, 1)},
             {left, bottom + Units(p, 1)},
             {left, top}}});
  c.TextOut(left + Units(p, 1), top + Units(p, 1), text);
}

void DrawNetCells(TLadderPicture& p, int rowOffset, const TTvNet& net, TStrings* refs) {
  const TTvEditConfig& cfg = p.Config;
  // A narrow network has fewer columns, and the cells beyond them are not painted.
  const int columns = IsWideNet(net) ? quillcore::kColumns : quillcore::kNarrowColumns;
  // From the bottom up, as the window draws: a link down stays over the row below.
  for (int i = int(net.RowCount) - 1; i >= 0; --i)
    for (int j = 0; j < columns; ++j) {
      const int x = cfg.LeftMargin + j * cfg.CellWidth - p.Sx;
      const int y = cfg.CellHeight * (rowOffset + i) - p.Sy;
      const NodeCell& cell = net.Rows[size_t(i)].cells[j];
      // A function box covers several cells but is painted once, from its origin. Its other cells
      // are skipped, since treating them as elements would clear parts of the box.
      if (IsInstructionCell(cell)) {
        if (IsBoxOrigin(cell)) PaintFunctionBox(p, net, i, j, x, y);
      } else {
        PaintElement(p, net, i, j, x, y, refs);
      }
    }
}

// Paints one cell in layers: cleared face, closing line, symbol, operand text, then the link down.
// Each layer may overlap the one before, so the order matters.
void PaintElement(TLadderPicture& p, const TTvNet& net, int row, int column, int x, int y, TStrings* refs) {
  TLadderCanvas& c = p.Canvas;
  const TTvEditConfig& cfg = p.Config;
  const NodeCell& cell = net.Rows[size_t(row)].cells[column];
  const TCellGeometry g = GeometryOf(CellRectAt(x, y, cfg), cfg.TextHeight);
  // The cell's face is cleared as the window clears it: the number box's text
  // may reach into the first column.
  c.FillRect(g.CellRect.Inflated(-1), cfg.BackColor);
  c.SetPen(cfg.LineColor);
  // The last column also draws its part of the vertical line that closes the network on the right.
  // Which column that is depends on the network.
  if (column == LastColumnOf(net))
    c.Line(g.InnerRect.Right, g.CellRect.Top, g.InnerRect.Right, g.CellRect.Bottom);
  const TElementShape shape = ElementShapeOf(cell.kind, g, cfg.MarkSize, false);
  for (const TStroke& s : shape.Lines) c.Stroke(s);
  for (const TArc& a : shape.Arcs) c.Arc(a);
  for (const TStroke& s : shape.Marks) c.Stroke(s);
  if (HasOperandText(cell.kind)) {
    // The brush is the background behind the operand text, and DrawNetNumber leaves it in the
    // number box's colour.
    c.SetBrush(cfg.BackColor);
    PaintOperandText(p, uint16_t(cell.slotA), g.InnerRect, g.SymRect, refs);
  }
  c.SetPen(cfg.LineColor);
  // Either link gives the same line along the cell's left edge, from this rung to the rung one row
  // below.
  if (cell.links & (quillcore::lkStepDown | quillcore::lkDown))
    c.Line(x, g.RungY, x, g.RungY + cfg.CellHeight);
}

void PaintOperandText(TLadderPicture& p, uint16_t operand, const TRect& inner, const TRect& symbol,
                      TStrings* refs) {
  TLadderCanvas& c = p.Canvas;
  const TTvEditConfig& cfg = p.Config;
  // An operand without a number and one that has no text both show as "?".
  const AnsiString text = operand == kNoOperand ? AnsiString("?") : RefText(operand);
  c.SetFont(p.LadderFont, cfg.LadderFont.Color);
  PaintTextColor(p, csNormal, cfg.LadderFont.Color);
  c.TextInRect({inner.Left, inner.Top, inner.Right, symbol.Top}, text, 0);
  if (cfg.ViewDeviceQ) {
    // The comment is looked up by the displayed text, so the "?" of an absent operand is searched
    // for like any other name.
    if (const TvDocInf* doc = p.Plc.FindDoc(text); doc != nullptr && !doc->Comment.empty()) {
      c.SetFont(p.CommentFont, cfg.CommentFont.Color);
      char line1[40] = {}, line2[40] = {};
      // At most 16 bytes of the comment are used, which is eight double-byte characters, split
      // over two lines of half the comment height each.
      DecomposeStr(doc->Comment.substr(0, 16).c_str(), line1, line2);
      const int top = inner.Top + cfg.TextHeight, mid = top + Half(cfg.CommentHeight);
      c.TextInRect({inner.Left, top, inner.Right, mid}, line1, 0);
      c.TextInRect({inner.Left, mid, inner.Right, inner.Bottom}, line2, 0);
    }
  }
  // Collects the bit elements on show, each once. An operand that BitAddrToStr cannot turn into a
  // bit address is left out, and a null refs turns collecting off.
  if (refs != nullptr && (p.Running || cfg.ViewRegData)) {
    char ref[16] = {};
    if (BitAddrToStr(ref, operand) && refs->IndexOf(ref) < 0) refs->Add(ref);
  }
}

void PaintFunctionBox(TLadderPicture& p, const TTvNet& net, int row, int column, int x, int y) {
  const NodeCell& origin = net.Rows[size_t(row)].cells[column];
  const TFunData* data = BoxDataOf(origin);
  // An unknown instruction draws nothing. An origin in the last column is also refused, because
  // the painters read the cell to its right.
  if (data == nullptr || column + 1 >= quillcore::kColumns) return;
  const uint8_t kind = data->captionKind;
  const TTvEditConfig& cfg = p.Config;
  const TCellGeometry g =
      GeometryOf(BoxRectAt(x, y, BoxWidth(*data), BoxHeight(*data), false, cfg), cfg.TextHeight);
  // Clears the whole box and sets the pen and brush here once; the three painters below rely on
  // that and set only fonts and text colours.
  p.Canvas.FillRect(g.CellRect.Inflated(-1), cfg.BackColor);
  p.Canvas.SetPen(cfg.LineColor);
  p.Canvas.SetBrush(cfg.BackColor);
  switch (kind) {
    case pbOneOperand:
    case pbOperandList:
    case pbSetReset:
    case pbTimer:
    case pbCounter:
    case pbEnd:
    case pbNoOperand:
    case pbCompare:
      PaintGeneralBox(p, net, row, column, *data, kind, g);
      break;
    case pbFrom:
    case pbTo:
      PaintArrowBox(p, net, row, column, *data, kind, g);
      break;
    case pbStepEnd:
    case pbInitialStep:
    case pbStep:
      PaintStepBox(p, net, row, column, *data, kind, g);
      break;
    default:  // 12, 13, 14 and above 15 leave their cells empty
      break;
  }
}

// The selected states change the brush as well, so the text's background is coloured too. Other
// states leave the brush alone, and the caller must have set it.
void PaintTextColor(TLadderPicture& p, uint16_t state, TColor color) {
  if (state == csCursorOverwrite || state == csSelected) {
    p.Canvas.SetFontColor(p.Config.SelTextColor);
    p.Canvas.SetBrush(p.Config.SelBackColor);
  } else {
    p.Canvas.SetFontColor(color);
  }
}

QImage PaintNetPicture(const TTvSection& unit, const TNetPictureLayout& layout, const TTvEditConfig& config,
                       TTvPLC& plc, bool running) {
  // Without rows or with an empty size there is nothing to paint on, so callers must expect a null
  // image.
  if (layout.Rows <= 0 || layout.Width <= 0 || layout.Height <= 0) return {};
  QImage image(layout.Width, layout.Height, QImage::Format_RGB32);
  QPainter painter(&image);
  const QPalette palette = QGuiApplication::palette();
  TLadderCanvas canvas(painter, palette);
  // The scroll origin stays at 0, 0, so the layout's row offsets count from the top of the image.
  TLadderPicture p(config, canvas, plc, running);
  DrawLadderBackground(p, layout.Width, layout.Height, unit.IsMain);
  // Nets, RowOffsets and NetIndexes run in parallel, one entry per network.
  for (size_t i = 0; i < layout.Nets.size(); ++i) {
    DrawNetNumber(p, layout.RowOffsets[i], layout.NetIndexes[i]);
    DrawNetCells(p, layout.RowOffsets[i], *layout.Nets[i], nullptr);
  }
  return image;
}
