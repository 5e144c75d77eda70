// Function boxes: the outline by the instruction's box kind, pins and their
// labels, caption and mnemonic, the operands with their comments, values and
// monitoring, and the hex value hint beside the box under the mouse.
#include <QFontMetrics>
#include <QScrollBar>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "editor/LadderCanvas.h"
#include "editor/TFormLadderEdit.h"
#include "editor/core/LadderRows.h"
#include "editor/core/OperandTexts.h"
#include "editor/dialogs/THintBox.h"
#include "model/OperandHelpers.h"
#include "platform/Gbk.h"
#include "quillcore/Quillcore18.h"
#include "tvplcdb/FunDB.h"
#include "tvplcdb/SystemVectorDB.h"
#include "tvutil/HexText.h"
#include "tvutil/OperandRef.h"
#include "tvwin/PaintPanel.h"

using quillcore::NodeCell;

namespace {

// The low byte is red and the high byte blue: 0x0000FF is pure red, and 0xEDFAFA is red FA, green
// FA, blue ED.
constexpr TColor kRed = 0x0000FF;
constexpr TColor kYellow = 0x00FFFF;  // an instruction the simulator lacks
constexpr TColor kIvory = 0xEDFAFA;
constexpr uint8_t kLabelFunction = 65;  // LBL
constexpr uint8_t kRtiFunction = 69;    // RTI
// T5 has bit address 512 + 5 = 517 and C5 has 768 + 5 = 773. The two bases are 256 apart, so timer
// number 256 would already land on the address of C0.
constexpr uint16_t kTimerBits = 512;    // element addresses of the T contacts
constexpr uint16_t kCounterBits = 768;  // and of the C contacts

// Box kinds of the instruction records (how a box is drawn).
enum TBoxKind : uint8_t {
  bkOneOperand = 0,
  bkOperandList = 1,
  bkFrom = 2,
  bkTo = 3,
  bkStepEnd = 4,
  bkSetReset = 5,
  bkTimer = 6,
  bkCounter = 7,
  bkEnd = 8,
  bkNoOperand = 9,
  bkInitialStep = 10,
  bkStep = 11,
  bkTextDefinition = 14,
  bkCompare = 15,
};

// The length is capped at 16, so a mnemonic that fills those bytes without a closing zero is still
// read correctly.
AnsiString Mnemonic(const TFunData& data) { return AnsiString(data.mnemonic, strnlen(data.mnemonic, 16)); }

bool Flag(const NodeCell& cell, uint8_t flag) { return (cell.flags & flag) != 0; }

}  // namespace

// One operand of a box as it is shown: its text in its rectangle, where its
// comment and value go, the hint limits, and what the box kind allows.
struct TFormLadderEdit::TOperandPlace {
  AnsiString Text;
  TRect TextRect;
  int TextAlign = 0;
  TRect CommentRect;
  int CommentAlign = 0;
  TRect ValueRect;
  // The two limits are the rows between which the mouse must be for the hint to appear; HintTop is
  // the row where the hint window is placed.
  int HintTopLimit = 0, HintTop = 0, HintBottomLimit = 0;
  int Param = 0;          // the operand's index for the engine
  int Words = -1;         // its length when the kind fixes it; -1: ask the engine
  int32_t Attribute = 0;  // a real constant's 32-bit pattern
  // When the operand is a bit that is on, its text is drawn a second time in red over the first.
  bool RedWhenOn = false;
  // The monitor list is rebuilt as soon as this operand is added, before its status and value are
  // read.
  bool RebuildNow = false;
  bool HintForConstants = false;
  bool HexLine = true;           // a bit operand's hint has no hex line
  bool OnlyWithRegData = false;  // comment, value and hint only while register values are shown
  bool AlwaysMonitor = false;    // one-operand boxes: monitored and valued whenever connected
  bool Hint = true;              // the mouse is over the part the hint belongs to
};

// Gives "?" both when the engine fails and when it returns an empty text, so there is something to
// draw either way. The attribute is written in these cases too and is 0 unless the engine has set
// it.
bool TFormLadderEdit::OperandText(int index, AnsiString& text, int32_t* attribute) const {
  char buf[300] = {};
  int32_t attr = 0;
  const bool ok =
      GetParaStrToDispAR(CurNet->Rows.data(), CurRow, CurCol, uint8_t(index), buf, &attr) && buf[0];
  text = ok ? AnsiString(buf) : AnsiString("?");
  if (attribute != nullptr) *attribute = attr;
  return ok;
}

bool TFormLadderEdit::BitIsOn(uint16_t bitAddr) const { return (ElementStatus(bitAddr) & 1) != 0; }

// The order matters: the unsupported colour replaces ivory and also applies in states other than
// normal. If neither test holds, the brush stays as it was.
void TFormLadderEdit::FillBoxBrush(uint16_t state, bool unsupported) {
  if (state == csNormal) canvas_->SetBrush(kIvory);
  if (unsupported) canvas_->SetBrush(kYellow);
}

// Draws the box that starts at the current cell; CurNet, CurRow, CurCol, CurCell, CellX and CellY
// must already be set. Cells that are no box origin, and codes the function table does not know,
// draw nothing. The geometry goes into members because the routine for each box kind reads it from
// there.
void TFormLadderEdit::DrawFunctionBox(uint16_t state) {
  const NodeCell& origin = *CurCell;
  if (!IsBoxOrigin(origin)) return;
  const TFunData* data = FunDB.GetFunDataByNodeCode(Flag(origin, quillcore::cfSpecial), origin.kind);
  if (data == nullptr) return;
  const uint8_t kind = data->captionKind;
  // One byte packs two sizes: bits 4 and 5 give the first and the low four bits the second, so
  // 0x23 is passed on as 2 and 3.
  const TCellGeometry g = GeometryOf(BoxRectAt(CellX, CellY, (data->boxSize >> 4) & 3, data->boxSize & 0x0F,
                                               kind == bkTextDefinition, config_),
                                     config_.TextHeight);
  CellRect = g.CellRect;
  InnerRect = g.InnerRect;
  CellCenter = g.CellCenter;
  SymRect = g.SymRect;
  RungY = g.RungY;

  bool unsupported = false;
  uint16_t background = state;
  if (Simulating()) {
    int column = 0, row = 0;
    // An unsupported instruction is not tested for the stop position, so it keeps the background
    // of its state. Otherwise a stop column of 5 marks the box whose origin is in column 4.
    if (!host_.simulator->IsSimuFunctionSupported(data->code))
      unsupported = true;
    else if (host_.simulator->IsStepStopIn(*CurNet) && host_.simulator->StopPosition(column, row) &&
             column - 1 == CurCol && row == CurRow)
      background = csSimuStop;  // a box's stop column lies one right of its origin
  }
  DrawCellBackground(background);
  // The arrow, step and step-end routines choose no font themselves and rely on this one; the
  // generic and text definition routines switch fonts as they go.
  canvas_->SetFont(commentFont_, config_.CommentFont.Color);
  SetTextColor(state, config_.CommentFont.Color);

  switch (kind) {
    case bkFrom:
    case bkTo:
      DrawArrowBox(state, *data, kind);
      break;
    case bkStepEnd:
      DrawStepEndBox(state, *data);
      break;
    case bkInitialStep:
    case bkStep:
      DrawStepBox(state, *data, kind);
      break;
    case bkTextDefinition:
      DrawTextDefinitionBox(state, *data, unsupported);
      break;
    case bkOneOperand:
    case bkOperandList:
    case bkSetReset:
    case bkTimer:
    case bkCounter:
    case bkEnd:
    case bkNoOperand:
    case bkCompare:
      DrawGenericBox(state, *data, kind, unsupported);
      break;
    default:
      break;
  }
}

// Draws pins, outline and caption for the kinds that share one layout, then branches to the
// operands of the kind. The outline comes before the texts, so anything it fills lies beneath
// them.
void TFormLadderEdit::DrawGenericBox(uint16_t state, const TFunData& data, uint8_t kind, bool unsupported) {
  TLadderCanvas& c = *canvas_;
  const int W = config_.CellWidth, H = config_.TextHeight, CH = config_.CommentHeight,
            CW = config_.CommentWidth;
  const int Ht = config_.CellHeight, y0 = RungY;
  const int Lc = CellRect.Left, Rc = CellRect.Right;
  // P, Q, R and S are the left, top, right and bottom edges of the box and U is the divider
  // between name and operand. With a cell width of 40, P is 20 and U is 50 to the right of the
  // cell's left edge, so the name part is 30 wide.
  const int P = Lc + Half(W), Q = InnerRect.Top + Quarter(H), R = Rc - Half(W), S = InnerRect.Bottom;
  const int U = Lc + W + Quarter(W);
  // These two members must be set before an operand is placed, since the placing routines, the
  // timer and counter routines and the hint all read them.
  BoxRect = {P, Q, R, S};
  BoxSplitX = U;

  c.SetFont(ladderFont_, config_.LadderFont.Color);
  SetTextColor(state, config_.InPinColor);
  // Pin 0 lies on the rung and each further pin one cell height below it, for inputs and outputs
  // alike.
  for (int j = 0; j < data.inputCount; ++j) {
    const int y = y0 + j * Ht;
    c.Line(Lc, y, P, y);
    DrawTextBox(FunDB.GetFunInTagStr(&data, j), 0, InnerRect.Left, y - Quarter(CW), P, y + Quarter(CW));
  }
  SetTextColor(state, config_.OutPinColor);
  for (int i = 0; i < data.outputCount; ++i) {
    const int y = y0 + i * Ht;
    c.Line(R, y, Rc, y);
    DrawTextBox(FunDB.GetFunOutTagStr(&data, i), 0, R, y - Quarter(CW), InnerRect.Right, y + Quarter(CW));
  }
  FillBoxBrush(state, unsupported);
  if (kind == bkCompare) {
    // A compare box is two facing brackets instead of a closed outline.
    c.Stroke({{{P + Half(CH), Q}, {P, Q}, {P, S}, {P + Half(CH), S}}});
    c.Stroke({{{R - Half(CH), Q}, {R, Q}, {R, S}, {R - Half(CH), S}}});
  } else {
    c.RoundRect(BoxRect);
  }
  c.SetFont(commentFont_, config_.CommentFont.Color);
  SetTextColor(state, config_.LadderFont.Color);

  const NodeCell& origin = *CurCell;
  const NodeCell& second = CurNet->Rows[size_t(CurRow)].cells[CurCol + 1];
  // Which cell carries the double and pulse flags depends on the kind: for these two it is the
  // origin, for the others its right neighbour.
  const NodeCell& flags = (kind == bkSetReset || kind == bkNoOperand) ? origin : second;
  const AnsiString caption =
      FunDB.GetFunCaptionByDB(&data, Flag(flags, quillcore::cfDouble), Flag(flags, quillcore::cfPulse));
  const AnsiString mnemonic = Mnemonic(data);
  // The caption band is centred on the top edge of the box, half above it and half below.
  const int capTop = Q - Quarter(CW), capBottom = Q + Quarter(CW);

  switch (kind) {
    case bkOneOperand: {
      TOperandPlace place;
      OperandText(0, place.Text, &place.Attribute);
      if (second.kind == kLabelFunction && SystemVectorDB.IsSystemVector(place.Text))
        c.RoundRect({P + 1, Q + 1, R - 1, S - 1});
      c.Line(U, Q, U, S);
      DrawTextBox(caption, 0, P, capTop, U, capBottom);
      DrawTextBox(mnemonic, 0, P, Q, U, S);
      SetSplitOperand(place);
      // One chained assignment turns on four switches, so this kind shows a lit bit in red,
      // rebuilds the monitor list at once, gives hints for constants and is monitored even while
      // register values are hidden.
      place.RedWhenOn = place.RebuildNow = place.HintForConstants = place.AlwaysMonitor = true;
      PresentOperand(place);
      break;
    }
    case bkOperandList:
      DrawTextBox(caption, 0, P, capTop, R, capBottom);
      // The first line starts a quarter of the comment height below the top edge. DrawOperandList
      // moves both members on, so they have to be set anew for each box.
      BoxLineTop = Q + Quarter(CH);
      BoxLineBottom = BoxLineTop + Half(CH);
      DrawOperandList(data, nullptr);
      break;
    case bkCompare: {
      // The caption's number and suffixes on the first line, its name on the second.
      const size_t dot = caption.find('.');
      // The dot stays with the first part: "12.AB" gives "12." and "AB". Without a dot the first
      // label is empty and the whole caption goes to the second line.
      const AnsiString labels[2] = {dot == AnsiString::npos ? AnsiString() : caption.substr(0, dot + 1),
                                    dot == AnsiString::npos ? caption : caption.substr(dot + 1)};
      // The line has no height of its own here, so the first label and operand sit on the top edge
      // and the second pair half a cell height lower.
      BoxLineTop = BoxLineBottom = Q;
      DrawOperandList(data, labels);
      break;
    }
    case bkSetReset: {
      c.Line(U, Q, U, S);
      DrawTextBox(caption, 0, P, capTop, U, capBottom);
      DrawTextBox(mnemonic, 0, P, Q, U, S);
      TOperandPlace place;
      SetSplitOperand(place);
      place.OnlyWithRegData = true;
      // The operand can be a word or a single bit. A word's text comes from the engine and its
      // length from the double flag, 2 or 1. A bit's text is made from the element address in
      // slotA; it turns red when on, and its hint shows no more than the comment.
      if (second.attrs & quillcore::saAWide) {  // a word operand
        OperandText(0, place.Text, &place.Attribute);
        place.Words = Flag(origin, quillcore::cfDouble) ? 2 : 1;
        place.RebuildNow = true;
      } else {
        place.Text = ElementOperandText(uint16_t(second.slotA));
        place.RedWhenOn = true;
        place.HexLine = false;
      }
      PresentOperand(place);
      break;
    }
    case bkTimer:
      DrawTimerBox(state, data);
      break;
    case bkCounter:
      DrawCounterBox(state, data);
      break;
    case bkEnd:
      DrawTextBox(mnemonic, 0, P, Q, R, S);
      break;
    case bkNoOperand:
      // RTI gets a second outline one pixel inside the first.
      if (second.kind == kRtiFunction) c.RoundRect({P + 1, Q + 1, R - 1, S - 1});
      DrawTextBox(caption, 0, P, capTop, U, capBottom);
      DrawTextBox(mnemonic, 0, P, Q, R, S);
      break;
    default:
      break;
  }
}

// Draws one label and one operand per line, starting at the line the caller has put into
// BoxLineTop and BoxLineBottom and moving both down half a cell height each time. If lineLabels is
// given it must hold two entries; later lines then get an empty label. With null the labels come
// from the function table.
void TFormLadderEdit::DrawOperandList(const TFunData& data, const AnsiString* lineLabels) {
  const int Ht = config_.CellHeight;
  for (int j = 0; j < data.paramCount; ++j) {
    const AnsiString label =
        lineLabels != nullptr ? (j < 2 ? lineLabels[j] : AnsiString()) : FunDB.GetFunParaTagStr(&data, j);
    canvas_->SetFontColor(config_.LadderFont.Color);
    DrawTextBox(label, 0, BoxRect.Left, BoxLineTop, BoxSplitX, BoxLineBottom);
    PresentOperand(ListOperand(j));
    BoxLineTop += Half(Ht);
    BoxLineBottom += Half(Ht);
  }
}

// Builds the place for an operand on the current text line, so the line members must be set first.
// Comment and value go half a comment height lower: with a height of 16 and a line from 100 to 108
// they take 108 to 116. The comment may use the whole box width, the value just the part right of
// the divider.
TFormLadderEdit::TOperandPlace TFormLadderEdit::ListOperand(int param) {
  const int CH = config_.CommentHeight;
  const int top = BoxLineTop, bottom = BoxLineBottom;
  TOperandPlace place;
  OperandText(param, place.Text, &place.Attribute);
  place.Param = param;
  place.TextRect = {BoxSplitX, top, BoxRect.Right, bottom};
  place.CommentRect = {BoxRect.Left, top + Half(CH), BoxRect.Right, bottom + Half(CH)};
  place.ValueRect = {BoxSplitX, top + Half(CH), BoxRect.Right, bottom + Half(CH)};
  place.HintTopLimit = top;
  place.HintBottomLimit = bottom + Half(CH);
  place.HintTop = top + Half(CH);
  place.RebuildNow = place.HintForConstants = place.OnlyWithRegData = true;
  return place;
}

// Fills in the rectangles and hint rows for a box with one divider, using BoxRect and BoxSplitX.
// Text, length and switches are left to the caller.
void TFormLadderEdit::SetSplitOperand(TOperandPlace& place) const {
  const int CH = config_.CommentHeight;
  const int U = BoxSplitX, Q = BoxRect.Top, R = BoxRect.Right, S = BoxRect.Bottom;
  place.TextRect = {U, Q, R, S};
  place.CommentRect = {U, Q + 10, R, S + 10};
  place.ValueRect = {U, Q + Half(CH), R, S + Half(CH)};
  place.HintTopLimit = Q;
  place.HintBottomLimit = S;
  place.HintTop = Half(Q + S) + 5;
}

// The left part holds the timer and the right part its preset. The contact bit is handled here by
// its address, while the current value and the preset go through PresentOperand as two separate
// operands.
void TFormLadderEdit::DrawTimerBox(uint16_t, const TFunData& data) {
  TLadderCanvas& c = *canvas_;
  const int CH = config_.CommentHeight, CW = config_.CommentWidth;
  const int P = BoxRect.Left, Q = BoxRect.Top, R = BoxRect.Right, S = BoxRect.Bottom, U = BoxSplitX;
  const NodeCell& second = CurNet->Rows[size_t(CurRow)].cells[CurCol + 1];
  const int number = uint16_t(second.slotB);
  c.Line(U, Q, U, S);
  DrawTextBox(Mnemonic(data), 0, P, Q - Quarter(CW), U, Q + Quarter(CW));
  const AnsiString name = Format("T%d", number);
  DrawTextBox(name, 0, P, Q, U, S);
  if (Connected() && !ChangedInRunEdit(*CurNet)) {
    char bit[16] = {};
    // The contact has to be on the monitor list for its status to be followed; the name is then
    // drawn again in red if the bit is on.
    if (BitAddrToStr(bit, uint16_t(kTimerBits + number))) AddMonitorRef(bit);
    if (BitIsOn(uint16_t(kTimerBits + number))) {
      const TColor was = c.FontColor();
      c.SetFontColor(kRed);
      DrawTextBox(name, 0, P, Q, U, S);
      c.SetFontColor(was);
    }
  }
  // Param stays 0 and Words stays -1, so the length used for the timer's value is the one the
  // engine gives for operand 0, the same as for the preset.
  TOperandPlace timer;
  timer.Text = name;
  timer.TextRect = {P, Q, U, S};
  timer.CommentRect = {CellRect.Left, Q + Half(CH), U, S + Half(CH)};
  timer.CommentAlign = 1;
  timer.ValueRect = {P, Q + Half(CH), U, S + Half(CH)};
  timer.HintTopLimit = Q;
  timer.HintBottomLimit = S;
  timer.HintTop = Half(Q + S) + 5;
  // Both operands use the same hint rows, so the mouse column decides between them. With P at 100
  // and a comment width of 40, columns 100 to 140 belong to the timer and 141 onwards to the
  // preset. If both asked for the hint, the second would replace the first.
  timer.Hint = HintMouseX >= P && HintMouseX <= P + CW;
  PresentOperand(timer);

  TOperandPlace preset;
  char text[24] = {};
  // The preset is read from the cell itself, with saAConst telling whether slotA holds a constant;
  // a failed conversion shows "?".
  if (!OperandWordToStr(text, (second.attrs & quillcore::saAConst) != 0, true, uint16_t(second.slotA)))
    std::strcpy(text, "?");
  preset.Text = text;
  preset.Param = 0;
  preset.TextRect = {U, Q, R, S};
  preset.CommentRect = {U, Q + Half(CH), CellRect.Right, S + Half(CH)};
  preset.CommentAlign = 2;
  preset.ValueRect = {U, Q + Half(CH), R, S + Half(CH)};
  preset.HintTopLimit = Q;
  preset.HintBottomLimit = S;
  preset.HintTop = Half(Q + S) + 5;
  preset.HintForConstants = true;
  preset.Hint = HintMouseX > P + CW && HintMouseX <= R;
  PresentOperand(preset);
}

// Uses two text lines over the box: the counter's name with its value, then the preset. As with
// the timer, the contact bit is looked up by address and the name repeated in red when it is on.
void TFormLadderEdit::DrawCounterBox(uint16_t, const TFunData&) {
  const int CH = config_.CommentHeight, Ht = config_.CellHeight;
  const int P = BoxRect.Left, R = BoxRect.Right, U = BoxSplitX;
  const NodeCell& second = CurNet->Rows[size_t(CurRow)].cells[CurCol + 1];
  const int number = uint16_t(second.slotB);
  BoxLineTop = BoxRect.Top + Quarter(CH);
  BoxLineBottom = BoxLineTop + Half(CH);
  const int top = BoxLineTop, bottom = BoxLineBottom;
  const AnsiString name = Format("C%d", number);
  DrawTextBox(name, 0, P, top, U, bottom);
  if (Connected() && !ChangedInRunEdit(*CurNet)) {
    char bit[16] = {};
    if (BitAddrToStr(bit, uint16_t(kCounterBits + number))) AddMonitorRef(bit);
    if (BitIsOn(uint16_t(kCounterBits + number))) {
      const TColor was = canvas_->FontColor();
      canvas_->SetFontColor(kRed);
      DrawTextBox(name, 0, P, top, U, bottom);
      canvas_->SetFontColor(was);
    }
  }
  TOperandPlace counter;
  counter.Text = name;
  counter.TextRect = {P, top, U, bottom};
  counter.CommentRect = {P, top + Half(CH), R, bottom + Half(CH)};
  counter.ValueRect = counter.CommentRect;
  counter.HintTopLimit = top;
  counter.HintBottomLimit = bottom + Half(CH);
  counter.HintTop = top + Half(CH);
  PresentOperand(counter);

  // The line must move before the preset is drawn, because both the "PV:" label and ListOperand
  // take their rows from these members.
  BoxLineTop += Half(Ht);
  BoxLineBottom += Half(Ht);
  DrawTextBox("PV:", 0, P, BoxLineTop, U, BoxLineBottom);
  // The set value is the counter's operand 0 for the engine too: its length
  // there is one word for C16 and two for C32.
  PresentOperand(ListOperand(0));
}

// Draws an arrow-shaped box with the mnemonic in its left half and the operand in its right. The
// outline turns red while the operand's bit is on, provided the program is connected and the
// network has no pending run edit.
void TFormLadderEdit::DrawArrowBox(uint16_t state, const TFunData& data, uint8_t kind) {
  TLadderCanvas& c = *canvas_;
  const int W = config_.CellWidth, H = config_.TextHeight, Ht = config_.CellHeight, y0 = RungY;
  const int Lc = CellRect.Left, Rc = CellRect.Right;
  const NodeCell& origin = *CurCell;
  const NodeCell& second = CurNet->Rows[size_t(CurRow)].cells[CurCol + 1];
  const uint16_t operand = uint16_t(second.slotA);
  const bool on = Connected() && !ChangedInRunEdit(*CurNet) && BitIsOn(operand);
  // The arrow is taller while comments or register values are shown; it stays centred on the rung
  // in both cases.
  const int half = (config_.ViewDeviceQ || config_.ViewRegData) ? Half(H) : Quarter(H);
  const int P = Lc + Quarter(W), Q = y0 - half, R = Rc - Quarter(W), S = y0 + half;
  const int U = Half(P + R);
  ArrowX = R - Eighth(W);
  BoxRect = {P, Q, R, S};
  BoxSplitX = U;
  // A bkFrom box has its lead on the right and a bkTo box on the left, so each is wired on one
  // side.
  if (kind == bkFrom)
    c.Line(R, y0, Rc, y0);
  else
    c.Line(Lc, y0, P, y0);
  const TColor pen = c.Pen();
  if (on) c.SetPen(kRed);
  // The path runs along the top to ArrowX, out to the tip on the rung, back along the bottom and
  // up to its start.
  c.Stroke({{{P, Q}, {ArrowX, Q}, {R, y0}, {ArrowX, S}, {P, S}, {P, Q}}});
  c.SetPen(pen);
  DrawTextBox(Mnemonic(data), 0, P, Q, U, S);
  DrawTextBox(ElementOperandText(operand), 0, U, Q, R, S);
  c.SetPen(StatePenColor(state));
  // Double branch lines of stacked arrows.
  const NodeCell& carrier = kind == bkFrom ? second : origin;
  // The double line is on the same side as the lead, its two strokes two pixels apart. With a cell
  // width of 40 they are 79 and 77 from the left for bkFrom, and 0 and 2 for bkTo. Each reaches a
  // full cell height, so it meets the rung of the neighbouring row.
  const int x1 = kind == bkFrom ? Lc + 2 * W - 1 : Lc, x2 = kind == bkFrom ? Lc + 2 * W - 3 : Lc + 2;
  for (int x : {x1, x2}) {
    if (carrier.links & quillcore::lkBoxDown) c.Line(x, y0, x, y0 + Ht);
    if (carrier.links & quillcore::lkBoxUp) c.Line(x, y0, x, y0 - Ht);
  }
}

void TFormLadderEdit::DrawStepEndBox(uint16_t state, const TFunData& data) {
  TLadderCanvas& c = *canvas_;
  const int W = config_.CellWidth, H = config_.TextHeight;
  const int P = CellRect.Left + Quarter(W), Q = InnerRect.Top + Quarter(H), R = CellRect.Right - Quarter(W);
  const int S = InnerRect.Bottom;
  BoxRect = {P, Q, R, S};
  // The lead enters on the left and none leaves on the right.
  c.Line(CellRect.Left, RungY, P, RungY);
  FillBoxBrush(state, false);
  c.RoundRect(BoxRect);
  DrawTextBox(Mnemonic(data), 0, P, Q, R, S);
}

// Draws a step with its mnemonic and operand side by side. Unlike the generic kinds it does not
// use PresentOperand: it registers the operand, draws the comment and asks for the hint itself.
void TFormLadderEdit::DrawStepBox(uint16_t state, const TFunData& data, uint8_t kind) {
  TLadderCanvas& c = *canvas_;
  const int W = config_.CellWidth, H = config_.TextHeight, Ht = config_.CellHeight, y0 = RungY;
  const int Lc = CellRect.Left, Rc = CellRect.Right;
  const int P = Lc + Quarter(W), Q = InnerRect.Top + Quarter(H), R = Rc - Quarter(W), S = InnerRect.Bottom;
  const int U = Half(P + R);
  BoxRect = {P, Q, R, S};
  BoxSplitX = U;
  const NodeCell& second = CurNet->Rows[size_t(CurRow)].cells[CurCol + 1];
  const uint16_t operand = uint16_t(second.slotA);
  const bool on = Connected() && !ChangedInRunEdit(*CurNet) && BitIsOn(operand);
  c.Line(Lc, y0, P, y0);
  c.Line(R, y0, Rc, y0);
  // Joins the bottom of the box to the rung of the next row, one cell width in from the left.
  if (second.links & quillcore::lkStepDown) c.Line(Lc + W, S, Lc + W, y0 + Ht);
  if (on) {
    const TColor pen = c.Pen();
    c.SetPen(kRed);
    c.Frame2(BoxRect);
    c.SetPen(pen);
  }
  FillBoxBrush(state, false);
  c.RoundRect(BoxRect);
  // The initial step is told from an ordinary one by a second outline two pixels further in.
  if (kind == bkInitialStep) c.RoundRect({P + 2, Q + 2, R - 2, S - 2});
  c.SetPen(config_.LineColor);
  const AnsiString text = ElementOperandText(operand);
  DrawTextBox(Mnemonic(data), 0, P, Q, U, S);
  DrawTextBox(text, 0, U, Q, R, S);
  unsigned char type = 0;
  uint32_t number = 0;
  const bool parses = StrToType(text.c_str(), type, number);
  // The operand joins the monitor list while the controller runs, and then if its text converts to
  // a link name.
  if (Connected() && IsRun() && parses) {
    char link[16] = {};
    if (plc_.TypeToLinkStr(link, type, number)) AddMonitorRef(text);
  }
  const TvDocInf* doc = parses && config_.ViewDeviceQ ? plc_.FindDoc(text) : nullptr;
  if (doc != nullptr && !doc->Comment.empty()) {
    const TColor was = c.FontColor();
    c.SetFontColor(config_.CommentFont.Color);
    DrawTextBox(doc->Comment, 0, P, Q + 10, R, S + 10);
    c.SetFontColor(was);
  }
  // No value text is passed, so old contents of TextBuf are not shown. The comment is looked up
  // just when ViewDeviceQ is on; otherwise doc is null and a mouse over the box hides the hint.
  if (config_.ViewRegData) ShowValueHint(Q, Half(Q + S) + 5, doc, false, S);
}

// Draws the wide box of a text definition. It has no monitoring and no hint; the operand is text,
// on one line or split over two.
void TFormLadderEdit::DrawTextDefinitionBox(uint16_t state, const TFunData& data, bool unsupported) {
  TLadderCanvas& c = *canvas_;
  const int W = config_.CellWidth, H = config_.TextHeight, CW = config_.CommentWidth, Ht = config_.CellHeight;
  const int Lc = CellRect.Left, y0 = RungY;
  const int P = Lc + Half(W), Q = InnerRect.Top + Quarter(H), R = CellRect.Right - Half(W) + 3,
            S = InnerRect.Bottom;
  const int U = Lc + quillcore::kNarrowColumns * W - 2;
  BoxRect = {P, Q, R, S};
  BoxSplitX = U;
  c.SetFont(ladderFont_, config_.LadderFont.Color);
  SetTextColor(state, config_.InPinColor);
  for (int j = 0; j < data.inputCount; ++j) {
    c.Line(Lc, y0, P, y0);
    // The input label depends on the network's lock and block password rather than on the function
    // table.
    DrawTextBox(DefinitionPinLabel(CurNet->Locked, CurNet->BlockPassword), 0, InnerRect.Left,
                y0 - Quarter(CW), P, y0 + Quarter(CW));
  }
  SetTextColor(state, config_.OutPinColor);
  for (int i = 0; i < data.outputCount; ++i) {
    const int y = y0 + i * Ht;
    c.Line(R, y, CellRect.Right, y);
    DrawTextBox(FunDB.GetFunOutTagStr(&data, i), 0, R, y - Quarter(CW), InnerRect.Right, y + Quarter(CW));
  }
  FillBoxBrush(state, unsupported);
  c.RoundRect(BoxRect);
  // A locked network is marked by a second outline one pixel inside the first.
  if (CurNet->Locked) c.RoundRect({P + 1, Q + 1, R - 1, S - 1});
  c.SetFont(commentFont_, config_.CommentFont.Color);
  SetTextColor(state, config_.LadderFont.Color);
  const NodeCell& second = CurNet->Rows[size_t(CurRow)].cells[CurCol + 1];
  const int x = P + Quarter(W);
  DrawTextBox(
      FunDB.GetFunCaptionByDB(&data, Flag(second, quillcore::cfDouble), Flag(second, quillcore::cfPulse)), 1,
      x, Q - Quarter(CW), U, Q + Quarter(CW));
  AnsiString text, first, rest;
  OperandText(0, text);
  // The two parts are moved an eighth of a cell height up and down from the middle, so their lines
  // end up a quarter apart.
  if (SplitDefinitionText(text, first, rest)) {
    DrawTextBox(first, 1, x, Q - Eighth(Ht), R, S - Eighth(Ht));
    DrawTextBox(rest, 1, x, Q + Eighth(Ht), R, S + Eighth(Ht));
  } else {
    DrawTextBox(text, 1, x, Q, R, S);
  }
  c.Line(U, CellRect.Top, U, CellRect.Bottom);
}

// Shows one operand in fixed steps: text, comment, monitoring, value, hint. Each early return
// skips what follows, so the text is drawn in every case. The font colour is put back after each
// coloured text, as the next operand relies on it.
void TFormLadderEdit::PresentOperand(const TOperandPlace& place) {
  TLadderCanvas& c = *canvas_;
  DrawTextBox(place.Text, place.TextAlign, place.TextRect.Left, place.TextRect.Top, place.TextRect.Right,
              place.TextRect.Bottom);
  if (place.OnlyWithRegData && !config_.ViewRegData) return;

  // The comment is also looked up when just register values are shown: it is then not drawn in the
  // box but still reaches the hint.
  const TvDocInf* doc = (config_.ViewDeviceQ || config_.ViewRegData) ? plc_.FindDoc(place.Text) : nullptr;
  if (config_.ViewDeviceQ && doc != nullptr && !doc->Comment.empty()) {
    c.SetFontColor(config_.CommentFont.Color);
    const TRect& r = place.CommentRect;
    DrawTextBox(doc->Comment, place.CommentAlign, r.Left, r.Top, r.Right, r.Bottom);
    c.SetFontColor(config_.LadderFont.Color);
  }

  unsigned char type = 0;
  uint32_t number = 0;
  if (!StrToType(place.Text.c_str(), type, number)) return;
  const bool changed = ChangedInRunEdit(*CurNet);
  const bool valued = config_.ViewRegData && !changed;
  // With AlwaysMonitor a connected operand is monitored while register values are hidden, so its
  // bit can turn red although no value is drawn. For other operands the two conditions are the
  // same, and a pending run edit stops both.
  const bool monitored = place.AlwaysMonitor ? (Connected() || config_.ViewRegData) : valued;

  const NodeCell& origin = *CurCell;
  const uint8_t basic = Flag(origin, quillcore::cfSpecial), d32 = Flag(origin, quillcore::cfDouble);
  const int engineWords = GetFunPaLen(1, basic, d32, origin.kind, uint8_t(place.Param), 1);
  // A length set by the box kind, including 0, wins over the engine's answer; -1 means none was
  // set.
  const int words = place.Words >= 0 ? place.Words : engineWords;
  AnsiString shown = place.Text;
  // From here two texts may differ: shown is what gets monitored and valued, while the box and the
  // comment lookup keep place.Text.
  if (valued) shown = ValuedOperandText(place.Text, words);
  const bool real = ChkFunPaFloatMsg(1, basic, d32, origin.kind, uint8_t(place.Param)) != 0;

  bool registered = false;
  // The type and number of the monitored text are kept apart from those of the written one,
  // because the hint below still tests the written type for a constant.
  unsigned char vtype = type;
  uint32_t vnumber = number;
  if (monitored && !IsConstantType(type) && StrToType(shown.c_str(), vtype, vnumber)) {
    if (Connected()) {
      char link[16] = {};
      if (plc_.TypeToLinkStr(link, vtype, vnumber)) {
        AddMonitorRef(shown);
        if (place.RebuildNow) plc_.RebuildMonitor();
        registered = true;
        uint16_t addr = 0;
        // Only types 32 to 63 are tried as bits here, and they must also convert to an element
        // address before the status is read.
        if (place.RedWhenOn && vtype >= 32 && vtype <= 63 && TypeToElementAddr(addr, vtype, vnumber) &&
            BitIsOn(addr)) {
          const TColor was = c.FontColor();
          c.SetFontColor(kRed);
          DrawTextBox(place.Text, place.TextAlign, place.TextRect.Left, place.TextRect.Top,
                      place.TextRect.Right, place.TextRect.Bottom);
          c.SetFontColor(was);
        }
      }
    }
    // A value is drawn for operands that were registered just above, so constants and unconnected
    // programs show none.
    if (registered && config_.ViewRegData) {
      AnsiString value;
      if (plc_.GetRefValueText(value, vtype, vnumber, real ? vfFloat : vfSigned)) {
        const TColor was = c.FontColor();
        c.SetFontColor(kRed);
        const TRect& r = place.ValueRect;
        DrawTextBox(value, 0, r.Left, r.Top, r.Right, r.Bottom);
        c.SetFontColor(was);
      }
    }
  }
  // A place whose part of the box is not under the mouse must leave here, or it would overwrite
  // the hint of its neighbour.
  if (!place.Hint || !monitored) return;

  // The hint: a constant's value in hex, else the registered operand's current value.
  AnsiString hint;
  if (IsConstantType(type)) {
    if (place.HintForConstants) {
      // For type 2 and for real operands the bits come from the attribute the engine returned, as
      // the parsed number does not hold them; other constants use the number itself.
      const uint32_t value = (type == 2 || real) ? uint32_t(place.Attribute) : number;
      hint = ConstantHintText(value, words);
    }
  } else if (registered && place.HexLine) {
    plc_.GetRefValueText(hint, vtype, vnumber, vfHex);
  }
  // An empty hint empties TextBuf as well, and the flag passed below then leaves that line out.
  std::snprintf(TextBuf, sizeof TextBuf, "%s", hint.c_str());
  ShowValueHint(place.HintTopLimit, place.HintTop, doc, !hint.empty(), place.HintBottomLimit);
}

// Fills and places the hint window for the operand under the mouse. Outside the box or the given
// rows it returns without touching the window, so an operand the mouse is not on cannot clear what
// another has shown.
void TFormLadderEdit::ShowValueHint(int topLimit, int hintTop, const TvDocInf* comment, bool hasText,
                                    int bottomLimit) {
  if (HintMouseX < BoxRect.Left || HintMouseX > BoxRect.Right) return;
  if (HintMouseY < topLimit || HintMouseY > bottomLimit) return;
  TStringList& lines = HintPaHex->Lines();
  lines.Clear();
  if (hasText) lines.Add(TextBuf);
  // The comment is cut to 255 bytes, which limits the width of the window.
  if (comment != nullptr && !comment->Comment.empty()) lines.Add(comment->Comment.substr(0, 255));
  if (lines.Count() > 0) {
    const QFontMetrics metrics(HintPaHex->font());
    const int lineHeight = metrics.height();
    int widest = 0;
    for (int i = 0; i < lines.Count(); ++i)
      widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(GbkToUtf8(lines[i]))));
    const QPoint face = TvPaintPanel->contentsRect().topLeft();
    // The window opens two pixels right of the box, offset by the panel's frame. It is one line
    // taller than its text: two lines at a height of 12 give 36.
    HintPaHex->setGeometry(face.x() + BoxRect.Right + 2, face.y() + hintTop, widest + 10,
                           (lines.Count() + 1) * lineHeight);
    HintPaHex->setEnabled(true);
    HintPaHex->show();
  } else {
    // The mouse is on this operand but there is nothing to tell, so a hint left from before is
    // removed.
    HintPaHex->hide();
    HintPaHex->setEnabled(false);
  }
  HintPaHex->Update();
  // The box is recorded as the hint's area whether the window was shown or hidden.
  HintArea = BoxRect;
}
