#include "editor/core/CommentRange.h"

#include <algorithm>
#include <cctype>

#include "model/TTvPLC.h"
#include "tvutil/OperandRef.h"

namespace {

constexpr size_t kTextBuffer = 256;   // the dialog's text is taken into a buffer of this size
constexpr size_t kMaxPrefix = 5;      // letters of the first element put before a bare number
constexpr uint16_t kProjectOnly = 1;  // flag bit: the comment stays in the project

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

bool DocIndexOf(const TTvPLC& plc, const AnsiString& text, uint16_t& index) {
  unsigned char type = 0;
  uint32_t number = 0;
  return StrToType(text.c_str(), type, number) && plc.GetDocIndex(type, number, index);
}

}  // namespace

bool ParseDocRange(const AnsiString& text0, const TTvPLC& plc, DocRange& range) {
  const AnsiString text = text0.substr(0, kTextBuffer - 1);
  const size_t dash = text.find_first_of("-~");
  range.fromText = text.substr(0, dash);
  range.toText.clear();
  if (dash != AnsiString::npos)
    range.toText = text.substr(dash + 1, text.find_first_of("\r\n", dash + 1) - dash - 1);
  if (!range.toText.empty() && IsDigit(range.toText[0])) {
    size_t letters = 0;
    while (letters < std::min(kMaxPrefix, range.fromText.size()) && !IsDigit(range.fromText[letters]))
      ++letters;
    range.toText = range.fromText.substr(0, letters) + range.toText;
  }
  if (range.fromText.empty() || range.toText.empty() || range.fromText[0] != range.toText[0]) return false;
  return DocIndexOf(plc, range.fromText, range.fromIndex) && DocIndexOf(plc, range.toText, range.toIndex);
}

void ApplyDocRange(TTvPLC& plc, DocRangeMode mode, const DocRange& range, bool toProgram) {
  auto& cells = plc.DocFlagTable;
  // The whole table or the range; either way only the cells of elements,
  // never the gaps between the areas.
  uint32_t first = 0, last = uint32_t(cells.size()) - 1;
  if (mode == DocRangeMode::Range) {
    first = range.fromIndex;
    last = range.toIndex;
  } else {
    toProgram = mode == DocRangeMode::AllInProgram;
  }
  for (uint32_t i = first; i <= last && i < cells.size(); ++i) {
    char ref[16];
    if (!TTvPLC::UseIndexToRef(uint16_t(i), ref)) continue;
    cells[i] = toProgram ? uint16_t(cells[i] & ~kProjectOnly) : uint16_t(cells[i] | kProjectOnly);
  }
}
