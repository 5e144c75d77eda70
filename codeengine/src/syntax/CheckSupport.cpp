// Where the program lies, bounded image words and the instruction walk.
#include "syntax/CheckSupport.h"

#include "frame/EngineParams.h"
#include "frame/Workspace.h"
#include "image/ImageHeader.h"
#include "instr/Numbers.h"
#include "instr/Predicates.h"
#include "tables/OperandNameData.h"
#include "tables/Tables.h"
#include "vocab/Vocabulary.h"

namespace quillcore {

namespace {

// Top of the old layout's vector words: the interrupt-vector table starts there.
constexpr int32_t kOldVectorTop = 0x6730;

}  // namespace

ProgramSpan SpanOf(const Workspace& ws) {
  const ProgramInfo& p = ws.program;
  ProgramSpan s;
  s.start = p.progStartWord;
  s.subStart = p.subStartWord;
  s.end = p.progEndWord;
  // The limits are put in order before use, subStart raised to start and then end to subStart, so
  // bad header values give empty areas: start 100, subStart 0 and end 50 become 100, 100 and 100,
  // and InProgram, InMain and InSub are then false for every word.
  if (s.subStart < s.start) s.subStart = s.start;
  if (s.end < s.subStart) s.end = s.subStart;
  if (s.end > kImageWords) s.end = kImageWords;
  return s;
}

bool ReadImageLE(const CodeImage& image, int32_t offset, uint16_t* value) {
  // A word covers offset and offset + 1, so kImageBytes - 2 is the last offset accepted; on
  // failure *value keeps what it had.
  if (offset < 0 || offset + 1 >= kImageBytes) return false;
  *value = ReadLE16(image.bytes, offset);
  return true;
}

bool WriteImageLE(CodeImage& image, int32_t offset, uint16_t value) {
  if (offset < 0 || offset + 1 >= kImageBytes) return false;
  WriteLE16(image.bytes, offset, value);
  return true;
}

VectorArea VectorAreaOf(const Workspace& ws) {
  VectorArea a;
  a.head = ws.program.vectorHead;
  if (gEngineParams.ladVersion == 3) {
    // The header names the area's end; the vector words never reach the ROR area.
    const int32_t end1 = int32_t(ws.program.vectorEnd1);
    a.top = end1 < kRorArea ? end1 : kRorArea;
  } else {
    a.top = kOldVectorTop;
  }
  // This cap holds for both layouts, so the area ends at VectorSearchEnd() at the latest.
  if (a.top > VectorSearchEnd()) a.top = VectorSearchEnd();
  return a;
}

std::optional<DecodedInstr> InstructionAt(const CodeImage& image, int32_t pos, DecodedText* text) {
  if (pos < 0 || pos >= kImageWords) return std::nullopt;
  return DecodeInstr(image, pos, text);
}

LabelName LabelNameOf(const DecodedInstr& d) {
  LabelName n{};
  for (int i = 0; i < 6; ++i) n.chars[i] = char(d.operands[i] & 0x7F);
  return n;
}

int LabelNameLength(const LabelName& name) {
  // Only the tail is trimmed: "AB C  " has length 4 because the inner blank stays, and a name of
  // blanks alone has length 0.
  int n = 6;
  while (n > 0 && (name.chars[n - 1] == ' ' || name.chars[n - 1] == '\0')) --n;
  return n;
}

int OperandNamed(const DecodedInstr& d, const char* name) {
  if (d.cls != icFunction || IsSpecial(d)) return -1;
  const int count = GetOperandCount(false, d.kind);
  for (int j = 0; j < count && j < kOperands; ++j) {
    const int n = GetOperandName(d.kind, j);
    // A nameless operand is passed over but still counts in j, so the result can index d.operands
    // directly.
    if (n == kNone8 || size_t(n) >= kOperandNames.size()) continue;
    const char* text = kOperandNames[size_t(n)];
    // Two characters decide the match, so name must have at least two, and the first operand that
    // fits wins.
    if (text[0] == name[0] && text[1] == name[1]) return j;
  }
  return -1;
}

uint16_t InstructionVersion(const DecodedInstr& d) {
  switch (d.cls) {
    case icFunction:
      return GetMinOS(IsSpecial(d), d.kind);
    case icLayout:
      return 0;
    case icAndLd:
    case icOrLd:
      return 0x100;
    default:
      return GetElementMinOS(d.kind);
  }
}

uint16_t HeadWord(const CodeImage& image, int32_t pos) {
  const uint16_t w = image.Word(pos);
  if ((w >> 8) >= 0xF0 && (w & 0xFF) == kOmitPrefixCode) return image.Word(pos + 2);
  return w;
}

}  // namespace quillcore
