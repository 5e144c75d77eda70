#pragma once
// The state of a search in networks: the search mask as given and the pattern its
// search text was read into.

#include <cstdint>

namespace quillcore {

// Bits of the low three bytes of a search mask.
enum SearchMaskBit : uint32_t {
  smContact = 0x1,
  smContactNot = 0x2,
  smContactUp = 0x4,
  smContactDown = 0x8,
  smCoil = 0x10,        // coils, L coils and set coils
  smCoilNot = 0x20,     // inverted coils, their L form and reset coils
  smBoxName = 0x100,    // instruction names and box categories
  smLabelName = 0x200,  // label names; also keeps the text for name and prefix comparisons
  smReference = 0x400,  // box operands: references and constants
  smBlock = 0x800,      // box operands: blocks that hold the element
  smRead = 0x4000,
  smWritten = 0x8000,
  smDForm = 0x10000,
  smPForm = 0x20000,
};

// Bits of the top byte (below 32).
inline constexpr uint8_t kTopMissingOperand = 0x01;  // empty text: category 19
inline constexpr uint8_t kTopNeedsMC = 0x02;         // category 20
inline constexpr uint8_t kTopCommunication = 0x04;   // category 21
inline constexpr uint8_t kTopContactsOnly = 0x08;
inline constexpr uint8_t kTopCoilsOnly = 0x10;
inline constexpr uint8_t kValueSearchTop = 32;  // a top byte from here on: value search

// Pattern kinds of a search text.
enum PatternKind : uint8_t {
  pkBit = 0,             // X, Y, M or S element
  pkRegister = 1,        // R, D, pointer, V or Z
  pkWordGroup = 2,       // W text
  pkTimer = 4,           // T n
  pkCounter = 5,         // C n
  pkFunction = 7,        // F number or a function name starting with F
  pkAllTimers = 8,       // T*
  pkAllCounters = 9,     // C*
  pkAllWordGroups = 10,  // W*
  pkRegisterClass = 11,  // D*, R*, RD, HR, IR, OR, SR, DR, ROR
  pkConstant = 13,
  pkBitClass = 14,    // X*, Y*, M*, S*
  pkGroupClass = 15,  // WX*, WY*, WM*, WS*
  pkMissingOperand = 19,
  pkNeedsMC = 20,
  pkCommunication = 21,
  pkLabelOnly = 22,  // a text that reads as nothing else: label names only
  pkNone = 0xFF,
};

inline constexpr int kStoredTextMax = 6;

struct SearchState {
  uint32_t mask = 0;
  // The pattern.
  uint8_t kind = pkNone;
  uint16_t value = 0;  // DRef, RRef (with index bits) or constant
  bool exact = false;
  int cls = 0;            // register class 0-7 or bit / word-group class 1-4
  int function = 0;       // number of a function pattern
  bool wildcard = false;  // the text ended in "*"
  bool anyPointer = false;
  bool vIndexed = false;
  bool zIndexed = false;
  uint16_t operandTarget = 0;
  uint16_t bitTarget = 0;
  char text[kStoredTextMax] = {' ', ' ', ' ', ' ', ' ', ' '};
  int textLength = 0;
  // Kept from the last parse (a value search reads no text).
  bool operandSearch = false;
  bool bitElementSearch = false;
  bool constantSearch = false;
  // The walk.
  bool backward = false;
  bool boxLevel = false;     // the match was the box itself: index 0
  bool namePrefix = false;   // a wildcard match on a function's name
  bool instruction = false;  // the match named the instruction (its name or category)
  uint16_t searchValue = 0;  // the value a value search compares; nothing sets it
};

}  // namespace quillcore
