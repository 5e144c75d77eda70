// Function boxes: placing one with its operands, removing one, and the labels,
// vector slots and MPARA table words that come and go with them.
#include <cstring>

#include "editor/core/LadderRows.h"
#include "editor/core/SectionEditSupport.h"
#include "editor/core/TTvSectionEdit.h"
#include "model/ImageBytes.h"
#include "quillcore/Quillcore18.h"
#include "tvplcdb/FunDB.h"

using quillcore::NodeCell;

namespace {

constexpr int kTextBoxRows = 4219;       // "网络最大列数为16列,无法编辑功能指令!"
constexpr int kTextBoxCaption = 4232;    // "功能指令资料"
constexpr uint8_t kStepLinks = 0x3C;     // the links of step boxes: second kind and step
constexpr uint8_t kCompareLinks = 0x03;  // a compare contact keeps the ordinary link
constexpr size_t kTxtDefByte = 19;       // image byte with the text-definition bits

bool IsStepBoxCode(uint8_t code) {
  return code == kBasicSTPI || code == kBasicSTP || code == kBasicTO || code == kBasicFROM;
}

bool IsApplication(bool basic, uint8_t code, uint8_t wanted) { return !basic && code == wanted; }

}  // namespace

// What PlaceBox is asked to do: a function box, or a basic-table box whose
// slot value goes into its second column.
struct TTvSectionEdit::TBoxPlacement {
  // Takes precedence over fillRows: MakeBoxRows returns from its insert branch before it looks at
  // the other two ways of finding rows.
  bool insertMode;
  bool basic;
  uint8_t code;
  bool d32, pulse;
  // Only a reference, so the caller's vector has to live until PlaceBox returns; the steps read it
  // as late as the commit.
  const std::vector<AnsiString>& texts;
  bool fillRows;
  int targetRow;
  bool widen;
  bool timerCounter;
  // Used only when timerCounter is set and the box is at least two columns wide.
  uint16_t slotValue;
};

// Provides height rows from the cursor's row on in one of three ways: inserting below the cursor,
// inserting at targetRow, or taking in the networks that follow. A false return leaves RowBuf
// partly changed, which does no harm because the transaction then stops before encoding.
bool TTvSectionEdit::MakeBoxRows(const TBoxPlacement& p, int height) {
  auto refuse = [this] {
    Warn(kTextBoxRows, kTextBoxCaption);
    return false;
  };
  if (p.insertMode) {
    // The cursor's own row is the box's first, so a box of height 3 inserts two rows.
    for (int i = 1; i < height; ++i) {
      if (RowCount >= kRowBufRows) return refuse();
      if (!InsertBufferRow(Row + 1)) return false;
    }
    return true;
  }
  if (p.fillRows) {
    while (RowCount <= p.targetRow)
      if (!JoinNextNet()) return refuse();
    // Inserts just the rows the box lacks above targetRow: with Row 2, height 4 and targetRow 4,
    // two rows go in at row 4 and the box covers rows 2 to 5. When the box already ends above
    // targetRow, the count is zero or less and nothing is inserted.
    for (int n = Row + height - p.targetRow; n > 0; --n) {
      if (RowCount >= kRowBufRows) return refuse();
      if (!InsertBufferRow(p.targetRow)) return false;
    }
    return true;
  }
  // No row is inserted here: following networks join the buffer until the box fits, and the
  // encoding then decides which rows form a network.
  while (RowCount - Row < height)
    if (!JoinNextNet()) return p.timerCounter ? false : refuse();
  return true;
}

// Fills the steps of one transaction and runs them. Transact calls change on the loaded rows,
// encoded once they compile, and then either committed or, when encoding or committing is refused,
// abandoned. The locals declared before the steps carry what change took over to the later ones.
bool TTvSectionEdit::PlaceBox(const TBoxPlacement& p) {
  const TFunData* data = FunDB.GetFunDataByNodeCode(p.basic, p.code);
  if (data == nullptr) return false;
  const int height = BoxHeight(*data), width = BoxWidth(*data);
  const bool compare = !p.timerCounter && IsCompareBox(p.basic, p.code);
  uint16_t slot = 0;
  enum { kNothing, kSlot, kLabelUsed } taken = kNothing;
  bool labelDefined = false;
  int boxColumn = Column;

  TEditSteps steps;
  steps.change = [&](TLabelShift&) {
    // Widening comes before the width is read, since the box's column and the right-hand limit
    // both depend on it.
    if (p.widen && GetLadScrnExp(RowBuf, RowCount) != 0) return false;
    const bool wide = IsWideRows(RowBuf);
    if (p.timerCounter)
      boxColumn = data->flags & ffColumn0 ? 0 : data->flags & 0x01 ? FunctionColumnFor(wide) : Column;
    else
      boxColumn = BoxColumnFor(*data, p.basic, p.code, wide, Column);
    // The box may end on the last column but not beyond it: were that column 10, a box two wide
    // could start at 9 at the latest.
    if (height < 1 || width < 1 || boxColumn < 0 || boxColumn + width > LastColumnFor(wide) + 1) return false;

    const NodeCell& cursor = RowBuf[Row].cells[Column];
    const bool sameBox = IsBoxCell(cursor, p.basic, p.code);
    uint8_t keep = compare ? kCompareLinks : 0;
    // Links survive only when a step box is put over the same step box; elsewhere, compare boxes
    // aside, the cells start without links.
    if (!p.timerCounter && IsBasicCell(cursor) && IsStepBoxCode(cursor.kind) && sameBox) keep = kStepLinks;
    // A box written over itself already has its rows, so none are added; the check after this
    // still makes sure they are all in the buffer.
    if (!sameBox && !MakeBoxRows(p, height)) return false;
    if (Row + height > RowCount) return false;

    // A timer or counter put over the same one keeps its cells, and only its slot value and
    // operands are written again.
    if (!p.timerCounter || !sameBox) {
      for (int r = 0; r < height; ++r) {
        for (int k = 0; k < width; ++k) {
          NodeCell& cell = RowBuf[Row + r].cells[boxColumn + k];
          const uint8_t links = cell.links & keep;
          std::memset(&cell, 0, sizeof cell);
          // Row in the low four bits, column from bit 4, and 0x40 for a box two wide: the second
          // row's right cell gives 0x01 | 0x10 | 0x40 = 0x51.
          cell.boxPos = uint8_t(r | k << 4 | (width == 2 ? 0x40 : 0));
          cell.flags = quillcore::cfBox | (p.basic ? quillcore::cfSpecial : 0);
          if (!p.timerCounter)
            cell.flags |= (p.d32 ? quillcore::cfDouble : 0) | (p.pulse ? quillcore::cfPulse : 0);
          // The last row carries the end mark as well, as the decoder draws a box.
          cell.flags |= r == height - 1 ? quillcore::cfLastRow | quillcore::cfEndMark : quillcore::cfMore;
          // Inputs count down the first column and outputs down the last: one input and two
          // outputs on a box two wide mark the top left cell and both upper right ones.
          if ((k == 0 && r < data->inputCount) || (k == width - 1 && r < data->outputCount))
            cell.flags |= quillcore::cfPort;
          cell.kind = p.code;
          cell.links = links;
        }
      }
    }
    if (p.timerCounter && width > 1) RowBuf[Row].cells[boxColumn + 1].slotB = int16_t(p.slotValue);

    // An operand without a text is passed as an empty string, so the engine judges it. The first
    // one refused shows its message and ends the edit with nothing committed.
    for (int j = 0; j < data->paramCount; ++j) {
      const char* text = size_t(j) < p.texts.size() ? p.texts[size_t(j)].c_str() : "";
      char message[512] = {};
      if (GetFunParaCR(RowBuf, RowCount, Row, boxColumn + 1, uint8_t(j), text, message,
                       plc_.ProjectMem->GetRORSize()) != 0) {
        plc_.Host().notices->ShowMessage(message);
        return false;
      }
    }
    if (p.timerCounter) return true;
    if (RunEditBlockOpen() && !CheckRunEditNode(false, NetIndex, Row, boxColumn)) return false;

    NodeCell& origin = RowBuf[Row].cells[boxColumn];
    // Slots and labels are taken last because abandoned does not run when change itself returns
    // false; after a successful take nothing here can fail. The number must be in the origin cell
    // before the rows are encoded.
    if (IsApplication(p.basic, p.code, kFunBREAK)) {
      if (!plc_.AllocVectorSlot(slot)) return false;
      taken = kSlot;
      origin.slotB = int16_t(slot);
    } else if (IsApplication(p.basic, p.code, kFunJMP) || IsApplication(p.basic, p.code, kFunCALL)) {
      if (p.texts.empty() || !plc_.UseLabel(p.texts[0], slot)) return false;
      taken = kLabelUsed;
      origin.slotB = int16_t(slot);
    }
    return true;
  };
  steps.encoded = [&] {
    if (!p.timerCounter && IsApplication(p.basic, p.code, kFunLBL)) {
      // labelDefined is set only after success, so a refused definition is not undone by
      // abandoned, which would remove a label this edit did not define.
      if (p.texts.empty() || !plc_.DefineLabel(p.texts[0], StartAddr)) return false;
      labelDefined = true;
    }
    return true;
  };
  // A slot or label taken for a box that is not committed is given back.
  steps.abandoned = [&] {
    if (taken == kSlot) plc_.FreeVectorSlot(slot);
    if (taken == kLabelUsed) plc_.ReleaseLabel(p.texts[0]);
    if (labelDefined) plc_.UndefineLabel(p.texts[0]);
  };
  steps.committed = [&] {
    if (p.timerCounter) return;
    // The first row's second cell names the pulse output and the next row's holds the table word,
    // hence the check that a next row exists.
    if (IsApplication(p.basic, p.code, kFunMPARA) && Row + 1 < RowCount) {
      const NodeCell& second = RowBuf[Row].cells[boxColumn + 1];
      plc_.SetMParaTable(second.slotA, uint16_t(RowBuf[Row + 1].cells[boxColumn + 1].slotB));
    }
    if (IsApplication(p.basic, p.code, kFunTXTDF)) plc_.RunEditChange.TxtDef = 1;
    // Tested apart from the line above, so another function box placed while the mark is already
    // set writes the bits too.
    if (plc_.RunEditChange.TxtDef) {
      uint8_t& bits = plc_.ProjectMem->Image[kTxtDefByte];
      // Clears bits 0 and 5, sets bit 4 and leaves the others: 0x61 becomes 0x50.
      bits = uint8_t((bits & ~0x21) | 0x10);
    }
  };
  // False can also mean that the networks were committed but sending them to the controller
  // failed; the cursor then is not moved on.
  if (!Transact(steps)) return false;
  if (data->outputCount > 0) {
    PlaceCursorAt(CursorX);
    MoveCursor(0, VK_RIGHT);
  }
  return true;
}

bool TTvSectionEdit::PutFunction(uint8_t insertMode, bool basic, uint8_t code, bool d32, bool pulse,
                                 const std::vector<AnsiString>& texts, bool fillRows, int targetRow,
                                 bool widen) {
  return PlaceBox({bool(insertMode), basic, code, d32, pulse, texts, fillRows, targetRow, widen, false, 0});
}

bool TTvSectionEdit::PutTimerCounter(uint8_t insertMode, uint8_t code, uint16_t slotValue,
                                     const std::vector<AnsiString>& texts, bool fillRows, int targetRow,
                                     bool widen) {
  return PlaceBox(
      {bool(insertMode), true, code, false, false, texts, fillRows, targetRow, widen, true, slotValue});
}

// Clears the box's cells in a transaction. What the box owns is noted while its cells are still
// intact and released only after the commit, so a refused removal leaves labels, slots and tables
// as they were.
bool TTvSectionEdit::RemoveFunction(uint8_t) {
  if (CursorPlace != cpCell || CurrentNet == nullptr) return false;
  const NodeCell cursor = CurrentNet->Rows[size_t(Row)].cells[Column];
  const TFunData* data = BoxDataOf(cursor);
  if (!IsInstructionCell(cursor) || data == nullptr) return false;
  if (RunEditBlockOpen() && !CheckRunEditNode(true, NetIndex, Row, Column)) return false;
  const bool basic = cursor.flags & quillcore::cfSpecial;

  // What goes with the box: the label it defines or jumps to, its slot, its
  // pulse output's table word.
  AnsiString label;
  uint8_t labelBox = 0;
  uint16_t breakSlot = 0;
  // -1 means no table to clear, as 0 is a valid output; for breakSlot it is 0 that means none.
  int pulseOutput = -1;
  TEditSteps steps;
  steps.change = [&](TLabelShift&) {
    if (IsApplication(basic, cursor.kind, kFunLBL) && HasLabel) {
      // LoadNet read this text from the network's code when it filled the buffer.
      label = LabelText;
      labelBox = kFunLBL;
    } else if (IsApplication(basic, cursor.kind, kFunJMP) || IsApplication(basic, cursor.kind, kFunCALL)) {
      label = BoxOperandText(RowBuf, Row, Column);
      // Nothing is committed yet, so the section's network still has the old code to read the
      // label from.
      if (label.empty()) label = CodeJumpLabel(*Section->Nets[FirstNet]);
      // Stands for CALL as well, since both give back a use of a label rather than its definition.
      labelBox = kFunJMP;
    } else if (IsApplication(basic, cursor.kind, kFunBREAK)) {
      breakSlot = uint16_t(RowBuf[Row].cells[Column].slotB);
    } else if (IsApplication(basic, cursor.kind, kFunMPARA)) {
      pulseOutput = RowBuf[Row].cells[Column + 1].slotA;
    }
    const bool compare = IsCompareBox(basic, cursor.kind);
    for (int r = Row; r < Row + BoxHeight(*data) && r < RowCount; ++r) {
      for (int c = Column; c < Column + BoxWidth(*data) && c < quillcore::kColumns; ++c) {
        NodeCell& cell = RowBuf[r].cells[c];
        // A compare contact leaves its links behind, so the line drawn through it stays connected;
        // other boxes leave blank cells.
        const uint8_t links = compare ? cell.links & kAllLinks : 0;
        std::memset(&cell, 0, sizeof cell);
        cell.links = links;
      }
    }
    return true;
  };
  steps.committed = [&] {
    if (labelBox == kFunLBL) plc_.UndefineLabel(label);
    if (labelBox == kFunJMP && !label.empty()) plc_.ReleaseLabel(label);
    if (breakSlot != 0) plc_.FreeVectorSlot(breakSlot);
    if (pulseOutput >= 0 && pulseOutput < 4) plc_.ClearMParaTable(pulseOutput);
  };
  return Transact(steps);
}
