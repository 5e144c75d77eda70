/*
 * Checks, opens and stores the text behind the text table editor. CheckTextTable turns an edit
 * text into preview lines and packed words; StoreTextTable writes such words to Data and the text
 * itself to Source. On opening, TextTableEditText prefers the Source text, which keeps its line
 * breaks, and falls back to the bytes packed in Data.
 */
#include "tables/core/TextTableContent.h"

#include <algorithm>
#include <cstring>

#include "model/TableType.h"
#include "tables/core/RecordFields.h"
#include "tables/core/TTableInf.h"
#include "tvmnode/MemoryNode.h"

namespace {

constexpr size_t kRecordHead = 4;
constexpr size_t kMaxNodeText = 0xFFFE;  // a node string counts length + 1 in 16 bits

// The node string of a Source record; false when the record doesn't hold one.
bool SourceText(const TTableInf& table, AnsiString& text) {
  if (StreamSize(table.Source) == 0 || !(table.Flags & tfSourceValid)) return false;
  TMemoryNode node;
  if (!LoadRecordNode(node, table.Source)) return false;
  try {
    text = node.ReadAnsiString();
  } catch (const EReadError&) {
    return false;
  }
  return true;
}

// The bytes a Data record holds, as far as its count and the stream reach.
AnsiString DataText(const TTableInf& table) {
  const std::vector<uint8_t> bytes = StreamBytes(table.Data);
  if (bytes.size() <= kRecordHead) return {};
  uint32_t count = 0;
  for (size_t i = 0; i < kRecordHead; ++i) count |= uint32_t(bytes[i]) << (8 * i);
  // A count larger than the stream is cut to what is there: a count of 10 with 6 bytes behind the
  // head ends at 4 + 6 = 10. The size test above keeps the subtraction from wrapping.
  const size_t end = kRecordHead + std::min<size_t>(count, bytes.size() - kRecordHead);
  const auto zero = std::find(bytes.begin() + kRecordHead, bytes.begin() + long(end), 0);
  return AnsiString(bytes.begin() + kRecordHead, zero);
}

}  // namespace

TextTableCheck CheckTextTable(TextPreviewFormat format, const AnsiString& text, uint16_t osVersion) {
  TextTableCheck check;
  if (format == pfNone) {
    check.words = PackRawText(text);
  } else if (PreviewTextTable(format == pfQVD, text, check.lines, osVersion)) {
    check.state = TextTableState::Valid;
    check.words = EncodeTextTable(text);
  } else {
    check.state = TextTableState::Invalid;
  }
  // Applies to raw text too: 8193 bytes pack into 4097 words, one over the limit, so the state
  // turns Invalid.
  if (check.words.size() > kTextTableMaxWords) {
    check.state = TextTableState::Invalid;
    check.words.clear();
  }
  return check;
}

AnsiString TextTableEditText(const TTableInf& table) {
  AnsiString text;
  if (SourceText(table, text)) return text;
  return DataText(table);
}

void StoreTextTable(TTableInf& table, const AnsiString& text, const std::vector<uint16_t>& words) {
  StoreRecordWords(table.Data, words);
  TMemoryNode node;
  node.WriteAnsiString(text);
  node.PutData(&table.Source, true);
  table.Source.SetPosition(0);
}

bool TextTableFits(const TTableInf& table, size_t textBytes, size_t words) {
  // The longest text, 0xFFFE bytes, gives a count of 0xFFFF, the last that 16 bits hold.
  return words <= table.MaxSize && textBytes <= kMaxNodeText;
}

TextCaret TextCaretAt(const AnsiString& text, size_t offset) {
  if (text.empty()) return {};
  const auto at = [&](size_t i) { return i < text.size() ? uint8_t(text[i]) : uint8_t(0); };
  return {uint16_t(std::min<size_t>(offset, 0xFFFF)), at(offset), at(offset + 1)};
}
