#pragma once
// The finding store every program check reports through, the omit mask, the
// syntax report handed to the caller and the list of image bytes a check changed.

#include <cstdint>

#include "quillcore/NodeRow.h"

namespace quillcore {

enum class FindingKind : uint8_t {
  NetworkUntranslatable = 1,  // error, translation message list
  ProgramError = 2,           // error, program message list
  InstructionError = 3,       // error, program message list
  StepError = 4,              // error, translation message list
  StepWarning = 5,            // warning, translation message list
  InstructionWarning = 6,     // warning, program message list
};

inline constexpr int kMaxFindings = 100;
inline constexpr int kFindingColumn = 18;
inline constexpr int kFindingTextBytes = 128;
inline constexpr int kMaxCorrections = 100;
inline constexpr uint16_t kNoPlace = 0xFFFF;

// A finding word: place (byte offset of the instruction) in bits 0-15, message
// number in 16-23, item index in 24-27, kind in 28-31.
constexpr uint32_t MakeFinding(FindingKind kind, int item, int number, uint16_t place) {
  return (uint32_t(kind) << 28) | (uint32_t(item & 0xF) << 24) | (uint32_t(number & 0xFF) << 16) | place;
}
constexpr uint16_t FindingPlace(uint32_t f) { return uint16_t(f & 0xFFFF); }
constexpr int FindingNumber(uint32_t f) { return int((f >> 16) & 0xFF); }
constexpr int FindingItem(uint32_t f) { return int((f >> 24) & 0xF); }
constexpr FindingKind FindingKindOf(uint32_t f) { return FindingKind(f >> 28); }
constexpr bool IsErrorKind(FindingKind k) { return uint8_t(k) >= 1 && uint8_t(k) <= 4; }

// Text columns of one finding: mnemonic, one operand, tail (blank filled).
struct FindingColumns {
  char mnemonic[kFindingColumn];
  char operand[kFindingColumn];
  char tail[kFindingColumn];
};

struct ImageCorrection {
  uint16_t value;   // new byte value 0-255
  uint16_t offset;  // image byte offset
};
static_assert(sizeof(ImageCorrection) == 4);

struct CheckState {
  uint32_t findings[kMaxFindings];
  int32_t cells[kMaxFindings];  // byte 0 row, byte 1 column
  FindingColumns columns[kMaxFindings];
  int count;
  int errors;
  int warnings;
  int errorLimit;
  int warningLimit;
  uint32_t omitMask;
  bool suppressA;      // drops numbers 65-68 and 74
  bool suppressB;      // drops numbers 1-13 and 99
  bool passed;         // the program-passed flag: cleared by every error
  uint16_t mainStart;  // byte offset of the main program; warnings at or before it are kept
  ImageCorrection corrections[kMaxCorrections];
  int correctionCount;
};

// Empties the store and the correction list; limits 100, omit mask 0,
// suppression off, program passed.
void ResetCheckState(CheckState& check);

// A caller's limit: 1-99 replaces the default 100.
int LimitFromCaller(int32_t value);

// Adds one finding by the store's rules; returns its index, or -1 when dropped.
int RecordFinding(CheckState& check, FindingKind kind, int item, int number, uint16_t place);

// The omit-mask bit of a message number, or -1 when it cannot be left out.
int FindingOmitBit(int number);

// Records a changed image byte (a later change of the same offset replaces it).
void AddImageCorrection(CheckState& check, uint16_t offset, uint8_t value);
// Sorts the correction list by offset and copies it (4 bytes an entry) to out;
// returns the number of entries.
int CopySortedCorrections(CheckState& check, uint8_t* out, int capacity);

// Message text of a finding (from the message lists), as GBK bytes.
using FindingMessageFn = const char* (*)(uint32_t finding);

// Formats the 128-byte text of finding i: the mnemonic and operand columns, the
// message (cut to fit, never inside a two-byte GBK character), the tail without
// trailing blanks, a zero byte.
void FormatFindingText(const CheckState& check, int i, const char* message, char* out);

// Copies the report: n finding words, n cells and n texts; with no finding one
// zero word and an empty first text. texts may be null.
void CopyReport(const CheckState& check, int32_t* codes, int32_t* cells, char* texts,
                FindingMessageFn message);

// The cell holding the instruction at image byte offset place, in a network that
// starts at byte offset netStart and whose cell addresses are offsets inside the
// network; 0 when no cell holds it.
int32_t CellOfPlace(uint16_t place, int32_t netStart, const CellAddrTable& cells, int rows);

}  // namespace quillcore
