#pragma once
// Timer re-coding of a network's code, and the replacement of a run of element or
// register references (oldRef and the next ones) by another run in a network's rows.

#include <cstdint>
#include <string_view>

#include "frame/Buffers.h"
#include "operand/OperandText.h"

namespace quillcore {

struct Workspace;

// ---- Timer ranges ----

// The special kind (0.01 s, 0.1 s or 1 s timer) of timer n when timers T0 up to
// T(start - 1) run on 0.01 s and the next `count` on 0.1 s.
int TimeBaseKind(int timer, int64_t start, int64_t count);
// Gives every timer of the code below word `words` the time base of its range;
// true when any code byte changed.
bool RecodeTimers(CodeImage& image, int32_t words, int32_t start, int32_t count);

// ---- Replacement ----

// Result codes of the replacement (their texts: ReplaceMessageText); codes from 600
// are operand check errors.
enum ReplaceCode : int {
  rcOldInvalid = 1,
  rcNewInvalid = 2,
  rcOldConstant = 3,
  rcNewConstant = 4,
  rcBeyondRange = 11,  // the new run leaves its area
  rcRisingEdge = 20,
  rcFallingEdge = 21,
  rcCoilFromInput = 22,
  rcInputContact = 23,
  rcInputRegister = 24,
  rcReadOnly = 26,
  rcTimerToBit = 30,
  rcTimerToWord = 31,
  rcCounterToBit = 32,
  rcCounterToWord = 33,
  rcConst32ToC16 = 34,
  rcOperand32ToC16 = 35,
  rcBitToWord = 36,
  rcWordToBit = 37,
  rcBadPosition = 40,
  rcNoOperand = 41,
  rcOldUnprintable = 42,
  rcNewUnprintable = 43,
  rcRangeMismatch = 44,
  rcIndexMismatch = 45,
};

// One side of a replacement as its text reads.
struct ReplaceSide {
  uint16_t word = 0;     // DRef of a bit, RRef without index bits of a register or word group
  bool isWord = false;   // a register or word group
  bool letterR = false;  // an R register, numbered by its number as typed
  int number = 0;
  IndexReg index = IndexReg::None;
  bool tContact = false;
  bool cContact = false;
  bool hasWordForm = false;  // registers, word groups, and T and C contacts by their value registers
  uint16_t wordForm = 0;
  int step = 1;
  int available = 0;  // how many of the run lie in the reference's area
};

struct ReplaceRun {
  int length = 0;
  ReplaceSide from;
  ReplaceSide to;
};

// Reads the pair; 0, or rcOldInvalid .. rcNewConstant.
int CheckReplacePair(int length, std::string_view oldRef, std::string_view newRef, ReplaceRun& run);

// The message text of a replacement code (GBK), nullptr for a code without one.
const char* ReplaceMessageText(int code);

// The report line head: the present text at 0-6, "->" at 7-8, the replaced text at
// 9-15, ":" at 20.
inline constexpr int kReplaceHeadLength = 22;
void ResetReplaceHead(char head[kReplaceHeadLength]);
// Appends head, the text of code and CR LF at out + length; returns the new length.
int32_t AppendReplaceLine(char* out, int32_t length, const char head[kReplaceHeadLength], int code);

// Receives every occurrence that cannot be replaced.
class ReplaceReport {
 public:
  virtual ~ReplaceReport() = default;
  virtual void Refused(const char head[kReplaceHeadLength], int code) = 0;
};

// Replaces every occurrence of the run in the working rows of the network that holds
// row 0, in row and column order; returns how many were replaced.
int ReplaceInRows(Workspace& ws, const ReplaceRun& run, ReplaceReport* report);

}  // namespace quillcore
