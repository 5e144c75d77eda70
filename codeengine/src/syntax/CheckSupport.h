#pragma once
// What the program checks share: where the program lies in the image, bounded reads
// and writes of the image's little-endian words, and the walk from instruction to
// instruction.

#include <cstdint>
#include <optional>

#include "decode/Decoder.h"
#include "frame/Buffers.h"
#include "instr/DecodedInstr.h"

namespace quillcore {

struct Workspace;

// The program of the loaded image in word positions, as the header check found it:
// the main program from start up to subStart (its closing 0xFFFF included), the
// subprograms from subStart up to end.
struct ProgramSpan {
  int32_t start = 0;
  int32_t subStart = 0;
  int32_t end = 0;

  bool InProgram(int32_t word) const { return word >= start && word < end; }
  bool InSub(int32_t word) const { return word >= subStart && word < end; }
  bool InMain(int32_t word) const { return word >= start && word < subStart; }
  // The same for image byte addresses.
  bool PlaceInProgram(int32_t byte) const { return byte >= 0 && InProgram(byte / 2); }
  bool PlaceInSub(int32_t byte) const { return byte >= 0 && InSub(byte / 2); }
};

ProgramSpan SpanOf(const Workspace& ws);

// A little-endian word of the image at a byte offset that a header field or a vector
// word gave; false (and nothing read or written) when the word is not wholly inside
// the image.
bool ReadImageLE(const CodeImage& image, int32_t offset, uint16_t* value);
bool WriteImageLE(CodeImage& image, int32_t offset, uint16_t value);

// The vector words: from head up to (not including) top, both byte offsets.
struct VectorArea {
  int32_t head = 0;
  int32_t top = 0;
  // The word at offset lies wholly inside the area.
  bool Holds(int32_t offset) const { return offset >= head && offset + 2 <= top; }
};
VectorArea VectorAreaOf(const Workspace& ws);

// The instruction at word position pos; nothing for a word that does not decode (the
// 0xFFFF that closes a program area) or a position outside the image.
std::optional<DecodedInstr> InstructionAt(const CodeImage& image, int32_t pos, DecodedText* text = nullptr);

// The word position after the instruction d at pos (at least one word on).
inline int32_t After(int32_t pos, const DecodedInstr& d) { return pos + (d.wordCount > 0 ? d.wordCount : 1); }

// Calls fn(pos, d) for every instruction from word `from` up to `to`; a word that does not
// decode is skipped one word at a time. fn returns false to stop the walk.
template <typename Fn>
void ForEachInstruction(const CodeImage& image, int32_t from, int32_t to, Fn&& fn,
                        DecodedText* text = nullptr) {
  for (int32_t pos = from; pos < to;) {
    const std::optional<DecodedInstr> d = InstructionAt(image, pos, text);
    if (!d) {
      ++pos;
      continue;
    }
    if (!fn(pos, *d)) return;
    pos = After(pos, *d);
  }
}

// The 6-character name of an LBL, JMP or CALL (operands 0-5, seven bits each).
struct LabelName {
  char chars[6];
  bool operator==(const LabelName&) const = default;
};
LabelName LabelNameOf(const DecodedInstr& d);
// The name with trailing blanks and zeros dropped.
int LabelNameLength(const LabelName& name);

// The display position of the operand of function instruction d shown with name (two
// characters as the listing names operands, "Pt", "MD", "SR"), -1 when it has none.
int OperandNamed(const DecodedInstr& d, const char* name);

// The highest version the listing asks for an operand: the areas of the V3.00 generation.
inline constexpr uint16_t kOperandVersionCeiling = 0x300;
// The version the listing gives instruction d itself: the lowest OS of its table row (0x100
// for the block joins, 0 for a layout record). Where this and the ceiling do not reach a
// version, no listing is needed to know that the instruction and its operands stay below.
uint16_t InstructionVersion(const DecodedInstr& d);

// The head word of the instruction at pos: its first word, or the word after an
// omission prefix.
uint16_t HeadWord(const CodeImage& image, int32_t pos);

}  // namespace quillcore
