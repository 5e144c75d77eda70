#pragma once
// Hex texts of the controller protocol (upper-case digits, high byte first),
// byte lists typed as text, value display formats, dial-string registers and
// the split of a comment into the two lines of a ladder cell.
//
// Buffers are the caller's. Readers of protocol hex (StrTo*) do not validate:
// a character that is not an upper-case hex digit counts as 0.
#include <cstdint>

class TStrings;

// Display format of a register value.
enum TValueFormat : unsigned short {
  vfSigned = 0,
  vfBinary = 1,
  vfHex = 2,
  vfText = 3,
  vfUnsigned = 4,
  vfFloat = 5,
};

// 0-9 for '0'-'9', 10-15 for 'A'-'F' (upper case only), else 0.
unsigned char StrToChar(char c);
// The first 2, 4 or 8 characters as a hex byte, word or double word.
unsigned char StrToByte(const char* text);
unsigned short StrToWord(const char* text);
uint32_t StrToDWord(const char* text);
// count bytes from 2 * count characters; count words from 4 * count characters.
void StrToBMem(const char* text, unsigned char* out, unsigned short count);
void StrToWMem(const char* text, unsigned short* out, unsigned short count);
// One or two hex digits of either case into out; false for "", longer texts
// and non-hex characters.
bool StrToHex(const char* text, unsigned char& out);

// Two / four upper-case hex digits, no terminator.
void ByteToStr(char* out, unsigned char value);
void WordToStr(char* out, unsigned short value);
// "%02X" per byte / "%04X" per word, zero-terminated: out must hold
// 2 * count + 1 / 4 * count + 1 characters.
void BMemToStr(char* out, const unsigned char* data, unsigned short count);
void WMemToStr(char* out, const unsigned short* data, unsigned short count);

// Hex byte lists ("12 34,AB", ";comment", ":10 0000 FF"): the count of bytes
// stored (at most max), or -1 at the first token that is not one hex byte.
int TextToMem(TStrings* lines, unsigned char* out, int max);
// One token of a text table line: 65, 0DH or 'text'. Returns the bytes stored,
// 0 for a token that is no number, -1 for a malformed one. max is not used.
int UStrToMem(const char* token, unsigned char* out, int max);
// Text table lines such as 65,66,'text',0DH: the count of bytes stored (at
// most max), or -1 for a malformed token.
int UTextToMem(TStrings* lines, unsigned char* out, int max);

// A 16- or 32-bit value in a TValueFormat; an unknown format gives "".
// out must hold 36 characters (64 for text of quotes).
void WordToFmtStr(char* out, unsigned short value, unsigned short format);
void DWordToFmtStr(char* out, uint32_t value, unsigned short format);

// Dial string (digits , A # *, at most 23 characters) into six registers of
// four-bit codes; false (regs untouched) for any other text.
bool TelphoneToReg(const char* phone, unsigned short* regs);
// Six registers back into a dial string (out holds 24 characters); false
// without an end mark or at an invalid code.
bool RegToTelphone(const unsigned short* regs, char* out);
// Splits a comment into two 8-byte cell lines, keeping double-byte characters
// whole and preferring a break after a blank. line1 holds 10 bytes, line2 the
// rest of the text. Always true.
bool DecomposeStr(const char* text, char* line1, char* line2);
