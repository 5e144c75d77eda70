#pragma once
// The references of a diagnosis page: the register R4042 and single words
// of the controller addressed in hexadecimal, in its plain address space
// ("1A2B") or its R space ("1A2BR"); their texts, the ranges typed for them,
// and the request bodies that read and write them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/AnsiString.h"

enum TDiagRefKind : uint8_t {
  dkR4042 = 69,  // the operand type of R3968-R4167
  dkAddr = 106,
  dkAddrR = 107,
};

struct TDiagRef {
  uint8_t Kind = dkAddr;
  uint16_t Number = 0;  // the address, 4042 for R4042
};

inline constexpr uint16_t kDiagRegister = 4042;
inline constexpr size_t kDiagPlaces = 92;  // the places of a page

// nullopt for an empty text, a character other than hexadecimal digits and
// an R first or last, an R elsewhere, an address of more than four
// hexadecimal digits, and a leading R with any number but 4042.
std::optional<TDiagRef> ParseDiagRef(const AnsiString& text);
// "R%d", "%X", "%XR", a constant for kind 0; "?" for any other kind.
AnsiString FormatDiagRef(uint8_t kind, uint32_t number);

// One piece of a diagnosis page's entry: "R" alone is R4042; a single
// reference or a range of them ("1000-1006" every second byte, up or
// down, at most kDiagPlaces), each in canonical spelling. Ok false (and no
// references) when a part doesn't parse or the ends don't go together.
struct TDiagToken {
  bool Ok = false;
  std::vector<AnsiString> Refs;
};
TDiagToken ExpandDiagToken(const AnsiString& token);

// The 10-character bodies: command 01 (05 in R space) to read, 03 (07) to
// write with the value's high byte first; the address with bit 15 set for a
// controller whose CPU type is below 1024. Empty for R4042, which is read
// and written as a register.
AnsiString DiagReadBody(uint8_t kind, uint16_t address, unsigned cpuType);
AnsiString DiagWriteBody(uint8_t kind, uint16_t address, uint16_t value, unsigned cpuType);

// The first data word of a reply frame (four hex digits after the error
// digit); nullopt for a frame too short or not hexadecimal there.
std::optional<uint16_t> DiagReplyWord(const AnsiString& frame);

// A word written to the plain address space, as the project image keeps
// it: low byte at the address, high byte after it when that lies inside.
// True when the image changed.
bool StoreDiagWord(uint8_t* image, size_t imageSize, uint16_t address, uint16_t value);
