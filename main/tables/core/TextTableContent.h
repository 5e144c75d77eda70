#pragma once
// What the text table editor keeps of a table: the edit text it opens with,
// the check of that text in the chosen preview format, the caret's byte, and
// the two records it stores on OK.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/AnsiString.h"
#include "tables/core/TextTable.h"

class TTableInf;

enum class TextTableState : uint8_t {
  Raw,      // no format: packed as it stands (shown black)
  Valid,    // valid in the format (green)
  Invalid,  // invalid, or too long for a table (red); no words
};

struct TextTableCheck {
  TextTableState state = TextTableState::Raw;
  std::vector<AnsiString> lines;  // the preview; none without a format
  std::vector<uint16_t> words;    // the stored form, at most kTextTableMaxWords
};

// The text (GBK, lines joined by CR LF) checked, previewed and packed in the
// format. A text whose words would exceed kTextTableMaxWords is Invalid with
// no words (its preview stays), never cut.
TextTableCheck CheckTextTable(TextPreviewFormat format, const AnsiString& text, uint16_t osVersion);

// The edit text of a table: the text of its Source record when that holds
// the content (tfSourceValid) and reads whole; else the bytes of its Data
// record up to the first 0 (the packed words read back, one line ending in
// the stored END); else empty.
AnsiString TextTableEditText(const TTableInf& table);

// OK: Data becomes a record of the words (none for an invalid text), Source
// a record holding the text as a node string.
void StoreTextTable(TTableInf& table, const AnsiString& text, const std::vector<uint16_t>& words);

// Whether OK may store the text and its words: the words fit the table's
// area (MaxSize) and the text fits a node string.
bool TextTableFits(const TTableInf& table, size_t textBytes, size_t words);

struct TextCaret {
  uint16_t pos = 0;  // byte offset into the text, line breaks as CR LF
  uint8_t ch = 0;    // the byte at it, 0 at the end
  uint8_t next = 0;  // the byte after it, 0 at or past the last
};

// The caret at byte offset of text (GBK, CR LF); all 0 for an empty text.
TextCaret TextCaretAt(const AnsiString& text, size_t offset);
