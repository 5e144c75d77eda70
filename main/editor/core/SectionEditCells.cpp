// Whole-network selection, the cell rectangle marked with the mouse and the
// cell clipboard: copying a rectangle, and building the network that a paste
// or a clear of the rectangle makes.
#include <algorithm>
#include <cstring>

#include "editor/core/LadderRows.h"
#include "editor/core/SectionEditSupport.h"
#include "editor/core/TTvSectionEdit.h"
#include "model/ImageBytes.h"
#include "quillcore/Quillcore18.h"

using quillcore::NetNodeRow;
using quillcore::NodeCell;

namespace {

constexpr int kTextPasteRows = 4219;     // "网络最大列数为16列,无法编辑功能指令!"
constexpr int kTextPasteCaption = 4232;  // "功能指令资料"
constexpr int kTextPasteColumns = 4218;  // the rectangle is wider than the network allows there

// A copy of the network's rows, comment and marks in net, to be changed and encoded.
void CopyNetInto(TTvNet& net, const TTvNet& from, int rowCount) {
  net.Start = from.Start;
  net.SetComment(from.Comment);
  net.FindMark = from.FindMark;
  net.CheckMark = from.CheckMark;
  net.TreeIndex = from.TreeIndex;
  net.Rows.assign(size_t(rowCount), NetNodeRow{});
  const int copied = std::min<int>({rowCount, from.RowCount, int(from.Rows.size())});
  std::copy(from.Rows.begin(), from.Rows.begin() + copied, net.Rows.begin());
  net.RowCount = uint16_t(rowCount);
}

// The links of a cell at the edge of a changed rectangle follow its neighbours
// outside: on the rectangle's first row the up links those the cell above sends
// down, on its last row the down links those the cell below takes up. Row 0 has
// no up links and the network's last row no down links.
void MatchEdgeLinks(std::vector<NetNodeRow>& rows, int row, int column, bool firstRow, bool lastRow) {
  NodeCell& cell = rows[size_t(row)].cells[column];
  if (firstRow && row > 0)
    cell.links = uint8_t((cell.links & ~kUpLinks) | UpLinksOf(rows[size_t(row - 1)].cells[column].links));
  if (lastRow && row + 1 < int(rows.size()))
    cell.links = uint8_t((cell.links & ~kDownLinks) | DownLinksOf(rows[size_t(row + 1)].cells[column].links));
  if (row == 0) cell.links &= uint8_t(~kUpLinks);
  if (row + 1 == int(rows.size())) cell.links &= uint8_t(~kDownLinks);
}

// Encodes the rows of net into its code; false when the engine refuses them.
bool EncodeRows(TTvNet& net) {
  alignas(2) uint8_t code[TTvNet::kMaxCode];
  std::memset(code, 0xFF, sizeof code);
  int32_t words = 0;
  if (NodeTranCode(net.Rows.data(), net.RowCount, CodeWords(code), &words) != 0 || words < 0 ||
      2 * words > TTvNet::kMaxCode)
    return false;
  std::memcpy(net.Code, code, sizeof code);
  net.Length = uint16_t(2 * words);
  return true;
}

}  // namespace

void ClearCellRect(std::vector<NetNodeRow>& rows, int firstRow, int lastRow, int firstColumn,
                   int lastColumn) {
  firstRow = std::max(firstRow, 0);
  lastRow = std::min(lastRow, int(rows.size()) - 1);
  firstColumn = std::max(firstColumn, 0);
  lastColumn = std::min(lastColumn, quillcore::kColumns - 1);
  for (int r = firstRow; r <= lastRow; ++r) {
    for (int c = firstColumn; c <= lastColumn; ++c) {
      NodeCell& cell = rows[size_t(r)].cells[c];
      const uint8_t links = c == 0 ? cell.links & kAllLinks : 0;
      std::memset(&cell, 0, sizeof cell);
      cell.links = links;
      if (c > 0) MatchEdgeLinks(rows, r, c, r == firstRow, r == lastRow);
    }
  }
}

void TTvSectionEdit::SetNetSelectMode(bool on) {
  if (bool(NetSelectMode) == on) return;
  NetSelectMode = on;
  if (!on && Section != nullptr)
    for (const auto& net : Section->Nets) net->EditFlags[efSelected] = 0;
}

void TTvSectionEdit::SelectNets(int first, int last) {
  if (Section == nullptr) return;
  for (const auto& net : Section->Nets) net->EditFlags[efSelected] = 0;
  if (first == -1 || last == -1) return;
  const int count = int(Section->Nets.size());
  for (int i = std::max(0, std::min(first, last)); i <= std::max(first, last) && i < count; ++i)
    Section->Nets[size_t(i)]->EditFlags[efSelected] = 1;
}

bool TTvSectionEdit::SelectCells(bool extend) {
  TCellSelection& sel = plc_.CellSelection;
  if (CursorPlace != cpCell || CurrentNet == nullptr) {
    if ((CursorPlace == cpUnitComment || CursorPlace == cpNetComment) && sel.Marking) {
      sel.Marking = sel.PrevMarking = 0;
      return true;
    }
    return false;
  }
  const uint8_t wasMarking = sel.Marking;
  sel.PrevMarking = sel.Marking;
  sel.PrevCornerColumn = sel.CornerColumn;
  sel.PrevCornerRow = sel.CornerRow;
  sel.PrevNetAddress = sel.NetAddress;
  sel.Marking = extend;
  sel.CornerColumn = Column;
  sel.CornerRow = Row;
  sel.NetAddress = CurrentNet->Start;
  if (sel.Marking) {
    sel.FirstColumn = std::min(sel.PrevCornerColumn, sel.CornerColumn);
    sel.LastColumn = std::max(sel.PrevCornerColumn, sel.CornerColumn);
    sel.FirstRow = std::min(sel.PrevCornerRow, sel.CornerRow);
    sel.LastRow = std::max(sel.PrevCornerRow, sel.CornerRow);
    // A box whose origin lies inside is taken whole.
    const int rows = std::min<int>(CurrentNet->RowCount, int(CurrentNet->Rows.size()));
    const int lastRow = std::min(sel.LastRow, rows - 1),
              lastColumn = std::min(sel.LastColumn, LastColumnOf(*CurrentNet));
    for (int r = std::max(sel.FirstRow, 0); r <= lastRow; ++r) {
      for (int c = std::max(sel.FirstColumn, 0); c <= lastColumn; ++c) {
        const NodeCell& cell = CurrentNet->Rows[size_t(r)].cells[c];
        const TFunData* data = IsInstructionCell(cell) && IsBoxOrigin(cell) ? BoxDataOf(cell) : nullptr;
        if (data == nullptr) continue;
        sel.LastRow = std::max(sel.LastRow, r + BoxHeight(*data) - 1);
        sel.LastColumn = std::max(sel.LastColumn, c + BoxWidth(*data) - 1);
      }
    }
  }
  return sel.Marking != wasMarking;
}

bool TTvSectionEdit::CopyCells() {
  if (CursorPlace != cpCell || CurrentNet == nullptr) return true;
  TCellClipboard& clip = plc_.CellClipboard;
  const TCellSelection& sel = plc_.CellSelection;
  const TTvNet& net = *CurrentNet;
  clip.RowCount = uint16_t(std::min<int>({net.RowCount, int(net.Rows.size()), kRowBufRows}));
  std::copy(net.Rows.begin(), net.Rows.begin() + clip.RowCount, clip.Rows);
  clip.TextWords = std::clamp(net.Rows[0].textWords, 0, quillcore::kTextWordsMax);
  std::memcpy(clip.Text, net.Rows[0].text, sizeof net.Rows[0].text);
  clip.FirstColumn = clip.LastColumn = Column;
  clip.FirstRow = clip.LastRow = Row;
  clip.Filled = 1;
  if (sel.Marking) {
    if (sel.NetAddress == sel.PrevNetAddress) {
      clip.FirstColumn = sel.FirstColumn;
      clip.LastColumn = sel.LastColumn;
      clip.FirstRow = sel.FirstRow;
      clip.LastRow = sel.LastRow;
    } else {
      clip.FirstColumn = clip.FirstRow = 0;
    }
  }
  // A rectangle never reaches past the copied rows or a row's cells.
  clip.LastRow = std::min<int>(clip.LastRow, clip.RowCount - 1);
  clip.LastColumn = std::min(clip.LastColumn, quillcore::kColumns - 1);
  return true;
}

bool TTvSectionEdit::PasteCells(TTvNet& out) {
  const TCellClipboard& clip = plc_.CellClipboard;
  if (CursorPlace != cpCell || CurrentNet == nullptr || !clip.Filled) return false;
  const TTvNet& source = *CurrentNet;
  const bool wide = IsWideNet(source);
  const int lastColumn = LastColumnFor(wide);
  int c1 = clip.FirstColumn, c2 = clip.LastColumn, r1 = clip.FirstRow, r2 = clip.LastRow;

  // A copied box's last cell brings the whole box.
  const NodeCell& corner = clip.Rows[r2].cells[c2];
  const TFunData* cornerBox = !plc_.CellSelection.Marking && IsInstructionCell(corner) && IsBoxOrigin(corner)
                                  ? BoxDataOf(corner)
                                  : nullptr;
  if (cornerBox != nullptr) {
    r2 += BoxHeight(*cornerBox) - 1;
    c2 += BoxWidth(*cornerBox) - 1;
  }
  if (r2 >= clip.RowCount || c2 >= quillcore::kColumns) return false;

  // Where the rectangle's last column lands: on a box's own column, or on the
  // output column when it ends in a coil; else the rectangle starts at the cursor.
  int firstTarget = Column;
  for (int r = r1; r <= r2; ++r) {
    const NodeCell& cell = clip.Rows[r].cells[c2];
    if (IsInstructionCell(cell)) {
      const TFunData* data = BoxDataOf(cell);
      if (data == nullptr) return false;
      const int boxColumn = data->flags & ffColumn0 ? 0
                            : data->flags & 0x01    ? FunctionColumnFor(wide)
                                                    : Column;
      firstTarget = boxColumn + BoxWidth(*data) - 1 - (c2 - c1);
      break;
    }
    if (IsOutputKind(cell.kind)) {
      firstTarget = lastColumn - (c2 - c1);
      break;
    }
  }
  if (firstTarget < 0 || firstTarget + (c2 - c1) > lastColumn) {
    Warn(kTextPasteColumns, kTextPasteCaption);
    return false;
  }
  const int lastTarget = firstTarget + (c2 - c1);

  // Boxes of the cursor's network in the way of a pasted box move down a row each.
  int extra = 0;
  if (cornerBox != nullptr) {
    const int rows = std::min<int>(source.RowCount, int(source.Rows.size()));
    for (int r = Row; r < Row + BoxHeight(*cornerBox) && r < rows; ++r)
      if (source.Rows[size_t(r)].cells[lastTarget].flags != 0) ++extra;
  }
  const int rowCount = std::max<int>(source.RowCount, Row + (r2 - r1) + 1) + extra;
  if (rowCount > kRowBufRows) {
    Warn(kTextPasteRows, kTextPasteCaption);
    return false;
  }
  CopyNetInto(out, source, rowCount - extra);
  out.Rows[0].textWords = clip.TextWords;
  std::memcpy(out.Rows[0].text, clip.Text, std::min(sizeof clip.Text, sizeof out.Rows[0].text));
  out.Rows.resize(size_t(rowCount));
  for (int i = 0; i < extra; ++i) {
    if (GetLadRowExp(out.Rows.data(), out.RowCount, Row) != 0) return false;
    ++out.RowCount;
  }

  for (int r = r1; r <= r2; ++r) {
    for (int c = c1; c <= c2; ++c) {
      const NodeCell& from = clip.Rows[r].cells[c];
      const int tr = Row + r - r1, tc = firstTarget + c - c1;
      NodeCell& to = out.Rows[size_t(tr)].cells[tc];
      // Only whole boxes are pasted.
      const bool partialBox =
          IsInstructionCell(from) && (r - BoxRowOf(from) < r1 || c - BoxColumnOf(from) < c1);
      if (IsInstructionCell(to)) ClearBoxAround(out, tr, tc);
      uint8_t links;
      if (tc == 0)
        links = to.links & kAllLinks;
      else if (tc == firstTarget)
        links = (from.links | to.links) & kAllLinks;
      else
        links = from.links & kAllLinks;
      if (!partialBox) to = from;
      to.links = links;
      MatchEdgeLinks(out.Rows, tr, tc, r == r1, r == r2);
    }
  }
  if (!EncodeNewNet(out)) return false;
  // The undo of the paste takes back as many networks as these rows fill.
  plc_.UndoEditNetInf.PastedRows = out.RowCount;
  return true;
}

bool TTvSectionEdit::EncodeNewNet(TTvNet& net) const {
  if (EncodeRows(net)) return true;
  Fail(kTextCompileError, kTextCompileCaption);
  return false;
}

void TTvSectionEdit::ClearBoxAround(TTvNet& net, int row, int column) const {
  const NodeCell cell = net.Rows[size_t(row)].cells[column];
  const TFunData* data = BoxDataOf(cell);
  const int top = row - BoxRowOf(cell), left = column - BoxColumnOf(cell);
  const int height = data != nullptr ? BoxHeight(*data) : 1, width = data != nullptr ? BoxWidth(*data) : 1;
  for (int r = std::max(top, 0); r < top + height && r < int(net.Rows.size()); ++r)
    for (int c = std::max(left, 0); c < left + width && c < quillcore::kColumns; ++c)
      if (r != row || c != column) std::memset(&net.Rows[size_t(r)].cells[c], 0, sizeof(NodeCell));
}

bool TTvSectionEdit::ClearCells(TTvNet& out) {
  if (CursorPlace != cpCell || CurrentNet == nullptr) return false;
  TCellSelection& sel = plc_.CellSelection;
  const TTvNet& source = *CurrentNet;
  const int rows = std::min<int>(source.RowCount, int(source.Rows.size()));
  CopyNetInto(out, source, rows);
  ClearCellRect(out.Rows, sel.FirstRow, sel.LastRow, sel.FirstColumn, sel.LastColumn);
  if (!EncodeNewNet(out)) return false;
  sel.Marking = sel.PrevMarking = 0;
  return true;
}
