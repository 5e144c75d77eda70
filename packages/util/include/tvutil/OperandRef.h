#pragma once
// Operand references: a one-byte type code and a 32-bit number, read from the
// texts users type (X12, R4164, FFH, 'AB', 1.5E3) and printed back.
//
// Numbers are 32-bit (the system's `unsigned long`). Every text buffer is the
// caller's; 16 characters hold every printed form. No function raises.
#include <cstdint>

class TStrings;

enum OperandType : unsigned char {
  otConst = 0,  // integer constant
  otFloat = 2,  // floating-point constant (number = integer digits)
  otX = 32,
  otY = 33,
  otTR = 34,
  otM = 35,   // M0-M1911
  otM2 = 36,  // M1912-M2001
  otS = 37,
  otTC = 38,  // T contact
  otCC = 39,  // C contact
  otSO = 40,
  otFO = 41,
  otNoBit = 42,  // the empty bit reference
  otWX = 48,
  otWY = 49,
  otWM = 50,
  otWS = 51,
  otTW = 52,     // T contacts as word groups (register tables only)
  otCW = 53,     // C contacts as word groups (register tables only)
  otTV = 64,     // T value
  otCV = 65,     // C value
  otR = 66,      // R0-R3839
  otR3840 = 67,  // R3840-R3903
  otR3904 = 68,  // R3904-R3967
  otR3968 = 69,  // R3968-R4167 (R4164 = V, R4165 = Z)
  otR5000 = 70,  // R5000-R8071
  otD = 71,
  otF = 72,
  otRV = 78,  // R indexed by V
  otRZ = 79,  // R indexed by Z
  otDWX = 96,
  otDWY = 97,
  otDWM = 98,
  otDWS = 99,
  otC32 = 102,  // C200-C255 counter values
  otDR = 103,
  otDD = 104,
  otDF = 105,
};

struct OperandRef {
  unsigned char type = otConst;
  uint32_t number = 0;
};

// Type families shared by the readers and the encoders.
inline bool IsMType(unsigned char t) { return t == otM || t == otM2; }
inline bool IsCType(unsigned char t) { return t == otCC || t == otCV || t == otC32; }
inline bool IsRType(unsigned char t) { return t >= otR && t <= otR5000; }

// Reads one operand or constant. False for an empty text (outputs untouched)
// and for any malformed or out-of-range text (outputs then undefined).
bool StrToType(const char* text, unsigned char& type, uint32_t& number);
// Prints a reference; an unknown code (and a float) prints "?" and gives false.
bool TypeToStr(char* out, unsigned char type, uint32_t number);
// Range test of the element; re-codes M, C and R by number. Never changes number.
bool CheckTypeRange(unsigned char& type, uint32_t& number);
// StrToType then TypeToStr: the canonical spelling (r100 -> R100, D4085 -> P5).
bool StrNormalize(char* out, const char* in);
// The next (forward) or previous element of the same kind, wrapping in its range.
bool GetNextRef(const char* ref, char* out, bool forward);
// Expands "X0-X7,M10,R100~R90" into one text per element (numbers inside a
// range that name no element, such as R4168-R4999, are left out); out may be null
// (check only). False at the first invalid item; what came before stays added.
bool RefStrRangeToStr(const char* text, TStrings* out);
// Kept for callers of the double-word conversion: returns true, changes nothing.
bool TypeToDType(unsigned char& type, uint32_t& number);
