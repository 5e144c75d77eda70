/*
 * Finds and edits element comments in the program model. The comment list is keyed by the
 * normalised reference, so each lookup and change goes through Normalize first, while the marks
 * table is indexed by a cell number from DocIndex. The two setters keep the list free of records
 * with both texts empty.
 */
#include "frame/core/ProjectDocs.h"

#include "frame/core/NamingTable.h"
#include "model/TTvPLC.h"
#include "tvutil/OperandRef.h"

namespace {

constexpr size_t kMaxComment = 16;

bool Normalize(const AnsiString& ref, AnsiString& out) {
  char buffer[32] = {};
  if (!StrNormalize(buffer, ref.c_str())) return false;
  out = buffer;
  return true;
}

// The element's cell in the comment marks: X 0, Y 256, T 512, C 768,
// S 1064, M 2064, R 4096, D 12168.
bool DocIndex(const AnsiString& ref, uint16_t& index) {
  // Elements of different types share one table, each type from its own base: Y3 is cell 259 and
  // D100 is cell 12268.
  unsigned char type = 0;
  uint32_t n = 0;
  if (!StrToType(ref.c_str(), type, n)) return false;
  uint32_t i = 0;
  switch (type) {
    case otX: i = n; break;
    case otY: i = 256 + n; break;
    // The timer's two operand types share one cell, as do the counter's three below, so they have
    // one mark between them.
    case otTC: case otTV: i = 512 + n; break;
    case otCC: case otCV: case otC32: i = 768 + n; break;
    case otS: i = 1064 + n; break;
    case otM: case otM2: i = 2064 + n; break;
    case otD: i = 12168 + n; break;
    default:
      if (!IsRType(type)) return false;
      i = 4096 + n;
  }
  // Checked while still 32 bits wide, since narrowing first could turn a large number into a valid
  // cell.
  if (i >= TTvPLC::kElementIndexCells) return false;
  index = uint16_t(i);
  return true;
}

}  // namespace

namespace project_docs {

const TvDocInf* FindDoc(const TTvPLC& plc, const AnsiString& ref) {
  AnsiString key;
  if (!Normalize(ref, key)) return nullptr;
  auto it = plc.DocList.find(key);
  return it == plc.DocList.end() ? nullptr : &it->second;
}

bool IsDocInProgram(const TTvPLC& plc, const AnsiString& ref) {
  uint16_t index = 0;
  // A reference without a cell gives false, the same answer as a set bit 0.
  return DocIndex(ref, index) && (plc.DocFlagTable[index] & 1) == 0;
}

bool SetDocText(TTvPLC& plc, const AnsiString& ref, const AnsiString& text) {
  AnsiString key;
  if (!Normalize(ref, key)) return false;
  // Cut before the tests below, so they look at the text that will be stored.
  const AnsiString comment(CutGbk(text, kMaxComment));
  auto it = plc.DocList.find(key);
  if (it == plc.DocList.end()) {
    if (!comment.empty()) plc.DocList[key] = TvDocInf{comment, ""};
  } else if (comment.empty() && it->second.Description.empty()) {
    plc.DocList.erase(it);
  } else {
    // An empty comment gets here when a description remains, and then only clears the comment.
    it->second.Comment = comment;
  }
  return true;
}

// Mirrors SetDocText with the two texts swapped, except that the description is stored at full
// length.
bool SetDocDescription(TTvPLC& plc, const AnsiString& ref, const AnsiString& description) {
  AnsiString key;
  if (!Normalize(ref, key)) return false;
  auto it = plc.DocList.find(key);
  if (it == plc.DocList.end()) {
    if (!description.empty()) plc.DocList[key] = TvDocInf{"", description};
  } else if (description.empty() && it->second.Comment.empty()) {
    plc.DocList.erase(it);
  } else {
    it->second.Description = description;
  }
  return true;
}

}  // namespace project_docs
