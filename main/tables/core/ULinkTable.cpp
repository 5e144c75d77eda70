/*
 * Converts a general communication table between the editor's texts and the PLC words.
 * LoadULinkFields takes the texts from Source and, when that fails, rebuilds them from Data;
 * BuildULinkWords parses edited texts into words, and StoreULinkTable writes both forms. Passing
 * StoredULinkMessage's result to BuildULinkWords keeps high bytes that the message text can't
 * show.
 */
#include "tables/core/ULinkTable.h"

#include <algorithm>

#include "model/TableType.h"
#include "platform/StringList.h"
#include "tables/core/RecordFields.h"
#include "tables/core/TTableInf.h"
#include "tvmnode/MemoryNode.h"
#include "tvutil/Crc16.h"
#include "tvutil/HexText.h"
#include "tvutil/OperandRef.h"

namespace {

constexpr int kModes = 2;
// Bytes of a long message per text line: at four characters a byte, every
// line stays well inside what the message reader takes of a line.
constexpr size_t kBytesPerLine = 512;

// A code field: the low byte of the operand's number; none when it is no operand.
bool CodeOf(const AnsiString& text, uint8_t& code) {
  unsigned char type = 0;
  uint32_t number = 0;
  code = 0;
  if (!StrToType(text.c_str(), type, number)) return false;
  // A number above 255 keeps just its low byte and still counts as valid: 300 gives 44.
  code = uint8_t(number & 0xFF);
  return true;
}

bool FieldsFromSource(const TTableInf& table, ULinkFields& fields) {
  TMemoryNode node;
  if (!LoadRecordNode(node, table.Source)) return false;
  try {
    // Read into a local first, so a record that ends early leaves the caller's fields unchanged.
    // The order of reads must match the writes in StoreULinkTable.
    ULinkFields f;
    f.mode = node.ReadWord();
    f.start = node.ReadAnsiString();
    f.end = node.ReadAnsiString();
    f.message = node.ReadAnsiString();
    fields = f;
  } catch (const EReadError&) {
    return false;
  }
  return true;
}

// Where a Data record's message words end: its count, the words it holds
// and the editor's room, whichever is least.
size_t MessageEnd(const std::vector<uint16_t>& w) {
  // Too few words for a message: their number is the end, and w[2] is not read. Otherwise 10 words
  // with a count of 5 end at 3 + 5 = 8.
  if (w.size() <= size_t(kULinkHeadWords)) return w.size();
  return std::min({w.size(), size_t(kULinkHeadWords) + w[2], size_t(kULinkHeadWords + kULinkMaxBytes)});
}

// Needs at least one word. Codes and message are filled as far as the words reach; 0x0203 in w[1]
// gives "2" and "3".
ULinkFields FieldsFromData(const std::vector<uint16_t>& w) {
  ULinkFields f;
  f.mode = w[0];
  if (w.size() < 2) return f;
  f.start = Format("%u", unsigned(w[1] >> 8));
  f.end = Format("%u", unsigned(w[1] & 0xFF));
  if (w.size() < 3) return f;
  const size_t end = MessageEnd(w);
  f.message = ULinkMessageText(w.data() + kULinkHeadWords, end - kULinkHeadWords);
  return f;
}

// True when bytes are the low bytes of words, one for one.
bool LowBytesOf(const std::vector<uint8_t>& bytes, const std::vector<uint16_t>& words) {
  return bytes.size() == words.size() &&
         std::equal(bytes.begin(), bytes.end(), words.begin(),
                    [](uint8_t b, uint16_t w) { return b == uint8_t(w & 0xFF); });
}

}  // namespace

int ULinkMessageBytes(const AnsiString& message, std::vector<uint8_t>& bytes, int max) {
  TStringList lines;
  lines.SetText(message);
  // The parser gets a raw pointer and a limit, so the buffer has its full size before the call and
  // is cut to the count afterwards; -1 leaves it empty.
  bytes.assign(size_t(std::max(max, 0)), 0);
  const int count = UTextToMem(&lines, bytes.data(), max);
  bytes.resize(size_t(std::max(count, 0)));
  return count;
}

AnsiString ULinkMessageText(const uint16_t* words, size_t count) {
  AnsiString text;
  for (size_t i = 0; i < count; ++i) {
    // The message reader takes only so many characters of one line.
    if (i > 0 && i % kBytesPerLine == 0) text += '\n';
    text += Format("%u,", unsigned(words[i] & 0xFF));
  }
  return text;
}

ULinkWords BuildULinkWords(const ULinkFields& fields, const std::vector<uint16_t>& stored) {
  ULinkWords r;
  uint8_t start = 0, end = 0;
  r.startValid = CodeOf(fields.start, start);
  r.endValid = CodeOf(fields.end, end);
  r.words = {uint16_t(fields.mode), uint16_t(start << 8 | end), 0};
  std::vector<uint8_t> bytes;
  const int count = ULinkMessageBytes(fields.message, bytes);
  r.messageValid = count > 0;
  if (!r.messageValid) return r;
  r.words[2] = uint16_t(count);
  // A stored 0x0141 shows as 65; while the text still gives 65, the whole word 0x0141 is kept
  // instead of 0x0041.
  if (LowBytesOf(bytes, stored))
    r.words.insert(r.words.end(), stored.begin(), stored.end());
  else
    r.words.insert(r.words.end(), bytes.begin(), bytes.end());
  return r;
}

ULinkFields LoadULinkFields(const TTableInf& table) {
  ULinkFields fields;
  if ((table.Flags & tfSourceValid) && StreamSize(table.Source) > 4 && FieldsFromSource(table, fields)) {
    fields.mode = std::clamp(fields.mode, 0, kModes - 1);
    return fields;
  }
  const std::vector<uint16_t> words = RecordWords(table.Data);
  if (words.empty()) return {};
  fields = FieldsFromData(words);
  fields.mode = std::clamp(fields.mode, 0, kModes - 1);
  return fields;
}

std::vector<uint16_t> StoredULinkMessage(const TTableInf& table) {
  const std::vector<uint16_t> words = RecordWords(table.Data);
  const size_t end = MessageEnd(words);
  if (end <= size_t(kULinkHeadWords)) return {};
  return std::vector<uint16_t>(words.begin() + kULinkHeadWords, words.begin() + std::ptrdiff_t(end));
}

std::vector<uint16_t> ULinkDataWords(const TTableInf& table) {
  std::vector<uint16_t> words = RecordWords(table.Data);
  if (words.size() < size_t(kULinkHeadWords)) return {};
  // Unlike in StoredULinkMessage, a count beyond the words held yields nothing rather than a
  // shorter message; words behind the count are dropped.
  const size_t count = size_t(kULinkHeadWords) + words[2];
  if (words.size() < count) return {};
  words.resize(count);
  return words;
}

bool StoreULinkTable(TTableInf& table, const ULinkFields& fields, const std::vector<uint16_t>& words) {
  TMemoryNode node;
  // The node is filled completely first: an EWriteError returns before Data or Source changes, so
  // the two can't end up disagreeing.
  try {
    WriteWordLE(*node.Stream, uint16_t(fields.mode));
    node.WriteAnsiString(fields.start);
    node.WriteAnsiString(fields.end);
    node.WriteAnsiString(fields.message);
  } catch (const EWriteError&) {
    return false;
  }
  StoreRecordWords(table.Data, words);
  node.PutData(&table.Source, true);
  table.Source.SetPosition(0);
  return true;
}

SelectionSummary SummariseBytes(const std::vector<uint8_t>& bytes) {
  SelectionSummary s;
  s.count = int(bytes.size());
  // Wraps at 256: bytes 200 and 100 add up to 300, kept as 44.
  for (uint8_t b : bytes) s.sum = uint8_t(s.sum + b);
  s.crc = CRC16(bytes.data(), bytes.size(), 0xFFFF);
  return s;
}
