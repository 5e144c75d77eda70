#include "tables/core/ULinkTable.h"

#include <algorithm>

#include "platform/StringList.h"
#include "tables/core/RecordFields.h"
#include "tables/core/TTableInf.h"
#include "tables/core/TableType.h"
#include "tvmnode/MemoryNode.h"
#include "tvutil/Crc16.h"
#include "tvutil/HexText.h"
#include "tvutil/OperandRef.h"

namespace {

constexpr int kModes = 2;

// A code field: the low byte of the operand's number; none when it is no operand.
bool CodeOf(const AnsiString& text, uint8_t& code) {
  unsigned char type = 0;
  uint32_t number = 0;
  code = 0;
  if (!StrToType(text.c_str(), type, number)) return false;
  code = uint8_t(number & 0xFF);
  return true;
}

bool FieldsFromSource(const TTableInf& table, ULinkFields& fields) {
  TMemoryNode node;
  if (!LoadRecordNode(node, table.Source)) return false;
  try {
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

ULinkFields FieldsFromData(const std::vector<uint16_t>& w) {
  ULinkFields f;
  f.mode = w[0];
  if (w.size() < 2) return f;
  f.start = Format("%u", unsigned(w[1] >> 8));
  f.end = Format("%u", unsigned(w[1] & 0xFF));
  if (w.size() < 3) return f;
  // The editor holds at most kULinkMaxBytes message bytes.
  const size_t end =
      std::min({w.size(), size_t(kULinkHeadWords) + w[2], size_t(kULinkHeadWords + kULinkMaxBytes)});
  for (size_t i = kULinkHeadWords; i < end; ++i) f.message += Format("%u,", unsigned(w[i]));
  return f;
}

}  // namespace

int ULinkMessageBytes(const AnsiString& message, std::vector<uint8_t>& bytes) {
  TStringList lines;
  lines.SetText(message);
  bytes.assign(kULinkMaxBytes, 0);
  const int count = UTextToMem(&lines, bytes.data(), kULinkMaxBytes);
  bytes.resize(size_t(std::max(count, 0)));
  return count;
}

ULinkWords BuildULinkWords(const ULinkFields& fields) {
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

bool StoreULinkTable(TTableInf& table, const ULinkFields& fields, const std::vector<uint16_t>& words) {
  TMemoryNode node;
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
  for (uint8_t b : bytes) s.sum = uint8_t(s.sum + b);
  s.crc = CRC16(bytes.data(), bytes.size(), 0xFFFF);
  return s;
}
