// The display lines of a unit and the cursor that moves over them.
#include <algorithm>
#include <cstring>

#include "editor/core/LadderLines.h"
#include "editor/core/LadderRows.h"
#include "editor/core/TTvSectionEdit.h"
#include "model/NetText.h"
#include "platform/StringTable.h"

// Maps display lines to the parts of a unit and keeps the cursor on a usable one. A unit is shown
// as a run of lines: its own comment, then the comment and rows of each network that is not
// display-locked. CountLines stores the height in TotalLines, PlaceOfLine turns a line into a
// place, and LocateCursor copies that place into the cursor fields and the status bar. Key moves
// end in SetCursor, which clamps against TotalLines, so lines must be recounted after a change
// before the cursor is placed.
TTvSectionEdit::TTvSectionEdit(const EditorHost& host, TTvPLC& plc, const TTvEditConfig& config)
    : host_(CompleteEditorHost(host)), plc_(plc), config_(config) {
  std::memset(ScratchText, 0, sizeof ScratchText);
  std::memset(CodeBuf, 0xFF, sizeof CodeBuf);
  std::memset(RowBuf, 0, sizeof RowBuf);
  std::memset(LabelText, 0, sizeof LabelText);
  std::memset(RunEditText, 0, sizeof RunEditText);
  Reset();
}

void TTvSectionEdit::Reset() {
  Section = nullptr;
  CurrentNet = nullptr;
  ScrollPosX = ScrollPosY = 0;
  ContentWidth = ContentHeight = 0;
  CursorX = CursorY = 0;
  InsertMode = 0;
  NetSelectMode = 0;
  CursorPlace = cpNothing;
  Column = Row = 0;
  NetIndex = -1;
  ItemLine = -1;
}

// Swaps only the pointer. TotalLines and the cursor fields go on describing the former unit until
// CountLines and a cursor call have run.
void TTvSectionEdit::SetSection(TTvSection* section) {
  if (Section == section) return;
  Section = section;
}

// The height comes from CountLines, so this call also refreshes TotalLines. Seven lines with a
// CellHeight of 20 give 7 * 20 + 1 = 141.
bool TTvSectionEdit::UpdateViewSize() {
  if (Section == nullptr) return false;
  ContentWidth = config_.CellWidth * quillcore::kColumns + config_.LeftMargin + 1;
  ContentHeight = CountLines() * config_.CellHeight + 1;
  return true;
}

int TTvSectionEdit::ShownLines(uint16_t commentRows) const { return ShownCommentLines(commentRows, config_); }

int TTvSectionEdit::UnitCommentLines() const {
  return config_.ViewSectionQ ? ShownLines(Section->CommentRows) : 0;
}

int TTvSectionEdit::NetCommentLines(const TTvNet& net) const {
  return config_.ViewNetQ ? ShownLines(net.CommentRows) : 0;
}

// Has to skip and count the same things as PlaceOfLine, or SetCursor would clamp at the wrong
// line. Two unit comment lines plus a network with one comment line and three rows make 6.
int TTvSectionEdit::CountLines() {
  TotalLines = 0;
  if (Section == nullptr) return 0;
  int lines = UnitCommentLines();
  for (const auto& net : Section->Nets) {
    if (IsNetDisplayLocked(*net)) continue;
    lines += NetCommentLines(*net) + net->RowCount;
  }
  TotalLines = lines;
  return lines;
}

// With those six lines, 0 and 1 are the unit comment, 2 is the network comment (itemLine 2,
// rowsLine 3) and 4 is a cell on row 1 (itemLine 3). A line outside the unit yields the number of
// networks as netIndex, which must not be used to index them.
TTvSectionEdit::LinePlace TTvSectionEdit::PlaceOfLine(int line) const {
  LinePlace p;
  if (Section == nullptr) return p;
  const int unitLines = UnitCommentLines();
  if (line < 0) {  // above the unit: on nothing
    p.netIndex = int(Section->Nets.size());
    return p;
  }
  if (line < unitLines) {
    p.place = cpUnitComment;
    p.netIndex = 0;
    p.row = line;
    return p;
  }
  int at = unitLines;
  const int count = int(Section->Nets.size());
  for (int i = 0; i < count; ++i) {
    const TTvNet& net = *Section->Nets[size_t(i)];
    if (IsNetDisplayLocked(net)) continue;
    const int commentLines = NetCommentLines(net);
    if (line < at + commentLines) {
      p = {cpNetComment, i, line - at, at, at + commentLines};
      return p;
    }
    at += commentLines;
    if (line < at + net.RowCount) {
      p = {cpCell, i, line - at, at, at};
      return p;
    }
    at += net.RowCount;
  }
  p.netIndex = count;
  p.itemLine = at;
  return p;
}

void TTvSectionEdit::ShowStatus(int panel, const AnsiString& text) const {
  plc_.Host().statusBar->SetPanelText(panel, text);
}

// CurrentNet is set only on a network's comment or cells. On the unit comment it stays null
// although NetIndex is 0, and on nothing Column and Row keep their old values.
void TTvSectionEdit::LocateCursor() {
  CursorPlace = cpNothing;
  CurrentNet = nullptr;
  plc_.CursorBlockStart = plc_.CursorBlockLocked = false;
  ShowStatus(4, LoadStr(InsertMode ? kTextInsertMode : kTextOverwriteMode));
  if (Section == nullptr) return;
  const LinePlace p = PlaceOfLine(CursorY);
  NetIndex = p.netIndex;
  ItemLine = p.itemLine;
  if (p.place == cpNothing) return;
  CursorPlace = p.place;
  Column = CursorX;
  Row = p.row;
  if (p.place == cpUnitComment) {
    ShowStatus(5, LoadStr(kTextUnitComment));
    return;
  }
  CurrentNet = Section->Nets[size_t(NetIndex)].get();
  plc_.CursorBlockStart = TextOf(*CurrentNet).opener;
  plc_.CursorBlockLocked = CurrentNet->Locked;
  if (p.place == cpNetComment) {
    ShowStatus(5, LoadStr(kTextNetComment));
    return;
  }
  if (host_.frame->DebugMode())
    ShowStatus(5, Format("N%d R:%d C:%d L:%d", NetIndex, Row + 1, Column + 1, CurrentNet->Length));
  else
    ShowStatus(5, Format("N%d R:%d C:%d", NetIndex, Row + 1, Column + 1));
  ShowStatus(6, plc_.ProjectMem->GetUsageText());
}

void TTvSectionEdit::CursorOnNet(int index) {
  if (Section == nullptr || index < 0 || index >= int(Section->Nets.size())) return;
  CountLines();
  CursorPlace = cpCell;
  NetIndex = index;
  CurrentNet = Section->Nets[size_t(index)].get();
  Row = Column = CursorX = 0;
  ItemLine = CursorY = LineOfNet(index);
}

// Works in two passes: the first LocateCursor tells what lies under the requested point, the
// second settles the fields after that point was moved. With TotalLines 0, y becomes -1 and the
// cursor is on nothing.
void TTvSectionEdit::SetCursor(int x, int y) {
  // A cell column outside the row would read past it; lines above the unit clamp to its top.
  x = std::clamp(x, 0, quillcore::kColumns - 1);
  y = std::max(y, 0);
  if (y >= TotalLines) y = TotalLines - 1;
  CursorX = x;
  CursorY = y;
  LocateCursor();
  if (CursorPlace == cpCell) {
    const TTvNet& net = *CurrentNet;
    const quillcore::NodeCell& cell = net.Rows[size_t(Row)].cells[Column];
    // A box is addressed by its origin. A request for x 5, y 9 on a cell with box offsets 2 and 1
    // ends at x 3, y 8.
    if (IsInstructionCell(cell)) {
      x -= BoxColumnOf(cell);
      y -= BoxRowOf(cell);
    }
    x = std::min(x, LastColumnOf(net));
    if (IsCommentNet(net)) x = 0;
    host_.frame->NoteBlockDirective(IsBlockDirectiveNet(net), net.Locked);
  } else if (CursorPlace == cpUnitComment || CursorPlace == cpNetComment) {
    // Row counts lines inside the comment here, so whichever line was asked for, the cursor goes
    // to the comment's first one. MoveCursor relies on this when it steps over a comment.
    y -= Row;
  }
  CursorX = std::max(x, 0);
  CursorY = y;
  LocateCursor();
  host_.frame->ShowMnemonicsOf(this);
}

void TTvSectionEdit::PlaceCursorAt(int column) {
  CountLines();
  SetCursor(column, CursorY);
}

void TTvSectionEdit::MoveCursor(uint16_t shift, uint16_t key) {
  int x = CursorX, y = CursorY;
  const bool none = shift == 0;
  const bool ctrl = shift == kCtrlBit;
  const bool onCell = CursorPlace == cpCell;
  const bool onComment = CursorPlace == cpUnitComment || CursorPlace == cpNetComment;
  if (!onCell && !onComment) return SetCursor(x, y);

  const int last = onCell ? LastColumnOf(*CurrentNet) : quillcore::kColumns - 1;
  const quillcore::NodeCell* cell =
      onCell ? &CurrentNet->Rows[size_t(Row)].cells[std::clamp(Column, 0, quillcore::kColumns - 1)] : nullptr;
  const bool onBox = cell != nullptr && IsInstructionCell(*cell);
  // A comment is passed as a whole.
  const int commentLines = !onComment                     ? 0
                           : CursorPlace == cpUnitComment ? UnitCommentLines()
                                                          : NetCommentLines(*CurrentNet);
  switch (key) {
    case VK_PRIOR:
      y = std::max(y - PageLines, 0);
      break;
    case VK_NEXT:
      // A page shorter than the comment would land inside it and SetCursor would pull the cursor
      // back to its top. With 10 lines a page and a 12-line comment, the step has to be 12.
      y += std::max(PageLines, commentLines);
      break;
    case VK_END:  // on a comment without a modifier the column stays
      if (none && onCell) x = last;
      if (ctrl) y = TotalLines - 1;
      break;
    case VK_HOME:
      if (none) x = 0;
      if (ctrl) y = 0;
      break;
    case VK_UP:
      y = std::max(y - 1, 0);
      break;
    case VK_LEFT:
      if (onCell) x = x > 0 ? x - 1 : last;
      break;
    case VK_RIGHT:
      // The step must clear the box's full width, since its inner columns snap back to the origin.
      // Beyond the last column SetCursor clamps, whereas a plain cell wraps to column 0.
      if (onBox)
        x += IsTwoColumnBox(*cell) ? 2 : 3;
      else if (onCell)
        x = x < last ? x + 1 : 0;
      break;
    case VK_DOWN:
      y += onComment ? commentLines : onBox ? BoxHeightOf(*cell) : 1;
      break;
    default:
      break;
  }
  SetCursor(x, y);
}

// A line of the unit comment gives 0 here, while NetAtLine returns null for it.
int TTvSectionEdit::NetIndexAtLine(int, int line) const {
  if (Section == nullptr) return -1;
  const LinePlace p = PlaceOfLine(line);
  return p.place == cpNothing ? -1 : p.netIndex;
}

TTvNet* TTvSectionEdit::NetAtLine(int column, int line, int& outColumn, int& outRow) const {
  int firstLine = 0;
  bool onComment = false;
  return NetAtLineEx(column, line, outColumn, outRow, firstLine, onComment);
}

// When null is returned, the column, row and first-line outputs are left untouched, but
// outOnComment is still written and is true for the unit comment. On a network comment outRow is
// -1 and outFirstLine is the line of the network's first row.
TTvNet* TTvSectionEdit::NetAtLineEx(int column, int line, int& outColumn, int& outRow, int& outFirstLine,
                                    bool& outOnComment) const {
  const LinePlace p = PlaceOfLine(line);
  outOnComment = p.place == cpUnitComment || p.place == cpNetComment;
  if (p.place != cpCell && p.place != cpNetComment) return nullptr;
  outColumn = column;
  outRow = p.place == cpCell ? p.row : -1;
  outFirstLine = p.rowsLine;
  return Section->Nets[size_t(p.netIndex)].get();
}
