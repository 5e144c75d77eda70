/*
 * Converts between a table's two contents, the words in Data and the form kept in Source.
 * BuildSourceFromData goes from words to Source. SourceWords gives the words to use, from Source
 * or from Data depending on the kind, and an empty list for an unknown type or a register source
 * that doesn't load or parse.
 */
#include "tables/core/TableSource.h"

#include <algorithm>
#include <string>

#include "tables/core/RecordFields.h"
#include "tables/core/TTableInf.h"
#include "tables/core/ULinkTable.h"
#include "tvmnode/MemoryNode.h"

namespace {

using Words = std::vector<uint16_t>;

constexpr uint8_t kRegisterWordEntry = 0x40;  // a register-table entry of one word

uint16_t WordOr0(const Words& words, size_t i) { return i < words.size() ? words[i] : 0; }

Words RegisterWords(TMemoryNode& node) {
  Words words;
  const uint16_t entries = node.ReadWord();
  for (int i = 0; i < entries; ++i) {
    // The text isn't used, but it has to be read to reach the fields behind it.
    node.ReadAnsiString();
    const uint8_t kind = node.ReadByte();
    node.ReadByte();
    const uint32_t value = node.ReadDWord();
    words.push_back(uint16_t(value));
    // A wider entry gives two words, low half first: 0x00020001 becomes 1, then 2.
    if (kind != kRegisterWordEntry) words.push_back(uint16_t(value >> 16));
  }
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
        // The low byte comes first and a zero in either half ends the text, so 0x0041 adds "A" and
        // stops.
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
      // The stored count is limited by the words present: with 10 words and a count of 20, end is
      // 10 rather than 23.
      const size_t end = std::min(words.size(), size_t(3) + WordOr0(words, 2));
      node.WriteAnsiString(end > 3 ? ULinkMessageText(words.data() + 3, end - 3) : AnsiString());
      break;
    }
    default:
      // Source is filled directly here, so the return skips the node, which would overwrite it
      // with nothing.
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
    case ttULink:
      // The message text shows only the low byte of each word: the words
      // written are those of Data.
      return ULinkDataWords(table);
    case ttUReg:
      break;
    default:
      return {};
  }
  TMemoryNode node;
  if (!LoadRecordNode(node, table.Source)) return {};
  try {
    return RegisterWords(node);
  } catch (const EReadError&) {
    return {};
  }
}
