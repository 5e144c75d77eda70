/*
 * Holds one network as code bytes plus the rows the engine draws from them, and answers questions
 * about that drawing. SetCode and ChangeTimerCode build code and rows in locals and store them
 * together, so the two stay in step. The step, break and emptiness queries read Rows alone, so
 * they depend on an earlier successful decode.
 */
#include "model/TTvNet.h"

#include <algorithm>
#include <cstring>

#include "model/ImageBytes.h"
#include "platform/StringList.h"
#include "quillcore/Quillcore18.h"
#include "tvutil/RefCodes.h"

using quillcore::NetNodeRow;
using quillcore::NodeCell;

namespace {

constexpr uint8_t kEmptyCode[2] = {0x5F, 0xEB};
constexpr uint8_t kStepKind = 8;
constexpr uint8_t kStepKindAlt = 9;
constexpr uint8_t kBreakFunction = 22;

// The engine's drawing of some code: its error number and rows.
struct Drawing {
  int32_t error = 0;
  std::vector<NetNodeRow> rows;
};

// The drawing the editor offers: a network whose drawing would be written back in other
// words than it holds is not drawn (the engine's error), so that its code stays as read.
Drawing Decode(const uint8_t* code, int32_t words) {
  static_assert(sizeof(NetNodeRow) == 756);
  // The engine call passes no capacity, so the buffer has the full kMaxRows rows; the returned
  // count is clamped before the buffer is cut to it.
  std::vector<NetNodeRow> buffer(quillcore::kMaxRows);
  int32_t rowCount = 0;
  Drawing d;
  d.error = CodeTranNodeEdit(CodeWords(code), words, buffer.data(), &rowCount);
  buffer.resize(size_t(std::clamp(rowCount, 0, quillcore::kMaxRows)));
  d.rows = std::move(buffer);
  return d;
}

bool IsElement(const NodeCell& c) { return (c.flags & quillcore::cfBox) != 0; }

}  // namespace

uint16_t CommentRowsOf(const AnsiString& text) {
  if (text.empty()) return 0;
  TStringList lines;
  lines.SetText(text);
  // Two text lines share a display row and an odd last line takes its own: 3 lines give (3 + 1) /
  // 2 = 2 rows.
  return uint16_t((lines.Count() + 1) / 2);
}

TTvNet::TTvNet() { Clear(); }

void TTvNet::Clear() {
  Start = 0;
  Length = 0;
  std::memset(Code, 0xFF, sizeof Code);
  CommentRows = 0;
  Comment.clear();
  BlockPassword.clear();
  FreeRows();
  std::memset(EditFlags, 0, sizeof EditFlags);
  FindMark = CheckMark = TreeIndex = -1;
  DecodeError = false;
  Locked = false;
}

void TTvNet::FreeRows() {
  Rows.clear();
  RowCount = 0;
}

// Length is cut to 256 bytes and the engine gets length / 2 words. The 0xFF fill of work becomes
// the padding of Code past Length.
bool TTvNet::SetCode(const uint8_t* code, uint16_t start, uint16_t length) {
  alignas(2) uint8_t work[kMaxCode];
  std::memset(work, 0xFF, sizeof work);
  Drawing d;
  if (code != nullptr) {
    length = std::min<uint16_t>(length, kMaxCode);
    std::memcpy(work, code, length);
    d = Decode(work, length / 2);
    Length = length;
    DecodeError = d.error != 0;
  } else {
    std::memcpy(work, kEmptyCode, sizeof kEmptyCode);
    d = Decode(work, 1);
    // No member has been touched yet, so this return leaves the previous network whole.
    if (d.error != 0) return false;
    Length = 0;
    DecodeError = false;
  }
  Start = start;
  std::memcpy(Code, work, sizeof Code);
  Rows = std::move(d.rows);
  RowCount = uint16_t(Rows.size());
  return true;
}

void TTvNet::SetComment(const AnsiString& text) {
  if (text == Comment) return;
  Comment = text;
  CommentRows = CommentRowsOf(text);
}

int TTvNet::GetMnemonicLen() const { return GetNetNMneLen(CodeWords(Code), Length / 2); }

// The first row's rfWide flag decides for the whole network; without rows the result is 7, and
// callers then have no row to index.
int TTvNet::FunctionColumn() const {
  return !Rows.empty() && (Rows[0].rowFlags & quillcore::rfWide) ? 18 : 7;
}

// Judged by the drawing, not by Length: exactly one row whose cells hold neither an element nor a
// kind. A network without rows is therefore not empty.
bool TTvNet::IsEmpty() const {
  if (RowCount != 1 || Rows.empty()) return false;
  const int columns =
      (Rows[0].rowFlags & quillcore::rfWide) ? quillcore::kColumns : quillcore::kNarrowColumns;
  for (int c = 0; c < columns; ++c) {
    const NodeCell& cell = Rows[0].cells[c];
    if (IsElement(cell) || cell.kind != 0) return false;
  }
  return true;
}

// Both flag bits must be set in the second cell of the first row; cfBox alone does not make a
// step.
bool TTvNet::IsStepKind(uint8_t kind) const {
  if (Rows.empty()) return false;
  const NodeCell& cell = Rows[0].cells[1];
  const uint8_t both = quillcore::cfBox | quillcore::cfSpecial;
  return (cell.flags & both) == both && cell.kind == kind;
}

bool TTvNet::IsStepNet() const { return IsStepKind(kStepKind); }
bool TTvNet::IsStepNetAlt() const { return IsStepKind(kStepKindAlt); }

bool TTvNet::GetStepRef(char* text) const {
  if (!IsStepNet() && !IsStepNetAlt()) return false;
  return DRefToStr(text, uint16_t(Rows[0].cells[1].slotA));
}

namespace {

bool IsBreakCell(const NodeCell& c) {
  return IsElement(c) && !(c.flags & quillcore::cfSpecial) && c.kind == kBreakFunction;
}

}  // namespace

bool TTvNet::SetBreakNumber(uint16_t number) {
  const int column = FunctionColumn();
  for (NetNodeRow& row : Rows) {
    NodeCell& cell = row.cells[column];
    if (IsBreakCell(cell)) {
      // Changes only the drawn cell; Code keeps its words.
      cell.slotB = int16_t(number);
      return true;
    }
  }
  return false;
}

uint16_t TTvNet::CountBreaks() const {
  const int column = FunctionColumn();
  return uint16_t(std::count_if(Rows.begin(), Rows.end(),
                                [column](const NetNodeRow& row) { return IsBreakCell(row.cells[column]); }));
}

bool TTvNet::ChangeTimerCode(uint16_t timer001Count, uint16_t timer01Count) {
  if (Length == 0) return true;
  alignas(2) uint8_t work[kMaxCode];
  std::memcpy(work, Code, sizeof work);
  // A false result means there is nothing to store, so the network stays as it is and the call
  // succeeds.
  if (!GetChgTMRCode(CodeWords(work), Length / 2, timer001Count, timer01Count)) return true;
  Drawing d = Decode(work, Length / 2);
  if (d.error != 0) return false;
  std::memcpy(Code, work, sizeof Code);
  DecodeError = false;
  Rows = std::move(d.rows);
  RowCount = uint16_t(Rows.size());
  return true;
}
