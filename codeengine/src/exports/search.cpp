// Search and replace exports.
#include "search/Search.h"

#include <cstring>
#include <optional>

#include "decode/Decoder.h"
#include "exports/stubs.h"
#include "frame/CopyIn.h"
#include "frame/Workspace.h"
#include "ladder/CodeToLadder.h"
#include "ladder/NodeGrid.h"
#include "listing/Listing.h"
#include "quillcore/Quillcore18.h"
#include "tables/Patching.h"

using namespace quillcore;

namespace {

constexpr int kShortText = 12;  // an element's or an operand's listing from column 6

// The buffer needs n + 1 bytes, so a short text takes 13.
void CopyText(char* out, const char* line, int n) {
  if (out == nullptr) return;
  std::memcpy(out, line, size_t(n));
  out[n] = '\0';
}

// The display texts of a match: the listing of the instruction in the matched cell.
void MatchTexts(Workspace& ws, const SearchHit& hit, char* text, char* text2) {
  const int32_t address = ws.cells[hit.row][hit.column];
  // A negative entry marks a cell without an instruction address. Other entries are byte
  // addresses, while the decoder counts words: address 10 is word 5. On this and the later early
  // returns the texts stay as the caller emptied them.
  if (address < 0) return;
  DecodedText words{};
  const std::optional<DecodedInstr> d = DecodeInstr(ws.image, address / 2, &words);
  if (!d) return;
  InstructionLines lines;
  if (ListInstruction(ws, *d, address / 2, &words, lines) == 0) return;
  const NodeCell& cell = ws.rows[size_t(hit.row)].cells[hit.column];
  // Outside a box the element's own text from column 6 is enough, and text2 stays empty.
  if (!IsBox(cell)) {
    CopyText(text, lines.text[0] + 6, kShortText);
    return;
  }
  CopyText(text, lines.text[0], kListTextColumns);
  // The second text names the matched operand, so it is left empty for special boxes and when the
  // search was for an instruction.
  if ((cell.flags & cfSpecial) || ws.search.instruction) return;
  CopyText(text2, lines.text[OperandLine(lines, hit.index)] + 6, kShortText);
}

}  // namespace

extern "C" {

// The mask and the parsed text stay in the workspace after the call; GetSchNetNode puts its own
// mask over this one.
bool GetSchStrMask(const char* text, uint32_t mask) {
  SearchState& s = EngineWorkspace().search;
  s.mask = mask;
  return ParseSearchText(s, text != nullptr ? text : "");
}

bool GetSchNetNode(const uint16_t* code, int32_t words, int32_t fromRow, int32_t fromColumn,
                   int32_t fromIndex, const char* pattern, uint32_t mask, uint8_t backward, int32_t* row,
                   int32_t* column, int32_t* index, char* text, char* text2) {
  Workspace& ws = EngineWorkspace();
  // Both texts are emptied before anything can fail, so each false return leaves them as empty
  // strings.
  EmptyText(text);
  EmptyText(text2);
  SelectCodeVariant();
  LoadNetwork(ws.image, code, words);
  int32_t end = 0;
  int32_t handled = 0;
  // No rows means there is nothing to search. On this return and the next, row, column and index
  // keep the caller's values.
  if (CodeTranNet(ws, 0, end, handled) == 0) return false;
  ws.search.mask = mask;
  SearchHit hit;
  if (!SearchNetCells(ws, fromRow, fromColumn, fromIndex, pattern != nullptr ? pattern : "", backward != 0,
                      hit))
    return false;
  if (row != nullptr) *row = hit.row;
  if (column != nullptr) *column = hit.column;
  if (index != nullptr) *index = hit.index;
  // The match is listed from the image and cell table that CodeTranNet filled, so no other load
  // may come between.
  MatchTexts(ws, hit, text, text2);
  return true;
}

}  // extern "C"
