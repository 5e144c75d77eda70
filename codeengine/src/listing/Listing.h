#pragma once
// The mnemonic listing: the instruction-list lines of one decoded instruction, and
// the numbered listing of a network built from them.

#include <cstdint>

#include "frame/Buffers.h"
#include "instr/DecodedInstr.h"

namespace quillcore {

struct Workspace;

inline constexpr int kListColumns = 40;      // width of a work-area line
inline constexpr int kListTextColumns = 18;  // columns of a line that reach the output
// Line 0 and the operand lines. The largest instructions are a function with 16 operands
// on two lines each, and a text definition of 255 words in pieces of 12 characters.
inline constexpr int kListLines = 1 + (2 * kTextWordsMax + 11) / 12;
static_assert(kListLines >= 1 + 2 * kOperands);
inline constexpr int kListEntryChars = 8 + kListTextColumns + 2;  // number field, text, CR LF

// The lines of one instruction, blank-filled, and what they show.
struct InstructionLines {
  char text[kListLines][kListColumns];
  int count;                      // lines made: 0 for a layout record
  int operandLine[kOperands];     // line showing the value of operand k (display order), 0 none
  uint16_t instructionOS;         // lowest OS version word the instruction needs
  uint16_t operandOS[kOperands];  // per operand: 0x300 where its text names a V3.00 area
};

// Writes the lines of d, read at word `at` of the workspace's image, into out (text: the
// text of a text definition among the network's instructions, or nullptr); returns the
// number of lines. Symbolic operand names are read by the configuration block the
// workspace keeps; the words of an instruction the decoder could not read, from the image.
int ListInstruction(Workspace& ws, const DecodedInstr& d, int32_t at, const DecodedText* text,
                    InstructionLines& out);

// The line of out that shows operand k's value; 0 (the instruction's first line) when the
// operand has no line of its own.
int OperandLine(const InstructionLines& lines, int k);

// An instruction that makes at least one listing line (every one but a layout record).
bool IsListed(const DecodedInstr& d);

// Number of listed instructions of the decoded network.
int ListedCount(const DecodedNetwork& network);

// Writes the numbered listing of the network decoded last (ws.network) into out: for every
// line an 8-character number field (entry number and 'M', or 'S' when netNumber is above
// 0x7FFF, on an instruction's first line), the 18 text columns and CR LF; then a zero
// byte. Returns the number of characters before the zero byte. out must hold
// kListEntryChars per line and one byte more.
int WriteNetworkListing(Workspace& ws, int32_t netNumber, char* out);

}  // namespace quillcore
