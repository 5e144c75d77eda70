// Drawing edit exports: screen, row, column and cell edits, edit limits, operand and
// label edits. Each loads the caller's rows, edits the working copy and copies it back
// only when the edit is done.
#include <cstring>

#include "check/OperandCheck.h"
#include "edit/Edits.h"
#include "frame/CopyIn.h"
#include "frame/EngineParams.h"
#include "frame/Workspace.h"
#include "quillcore/Quillcore18.h"

using namespace quillcore;

namespace {

// Row, column, cell and screen edits wrap their edit function in a lambda and pass it to RunEdit,
// which handles loading and write-back. The two placement checks share EditLimit, and operand and
// label texts go through StoreBoxOperand. In all of them 0 from the edit layer means done. They
// share one engine workspace, so a call replaces the rows an earlier one loaded there.
constexpr size_t kMaxTextLength = 4096;

// A null pointer reads as an empty text, and a text with no closing zero in the first 4096
// characters is cut there.
std::string_view TextOf(const char* text) {
  return text != nullptr ? std::string_view(text, strnlen(text, kMaxTextLength)) : std::string_view();
}

// Runs one edit on the loaded rows; when it is done (0), writes back the rows the edit
// leaves: rowCount + added.
template <typename Edit>
int32_t RunEdit(NetNodeRow* rows, int32_t rowCount, int added, Edit edit) {
  Workspace& ws = EngineWorkspace();
  // The count is clamped once, before loading, so that the load, the edit and the write-back agree
  // on it.
  rowCount = ClampRows(rowCount);
  LoadRows(ws.rows, rows, rowCount);
  const int32_t result = edit(ws.rows, rowCount);
  // With 5 rows, an insert (added 1) writes back 6 and a delete (added -1) writes back 4. Skipping
  // this on failure matters: NarrowNetwork may already have moved elements left in the working
  // rows before it returns 1.
  if (result == 0) WriteRowsBack(ws.rows, rows, rowCount + added);
  return result;
}

// The placement check of both edit-limit exports; on 0 the placed rows go to `out`
// when there is one.
int32_t EditLimit(const NetNodeRow* rows, int32_t rowCount, int32_t row, int32_t column, uint32_t* code,
                  bool isFunction, bool isSpecial, bool isD, bool isPulse, char* message, NetNodeRow* out) {
  // This -1 comes before anything is loaded and without a message text.
  if (code == nullptr) return -1;
  Workspace& ws = EngineWorkspace();
  rowCount = ClampRows(rowCount);
  LoadRows(ws.rows, rows, rowCount);
  EditPlacement p{row, column, *code, isFunction, isSpecial, isD, isPulse};
  // The code held in p goes back to the caller whatever the result, so *code has to be reread
  // after a refusal too.
  const int32_t result = ChkEditPlace(ws.rows, rowCount, p);
  *code = p.code;
  if (result != 0 && message != nullptr)
    ErrorCodeText(result, message);
  else if (result == 0 && out != nullptr)
    WriteRowsBack(ws.rows, out, rowCount);
  return result;
}

}  // namespace

extern "C" {

int32_t GetLadScrnExp(NetNodeRow* rows, int32_t rowCount) {
  return RunEdit(rows, rowCount, 0, [](RowBuffer& r, int n) { return WidenNetwork(r, n); });
}

int32_t GetLadScrnCmpr(NetNodeRow* rows, int32_t rowCount) {
  return RunEdit(rows, rowCount, 0, [](RowBuffer& r, int n) { return NarrowNetwork(r, n); });
}

// The caller's array must have room for one row more than rowCount, since a successful insert
// writes that many back.
int32_t GetLadRowExp(NetNodeRow* rows, int32_t rowCount, int32_t row) {
  return RunEdit(rows, rowCount, 1, [row](RowBuffer& r, int n) { return InsertRow(r, n, row); });
}

int32_t GetLadRowCmpr(NetNodeRow* rows, int32_t rowCount, int32_t row) {
  return RunEdit(rows, rowCount, -1, [row](RowBuffer& r, int n) { return DeleteRow(r, n, row); });
}

int32_t GetLadColExp(NetNodeRow* rows, int32_t rowCount, int32_t column) {
  return RunEdit(rows, rowCount, 0, [column](RowBuffer& r, int n) { return InsertColumn(r, n, column); });
}

int32_t GetLadColCmpr(NetNodeRow* rows, int32_t rowCount, int32_t column) {
  return RunEdit(rows, rowCount, 0, [column](RowBuffer& r, int n) { return DeleteColumn(r, n, column); });
}

int32_t GetLadInsCont(NetNodeRow* rows, int32_t rowCount, int32_t row, int32_t column) {
  return RunEdit(rows, rowCount, 0,
                 [row, column](RowBuffer& r, int n) { return InsertCell(r, n, row, column); });
}

int32_t GetLadDelCont(NetNodeRow* rows, int32_t rowCount, int32_t row, int32_t column) {
  return RunEdit(rows, rowCount, 0,
                 [row, column](RowBuffer& r, int n) { return DeleteCell(r, n, row, column); });
}

// Passing no output rows makes this a pure check: the caller's drawing stays as it is even when
// the placement is accepted. The isD and isPulse flags are fixed to false.
int32_t ChkEditLimit(const NetNodeRow* rows, int32_t rowCount, int32_t row, int32_t column, uint32_t* code,
                     uint8_t isFunction, uint8_t isSpecial, char* message) {
  return EditLimit(rows, rowCount, row, column, code, isFunction != 0, isSpecial != 0, false, false, message,
                   nullptr);
}

// The same array is input and output here, so an accepted placement replaces the caller's rows.
int32_t GetEditLimitCR(NetNodeRow* rows, int32_t rowCount, int32_t row, int32_t column, uint32_t* code,
                       uint8_t isFunction, uint8_t isSpecial, uint8_t isD, uint8_t isPulse, char* message) {
  return EditLimit(rows, rowCount, row, column, code, isFunction != 0, isSpecial != 0, isD != 0, isPulse != 0,
                   message, rows);
}

int32_t GetFunParaCR(NetNodeRow* rows, int32_t rowCount, int32_t row, int32_t column, uint8_t paramIndex,
                     const char* text, char* message, int32_t rorLength) {
  // The length is set before the operand is checked and stays in the engine parameters after the
  // call.
  gEngineParams.rorLength = rorLength;
  Workspace& ws = EngineWorkspace();
  rowCount = ClampRows(rowCount);
  LoadRows(ws.rows, rows, rowCount);
  const int32_t result = StoreBoxOperand(ws, rowCount, row, column, paramIndex, TextOf(text));
  if (result == 0)
    WriteRowsBack(ws.rows, rows, rowCount);
  else if (message != nullptr)
    ErrorCodeText(result, message);
  return result;
}

// The label is taken as operand 0 of the box whose middle cell is at row 0, column 1, so the box
// must start in the first cell of the network. StoreBoxOperand keeps six characters of a label,
// two per cell: LOOP1 is stored as LO, OP and 1 followed by a zero byte.
bool ChangeLabel(NetNodeRow* rows, int32_t rowCount, const char* label) {
  Workspace& ws = EngineWorkspace();
  rowCount = ClampRows(rowCount);
  LoadRows(ws.rows, rows, rowCount);
  const int32_t result = StoreBoxOperand(ws, rowCount, 0, 1, 0, TextOf(label));
  // The rows are written back after a failure as well; StoreBoxOperand returns its errors before
  // it stores anything in the cells.
  WriteRowsBack(ws.rows, rows, rowCount);
  return result == 0;
}

}  // extern "C"
