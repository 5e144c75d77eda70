#pragma once
// The cross-reference table of a program: every reference to an element, register,
// timer, counter or instruction, sorted, and written as pages of text lines that a
// caller collects over as many calls as its buffer needs.

#include <cstdint>

#include "frame/Buffers.h"
#include "quillcore/Quillcore18.h"

namespace quillcore {

struct Workspace;

enum CrossRefType : uint8_t {
  xrBit = 0,
  xrRegister = 1,
  xrTimer = 2,
  xrCounter = 3,
  xrInstruction = 4,
};

// Option bits of the table.
inline constexpr uint8_t kXrListingNumbers = 0x01;  // refer by listing number, not network number
inline constexpr uint8_t kXrInstructions = 0x02;    // list instructions only

struct CrossRefEntry {
  uint8_t type;       // CrossRefType
  uint16_t address;   // byte address of the referencing instruction
  int16_t element;    // DRef, RRef without index bits, or instruction number
  uint8_t pair;       // a 32-bit register pair
  uint8_t inBox;      // an operand of a box, or the box itself
  uint8_t special;    // the referencing instruction is special
  uint8_t form;       // contact or coil form 3-8, or the instruction number
  uint8_t unit;       // 0 main program, 1 subprogram
  int16_t reference;  // network number in its part, or listing number
  int32_t unitStart;  // start word of the program unit holding it
  int16_t unitIndex;  // that unit's index in its list, -1 when no unit holds it
};

inline constexpr int kCrossRefEntries = 32768;

// The engine's storage of one table: its entries and the network starts of the two
// program parts (main program, subprograms), each part's networks counted from 0.
struct CrossRefTable {
  CrossRefEntry entries[kCrossRefEntries];
  int32_t count;
  int32_t networkStarts[kImageWords];
  int32_t partFirst[2];
  int32_t partCount[2];
};

// Fills the table from the program of the working image, whose header was checked.
void CollectCrossRefs(const Workspace& ws, CrossRefTable& table, uint8_t options, DecodedNetwork& scratch);
// Sorts the entries and, for network numbers, finds the unit of each in its list.
void OrderCrossRefs(CrossRefTable& table, uint8_t options, const UnitList* mainUnits,
                    const UnitList* subUnits);

struct CrossRefPage {
  uint8_t options;
  int32_t linesPerPage;
  char* out;
  int32_t maxLength;  // bytes of out
  int32_t resume;     // stream position the caller has reached
};

struct CrossRefWritten {
  bool ended;        // the whole stream fitted from the resume position on
  int32_t position;  // where the caller resumes, or the stream's end
};

// Writes the lines of the stream that lie from the resume position on, as far as
// out holds them.
CrossRefWritten WriteCrossRefs(const CrossRefTable& table, const CrossRefPage& page,
                               const UnitList* mainUnits, const UnitList* subUnits);

}  // namespace quillcore
