// Where a function box may go: the cells its lead lines cross, its width, the
// rows it covers (continuing into the following networks of the unit) and a
// second BREAK in one network.
#include <vector>

#include "editor/core/FunctionCommands.h"
#include "editor/core/LadderRows.h"
#include "editor/core/SectionEditSupport.h"
#include "editor/core/TTvSectionEdit.h"
#include "quillcore/Quillcore18.h"
#include "tvplcdb/FunDB.h"
#include "tvutil/MsgBox.h"

using quillcore::NetNodeRow;
using quillcore::NodeCell;

namespace {

constexpr int kCaptionData = 4232;      // "功能指令资料"
constexpr int kCaptionEdit = 4233;      // "功能指令编辑"
constexpr int kLeadInstruction = 4220;  // lead cells hold an instruction
constexpr int kLeadElement = 4221;      // lead cells hold an element
constexpr int kAtOutput = 4207;         // the box does not fit the width
constexpr int kOverInstruction = 4222;
constexpr int kOverElement = 4223;
constexpr int kOverLink = 4224;
constexpr int kColumn0Instruction = 4225;
constexpr int kLinkRight = 4226;
constexpr int kCoilRight = 4227;
constexpr int kElementRight = 4228;
constexpr int kNoRoom = 4229;
constexpr int kOtherWidth = 4230;
constexpr int kSecondBreak = 4231;
constexpr int kCompareWidth = 3;

bool IsStepChainBox(const NodeCell& cell) {
  return IsBoxCell(cell, true, kBasicSTPI) || IsBoxCell(cell, true, kBasicSTP);
}

// The leading rows of a step box's network whose column-1 link runs on to
// the next row.
int StepChainRows(const std::vector<NetNodeRow>& rows) {
  int n = 0;
  while (n + 1 < int(rows.size()) && (rows[size_t(n)].cells[1].links & quillcore::lkStepDown) &&
         (rows[size_t(n) + 1].cells[1].links & quillcore::lkStepUp))
    ++n;
  return n;
}

// The box to be placed, for the row checks.
struct TBoxSpan {
  int column, last;  // first column and the column right of the box
  bool compare;
  int outputs;
  int lastColumn;  // of the network: 21 or 10
};

// What stands in the way of the box on row j of the box (0 the first): the
// warning that names it, 0 when nothing does.
int ObstacleIn(const NetNodeRow& row, int j, const TBoxSpan& box) {
  for (int col = box.column; col < box.last && col < quillcore::kColumns; ++col) {
    const NodeCell& cell = row.cells[col];
    if (IsInstructionCell(cell)) {
      // A compare contact may go over one that lines up with it.
      if (!(box.compare && IsCompareCell(cell) && BoxColumnOf(cell) == col - box.column))
        return kOverInstruction;
    } else if (HoldsElement(cell)) {
      return kOverElement;
    }
    if ((cell.links & quillcore::lkUp) && box.compare && col != box.column) return kOverLink;
    if ((cell.links & quillcore::lkDown) && !(box.compare && col == box.column)) return kOverLink;
  }
  if (box.column > 0) {
    const NodeCell& first = row.cells[0];
    if (IsInstructionCell(first) && !IsStepChainBox(first) && !IsBoxCell(first, true, kBasicFROM) &&
        !IsCompareCell(first))
      return kColumn0Instruction;
  }
  if (box.last <= box.lastColumn) {
    const NodeCell& right = row.cells[box.last];
    if (!box.compare && (right.links & (quillcore::lkUp | quillcore::lkDown))) return kLinkRight;
    if (HoldsElement(right)) {
      if (!IsOutputKind(right.kind)) {
        if (!box.compare) return kElementRight;
      } else if (j >= box.outputs) {
        return kCoilRight;
      }
    }
  }
  return 0;
}

}  // namespace

bool TFunctionCommands::CheckFunctionLead(bool basic, uint8_t code) {
  TTvSectionEdit* edit = CellEdit();
  const TFunData* data = FunDB.GetFunDataByNodeCode(basic, code);
  if (edit == nullptr || data == nullptr) return false;
  const TTvNet& net = *edit->CurrentNet;
  const int start = BoxColumnFor(*data, basic, code, IsWideNet(net), edit->Column);
  const NetNodeRow& row = net.Rows[size_t(edit->Row)];
  for (int col = edit->Column; col < start; ++col) {
    const NodeCell& cell = row.cells[col];
    if (IsInstructionCell(cell)) {
      Warn(kLeadInstruction, kCaptionData);
      return false;
    }
    if (HoldsElement(cell)) {
      Warn(kLeadElement, kCaptionData);
      return false;
    }
  }
  return true;
}

TFunctionSpace TFunctionCommands::CheckFunctionSpace(bool basic, uint8_t code) {
  TTvSectionEdit* edit = CellEdit();
  const TFunData* data = FunDB.GetFunDataByNodeCode(basic, code);
  if (edit == nullptr || data == nullptr) return {};
  auto refuse = [this](int text) {
    Warn(text, kCaptionEdit);
    return TFunctionSpace{};
  };
  const TTvNet& net = *edit->CurrentNet;
  std::vector<NetNodeRow> rows(net.Rows.begin(), net.Rows.begin() + net.RowCount);
  const bool compare = IsCompareBox(basic, code);
  const bool stepInstruction = basic && code >= kBasicSTPI && code <= kBasicFROM;
  const int cursorRow = edit->Row, cursorColumn = edit->Column;
  const int height = edit->InsertMode ? 1 : BoxHeight(*data);
  bool wide = IsWideNet(net);
  int column = BoxColumnFor(*data, basic, code, wide, cursorColumn);
  TFunctionSpace space{true};

  // A step chain down column 1 is not split: rows go in where it ends.
  if (!stepInstruction && !rows.empty() && IsStepChainBox(rows[0].cells[0])) {
    const int chain = StepChainRows(rows);
    if (chain > 0 && cursorRow < chain && chain < cursorRow + height) {
      space.needRows = true;
      space.insertRow = chain;
    }
  }

  // Width: an 11-column network is widened where a 22-column one refuses.
  bool widen = false;
  if (compare) {
    if (wide) {
      if (column + kCompareWidth > quillcore::kColumns - 1) return refuse(kAtOutput);
    } else if (column + kCompareWidth > quillcore::kNarrowColumns - 1) {
      for (int col = 7; col <= 9; ++col) {
        const NodeCell& cell = rows[size_t(cursorRow)].cells[col];
        if (IsInstructionCell(cell) && !IsCompareCell(cell)) return refuse(kAtOutput);
      }
      widen = true;
    }
  } else if (column > 0 && column < cursorColumn) {
    if (wide) return refuse(kAtOutput);
    widen = true;
  }
  if (widen) {
    std::vector<NetNodeRow> buffer(rows);
    buffer.resize(size_t(quillcore::kMaxRows));
    if (GetLadScrnExp(buffer.data(), int32_t(rows.size())) != 0) return {};
    buffer.resize(rows.size());
    rows = std::move(buffer);
    wide = true;
    column = BoxColumnFor(*data, basic, code, wide, cursorColumn);
    space.widen = true;
  }

  // The rows the box covers, from the cursor row on, into the following
  // networks where this one ends. The first row refuses every obstacle; a
  // later one is where rows go in.
  const TBoxSpan box{column, column + BoxWidth(*data), compare, data->outputCount, LastColumnFor(wide)};
  const auto& nets = edit->Section->Nets;
  const std::vector<NetNodeRow>* scanned = &rows;
  int netIndex = edit->NetIndex, row = cursorRow;
  for (int j = 0; j < height; ++j, ++row) {
    while (row >= int(scanned->size())) {
      if (netIndex + 1 >= int(nets.size())) return refuse(kNoRoom);
      const TTvNet& next = *nets[size_t(++netIndex)];
      if (IsWideNet(next) != wide) return refuse(kOtherWidth);
      scanned = &next.Rows;
      row = 0;
    }
    const int obstacle = ObstacleIn((*scanned)[size_t(row)], j, box);
    if (obstacle == 0) continue;
    if (j == 0) return refuse(obstacle);
    if (!space.needRows || cursorRow + j < space.insertRow) {
      space.needRows = true;
      space.insertRow = cursorRow + j;
    }
    break;
  }

  if (!basic && code == kFunBREAK && net.CountBreaks() > 0) return refuse(kSecondBreak);
  return space;
}
