#pragma once
// The text table's format language: the controller prints from a text of
// quoted literals, numeric fields naming a register and a width, repeated
// blanks, texts and bytes, line and page breaks, separated by commas and
// closed by END. The tool checks such a text in one of two dialects (ASCII
// lines of 80 columns, or the continuous QVD form with position codes),
// previews what it prints, and packs the text two characters to a word.
//
// Texts are GBK bytes; a scan stops at the first 0 byte. Nothing here keeps
// state between calls.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/AnsiString.h"

// The output preview format of the text table editors.
enum TextPreviewFormat { pfASCII, pfQVD, pfNone };

// The most words a text table holds (8 KB).
inline constexpr size_t kTextTableMaxWords = 4096;
// The preview's line width; a control-character tag may run up to 5 past it.
inline constexpr size_t kPreviewColumns = 80;
// From this OS version on the D registers run to D4095 (before, to D3071).
inline constexpr uint16_t kLongDataRegistersOS = 0x400;

struct FieldOperand {
  bool valid = false;
  bool word = false;  // a word (register) operand; false for a bit operand
};

// The operand of a numeric field ("R100", "DWM8", "X0"; trailing blanks
// ignored) against the registers the output function reads: its kind, and
// whether the kind and number are allowed. The empty operand is a valid bit
// operand. Constants, hexadecimal and indexed operands are refused.
// osVersion is the project image's: it sets the end of the D registers.
FieldOperand CheckFieldOperand(const AnsiString& operand, uint16_t osVersion);

// Appends the preview of text to lines in the QVD (qvd) or ASCII dialect;
// true when the whole text is valid. An invalid text leaves the lines up to
// the error, the partial line included.
bool PreviewTextTable(bool qvd, const AnsiString& text, std::vector<AnsiString>& lines, uint16_t osVersion);
bool PreviewAsciiFormat(const AnsiString& text, std::vector<AnsiString>& lines, uint16_t osVersion);
bool PreviewQVDFormat(const AnsiString& text, std::vector<AnsiString>& lines, uint16_t osVersion);

// The stored words of a text in the ASCII or QVD format: END appended
// (behind a comma where needed) unless the text ends in it, CR and LF
// dropped, two characters a word, the first in the low byte. No limit on the
// count: the caller compares it with kTextTableMaxWords.
std::vector<uint16_t> EncodeTextTable(const AnsiString& text);
// The stored words of a text without a format: every byte, CR and LF
// included, two a word; nothing appended.
std::vector<uint16_t> PackRawText(const AnsiString& text);
