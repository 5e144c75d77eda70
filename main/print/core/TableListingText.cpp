// The body lines of the text, link, Modbus, register and general
// communication table listings.
#include "print/core/TableListingText.h"

#include <algorithm>
#include <string>

#include "model/TableType.h"
#include "platform/StringTable.h"
#include "print/core/ListingText.h"
#include "print/core/TableSourceReader.h"
#include "tvutil/HexText.h"
#include "tvutil/OperandRef.h"
#include "tvutil/RefCodes.h"

namespace {

constexpr int kRuleLine = 5756;
// Words of a record in order: station, command, length, then mode and number of the master
// address. The last two are mode and number of the slave address in link tables, but area and
// address in Modbus tables.
constexpr int kLinkRecordWords = 7;
constexpr uint16_t kModbusSignature = 0xA550;
constexpr uint8_t kModbusCountHigh = 0x07;
constexpr uint8_t kWordWidth = 0x40, kDWordWidth = 0x60;
constexpr const char* kUnknown = "?";

// Texts of codes by value; a code without a row shows kUnknown.
struct CodeText {
  unsigned code;
  int id;  // string id, or 0 with text
  const char* text;
};

// clang-format off
constexpr CodeText kLinkCommands[] = {{1, 7126, nullptr}, {2, 7127, nullptr}};
constexpr CodeText kModbusCommands[] = {{1, 7126, nullptr}, {2, 7127, nullptr}, {3, 7135, nullptr}};
constexpr CodeText kLinkDirections[] = {{0, 0, "<-"}, {1, 0, "<-"}, {2, 0, "->"}};
constexpr CodeText kModbusDirections[] = {{0, 0, "<-"}, {1, 0, "<-"}, {2, 0, "->"}, {3, 0, "->"}};
// clang-format on

template <size_t N>
AnsiString TextOf(const CodeText (&rows)[N], unsigned code) {
  // A nonzero id wins and is loaded from the string table; a row with id 0 must carry its own
  // text.
  for (const CodeText& row : rows)
    if (row.code == code) return row.id ? LoadStr(row.id) : AnsiString(row.text);
  return kUnknown;
}

AnsiString LinkAddress(uint16_t modeWord, uint16_t number) {
  char text[32] = {};
  // Only the low byte of the mode word selects the operand type; the high byte is dropped.
  TypeToStr(text, LinkModeToType(uint8_t(modeWord & 0xFF)), number);
  return text;
}

// The format must take exactly six strings, in the order of ids, because they are handed over as
// plain C strings.
void AddHeading(const char* format, const int (&ids)[6], TableLines& out) {
  out.push_back(Format(format, LoadStr(ids[0]).c_str(), LoadStr(ids[1]).c_str(), LoadStr(ids[2]).c_str(),
                       LoadStr(ids[3]).c_str(), LoadStr(ids[4]).c_str(), LoadStr(ids[5]).c_str()));
  out.push_back(LoadStr(kRuleLine));
}

constexpr const char* kLinkHeading = "%6s     %-14s %-10s %-10s         %-10s   %-10s";
constexpr int kGeneralLinkHeads[6] = {7140, 7141, 7142, 7143, 7144, 7145};
constexpr int kHighSpeedLinkHeads[6] = {7140, 7141, 7146, 7148, 7147, 7145};

// True when the body holds its head words and exactly count 7-word records.
bool RecordsMatch(const std::vector<uint8_t>& body, size_t headWords, size_t count) {
  // The minimum is tested first because the unsigned subtraction would wrap on a shorter body.
  // With one head word and two records only 15 words match; 14 or 16 are refused.
  const size_t words = BodyWords(body);
  return words >= headWords && (words - headWords) % kLinkRecordWords == 0 &&
         (words - headWords) / kLinkRecordWords == count;
}

}  // namespace

std::vector<uint8_t> RecordPayloadBytes(const TMemoryStream& record) {
  const int64_t size = const_cast<TMemoryStream&>(record).GetSize();
  if (size < 4) return {};
  const uint8_t* p = record.Memory();
  // The top byte is widened to unsigned before the shift, so a count of 0x80000000 or more does
  // not pass through a signed int.
  const uint32_t count = uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24);
  // Compared in 64 bits against what follows the 4 count bytes. Bytes beyond the announced count
  // are ignored.
  if (uint64_t(count) > uint64_t(size - 4)) return {};
  return std::vector<uint8_t>(p + 4, p + 4 + count);
}

uint16_t BodyWord(const std::vector<uint8_t>& body, size_t i) {
  // Thanks to this check callers may read fixed positions without testing the length. An odd last
  // byte is no word: 5 bytes hold words 0 and 1 only.
  if (i >= BodyWords(body)) return 0;
  return uint16_t(body[2 * i] | body[2 * i + 1] << 8);
}

void AddTextTableLines(const TableContent& table, TableLines& out) {
  AnsiString text;
  // The source form wins whenever it is there, even if it yields an empty text; the body serves
  // only without one.
  if (table.hasSource) {
    TableSourceReader source(table.source);
    text = source.Text();
  } else {
    // The text ends at the first zero byte or, if there is none, at the end of the body.
    size_t end = 0;
    while (end < table.body.size() && table.body[end] != 0) ++end;
    text.assign(reinterpret_cast<const char*>(table.body.data()), end);
  }
  for (const AnsiString& line : SplitTextLines(text)) out.push_back(line);
}

void AddLinkTableLines(const TableContent& table, TableLines& out) {
  // The heading follows the print item's code while the rows below follow table.type, so the two
  // are chosen independently.
  const bool highSpeedHeading = table.code == 0x2002;
  AddHeading(kLinkHeading, highSpeedHeading ? kHighSpeedLinkHeads : kGeneralLinkHeads, out);
  const std::vector<uint8_t>& b = table.body;
  if (b.empty()) return;
  // Only the low byte counts records, which limits a table to 255 rows.
  const size_t n = BodyWord(b, 0) & 0xFF;
  // A body whose length disagrees with its count shows the heading alone, not a partial list.
  if (!RecordsMatch(b, 1, n)) return;
  for (size_t i = 0; i < n; ++i) {
    // Word 0 is the count, so record 0 starts at word 1 and record 2 at word 15.
    const size_t r = 1 + i * kLinkRecordWords;
    const unsigned station = BodyWord(b, r), command = BodyWord(b, r + 1), length = BodyWord(b, r + 2);
    const AnsiString master = LinkAddress(BodyWord(b, r + 3), BodyWord(b, r + 4));
    if (table.type == ttLinkTable) {
      const AnsiString slave = LinkAddress(BodyWord(b, r + 5), BodyWord(b, r + 6));
      out.push_back(Format("%4d     %-14s %3s          %-6s     %-4s       %-6s   %4s", int(i),
                           TextOf(kLinkCommands, command).c_str(), std::to_string(station).c_str(),
                           master.c_str(), TextOf(kLinkDirections, command).c_str(), slave.c_str(),
                           std::to_string(length).c_str()));
    } else if (table.type == ttHSLinkTable) {
      // These rows have a fixed command text and arrow; the command word plays no part in them.
      out.push_back(Format("%4d     %-14s   %3s      %-6s     %-4s       %-6s   %4s", int(i),
                           LoadStr(7130).c_str(), std::to_string(station).c_str(), master.c_str(), "->",
                           master.c_str(), std::to_string(length).c_str()));
    }
  }
}

void AddModbusTableLines(const TableContent& table, TableLines& out) {
  AddHeading(kLinkHeading, kGeneralLinkHeads, out);
  const std::vector<uint8_t>& b = table.body;
  const uint16_t countWord = BodyWord(b, 1);
  // The low byte is the record count and the high byte must equal kModbusCountHigh: 0x0702
  // announces two records.
  const size_t n = countWord & 0xFF;
  // The last word, the editor's check word, is not read.
  if (BodyWord(b, 0) != kModbusSignature || (countWord >> 8) != kModbusCountHigh || !RecordsMatch(b, 3, n))
    return;
  for (size_t i = 0; i < n; ++i) {
    // Records start at word 2 although RecordsMatch was given 3 extra words, since the third one
    // stands at the end. Two records fill words 2 to 15, and word 16 closes the body.
    const size_t r = 2 + i * kLinkRecordWords;
    const unsigned command = BodyWord(b, r + 1), area = BodyWord(b, r + 5), address = BodyWord(b, r + 6);
    // The area digit is followed by the address padded to five digits: area 4 with address 12
    // gives 400012. Other areas show kUnknown.
    const AnsiString modbus =
        (area == 0 || area == 1 || area == 3 || area == 4) ? Format("%u%05u", area, address) : kUnknown;
    out.push_back(Format("%4d     %-14s   %3s          %-8s   %-4s   %-6s    %6s", int(i),
                         TextOf(kModbusCommands, command).c_str(), std::to_string(BodyWord(b, r)).c_str(),
                         LinkAddress(BodyWord(b, r + 3), BodyWord(b, r + 4)).c_str(),
                         TextOf(kModbusDirections, command).c_str(), modbus.c_str(),
                         std::to_string(BodyWord(b, r + 2)).c_str()));
  }
}

void AddRegisterTableLines(const TableContent& table, TableLines& out) {
  out.push_back(Format("%-10s %-20s %-20s %-10s", LoadStr(9910).c_str(), LoadStr(7075).c_str(),
                       LoadStr(7076).c_str(), LoadStr(7077).c_str()));
  out.push_back(LoadStr(kRuleLine));
  // Both stored forms are brought to this shape first, so the printing loop below need not know
  // where an item came from.
  struct Item {
    AnsiString description;
    uint8_t width = kWordWidth, format = 0;
    uint32_t value = 0;
  };
  std::vector<Item> items;
  if (table.hasSource) {
    TableSourceReader source(table.source);
    const uint16_t count = source.Word();
    // Testing Ok() ends the loop at the first short read, however large the stored count is.
    for (uint16_t i = 0; i < count && source.Ok(); ++i) {
      Item item;
      item.description = source.Text();
      item.width = source.Byte();
      item.format = source.Byte();
      item.value = source.DWord();
      // An item cut off by the end of the source is dropped, as its missing fields would have been
      // read as zeros.
      if (source.Ok()) items.push_back(item);
    }
  } else {
    // The body has neither widths nor descriptions, so each word is listed as one 16-bit register
    // in format 0.
    for (size_t i = 0; i < BodyWords(table.body); ++i)
      items.push_back({{}, kWordWidth, 0, BodyWord(table.body, i)});
  }
  // Counts registers, not items: from start 100, a double word followed by two words is listed at
  // 100, 102 and 103.
  uint32_t offset = 0;
  // Width of the three columns with their gaps, 10+1+20+1+20+1, so further description lines fall
  // under the first one.
  const AnsiString indent(53, ' ');
  for (const Item& item : items) {
    char address[32] = {};
    TypeToStr(address, table.refType, table.refNumber + offset);
    char value[80] = {};
    AnsiString first = address, width;
    if (item.width == kDWordWidth) {
      first = AnsiString("D") + address;
      width = LoadStr(7071);
      DWordToFmtStr(value, item.value, item.format);
      offset += 2;
    } else {
      // An unknown width is marked as such but still printed as a 16-bit value and takes one
      // register.
      width = item.width == kWordWidth ? LoadStr(7070) : AnsiString(kUnknown);
      WordToFmtStr(value, uint16_t(item.value), item.format);
      offset += 1;
    }
    const std::vector<AnsiString> description = SplitTextLines(item.description);
    // An item without description needs its own format, since description[0] does not exist here.
    if (description.empty()) {
      out.push_back(Format("%-10s %-20s %-20s", first.c_str(), width.c_str(), value));
      continue;
    }
    out.push_back(
        Format("%-10s %-20s %-20s %s", first.c_str(), width.c_str(), value, description[0].c_str()));
    for (size_t k = 1; k < description.size(); ++k) out.push_back(indent + description[k]);
  }
}

void AddGeneralCommLines(const TableContent& table, TableLines& out) {
  unsigned mode = 0;
  // These stay in place when the table has neither source nor body, so the heading line is still
  // complete.
  AnsiString start = "0", end = "0";
  std::vector<AnsiString> message;
  const std::vector<uint8_t>& b = table.body;
  if (table.hasSource) {
    TableSourceReader source(table.source);
    mode = source.Word();
    start = source.Text();
    end = source.Text();
    message = SplitTextLines(source.Text());
  } else if (!b.empty()) {
    mode = BodyWord(b, 0);
    // One word holds both marks, start in the high byte and end in the low byte: 0x0203 gives "2"
    // and "3".
    start = std::to_string(BodyWord(b, 1) >> 8);
    end = std::to_string(BodyWord(b, 1) & 0xFF);
    // A count beyond the body stops at the body's end.
    const size_t last = std::min(BodyWords(b), size_t(3) + BodyWord(b, 2));
    // Word 2 is the number of message words, which start at word 3. A count of 4 in a body of 5
    // words lists words 3 and 4; a body under 3 words lists none.
    for (size_t i = 3; i < last; ++i) message.push_back(Format("%u,", unsigned(BodyWord(b, i))));
  }
  // The format itself comes from the string table, so string 5810 has to take three strings: mode,
  // start and end.
  out.push_back(
      Format(LoadStr(5810).c_str(), LoadStr(mode == 0 ? 5815 : 5816).c_str(), start.c_str(), end.c_str()));
  out.push_back(LoadStr(kRuleLine));
  out.insert(out.end(), message.begin(), message.end());
}
