// The edit gate and the placement rules for contacts, coils and vertical links.
#include <vector>

#include "editor/core/EditCommands.h"
#include "editor/core/LadderRows.h"
#include "editor/core/TTvSectionEdit.h"
#include "model/TextFormat.h"
#include "quillcore/Quillcore18.h"
#include "tvplcdb/FunDB.h"
#include "tvutil/MsgBox.h"

using quillcore::NetNodeRow;
using quillcore::NodeCell;

namespace {

constexpr int kTextNoUnit = 4258;        // "目前位置是空的程序单元"
constexpr int kTextNoNetwork = 4259;     // "目前位置有程序单元批注,无法编辑程序"
constexpr int kTextBlockPending = 1226;  // "程序处于区块处理未完成状态,..."
constexpr int kTextEditingClosed = 1222;  // "有区块(BLOCKS:~BLOCKE:)封锁中存有保留字LADEDIT:CLOSE..."
constexpr int kCaptionGate = 4249;        // "程序编辑"
constexpr int kCaptionElement = 4388;     // "接点编辑"
constexpr int kCaptionLink = 4389;        // "垂直线编辑"
constexpr int kOnInstruction = 4200;
constexpr int kBehindInstruction = 4201;
constexpr int kAtOutput = 4202;
constexpr int kRowExclusive = 4203;
constexpr int kNoBoxOutput = 4204;
constexpr int kInstructionInPath = 4205;
constexpr int kElementInPath = 4206;
constexpr int kNeedsOS4 = 4260;  // "%s(V4.x)机型指令"
constexpr int kLinkInColumn0 = 4210;
constexpr int kLinkBesideBox = 4211;
constexpr int kLinkOnBox = 4212;
constexpr int kLinkRowExclusive = 4213;
constexpr int kLinkWidths = 4214;
constexpr int kLinkRows = 4215;
constexpr int kLinkBoxBelow = 4216;
constexpr int kLinkBoxOutputBelow = 4217;
constexpr int kSeriesOS4 = 2;  // naming-table index of the OS 0x400 generation's series

bool IsStepBox(const NodeCell& cell) {
  return IsBoxCell(cell, true, kBasicSTPI) || IsBoxCell(cell, true, kBasicSTP);
}

}  // namespace

// The host goes through CompleteEditorHost before it is kept; the methods here then use its
// notices and gate without a null test.
TEditCommands::TEditCommands(EditCommandWindow& window, const EditorHost& host, TTvPLC& plc)
    : window_(window), host_(CompleteEditorHost(host)), plc_(plc) {}

int TEditCommands::Warn(int textId, int captionId) const {
  return host_.notices->ShowMsgBox(textId, captionId, MB_OK | MB_ICONEXCLAMATION);
}

// Commands call this first, while the cursor still stands where the command begins, because it
// also records that position. Some refusals show a message here; the others return false without
// one.
bool TEditCommands::CheckEditable() {
  auto inform = [this](int text) {
    host_.notices->ShowMsgBox(text, kCaptionGate, MB_OK | MB_ICONINFORMATION);
    return false;
  };
  // A click while an edit's request waits for its reply: the program is not
  // changed under that request (its own send would be refused as busy).
  if (plc_.Busy) return false;
  TTvSectionEdit* edit = window_.CurrentEdit();
  if (edit == nullptr) return inform(kTextNoUnit);
  if (edit->CurrentNet == nullptr) return inform(kTextNoNetwork);
  EditorGate& gate = *host_.gate;
  if (gate.BlockPending()) return inform(kTextBlockPending);
  // While a block is being deleted, closed editing does not stop the command, and CheckRunEdit is
  // called with both its arguments false.
  const bool deleting = gate.BlockDeleting();
  if (plc_.IsLadEditClosed() && !deleting) return inform(kTextEditingClosed);
  if (!gate.ControllerAllowsEdit() || !plc_.CheckProgramSeries(2)) return false;
  if (!gate.CheckRunEdit(!deleting, !deleting)) return false;
  if (plc_.Host().link->IsRun() && (plc_.RunEditWriting || plc_.RunEditAbandoning)) return false;

  const int tab = window_.SelectedTab();
  auto startHere = [&] {
    return TEditStart{tab, edit->Section->Start, uint8_t(edit->Section->IsMain), edit->CursorX,
                      edit->CursorY};
  };
  // RUN-mode editing is on but no block is open yet, so this command opens one. Its start is
  // recorded before the place is checked, and without a selected tab there is no start to record.
  // Once a block is pending, later commands skip this and leave its start alone.
  if (plc_.RunEditEntered && !plc_.RunEditPending && !plc_.RunEditWriting) {
    if (tab < 0) return false;
    plc_.RunEditBlockStart = startHere();
    if (!edit->CheckRunEditPlace()) return false;
    // Every editor shows the block opened, whether the command then changes anything or not.
    window_.RefreshAll();
    return true;
  }
  // Outside RUN-mode editing a missing tab does not refuse the command; the start is just not
  // recorded.
  if (!plc_.RunEditEntered && tab >= 0) plc_.EditCommandStart = startHere();
  return true;
}

// True when the row's column 0 holds a box whose modelMask has bit 0 clear: 0x06 gives true, 0x03
// false. Such a row takes no further elements or links. The caller must have a valid Row, which
// CellEdit provides.
bool TEditCommands::RowStartsExclusiveBox(const TTvSectionEdit& edit) const {
  const NodeCell& first = edit.CurrentNet->Rows[size_t(edit.Row)].cells[0];
  const TFunData* data = IsInstructionCell(first) ? BoxDataOf(first) : nullptr;
  return data != nullptr && !(data->modelMask & 0x01);
}

// Decides for one kind at the cursor and leaves the network unchanged; a needed widening is
// reported in the result for PutElement to carry out. An empty result without a warning means no
// cell, a kind without rules here, or a failed trial widening.
TPlacement TEditCommands::CheckElementPlacement(uint8_t kind) {
  TTvSectionEdit* edit = CellEdit();
  if (edit == nullptr) return {};
  const TTvNet& net = *edit->CurrentNet;
  const NetNodeRow& row = net.Rows[size_t(edit->Row)];
  const int column = edit->Column;
  auto refuse = [this](int text) {
    Warn(text, kCaptionElement);
    return TPlacement{};
  };
  if (IsInstructionCell(row.cells[column])) return refuse(kOnInstruction);
  const NodeCell* left = column > 0 ? &row.cells[column - 1] : nullptr;
  const int output = LastColumnOf(net);
  TPlacement placement{true, false};

  const bool contactOrLink = (kind >= quillcore::nkLine && kind <= quillcore::nkContactDown) ||
                             (kind >= quillcore::nkFlowUp && kind <= quillcore::nkFlowNot);
  const bool setOrReset = kind == quillcore::nkCoilSet || kind == quillcore::nkCoilReset;
  const bool coil = (kind >= quillcore::nkCoil && kind <= quillcore::nkCoilNotL) || setOrReset;
  if (contactOrLink) {
    if (left != nullptr && IsInstructionCell(*left)) {
      // A contact, line or link may follow these boxes and compare boxes; behind other boxes it is
      // refused.
      const bool basicAllowed = IsBasicCell(*left) && (left->kind == kBasicSTPI || left->kind == kBasicSTP ||
                                                       left->kind == kBasicFROM);
      if (!basicAllowed && !IsCompareCell(*left)) return refuse(kBehindInstruction);
    }
    // The last column is kept for outputs. A wide network has no room left, while a narrow one may
    // be widened so that this column is no longer the last.
    if (column == output) {
      if (IsWideNet(net)) return refuse(kAtOutput);
      // Whether the engine can widen the network; the edit widens it for real.
      std::vector<NetNodeRow> rows(net.Rows.begin(), net.Rows.begin() + net.RowCount);
      // The trial runs on a copy, enlarged to kMaxRows so that the engine has a full set of rows
      // to work in.
      rows.resize(size_t(quillcore::kMaxRows));
      if (GetLadScrnExp(rows.data(), net.RowCount) != 0) return {};
      if (column == LastColumnFor(IsWideRows(rows.data()))) return refuse(kAtOutput);
      placement.widen = true;
    }
    if (RowStartsExclusiveBox(*edit)) return refuse(kRowExclusive);
    return placement;
  }
  if (!coil) return {};
  if (setOrReset && plc_.ProjectMem->OSVersion < 0x400) {
    const AnsiString series = plc_.Host().mainWindow->SeriesName(kSeriesOS4);
    plc_.Host().notices->ShowBox(FormatStrId(kNeedsOS4, series.c_str()), kCaptionElement, MB_OK);
    return {};
  }
  // A coil lands in the output column, so the cells from the cursor up to it must be empty; even a
  // line counts as an element. With the cursor at 7 and the output at 10, cells 7, 8 and 9 are
  // checked, and the output cell itself is not.
  for (int c = column; c < output; ++c) {
    const NodeCell& cell = row.cells[c];
    if (IsInstructionCell(cell)) return refuse(kInstructionInPath);
    if (cell.kind != quillcore::nkEmpty) return refuse(kElementInPath);
  }
  if (left != nullptr && IsInstructionCell(*left)) {
    const TFunData* data = BoxDataOf(*left);
    // Box rows count from 0: behind a box with one output, row 0 takes a coil and row 1 is
    // refused.
    if (data == nullptr || BoxRowOf(*left) >= data->outputCount) return refuse(kNoBoxOutput);
  }
  if (RowStartsExclusiveBox(*edit)) return refuse(kRowExclusive);
  return placement;
}

// Looks first at the cells on both sides of the link, then at the row it comes down to. A link at
// a column runs between that cell and its left neighbour, so both are tested.
TLinkPlacement TEditCommands::CheckVerticalLink() {
  TTvSectionEdit* edit = CellEdit();
  if (edit == nullptr) return {};
  const TTvNet& net = *edit->CurrentNet;
  const int row = edit->Row, column = edit->Column;
  const NodeCell& cell = net.Rows[size_t(row)].cells[column];
  auto refuse = [this](int text) {
    Warn(text, kCaptionLink);
    return TLinkPlacement{};
  };
  TLinkPlacement link{true, false, false};
  // Column 0 has no left neighbour, and a link there is accepted on a step box alone.
  if (column == 0) {
    if (!IsStepBox(cell)) return refuse(kLinkInColumn0);
  } else {
    const NodeCell& left = net.Rows[size_t(row)].cells[column - 1];
    if (IsInstructionCell(left)) {
      if (IsBoxCell(left, true, kBasicFROM))
        link.secondKind = true;
      else if (!IsStepBox(left) && !IsCompareCell(left))
        return refuse(kLinkBesideBox);
    }
    if (IsInstructionCell(cell)) {
      if (IsBoxCell(cell, true, kBasicTO))
        link.secondKind = true;
      else if (!IsCompareCell(cell))
        return refuse(kLinkOnBox);
    }
  }
  if (RowStartsExclusiveBox(*edit)) return refuse(kLinkRowExclusive);
  // Insert mode does not look at the cells below. It needs room for one more row: 15 rows pass, 16
  // are refused.
  if (edit->InsertMode) return net.RowCount <= 15 ? link : refuse(kLinkRows);

  // The cells the link comes down to: in the next row, or in the first row of
  // the next network, which the link joins.
  const NetNodeRow* below = nullptr;
  if (row + 1 < net.RowCount) {
    below = &net.Rows[size_t(row + 1)];
    const NodeCell& stepNext = below->cells[1];
    // In a network that begins with a step box, the next row's column 1 may be linked upwards but
    // not down. The new link then needs a row of its own, so at most 15 rows may be in use.
    if (IsStepBox(net.Rows[0].cells[0]) && (stepNext.links & quillcore::lkStepUp) &&
        !(stepNext.links & quillcore::lkStepDown)) {
      if (net.RowCount > 15) return refuse(kLinkRows);
      link.rowInsert = true;
    }
  } else {
    // From the last row the link would join two networks, so they must have the same width and fit
    // into 16 rows together: 10 + 6 passes, 10 + 7 is refused. With no network below, the link is
    // refused without a warning.
    const int next = edit->NetIndex + 1;
    if (next >= int(edit->Section->Nets.size())) return {};
    const TTvNet& following = *edit->Section->Nets[size_t(next)];
    if (following.Rows.empty()) return {};
    if (IsWideNet(following) != IsWideNet(net)) return refuse(kLinkWidths);
    if (net.RowCount + following.RowCount > 16) return refuse(kLinkRows);
    below = &following.Rows[0];
  }
  // The link may come down on a TO box or on the first column of a compare box, but not inside
  // one.
  const NodeCell& down = below->cells[column];
  if (IsInstructionCell(down) && !IsBoxCell(down, true, kBasicTO) &&
      !(IsCompareCell(down) && BoxColumnOf(down) == 0))
    return refuse(kLinkBoxBelow);
  // On the left side below, FROM and compare boxes are accepted, as they are beside the cursor; a
  // step box is not.
  if (column > 0) {
    const NodeCell& downLeft = below->cells[column - 1];
    if (IsInstructionCell(downLeft) && !IsBoxCell(downLeft, true, kBasicFROM) && !IsCompareCell(downLeft))
      return refuse(kLinkBoxOutputBelow);
  }
  return link;
}
