#include "tables/core/TableSource.h"

#include <algorithm>
#include <string>

#include "tables/core/RecordFields.h"
#include "tables/core/TTableInf.h"
#include "tables/core/ULinkTable.h"
#include "tvmnode/MemoryNode.h"
#include "tvutil/OperandRef.h"

namespace {

using Words = std::vector<uint16_t>;

constexpr uint8_t kRegisterWordEntry = 0x40;  // a register-table entry of one word
constexpr int kMaxGeneralBytes = 4096;

uint16_t WordOr0(const Words& words, size_t i) { return i < words.size() ? words[i] : 0; }

// The text a decimal field holds, as its number's low byte; 0 when it doesn't parse.
uint8_t NumberLowByte(const AnsiString& text) {
  unsigned char type = 0;
  uint32_t number = 0;
  return StrToType(text.c_str(), type, number) ? uint8_t(number & 0xFF) : 0;
}

Words RegisterWords(TMemoryNode& node) {
  Words words;
  const uint16_t entries = node.ReadWord();
  for (int i = 0; i < entries; ++i) {
    node.ReadAnsiString();
    const uint8_t kind = node.ReadByte();
    node.ReadByte();
    const uint32_t value = node.ReadDWord();
    words.push_back(uint16_t(value));
    if (kind != kRegisterWordEntry) words.push_back(uint16_t(value >> 16));
  }
  return words;
}

Words GeneralWords(TMemoryNode& node) {
  const uint16_t word0 = node.ReadWord();
  const uint8_t high = NumberLowByte(node.ReadAnsiString());
  const uint8_t low = NumberLowByte(node.ReadAnsiString());
  std::vector<uint8_t> bytes;
  const int count = ULinkMessageBytes(node.ReadAnsiString(), bytes, kMaxGeneralBytes);
  if (count < 0) return {};
  Words words = {word0, uint16_t(high << 8 | low), uint16_t(count)};
  for (int i = 0; i < count; ++i) words.push_back(bytes[size_t(i)]);
  return words;
}

}  // namespace

void BuildSourceFromData(TTableInf& table) {
  const Words words = RecordWords(table.Data);
  TMemoryNode node;
  switch (table.Type) {
    case ttASCII: {
      AnsiString text;
      for (uint16_t w : words) {
        if ((w & 0xFF) == 0) break;
        text += char(w & 0xFF);
        if ((w >> 8) == 0) break;
        text += char(w >> 8);
      }
      node.WriteAnsiString(text);
      break;
    }
    case ttULink: {
      const uint16_t word1 = WordOr0(words, 1);
      WriteWordLE(*node.Stream, WordOr0(words, 0));
      node.WriteAnsiString(std::to_string(word1 >> 8));
      node.WriteAnsiString(std::to_string(word1 & 0xFF));
      const size_t end = std::min(words.size(), size_t(3) + WordOr0(words, 2));
      node.WriteAnsiString(end > 3 ? ULinkMessageText(words.data() + 3, end - 3) : AnsiString());
      break;
    }
    default:
      StoreRecordWords(table.Source, words);
      return;
  }
  node.PutData(&table.Source, true);
  table.Source.SetPosition(0);
}

std::vector<uint16_t> SourceWords(const TTableInf& table) {
  switch (table.Type) {
    case ttMotionP:
    case ttLinkTable:
    case ttHSLinkTable:
    case ttMotionC:
    case ttMotionM:
    case ttMBus:
      return RecordWords(table.Source);
    case ttASCII:
      // The format text keeps line breaks and may lack its END; the editor
      // stored its packed form in Data.
      return RecordWords(table.Data);
    case ttUReg:
    case ttULink:
      break;
    default:
      return {};
  }
  TMemoryNode node;
  if (!LoadRecordNode(node, table.Source)) return {};
  try {
    if (table.Type == ttUReg) return RegisterWords(node);
    return GeneralWords(node);
  } catch (const EReadError&) {
    return {};
  }
}
