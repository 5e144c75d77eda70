#pragma once
// Pieces the section editor's operations share.
#include <cstdint>
#include <vector>

#include "editor/core/LadderRows.h"
#include "tvplcdb/FunDB.h"

// Command kinds the operations store in TTvPLC::EditCommandKind while they run.
inline constexpr uint8_t kCommandPutElement = 1;
inline constexpr uint8_t kCommandVerticalLink = 3;

// Holds a command kind for the life of a scope; 0 again on every exit.
class CommandKindScope {
 public:
  CommandKindScope(uint8_t& kind, uint8_t value) : kind_(kind) { kind_ = value; }
  ~CommandKindScope() { kind_ = 0; }
  CommandKindScope(const CommandKindScope&) = delete;
  CommandKindScope& operator=(const CommandKindScope&) = delete;

 private:
  uint8_t& kind_;
};

// The column a box starts in when placed with the cursor at column: a compare
// contact at the cursor, a column-0 instruction at 0, the others in the
// function column.
inline int BoxColumnFor(const TFunData& data, bool basic, uint8_t code, bool wide, int column) {
  if (IsCompareBox(basic, code)) return column;
  if (data.flags & ffColumn0) return 0;
  return FunctionColumnFor(wide);
}

// Clears the cells of a rectangle of rows (clamped to them). Column 0 keeps
// its own links; on the rectangle's top and bottom edges the links follow the
// cells outside (an up link where the cell above sends one down, a down link
// where the cell below takes one up); row 0 has no up links and the last row
// no down links.
void ClearCellRect(std::vector<quillcore::NetNodeRow>& rows, int firstRow, int lastRow, int firstColumn,
                   int lastColumn);
