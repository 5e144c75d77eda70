#pragma once
// Operand kind and range checks: whether an operand text is accepted for an
// element or a function-box operand, by OS version, model and OperandKind.

#include <cstdint>
#include <string>
#include <string_view>

#include "operand/OperandText.h"
#include "quillcore/NodeRow.h"

namespace quillcore {

struct Workspace;

inline constexpr int kFirstOperandError = 600;
inline constexpr int kLastOperandError = 635;
inline constexpr int kErrTextTooLong = 636;  // text definition over 200 characters (no text)

// Word-class and bit-class masks of an OperandKind (0-155).
uint16_t KindWordMask(int kind);
uint8_t KindBitMask(int kind);
bool IsBitOperandKind(int kind);
bool IsDestinationKind(int kind);
// Hint range number of a kind (1-6, 0 for none) for the operand hint texts.
int OperandHintRange(int kind);

// The instruction needs an MC main unit on the engine's OS and coding.
bool InstructionNeedsMC(bool special, int code);

// What the check of one operand read.
struct OperandCheckResult {
  int code = 0;         // 0 accepted, else 600-636 or 1024
  uint16_t word = 0;    // operand word
  uint16_t second = 0;  // high word of a 32-bit constant
  OperandParse parse;   // the reading of the text
};

// The operand field of a text: at most 256 characters (else 602), trailing blanks dropped,
// redundant leading zeros removed (one "0" stays before the first other character), at
// most 15 characters then (else 601). Returns 0 or the error code.
int CopyOperandField(std::string_view text, std::string& field);

// The worker of the check exports, the parameter edit and the compilation.
// For an element, code is its NodeKind and index is 0; for a function box, the
// special flag, D form, function number or special kind and operand index (the position
// at which the box shows the operand).
// Symbolic operand names (high-speed counters) are read by the configuration block
// the workspace keeps.
OperandCheckResult CheckOperandText(Workspace& ws, std::string_view text, bool isFunction, bool special,
                                    bool dForm, int code, int index);
// The check of a box operand edited in node rows: as above for a function operand, but
// the block length of a register operand takes the special and D flags of blockCell,
// the box cell being edited; when that is no box of this instruction there is no block.
OperandCheckResult CheckOperandTextInCell(Workspace& ws, std::string_view text, bool special, bool dForm,
                                          int code, int index, const NodeCell& blockCell);

// The operand's kind and class rules (register context: kind 80 or less).
int CheckOperandKind(const OperandParse& p, int kind, bool registerContext, bool dForm);
// The value range of a constant for a kind.
int CheckConstantRange(const OperandParse& p, int kind, bool dForm);

// Re-reads the printed text of an operand for the whole-program check.
struct RecheckResult {
  int code = 0;
  bool failed = false;
  bool blockCrosses = false;
  bool unreadable = false;  // the text itself did not read (failed is set too)
};
RecheckResult RecheckOperand(bool isRegister, int blockLength, uint16_t word, int kind,
                             std::string_view text);

// Message texts (GBK) of codes 600-635; nullptr for other codes.
const char* OperandErrorMessage(int code);
// Writes the text of code into out: empty for 0-299, the message for 600-635;
// other codes leave out untouched.
void ErrorCodeText(int code, char* out);
// Writes the message of code 600 + index (0-35); returns its length, 0 otherwise.
int OperandErrorText(int index, char* out);

}  // namespace quillcore
