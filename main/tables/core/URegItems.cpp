/*
 * Converts a register table between its stored records, its PLC words and the texts of its
 * entries. Loading prefers the Source record, which holds description, kind and format beside each
 * value, and otherwise builds plain word entries from Data. Storing writes both records from one
 * list, so their values agree. Renumbering and the value texts work on the entries alone and touch
 * no table.
 */
#include "tables/core/URegItems.h"

#include "model/TableType.h"
#include "tables/core/RecordFields.h"
#include "tables/core/TTableInf.h"
#include "tvmnode/MemoryNode.h"
#include "tvutil/HexText.h"
#include "tvutil/OperandRef.h"

namespace {

constexpr uint8_t kFormatBinary = 1, kFormatHex = 2, kFormatText = 3;
constexpr int32_t kWordMin = -32768;
constexpr uint32_t kWordMax = 65535;

// Reads the fields in the order StoreURegItems writes them. An EReadError part way through drops
// the entries already read, so a caller gets a whole list or an empty one.
bool ReadSource(const TTableInf& table, URegItems& items) {
  TMemoryNode node;
  if (!LoadRecordNode(node, table.Source)) return false;
  try {
    const uint16_t count = node.ReadWord();
    for (int i = 0; i < count; ++i) {
      TvURegItem item;
      item.Description = node.ReadAnsiString();
      item.Kind = node.ReadByte();
      item.Format = node.ReadByte();
      item.Value = node.ReadDWord();
      items.push_back(item);
    }
  } catch (const EReadError&) {
    items.clear();
    return false;
  }
  return true;
}

}  // namespace

int URegWordCount(const URegItems& items) {
  int n = 0;
  for (const TvURegItem& item : items) n += URegItemWords(item);
  return n;
}

std::vector<uint16_t> URegWords(const URegItems& items) {
  std::vector<uint16_t> words;
  for (const TvURegItem& item : items) {
    words.push_back(uint16_t(item.Value));
    // The low half goes first: 0x00012345 gives 0x2345, then 0x0001. The kind test has to agree
    // with URegItemWords, from which DataLen is counted.
    if (item.Kind != kURegWord) words.push_back(uint16_t(item.Value >> 16));
  }
  return words;
}

bool LoadURegItems(const TTableInf& table, URegItems& items) {
  items.clear();
  if (StreamSize(table.Source) > 0 && (table.Flags & tfSourceValid)) return ReadSource(table, items);
  // Data carries no kinds, so a double word stored there comes back as two word entries.
  for (uint16_t w : RecordWords(table.Data)) {
    TvURegItem item;
    item.Value = w;
    items.push_back(item);
  }
  return true;
}

void StoreURegItems(TTableInf& table, const URegItems& items) {
  StoreRecordWords(table.Data, URegWords(items));
  TMemoryNode node;
  WriteWordLE(*node.Stream, uint16_t(items.size()));
  for (const TvURegItem& item : items) {
    node.WriteAnsiString(item.Description);
    node.Stream->Write(&item.Kind, 1);
    node.Stream->Write(&item.Format, 1);
    WriteDWordLE(*node.Stream, item.Value);
  }
  node.PutData(&table.Source, true);
  table.DataLen = uint16_t(URegWordCount(items));
}

bool RenumberURegItems(const AnsiString& ref, URegItems& items) {
  unsigned char type = 0;
  uint32_t number = 0;
  if (!StrToType(ref.c_str(), type, number) || type == 0) return false;
  uint32_t offset = 0;
  for (TvURegItem& item : items) {
    char text[32] = {};
    TypeToStr(text, type, number + offset);
    // From R100, a word, a double word and a word become R100, DR101 and R103.
    item.RefText = item.Kind == kURegWord ? AnsiString(text) : AnsiString("D") + text;
    offset += uint32_t(URegItemWords(item));
  }
  return true;
}

bool ParseURegValue(const AnsiString& text, uint8_t kind, uint32_t& value, uint8_t& format) {
  unsigned char type = 0;
  uint32_t number = 0;
  if (text.empty() || !StrToType(text.c_str(), type, number) || type != otConst) return false;
  // Any 32-bit constant fits a double word; a negative one keeps its sign in number.
  const bool negative = text[0] == '-';
  // For -1 number holds 0xFFFFFFFF, which would fail the unsigned limit, so the sign in the text
  // picks the comparison.
  if (kind == kURegWord && (negative ? int32_t(number) < kWordMin : number > kWordMax)) return false;
  value = number;
  switch (text.back()) {
    case '\'':
      format = kFormatText;
      break;
    case 'B':
    case 'b':
      format = kFormatBinary;
      break;
    case 'H':
    case 'h':
      format = kFormatHex;
      break;
    default:
      format = 0;
  }
  return true;
}

AnsiString URegValueText(const TvURegItem& item) {
  char text[64] = {};
  if (item.Kind == kURegWord)
    WordToFmtStr(text, uint16_t(item.Value), item.Format);
  else
    DWordToFmtStr(text, item.Value, item.Format);
  return text;
}
