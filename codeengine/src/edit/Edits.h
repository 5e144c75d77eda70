#pragma once
// The drawing edits on the node rows of one network in the engine's row buffer. The
// screen edits answer 0 (done) or 1 (refused); a refusal may leave the buffer changed,
// so the exports copy rows back only on 0.

#include <cstdint>
#include <string_view>

#include "frame/Buffers.h"

namespace quillcore {

struct Workspace;

// Rows and columns of a network: rowCount rows [0, rowCount) of the buffer.
int WidenNetwork(RowBuffer& rows, int rowCount);
int NarrowNetwork(RowBuffer& rows, int rowCount);
// Inserts an empty row before row r (rowCount + 1 rows after it), or deletes row r.
int InsertRow(RowBuffer& rows, int rowCount, int r);
int DeleteRow(RowBuffer& rows, int rowCount, int r);
int InsertColumn(RowBuffer& rows, int rowCount, int c);
int DeleteColumn(RowBuffer& rows, int rowCount, int c);
// Opens an empty cell at (r, c), or removes the cell at (r, c).
int InsertCell(RowBuffer& rows, int rowCount, int r, int c);
int DeleteCell(RowBuffer& rows, int rowCount, int r, int c);

// What a placement asks for: an element, line, link or join (isFunction false, code a
// NodeKind or edit code), or a box (code a function number, or a special kind).
struct EditPlacement {
  int row;
  int column;
  unsigned code;  // rewritten for links and joins: 11/13 and 12/14
  bool isFunction;
  bool isSpecial;
  bool isD;
  bool isPulse;
};

// Checks the placement and makes it in the rows: 0, or the edit code of the refusal
// (EditCodes.h). The rows [0, rowCount) are the network's.
int ChkEditPlace(RowBuffer& rows, int rowCount, EditPlacement& p);

// Checks an operand text and stores it as operand k of the box whose operand column
// is (row, column): 0, or the operand error code (600-635 and the check's own).
int StoreBoxOperand(Workspace& ws, int rowCount, int row, int column, int k, std::string_view text);

}  // namespace quillcore
