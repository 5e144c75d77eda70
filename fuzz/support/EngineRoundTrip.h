#pragma once
// The contract between the engine's decoder and compiler, checked through the
// exports only: a network the decoder accepts either compiles back to the same
// drawing (cells, operands, links, texts) or the compiler refuses it with an
// error; the compiler never emits code its own decoder refuses, and a refusal
// leaves the caller's rows and code untouched.

#include <cstdint>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "quillcore/Quillcore18.h"

namespace fuzz {

// Code words as the engine's callers hold them: high byte first in memory.
using CodeWords = std::vector<uint16_t>;

struct Drawing {
  NetNodeRow rows[quillcore::kMaxRows] = {};
  int32_t count = 0;
  int32_t error = 0;
};

// SetLadSysPara with the next four bytes of the input: model, OS word (high
// byte first) and flags.
void SetParamsFrom(FuzzInput& in);

// The next n code words of the input, kept high byte first.
CodeWords TakeWords(FuzzInput& in, size_t n);

// CodeTranNode of the network at word 0.
Drawing Decode(const CodeWords& code);

// The rows a caller hands to the exports that read node rows. Input: a rows
// byte (bit 0: the 17 rows of the drawing, patched, else only the rows the
// decoder made); a word count byte and the network's code words; then, for
// patched rows, patches of four bytes (row, byte offset in the row high byte
// first, value) while four bytes remain. Returns the row count.
int TakeRows(FuzzInput& in, Drawing& drawing);

// Where two drawings first differ: a short kind ("cell operand A of box 72")
// and the details; both empty when the drawings are the same. Every row counts,
// those that only let lines pass too.
struct Difference {
  std::string kind;
  std::string details;
};
Difference DrawingDifference(const Drawing& a, const Drawing& b);

// "4000 F473 0A00 ...".
std::string WordsText(const CodeWords& code, size_t count);

// What became of the decoded networks CheckDecodedNetwork saw.
struct RoundTripCounts {
  uint64_t notDrawn = 0;       // the decoder refused the network
  uint64_t refused = 0;        // the compiler refused the drawing
  uint64_t identical = 0;      // compiled to the words it was read from
  uint64_t sameBehaviour = 0;  // other words that run the same in the simulator
  uint64_t otherLayout = 0;    // other words of an OS layout the simulator does not run
  uint64_t unchecked = 0;      // other words, no behaviour check set
  uint64_t changed = 0;        // other words that run otherwise (a broken contract)
  uint64_t empty = 0;          // a drawing of empty cells, compiled to no words
};
const RoundTripCounts& Counts();

// The OS version word of the last SetParamsFrom.
uint16_t OsVersion();

// The byte offsets of the instructions of the network at word 0 of code, in code order,
// as CodeTranXYAddrTab lists them; empty when no network is drawn there.
std::vector<int32_t> InstructionOffsets(const CodeWords& code);

// The behaviour check: whether the original and the compiled words run the same.
struct BehaviourVerdict {
  enum Kind { Same, Differs, OtherLayout } kind = Same;
  std::string where;  // for Differs: where the runs differ
};
using BehaviourCheck = BehaviourVerdict (*)(const CodeWords& original, const CodeWords& compiled);
// Unset: other words are counted only.
void SetBehaviourCheck(BehaviourCheck check);

// Decodes the network at word 0 of code and checks that CodeTranXYAddrTab
// agrees with the decode; when the decoder accepts the network and it lies
// whole within code, checks the contract above, and, with a behaviour check
// set, that compiled words other than the original run the same. Fails with a
// description of the first broken rule.
void CheckDecodedNetwork(const CodeWords& code);

// Compiles rows[0..count) and checks that a refusal writes nothing, that a
// text definition with a word count outside 0-255 is refused, and that
// emitted code holds no 0xFFFF and splits into the networks the compiler
// numbered that have words, each of which decodes and keeps the round-trip
// contract. A network of empty rows compiles to no words and has no start of
// its own (the next network's): it leaves no trace in the code.
void CheckCompiledRows(NetNodeRow* rows, int32_t count);

}  // namespace fuzz
