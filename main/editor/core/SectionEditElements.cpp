// Operations on single cells of the cursor's network: elements, lines and
// vertical links.
#include <algorithm>

#include "editor/core/LadderRows.h"
#include "editor/core/SectionEditSupport.h"
#include "editor/core/TTvSectionEdit.h"
#include "quillcore/Quillcore18.h"
#include "tvplcdb/FunDB.h"

using quillcore::NodeCell;

// Edits the cell under the cursor, the line along its row or its vertical link. Each operation
// hands Transact a change that works on RowBuf at Row and Column and returns false to refuse the
// edit. Operations that draw a lead keep its end column outside the change and move the cursor
// there only once the transaction has succeeded.
bool TTvSectionEdit::PutElement(uint8_t insertMode, uint8_t kind, uint16_t operand, bool noShift,
                                bool widen) {
  const CommandKindScope command(plc_.EditCommandKind, kCommandPutElement);
  return Transact([&](TLabelShift& shift) {
    // Widening comes first because the output column chosen below depends on whether the rows are
    // wide.
    if (widen && GetLadScrnExp(RowBuf, RowCount) != 0) return false;
    if (insertMode && !noShift && HoldsElement(RowBuf[Row].cells[Column]) &&
        GetLadInsCont(RowBuf, RowCount, Row, Column) != 0)
      return false;
    int target = Column;
    // Outputs go to the last column. Put at column 3 when that column is 10, one turns columns 3
    // to 9 into line and lands in 10.
    if (IsOutputKind(kind)) {
      target = LastColumnFor(IsWideRows(RowBuf));
      for (int c = Column; c < target; ++c) WriteLineCell(RowBuf[Row].cells[c]);
    }
    WriteElementCell(RowBuf[Row].cells[target], kind, operand);
    shift.AtStart = OldLen == 0;
    return true;
  });
}

bool TTvSectionEdit::FillLine(uint8_t) {
  const CommandKindScope command(plc_.EditCommandKind, kCommandPutElement);
  int end = Column;
  const bool done = Transact([&](TLabelShift&) {
    const int last = LastColumnFor(IsWideRows(RowBuf));
    for (; end < last; ++end) {
      NodeCell& cell = RowBuf[Row].cells[end];
      if (IsInstructionCell(cell) || (cell.kind != quillcore::nkEmpty && cell.kind != quillcore::nkLine))
        break;
      WriteLineCell(cell);
    }
    return true;
  });
  if (done) PlaceCursorAt(end);
  return done;
}

bool TTvSectionEdit::PutVerticalLink(uint8_t insertMode, bool secondKind, bool insertRow) {
  const bool onLastRow = CurrentNet != nullptr && Row == CurrentNet->RowCount - 1;
  // A link from the last row may reach into the next network, so that network must be allowed in
  // the open block before anything changes.
  if (RunEditBlockOpen() && onLastRow) {
    const int next = NetIndex + 1;
    if (next >= int(Section->Nets.size()) || !JoinsRunEditBlock(*Section->Nets[size_t(next)])) {
      Warn(kTextOutsideRunEdit, kTextRunEditCaption);
      return false;
    }
  }
  return Transact([&](TLabelShift& shift) {
    const TLinkCarrier at = LinkCarrierAt(RowBuf, Row, Column);
    // The lower end needs a row: inserting opens one under the cursor, otherwise the next network
    // is joined for a link on the last row or for a step link.
    if (insertMode || insertRow) {
      if (!InsertBufferRow(Row + 1)) return false;
    } else if (Row == RowCount - 1 || at.step) {
      if (!JoinNextNet()) return false;
    }
    if (at.row + 1 >= RowCount) return false;
    const uint8_t down = at.step      ? quillcore::lkStepDown
                         : secondKind ? quillcore::lkBoxDown
                                      : quillcore::lkDown;
    // A link is stored in both rows, so both halves are set together; the OR keeps links already
    // there.
    RowBuf[at.row].cells[at.column].links |= down;
    RowBuf[at.row + 1].cells[at.column].links |= UpLinksOf(down);
    shift.AtStart = OldLen == 0;
    return true;
  });
}

bool TTvSectionEdit::RemoveElement(uint8_t insertMode, bool element, bool link) {
  return Transact([&](TLabelShift&) {
    if (element) {
      ClearCell(RowBuf[Row].cells[Column]);
      if (insertMode) GetLadDelCont(RowBuf, RowCount, Row, Column);
    }
    if (link) {
      const TLinkCarrier at = LinkCarrierAt(RowBuf, Row, Column);
      RowBuf[at.row].cells[at.column].links &= uint8_t(~kDownLinks);
      if (at.row + 1 < RowCount) {
        RowBuf[at.row + 1].cells[at.column].links &= uint8_t(~kUpLinks);
        // RowCount may drop only when GetLadRowCmpr returns 0, meaning that it took the row out.
        if (insertMode && GetLadRowCmpr(RowBuf, RowCount, at.row + 1) == 0) --RowCount;
      }
    }
    return true;
  });
}

bool TTvSectionEdit::ClearLines(uint8_t, bool all) {
  return Transact([&](TLabelShift&) {
    const int last = LastColumnFor(IsWideRows(RowBuf));
    for (int c = Column; c <= last; ++c) {
      NodeCell& cell = RowBuf[Row].cells[c];
      // Without all, clearing ends at the first cell that is not line. With all it also takes
      // elements, but a box still ends it.
      if (IsInstructionCell(cell) || (!all && cell.kind != quillcore::nkLine)) break;
      ClearCell(cell);
    }
    return true;
  });
}

// Draws only the lead up to the column where the box would start; the box itself is not written.
bool TTvSectionEdit::LeadToFunction(uint8_t, bool basic, uint8_t code) {
  const TFunData* data = FunDB.GetFunDataByNodeCode(basic, code);
  if (data == nullptr) return false;
  int target = Column;
  const bool done = Transact([&](TLabelShift& shift) {
    target = BoxColumnFor(*data, basic, code, IsWideRows(RowBuf), Column);
    for (int c = Column; c < target; ++c) WriteLineCell(RowBuf[Row].cells[c]);
    shift.AtStart = OldLen == 0;
    return true;
  });
  if (done) PlaceCursorAt(target);
  return done;
}
