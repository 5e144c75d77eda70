#pragma once
// 16-bit encodings of operand references (see OperandRef.h):
//   DRef    bit operands of the program code (0-4095)
//   RRef    register operands of the program code (byte addresses)
//   DocRef  the address an element's comment is stored under
//   RegRef  element addresses of the controller's register and status tables
// plus link-table modes and address texts, flash-register references, data
// table limits and the packing of discrete status entries into words.
//
// Decoders end with CheckTypeRange (out-of-range words are refused, M, C and R
// re-coded); encoders take the code and number as given. No function raises.
#include <cstdint>

// Bit operand word of the program code.
bool TypeToDRef(unsigned char type, uint32_t number, unsigned short& ref);
bool DRefToType(unsigned short ref, unsigned char& type, uint32_t& number);
bool StrToDRef(const char* text, unsigned short& ref);
bool DRefToStr(char* out, unsigned short ref);

// Register operand word of the program code. The indexed forms decoded here
// (top bits 11 = V, 10 = Z, low 14 bits the R number) are those of these
// conversions only, not the engine's operand words.
bool TypeToRRef(unsigned char type, uint32_t number, unsigned short& ref);
bool RRefToType(unsigned short ref, unsigned char& type, uint32_t& number);
bool StrToRRef(const char* text, unsigned short& ref);
bool RRefToStr(char* out, unsigned short ref);

// Comment address; a timer's contact and value share one comment, so do a counter's.
bool TypeToDocRef(unsigned char type, uint32_t number, unsigned short& ref);
bool DocRefToType(unsigned short ref, unsigned char& type, uint32_t& number);
bool StrToDocRef(const char* text, unsigned short& ref);
bool DocRefToStr(char* out, unsigned short ref);

// Register and status table address; groups and pairs take their first element's.
bool TypeToRegRef(unsigned char type, uint32_t number, unsigned short& ref);
bool RegRefToType(unsigned short ref, unsigned char& type, uint32_t& number);

inline constexpr unsigned char kNoLinkMode = 255;
// Element kind of a link-table item (0-13), kNoLinkMode for none.
unsigned char TypeToLinkMode(unsigned char type);
unsigned char LinkModeToType(unsigned char mode);

// Link-table address text: the short decimal form below OS 0x0400, the V4 hex
// form from 0x0400. out holds 16 characters. False for codes without a form.
bool TypeToLinkStrVer(char* out, unsigned char type, uint32_t number, unsigned short osVersion);
// Turns the area character 4-7 of a V4 text into 0-3 in place.
void LinkStrV40ChgOnOff(char* text);
// Reads a five-character short-form address (X0001, TD005, I0008...).
bool LinkStrToType(const char* text, unsigned char& type, uint32_t& number);
// Long form (X0001, RT0005 T0005, R00100, DWM0016...), no range test on reading.
bool TypeToULinkStr(char* out, unsigned char type, uint32_t number);
bool ULinkStrToType(const char* text, unsigned char& type, uint32_t& number);

// Flash-register list: R0-R3839, R4000-R4165, R5000-R8071 as their number,
// D0-D4095 as 10000 + number.
bool FlashRegStrToRef(const char* text, unsigned short& ref);
bool FlashRegRefToStr(char* out, unsigned short ref);

// Data tables from a start register; rorLength is the number of read-only
// registers from R5000 (<= 0: none). GetTableMaxSize gives the largest length
// (0 for a bad text or a start that is no table register); CheckTableRange
// gives 0 in range, -1 for a bad text, -2 out of range.
int GetTableMaxSize(const char* start, int rorLength);
int CheckTableRange(const char* start, int length, int rorLength);

// Discrete status entries, one per bit element in DRef order: bit 0 is the
// state, bit 4 the disabled flag; firstBit is the DRef of status[0]. Packing
// stops before DRef 4066 (the first element after M2001).
unsigned short RegBinToWord(const unsigned short* status, int firstBit);
unsigned short RegDisToWord(const unsigned short* status, int firstBit);
uint32_t RegBinToDWord(const unsigned short* status);
void WordToRegBin(unsigned short* status, unsigned short value, int firstBit);
void WordToRegDis(unsigned short* status, unsigned short value, int firstBit);
