#pragma once
// The entries of a register table: 16- and 32-bit values with their display
// format and description, the PLC words they stand for, their stored form and
// the registers they occupy from the table's start.
#include <cstdint>
#include <vector>

#include "platform/AnsiString.h"
#include "platform/Streams.h"

class TTableInf;

inline constexpr uint8_t kURegWord = 64;   // one word
inline constexpr uint8_t kURegDWord = 96;  // one double word, two registers

struct TvURegItem {
  AnsiString RefText;  // the register it occupies, renewed by renumbering
  AnsiString Description;
  uint8_t Kind = kURegWord;
  uint8_t Format = 0;  // TValueFormat
  uint32_t Value = 0;
};

using URegItems = std::vector<TvURegItem>;

// Registers an entry takes: 1 for a word, 2 for a double word.
inline int URegItemWords(const TvURegItem& item) { return item.Kind == kURegWord ? 1 : 2; }
int URegWordCount(const URegItems& items);
// The PLC words in list order, a double word low word first.
std::vector<uint16_t> URegWords(const URegItems& items);

// Loads the entries: from the Source record when tfSourceValid is set and it
// holds one, else one word entry per Data word; false (items empty) when the
// Source record is cut short.
bool LoadURegItems(const TTableInf& table, URegItems& items);
// Writes the words as the Data record and the entries as the Source record.
void StoreURegItems(TTableInf& table, const URegItems& items);

// Gives each entry its register from ref on ("R100", "DR101"); false when ref
// doesn't parse as a register (the entries are left as they were).
bool RenumberURegItems(const AnsiString& ref, URegItems& items);

// A value text as a constant of the entry's width and the format its last
// character names (quote: text, B: binary, H: hexadecimal, else decimal);
// false when it isn't one or lies outside the width: a word takes
// -32768..65535, a double word -2147483648..4294967295.
bool ParseURegValue(const AnsiString& text, uint8_t kind, uint32_t& value, uint8_t& format);
// The value in the entry's format and width.
AnsiString URegValueText(const TvURegItem& item);
