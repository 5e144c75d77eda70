// Operations of the ladder editor window for the rest of the program: jumps
// to a label or a project-tree node, what the cursor is on, the data table of
// the function box at the cursor, element commands to the controller, the
// help topic and the breakpoint place of the cursor's network.
#include <QScrollBar>

#include "editor/TFormLadderEdit.h"
#include "editor/core/BoxTables.h"
#include "editor/core/EditorCodes.h"
#include "editor/core/ElementShapes.h"
#include "editor/core/LadderRows.h"
#include "editor/core/OperandTexts.h"
#include "editor/core/TTvSectionEdit.h"
#include "editor/core/UndoSupport.h"
#include "model/OperandHelpers.h"
#include "model/TableType.h"
#include "tvplcdb/FunDB.h"
#include "tvutil/MsgBox.h"
#include "tvwin/PaintPanel.h"

using quillcore::NodeCell;

namespace {

constexpr int kDefaultHelpId = 160;
constexpr uint16_t kNoOperand = 4095;
constexpr int kTextEmptyNet = 1038;           // "网络指令长度为0"
constexpr int kTextSimulationCaption = 1026;  // "程序仿真"
constexpr int kTextPortTwoOnly = 4236;        // "只有Port2才能执行高速联机"
constexpr int kTextFunctionCaption = 4232;    // "功能指令资料"
constexpr int kTextAddTable = 7098;           // "项目中没有对应表格,是否新增表格?"
constexpr int kTextTableCaption = 7050;       // "表格编辑"

// The cell under the cursor of a unit's network; null elsewhere.
const NodeCell* CursorCell(const TTvSectionEdit* edit) {
  if (edit == nullptr || edit->CursorPlace != cpCell || edit->CurrentNet == nullptr) return nullptr;
  const TTvNet& net = *edit->CurrentNet;
  if (edit->Row < 0 || edit->Row >= int(net.RowCount) || edit->Row >= int(net.Rows.size()) ||
      edit->Column < 0 || edit->Column >= quillcore::kColumns)
    return nullptr;
  return &net.Rows[size_t(edit->Row)].cells[edit->Column];
}

bool IsElementCell(const NodeCell* cell) {
  return cell != nullptr && !IsInstructionCell(*cell) && HasOperandText(cell->kind);
}

}  // namespace

// --- jumps ---

namespace {

// The first network of the unit that the test picks, with its display line.
template <class Pick>
int FindNet(TTvSectionEdit& edit, Pick pick) {
  const auto& nets = edit.Section->Nets;
  for (int i = 0; i < int(nets.size()); ++i)
    if (pick(*nets[size_t(i)])) return i;
  return -1;
}

}  // namespace

bool TFormLadderEdit::GotoLabel(const AnsiString& text) {
  if (CurEdit == nullptr || CurEdit->Section == nullptr) return false;
  return JumpToNet(FindNet(
      *CurEdit, [&text](const TTvNet& net) { return !IsNetDisplayLocked(net) && LabelOf(net) == text; }));
}

bool TFormLadderEdit::GotoNetId(int id) {
  if (CurEdit == nullptr || CurEdit->Section == nullptr) return false;
  return JumpToNet(FindNet(*CurEdit, [id](const TTvNet& net) {
    // A locked block's opening network stays visible.
    const bool opens = !net.Rows.empty() && (net.Rows[0].textFlags & quillcore::tfBlockStart);
    return (!IsNetDisplayLocked(net) || opens) && net.TreeIndex == id;
  }));
}

bool TFormLadderEdit::JumpToNet(int index) {
  if (index < 0 || CurEdit == nullptr) return false;
  CurEdit->CountLines();
  const int line = CurEdit->LineOfNet(index);
  CurEdit->SetCursor(0, line);
  // Past the line first (the bar keeps to its range), then back just far
  // enough: the line ends at the top of the view unless it is on the last page.
  ScrollBarV->setValue(line * CurEdit->ContentHeight);
  const int top = line * config_.CellHeight;
  ScrollIntoView({config_.LeftMargin, top, config_.LeftMargin + config_.CellWidth, top + config_.CellHeight});
  TvPaintPanel->update();
  TvPaintPanel->setFocus();
  return true;
}

// --- what the cursor is on ---

bool TFormLadderEdit::IsCursorOnElement() const { return IsElementCell(CursorCell(CurEdit)); }

AnsiString TFormLadderEdit::GetCursorRefText() const {
  const NodeCell* cell = CursorCell(CurEdit);
  if (!IsElementCell(cell) || CurEdit->CurrentNet->Length == 0 || uint16_t(cell->slotA) == kNoOperand)
    return {};
  return ElementOperandText(uint16_t(cell->slotA));
}

int TFormLadderEdit::GetFunctionHelpId() {
  const NodeCell* cell = CursorCell(CurEdit);
  if (cell == nullptr || !IsInstructionCell(*cell)) return kDefaultHelpId;
  FunDB.ResetFunParaDef(plc_.GetLadOSVersion());
  const TFunData* data = BoxDataOf(*cell);
  return data != nullptr && data->helpContext != 0 ? int(data->helpContext) : kDefaultHelpId;
}

bool TFormLadderEdit::GetBreakpointNet(uint16_t& start, uint16_t& length) {
  if (CurEdit == nullptr || CurEdit->CurrentNet == nullptr) return false;
  const TTvNet& net = *CurEdit->CurrentNet;
  if (net.Length == 0) {
    host_.notices->ShowMsgBox(kTextEmptyNet, kTextSimulationCaption, MB_ICONINFORMATION);
    return false;
  }
  start = net.Start;
  length = net.Length;
  return true;
}

// --- data tables of function boxes ---

bool TFormLadderEdit::CanZoom() {
  const NodeCell* cell = CursorCell(CurEdit);
  if (cell == nullptr || !IsInstructionCell(*cell)) return false;
  TBoxTable table;
  return BoxTableAt(*CurEdit->CurrentNet, CurEdit->Row, CurEdit->Column, table) == TBoxTableKind::Table;
}

bool TFormLadderEdit::ZoomTable() {
  const NodeCell* cell = CursorCell(CurEdit);
  if (cell == nullptr || !IsInstructionCell(*cell)) return false;
  TBoxTable t;
  switch (BoxTableAt(*CurEdit->CurrentNet, CurEdit->Row, CurEdit->Column, t)) {
    case TBoxTableKind::None:
      return false;
    case TBoxTableKind::PortOnly:
      host_.notices->ShowMsgBox(kTextPortTwoOnly, kTextFunctionCaption, MB_ICONEXCLAMATION);
      return false;
    case TBoxTableKind::Table:
      break;
  }
  EditorTables& tables = *host_.tables;
  const bool online = plc_.Host().link->Connected();
  // Text and motion-parameter tables open without a position or parameter.
  const bool plain = t.Type == ttASCII || t.Type == ttMotionP;
  const AnsiString name = tables.FindByTypeRef(t.Type, t.Ref);
  if (!name.empty()) {
    if (online && !plain) {
      tables.SetTableParameter(name, t.Parameter);
      tables.OpenTableEditor(name, t.Position);
    } else {
      tables.OpenTableEditor(name, "");
    }
    return true;
  }
  const AnsiString position = plain ? AnsiString() : t.Position;
  if (!online) {
    tables.AddTable(t.Type, t.Ref, 0, position, false);
    return true;
  }
  const uint16_t parameter = plain ? 0 : t.Parameter;
  if (host_.notices->ShowMsgBox(kTextAddTable, kTextTableCaption, MB_YESNO | MB_ICONQUESTION) == IDYES)
    tables.AddTable(t.Type, t.Ref, parameter, position, true);
  else
    tables.AddInstructionTable(t.Type, t.Ref, parameter, position);
  return true;
}

// --- element commands ---

bool TFormLadderEdit::SendNodeCommand(char operation) {
  const NodeCell* cell = CursorCell(CurEdit);
  if (!IsElementCell(cell)) return false;
  char element[16] = {};
  if (!BitAddrToStr(element, uint16_t(cell->slotA))) return false;
  // A forcing the controller did not take is told.
  return plc_.TellRefusedWrite(
      [&] { return plc_.Host().link->SendAndWait(Format("10%c%s", operation, element), true, false); });
}
