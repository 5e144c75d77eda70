// The full repaint of a ladder editor window: background, rails and grid
// dots, the comment blocks, the network headers and every visible cell with
// its element, drawn into PaintBitmap.
#include <strings.h>

#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "editor/LadderCanvas.h"
#include "editor/LadderFonts.h"
#include "editor/TFormLadderEdit.h"
#include "editor/core/ElementShapes.h"
#include "editor/core/LadderRows.h"
#include "editor/core/OperandTexts.h"
#include "editor/core/TTvSectionEdit.h"
#include "model/OperandHelpers.h"
#include "tvutil/HexText.h"
#include "tvwin/PaintPanel.h"
#include "tvwin/SysColors.h"

using quillcore::NodeCell;

namespace {

// Colours hold red in the low byte and blue in the high one, so 0x0000FF is red and 0x00FFFF, red
// plus green, is yellow.
constexpr TColor kRed = 0x0000FF;
constexpr TColor kYellow = 0x00FFFF;
constexpr TColor kCyan = 0xFFFF00;
constexpr TColor kGrey = 0x808080;
constexpr TColor kRunCoilBack = 0xF2E6FF;  // behind the texts of an ON coil while the controller runs
constexpr TColor kUnitCommentBack = 0xE0FFE0;
constexpr TColor kNetCommentBack = 0xFFFFE0;
// A slotA of this value means the cell has no operand; DrawElement then looks up no status and
// shows neither a forced mark nor an ON fill.
constexpr uint16_t kNoOperand = 4095;

}  // namespace

// Opens a canvas on PaintBitmap for a drawing entry called on its own (the
// cursor, a hover hint); inside a repaint the repaint's canvas is used.
class TFormLadderEdit::CanvasScope {
 public:
  // Only the outermost scope opens a painter. A nested one finds canvas_ set and leaves its own
  // optionals empty, which matters because Qt allows just one active painter on an image.
  explicit CanvasScope(TFormLadderEdit& form) : form_(form) {
    if (form_.canvas_ != nullptr) return;
    // Fonts are rebuilt with each outermost scope, so a changed configuration takes effect at the
    // next drawing.
    form_.ladderFont_ = LadderQFont(form_.config_.LadderFont);
    form_.commentFont_ = LadderQFont(form_.config_.CommentFont);
    painter_.emplace(&form_.PaintBitmap);
    canvas_.emplace(*painter_, form_.palette());
    form_.canvas_ = &*canvas_;
  }
  ~CanvasScope() {
    // Tests this scope's own optional, so a nested scope leaves the form's pointer alone. It is
    // cleared before the members are destroyed, so the form never points to a dead canvas.
    if (canvas_) form_.canvas_ = nullptr;
  }
  CanvasScope(const CanvasScope&) = delete;
  CanvasScope& operator=(const CanvasScope&) = delete;

 private:
  TFormLadderEdit& form_;
  // Declared before the canvas, which is built on it: members are destroyed in reverse order, so
  // the canvas goes first and the painter ends last.
  std::optional<QPainter> painter_;
  std::optional<TLadderCanvas> canvas_;
};

bool TFormLadderEdit::Connected() const { return plc_.Host().link->Connected(); }
bool TFormLadderEdit::Simulating() const { return plc_.Host().link->Simulating(); }
bool TFormLadderEdit::IsRun() const { return host_.frame->IsRun(); }
bool TFormLadderEdit::RunEditOpen() const { return plc_.RunEditEntered; }

// The changed flag counts only while run edit is open; outside it a flag still set has no effect.
bool TFormLadderEdit::ChangedInRunEdit(const TTvNet& net) const {
  return RunEditOpen() && net.EditFlags[efChanged] != 0;
}

// An address past the end of the table reads as status 0 instead of indexing outside it.
uint16_t TFormLadderEdit::ElementStatus(uint16_t address) const {
  return address < plc_.ElementStatusTable.size() ? plc_.ElementStatusTable[address] : 0;
}

void TFormLadderEdit::AddMonitorRef(const AnsiString& text) {
  // Sorted without regard to case, each text once.
  int lo = 0, hi = MonitorRefs.Count();
  // Halves the range [lo, hi) until it is empty; lo is then the insertion place. With M0, X1, Y0
  // in the list, T0 meets X1 (hi = 1), then M0 (lo = 1), and goes in at index 1, while x1 equals
  // X1 and is dropped. This relies on the list being filled in this order only.
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    const int c = strcasecmp(MonitorRefs[mid].c_str(), text.c_str());
    if (c == 0) return;
    if (c < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  MonitorRefs.Insert(lo, text);
}

// The cursor states also get the ordinary line colour; only selection and run edit have pens of
// their own.
TColor TFormLadderEdit::StatePenColor(uint16_t state) const {
  if (state == csSelected) return config_.SelTextColor;
  if (state == csRunEdit) return config_.RunEditLineColor;
  return config_.LineColor;
}

void TFormLadderEdit::PaintView(bool rebuildMonitor) {
  if (CurEdit == nullptr) return;
  // At least 1 x 1 even for a collapsed panel, since a painter cannot open on an empty image.
  const QSize size = TvPaintPanel->contentsRect().size().expandedTo(QSize(1, 1));
  // Must come before the scope below: the image may not be replaced while a painter is active on
  // it. A new QImage has undefined content, which the full background fill covers.
  if (PaintBitmap.size() != size) PaintBitmap = QImage(size, QImage::Format_RGB32);
  {
    // The inner braces end this scope, and with it the painter, before CopyToPanel uses the
    // bitmap.
    CanvasScope scope(*this);
    TLadderCanvas& c = *canvas_;
    const int w = size.width(), h = size.height();
    const int hs = ScrollBarH->value(), vs = ScrollBarV->value();
    const int cw = config_.CellWidth, ch = config_.CellHeight, margin = config_.LeftMargin;
    // Whole lines only: a height of 410 with cells of 40 gives 10, though part of an eleventh line
    // shows.
    CurEdit->PageLines = h / ch;

    c.FillRect({0, 0, w, h}, config_.BackColor);
    // Right edge of the grey header band. It moves left with horizontal scrolling and matches the
    // right limit that DrawNetHeader computes for its boxes.
    const int band = margin - hs - 8;
    c.FillRect({0, 0, band, h}, clBtnFace);
    c.SetPen(kGrey);
    c.Line(band, 0, band, h);

    // Power rails: red while the controller runs; a main program's two lines stand closer.
    c.SetPen(IsRun() ? kRed : config_.LineColor);
    c.Line(margin - hs - 1, 0, margin - hs - 1, h);
    const int second = CurEdit->Section->IsMain ? 2 : 4;
    c.Line(margin - hs - second, 0, margin - hs - second, h);

    std::vector<QPoint> dots;
    // Starts above the view by the part of a line scrolled away, so the dots stay on the cell
    // corners: vs = 50 with ch = 40 gives y = -10, 30, 70. The columns run to kColumns inclusive
    // to mark the right edge too.
    for (int y = -(vs % ch); y < h; y += ch)
      for (int col = 0, x = margin - hs; col <= quillcore::kColumns && x < w; ++col, x += cw)
        dots.emplace_back(x, y);
    c.Pixels(dots, config_.LadderFont.Color);

    DrawContent(rebuildMonitor);
  }
  CopyToPanel();
  TimerPaint->stop();
}

// Redraws the blocks in view and gathers their operands along the way: MonitorRefs is emptied
// first, DrawElementText adds to it, and the monitor is rebuilt only after the last cell, when the
// list is complete. CurEdit must not be null.
void TFormLadderEdit::DrawContent(bool rebuildMonitor) {
  CanvasScope scope(*this);
  MonitorRefs.Clear();
  TTvSection& unit = *CurEdit->Section;
  const int ch = config_.CellHeight;
  const int vs = ScrollBarV->value();
  const int first = vs / ch, last = (vs + TvPaintPanel->contentsRect().height()) / ch;
  const bool runEdit = RunEditOpen();
  for (const TLineBlock& block : VisibleBlocks(unit, config_, first, last)) {
    switch (block.Kind) {
      case TLineBlock::UnitComment:
        DrawSectionComment(CommentStateOf(nullptr, *CurEdit, block.Line, runEdit), block.Line, &unit);
        break;
      case TLineBlock::NetComment: {
        TTvNet* net = unit.Nets[size_t(block.NetIndex)].get();
        DrawNetComment(CommentStateOf(net, *CurEdit, block.Line, runEdit), block.Line, net);
        break;
      }
      case TLineBlock::NetRows: {
        // The loops below cover all rows of the network, even those scrolled out of view, so
        // operands in these rows can enter MonitorRefs as well.
        TTvNet* net = unit.Nets[size_t(block.NetIndex)].get();
        DrawNetHeader(block.NetIndex, block.Line);
        // From the bottom up: a link drawn down from a cell stays over the row below.
        for (int row = net->RowCount - 1; row >= 0; --row)
          for (int col = 0; col < quillcore::kColumns; ++col) {
            // Must precede DrawCell, which takes no cell argument and works on the Cur and Cell
            // members set here.
            SetCellState(net, col, row, block.Line + row);
            DrawCell(CellStateOf(*net, *CurEdit, col, block.Line + row, runEdit));
          }
        break;
      }
    }
  }
  if (rebuildMonitor) plc_.RebuildMonitor();
}

// Makes one cell current for the drawing methods. CurCell points into the network's rows, so it
// must be set again after rows are added or removed.
void TFormLadderEdit::SetCellState(TTvNet* net, int column, int row, int line) {
  CurNet = net;
  CurRow = row;
  CurCol = column;
  CurCell = &net->Rows[size_t(row)].cells[column];
  // Origin is the position in the whole unit, Cell the position in the view. With a margin of 80
  // and a width of 60, column 2 has OriginX 200; scrolled by 30, its CellX is 170.
  OriginX = config_.LeftMargin + column * config_.CellWidth;
  OriginY = line * config_.CellHeight;
  CellX = OriginX - ScrollBarH->value();
  CellY = OriginY - ScrollBarV->value();
}

void TFormLadderEdit::DrawCell(uint16_t state) {
  if (host_.frame->RedrawSuspended() || IsNetDisplayLocked(*CurNet)) return;
  // In a comment network only column 0 and the columns from kNarrowColumns on are drawn; those
  // between are left as they are.
  if (IsCommentNet(*CurNet) && CurCol >= 1 && CurCol < quillcore::kNarrowColumns) return;
  CanvasScope scope(*this);
  if (!IsActiveForm()) state = csNormal;  // no highlight of any kind outside the active window
  TLadderCanvas& c = *canvas_;
  const NodeCell& cell = *CurCell;
  // The geometry is kept in members because the background, element and text methods read it from
  // there; none of them may run before this.
  const TCellGeometry g = GeometryOf(CellRectAt(CellX, CellY, config_), config_.TextHeight);
  CellRect = g.CellRect;
  InnerRect = g.InnerRect;
  CellCenter = g.CellCenter;
  SymRect = g.SymRect;
  RungY = g.RungY;
  const bool box = IsInstructionCell(cell);
  if (box) {
    DrawFunctionBox(state);
  } else {
    // Kept apart from state so that a simulation stop recolours only the background, while the
    // element's texts still follow the cursor or selection state.
    uint16_t background = state;
    int column = 0, row = 0;
    if (Simulating() && host_.simulator->IsStepStopIn(*CurNet) &&
        host_.simulator->StopPosition(column, row) && column == CurCol && row == CurRow)
      background = csSimuStop;
    DrawCellBackground(background);
    // Closes the right side of the last column. It comes after the background, whose fill would
    // erase it, and uses the pen set there.
    if (CurCol == LastColumnOf(*CurNet))
      c.Line(InnerRect.Right, CellRect.Top, InnerRect.Right, CellRect.Bottom);
    DrawElement(state);
  }
  // Links down to the next row: a step link in the pen left by the element,
  // an ordinary one in the state's pen (covered cells of a box carry them too).
  if (!box && (cell.links & quillcore::lkStepDown)) c.Line(CellX, RungY, CellX, RungY + config_.CellHeight);
  c.SetPen(StatePenColor(state));
  // Reaches from this row's rung to the next one's, so its lower part lies in the cell below.
  if (cell.links & quillcore::lkDown) c.Line(CellX, RungY, CellX, RungY + config_.CellHeight);
}

void TFormLadderEdit::DrawCellBackground(uint16_t state) {
  CanvasScope scope(*this);
  TLadderCanvas& c = *canvas_;
  c.SetBrush(config_.BackColor);
  // Shrunk by one pixel, so the cell's outermost pixels, with the grid dots on them, are not
  // cleared.
  c.FillRect(CellRect.Inflated(-1));
  // Set even when no highlight follows: DrawCell and DrawElement go on with the pen this method
  // leaves, and fill replaces it for highlighted cells.
  c.SetPen(config_.LineColor);
  if (!IsActiveForm()) return;  // highlights only in the active editor window
  auto fill = [&c](const TRect& r, TColor back, TColor pen) {
    c.SetBrush(back);
    c.FillRect(r);
    c.SetPen(pen);
  };
  switch (state) {
    case csNormal:
      // The cells marked for copy, cut and delete.
      if (InCellMarking(plc_.CellSelection, *CurNet, CurCol, CurRow))
        fill(CellRect, config_.SelBackColor, config_.SelTextColor);
      break;
    case csCursorOverwrite:
      fill(InnerRect.Inflated(2), config_.SelBackColor, config_.SelTextColor);
      break;
    case csCursorInsert:
      // Two nested frames, each a pixel further out, make a border two pixels thick. The inside is
      // not filled, which tells the insert cursor from the overwrite cursor.
      for (int i = 0; i < 2; ++i) {
        const int l = InnerRect.Left - 1 - i, t = InnerRect.Top - 1 - i;
        const int r = InnerRect.Right + i, b = InnerRect.Bottom + i;
        c.Line(l, t, r, t);
        c.LineTo(r, b);
        c.LineTo(l, b);
        c.LineTo(l, t);
      }
      break;
    case csSelected:
      fill(CellRect, config_.SelBackColor, config_.SelTextColor);
      break;
    case csRunEdit:
      fill(CellRect, config_.RunEditBackColor, config_.RunEditLineColor);
      break;
    case csSpare:
      fill(CellRect, config_.SpareBackColor, config_.SpareLineColor);
      break;
    case csSimuStop:
      fill(CellRect, config_.BreakBackColor, config_.BreakLineColor);
      break;
    default:
      break;
  }
}

// Draws in layers: forced mark, lines, ON fill, arcs, marks, then text. It opens no canvas scope
// of its own, so it depends on the one in DrawCell and on the geometry stored there.
void TFormLadderEdit::DrawElement(uint16_t state) {
  TLadderCanvas& c = *canvas_;
  const NodeCell& cell = *CurCell;
  const uint8_t kind = cell.kind;
  const uint16_t operand = uint16_t(cell.slotA);
  // Both tests are needed: the kind must be one that takes an operand, and the operand must have
  // been entered.
  const bool hasOperand = HasOperandText(kind) && operand != kNoOperand;
  const uint16_t status = hasOperand ? ElementStatus(operand) : 0;
  const bool forced = hasOperand && Connected() && ElementIsForced(status);
  const TCellGeometry g{CellRect, InnerRect, CellCenter, SymRect, RungY};
  const TElementShape shape = ElementShapeOf(kind, g, config_.MarkSize, forced);

  for (const TStroke& s : shape.Forced) c.Stroke(s);
  for (const TStroke& s : shape.Lines) c.Stroke(s);
  // Live states are left out for networks changed in run edit and for cells in the run-edit state,
  // even while connected.
  const bool monitored = hasOperand && Connected() && state != csRunEdit && !ChangedInRunEdit(*CurNet);
  if (monitored && ElementIsOn(kind, status)) {
    // The red brush must not last until the text, which is drawn on the brush colour. The final
    // branch below replaces it; for a selected cell SetTextColor does so.
    c.SetBrush(kRed);
    c.FillRect(shape.OnFill);
    if (state == csSelected)
      c.SetPen(config_.SelTextColor);
    else if (state == csRunEdit)
      c.SetPen(config_.RunEditLineColor);
    else
      c.SetBrush(shape.IsCoil && IsRun() ? kRunCoilBack : config_.BackColor);
  }
  // Arcs and marks follow the fill so that the red area does not cover them.
  for (const TArc& a : shape.Arcs) c.Arc(a);
  for (const TStroke& s : shape.Marks) c.Stroke(s);
  if (HasOperandText(kind)) DrawElementText(state);
}

void TFormLadderEdit::DrawElementText(uint16_t state) {
  CanvasScope scope(*this);
  TLadderCanvas& c = *canvas_;
  const uint16_t operand = uint16_t(CurCell->slotA);
  const AnsiString text = ElementOperandText(operand);
  c.SetFont(ladderFont_, config_.LadderFont.Color);
  SetTextColor(state, config_.LadderFont.Color);
  // The operand gets the strip above the symbol, from the top of the inner rectangle to the top of
  // SymRect.
  DrawTextBox(text, 0, InnerRect.Left, InnerRect.Top, InnerRect.Right, SymRect.Top);
  if (config_.ViewDeviceQ) {
    if (const TvDocInf* doc = plc_.FindDoc(text); doc != nullptr && !doc->Comment.empty()) {
      c.SetFont(commentFont_, config_.CommentFont.Color);
      SetTextColor(state, config_.CommentFont.Color);
      char line1[40] = {}, line2[40] = {};
      // Only the first 16 characters of the comment are used, split over two lines that start one
      // text height below the top of the cell.
      DecomposeStr(doc->Comment.substr(0, 16).c_str(), line1, line2);
      const int top = InnerRect.Top + config_.TextHeight, mid = top + Half(config_.CommentHeight);
      DrawTextBox(line1, 0, InnerRect.Left, top, InnerRect.Right, mid);
      DrawTextBox(line2, 0, InnerRect.Left, mid, InnerRect.Right, InnerRect.Bottom);
    }
  }
  // References are gathered offline too when register data is shown. An address BitAddrToStr
  // cannot write is left out.
  if (Connected() || config_.ViewRegData) {
    char ref[16] = {};
    if (BitAddrToStr(ref, operand)) AddMonitorRef(ref);
  }
}

void TFormLadderEdit::DrawNetHeader(int index, int line) {
  if (host_.frame->RedrawSuspended()) return;
  CanvasScope scope(*this);
  TLadderCanvas& c = *canvas_;
  const TTvNet& net = *CurEdit->Section->Nets[size_t(index)];
  const bool simulating = Simulating();
  // Sets the font colour anew for each header, so the yellow of a network with an error does not
  // carry over to the next.
  c.SetFont(commentFont_, config_.CommentFont.Color);
  const AnsiString text = NetHeaderText(index, simulating && host_.simulator->IsStepStopIn(net));
  const int th = c.TextHeight("W");
  const int hs = ScrollBarH->value();
  const int x1 = 1 - hs, y1 = line * config_.CellHeight - ScrollBarV->value() + 1;
  // Room for two text lines: the header text above, and below it an error, a breakpoint image or
  // an address.
  const int x2 = config_.LeftMargin - hs - 8, y2 = y1 + 2 * th + 1;
  c.SetPen(config_.HeaderPenColor);
  const int error = TranslationErrorOf(net);
  if (error != 0 || net.EditFlags[efSaved] || net.EditFlags[efInBlock]) {
    c.SetFontColor(kYellow);
    c.SetBrush(kRed);
  } else {
    c.SetBrush(clInfoBk);
  }
  // Comes after the choice of brush above, so a hit breakpoint overrides even the red of an error;
  // the font colour stays as chosen.
  if (simulating && host_.simulator->IsBreakHitIn(net)) c.SetBrush(kCyan);
  c.RoundRect({x1, y1, x2 - 1, y2 + 1});
  c.TextOut(x1 + 1, y1 + 1, text);
  const int second = y1 + Half(config_.CommentHeight);
  // At most one item fits the second line, in order of priority: the error number, the breakpoint
  // image, then in debug mode the start address. An address of 26 reads 001A, and an empty network
  // shows none.
  if (error != 0) {
    c.TextOut(x1 + 1, second, Format("E %d", error));
  } else if (simulating && host_.simulator->FindDisabledBreakPoint(net)) {
    c.Painter().drawImage(x1, second, ImageList1[host_.simulator->FindBreakPoint(net) ? 0 : 1]);
  } else if (host_.frame->DebugMode() && net.Length > 0) {
    c.TextOut(x1 + 1, second, Format("%04X", net.Start));
  }
}

void TFormLadderEdit::DrawSectionComment(uint16_t state, int line, TTvSection* unit) {
  DrawCommentBlock(state, line, unit->Comment, unit->CommentRows, kUnitCommentBack);
}

void TFormLadderEdit::DrawNetComment(uint16_t state, int line, TTvNet* net) {
  DrawCommentBlock(state, line, net->Comment, net->CommentRows, kNetCommentBack);
}

void TFormLadderEdit::DrawCommentBlock(uint16_t state, int line, const AnsiString& text, uint16_t rows,
                                       TColor back) {
  // Can be 0 or less, in which case nothing is painted, not even a frame.
  const int n = ShownCommentLines(rows, config_);
  if (n <= 0) return;
  CanvasScope scope(*this);
  if (!IsActiveForm()) state = csNormal;
  TLadderCanvas& c = *canvas_;
  const int left = config_.LeftMargin - ScrollBarH->value();
  const int top = line * config_.CellHeight - ScrollBarV->value();
  // The extra pixel puts the right and bottom frame lines on the grid: with top 40, two lines of
  // 40 give Bottom 121, so the frame is drawn at 120, where the next line begins.
  const TRect block{left, top, left + quillcore::kColumns * config_.CellWidth + 1,
                    top + n * config_.CellHeight + 1};
  const TRect inner = block.Inflated(-1);
  switch (state) {
    case csNormal:
    case csRunEdit:
      c.SetBrush(back);
      c.FillRect(inner);
      c.SetPen(kGrey);
      c.Line(block.Left, block.Bottom - 1, block.Left, block.Top);
      c.LineTo(block.Right - 1, block.Top);
      c.LineTo(block.Right - 1, block.Bottom - 1);
      c.LineTo(block.Left, block.Bottom - 1);
      break;
    case csCursorOverwrite:
    case csCursorInsert:
      c.SetBrush(config_.SelBackColor);
      c.FillRect(inner);
      break;
    // Fills the whole block, frame included, whereas the cursor states fill only the inside.
    case csSelected:
      c.SetBrush(config_.SelBackColor);
      c.FillRect(block);
      break;
    default:
      break;
  }
  c.SetFont(commentFont_, config_.CommentFont.Color);
  SetTextColor(state, config_.CommentFont.Color);
  TStringList lines;
  lines.SetText(text);
  c.TextLines(inner.Left + 2, inner.Top + 2, inner.Right - 2, inner.Bottom - 2, lines, n,
              config_.ViewDeviceQ || config_.ViewRegData);
}

void TFormLadderEdit::DrawTextBox(const AnsiString& text, int alignment, int left, int top, int right,
                                  int bottom) {
  // Allows a call outside a repaint, when canvas_ is still null; within one this scope does
  // nothing.
  CanvasScope scope(*this);
  canvas_->TextInRect({left, top, right, bottom}, text, alignment);
}

void TFormLadderEdit::SetTextColor(uint16_t state, TColor color) {
  CanvasScope scope(*this);
  if (state == csCursorOverwrite || state == csSelected) {
    canvas_->SetFontColor(config_.SelTextColor);
    canvas_->SetBrush(config_.SelBackColor);
  } else {
    // The brush is left alone here, so text keeps the background chosen earlier, such as the tint
    // of an ON coil set in DrawElement.
    canvas_->SetFontColor(color);
  }
}
