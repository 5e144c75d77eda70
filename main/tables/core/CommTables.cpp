/*
 * Converts the command lists of communication tables between record words, item vectors, list row
 * texts and dialog texts. Loading picks Source or Data, trims the payload to its stored byte count
 * and cuts it into seven-word commands; storing rebuilds the words with their count and writes
 * both records. In the dialog path the Fields functions fill the texts, the Check functions name
 * the first faulty field, and the Apply functions write the texts back. Apply must follow a
 * successful check, because it replaces or skips texts it can't parse without reporting them.
 */
#include "tables/core/CommTables.h"

#include <algorithm>
#include <array>

#include "model/TableType.h"
#include "platform/StringTable.h"
#include "tables/core/TTableInf.h"
#include "tables/core/TableInputChecks.h"
#include "tvutil/OperandRef.h"
#include "tvutil/RefCodes.h"

namespace {

using Words = std::vector<uint16_t>;

constexpr int kRecordHead = 4;  // the record's 32-bit byte count
constexpr uint16_t kModbusMarker = 0xA550;
constexpr uint16_t kModbusCountBase = 0x0700;
constexpr int kModbusHead = 2;  // marker and count, before the commands

constexpr int kReadText = 7126, kWriteText = 7127, kSingleWriteText = 7135, kHighSpeedText = 7130;
constexpr int kValueError = 7089;    // "输入数值错误或超出范围,请重新输入!"
constexpr int kKindMismatch = 7132;  // "主站资料与仆站资料属不同型别,请重新输入!"
constexpr int kStationCaption = 7128, kDataStartCaption = 7129, kLengthCaption = 7131;
constexpr int kDataKindCaption = 7133;

// The payload words of the stream's record: as many as its count says and the
// stream holds, whichever is fewer.
Words PayloadWords(const TMemoryStream& record) {
  const int64_t size = StreamSize(record);
  // Without the four count bytes there is nothing to read, and the accesses through p below would
  // run past the stream.
  if (size < kRecordHead) return {};
  const uint8_t* p = record.Memory();
  // The count is little-endian. The top byte is widened before its shift so that a set high bit
  // doesn't land in the sign of an int.
  const uint32_t count = uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24);
  Words words = RecordWords(record);
  // The count is in bytes, so it is halved: a count of 30 keeps at most 15 words. Taking the
  // minimum stops a count that is too large from padding the list with zero words.
  words.resize(std::min<size_t>(words.size(), count / 2));
  return words;
}

// This measures the stream and not the stored count. A stream shorter than its head counts as
// empty.
int64_t PayloadBytes(const TMemoryStream& record) {
  return std::max<int64_t>(0, StreamSize(record) - kRecordHead);
}

// This order is the record's layout, and ItemAt must read the fields back in the same order.
std::array<uint16_t, kLinkItemWords> ItemWords(const LinkCommandItem& i) {
  return {i.Station, i.Command, i.Length, i.MasterMode, i.MasterNumber, i.SlaveMode, i.SlaveNumber};
}

// The caller must make sure that seven words are there from at on, as Commands does.
LinkCommandItem ItemAt(const Words& words, size_t at) {
  const uint16_t* w = words.data() + at;
  return {w[0], w[1], w[2], w[3], w[4], w[5], w[6]};
}

// n commands from word first on, as many as the words hold whole.
std::vector<LinkCommandItem> Commands(const Words& words, size_t first, size_t n) {
  std::vector<LinkCommandItem> items;
  // The bound is tested on the end of each command, so a cut-off last one is dropped. With first =
  // 1, n = 3 and 16 words, the ends are 8, 15 and 22, and two commands are returned.
  for (size_t i = 0; i < n && first + (i + 1) * kLinkItemWords <= words.size(); ++i)
    items.push_back(ItemAt(words, first + i * kLinkItemWords));
  return items;
}

void AppendItems(Words& words, const std::vector<LinkCommandItem>& items) {
  for (const LinkCommandItem& item : items) {
    const auto w = ItemWords(item);
    words.insert(words.end(), w.begin(), w.end());
  }
}

// Source and Data get the same words, so the load functions find the same list whichever of the
// two they pick.
void StoreBoth(TTableInf& table, const Words& words) {
  StoreRecordWords(table.Data, words);
  StoreRecordWords(table.Source, words);
}

bool Parse(const AnsiString& text, unsigned char& type, uint32_t& number) {
  return StrToType(text.c_str(), type, number);
}

// The element's mode and the low 16 bits of its number; mode 0 for a text
// that does not parse (the checks have refused it before).
void ModeAndNumber(const AnsiString& text, uint16_t& mode, uint16_t& number) {
  unsigned char type = 0;
  uint32_t n = 0;
  // Type and number are both reset, so nothing from a failed parse reaches the item.
  if (!Parse(text, type, n)) type = otX, n = 0;
  const unsigned char m = TypeToLinkMode(type);
  mode = m == kNoLinkMode ? 0 : m;
  number = uint16_t(n);
}

// Anything but a constant becomes 1. The value is cut to 16 bits, so the range has to be checked
// beforehand.
uint16_t DecimalOr1(const AnsiString& text) {
  unsigned char type = 0;
  uint32_t n = 0;
  return Parse(text, type, n) && type == otConst ? uint16_t(n) : 1;
}

AnsiString CommandText(uint16_t command) {
  switch (command) {
    case kLinkRead:
      return LoadStr(kReadText);
    case kLinkWrite:
      return LoadStr(kWriteText);
    // Other command codes stay visible as numbers. The Modbus single write is handled by
    // ModbusRowTexts before it gets here.
    default:
      return Format("%u", command);
  }
}

// Data flows from slave to master only for a read; every other command points to the slave.
const char* Arrow(uint16_t command) { return command == kLinkRead ? "<-" : "->"; }

bool IsBitMaster(unsigned char type) { return type == otY || type == otM || type == otS; }
bool IsRegisterMaster(unsigned char type) { return type == otR || type == otD; }

}  // namespace

// ---- link tables -----------------------------------------------------------

LinkCommandItem DefaultLinkItem(bool highSpeed) {
  LinkCommandItem item;
  if (highSpeed) item.MasterMode = TypeToLinkMode(otR);
  return item;
}

std::vector<LinkCommandItem> LoadLinkTable(const TTableInf& table) {
  Words words;
  // The choice depends on the stream's size. A valid Source whose stored count is 0 is therefore
  // still chosen, and gives an empty list without falling back to Data.
  if ((table.Flags & tfSourceValid) && PayloadBytes(table.Source) > 0)
    words = PayloadWords(table.Source);
  else
    words = PayloadWords(table.Data);
  if (words.empty()) return {};
  // Only the low byte of the first word is the count; the commands start at word 1.
  return Commands(words, 1, words[0] & 0xFF);
}

void StoreLinkTable(TTableInf& table, const std::vector<LinkCommandItem>& items) {
  // The count has eight bits, so the list must not exceed kLinkMaxCommands; CanAddLinkCommand
  // keeps to that limit.
  Words words = {uint16_t(items.size() & 0xFF)};
  AppendItems(words, items);
  StoreBoth(table, words);
}

int LinkTableWords(int n) { return kLinkItemWords * n + 1; }

bool CanAddLinkCommand(int n, uint16_t maxSize) {
  // The count word is taken off before dividing. With maxSize 15 there is room for 14 / 7 = 2
  // commands, so adding is allowed at n = 1 and refused at n = 2.
  return n < kLinkMaxCommands && maxSize >= 1 && n < (maxSize - 1) / kLinkItemWords;
}

AnsiString LinkRefText(uint16_t mode, uint16_t number) {
  char text[16] = {};
  // A mode wider than a byte is turned away before the cast, which would otherwise cut 0x0100 down
  // to mode 0 and show a wrong element.
  const unsigned char type = mode <= 0xFF ? LinkModeToType(uint8_t(mode)) : kNoLinkMode;
  if (type == kNoLinkMode || !TypeToStr(text, type, number)) return Format("%u:%u", mode, number);
  return text;
}

std::vector<AnsiString> LinkRowTexts(const LinkCommandItem& item, int index, bool highSpeed) {
  const AnsiString master = LinkRefText(item.MasterMode, item.MasterNumber);
  // A high-speed command has one element for both sides, so the master text fills both cells and
  // the slave fields aren't read.
  if (highSpeed)
    return {
        Format("%d", index),      LoadStr(kHighSpeedText), Format("%u", item.Station), master, "->", master,
        Format("%u", item.Length)};
  return {Format("%d", index),        CommandText(item.Command),
          Format("%u", item.Station), master,
          Arrow(item.Command),        LinkRefText(item.SlaveMode, item.SlaveNumber),
          Format("%u", item.Length)};
}

// ---- Modbus master tables --------------------------------------------------

LinkCommandItem DefaultModbusItem() {
  LinkCommandItem item;
  item.MasterMode = TypeToLinkMode(otY);
  // Slave addresses start at 1. The default shows as 000001, while address 0 would be refused by
  // ParseModbusSlaveRef.
  item.SlaveNumber = 1;
  return item;
}

std::vector<LinkCommandItem> LoadModbusTable(const TTableInf& table) {
  Words words;
  // Marker and count alone take 4 bytes, so a Source holding no more than these is passed over and
  // Data is tried under the same limit.
  if ((table.Flags & tfSourceValid) && PayloadBytes(table.Source) > 4)
    words = PayloadWords(table.Source);
  else if (PayloadBytes(table.Data) >= 5)
    words = PayloadWords(table.Data);
  // The size is tested first because it guards the two word accesses. The high byte of the second
  // word must match the base, and the low byte is the count: 0x0703 means three commands.
  if (words.size() < kModbusHead || words[0] != kModbusMarker || (words[1] & 0xFF00) != kModbusCountBase)
    return {};
  // The checksum stays outside the items: three commands take words 2 to 22, and word 23 is left
  // alone.
  return Commands(words, kModbusHead, words[1] & 0xFF);
}

uint16_t ModbusChecksum(const std::vector<LinkCommandItem>& items) {
  uint16_t sum = 0;
  for (const LinkCommandItem& item : items)
    for (uint16_t w : ItemWords(item)) sum = uint16_t(sum + w);
  return sum;
}

void StoreModbusTable(TTableInf& table, const std::vector<LinkCommandItem>& items) {
  Words words = {kModbusMarker, uint16_t(kModbusCountBase + (items.size() & 0xFF))};
  AppendItems(words, items);
  words.push_back(ModbusChecksum(items));
  StoreBoth(table, words);
}

// The three extra words are marker, count and checksum; CanAddModbusCommand takes off the same
// three.
int ModbusTableWords(int n) { return kLinkItemWords * n + 3; }

bool CanAddModbusCommand(int n, uint16_t maxSize) {
  return n < kLinkMaxCommands && maxSize >= 3 && n < (maxSize - 3) / kLinkItemWords;
}

std::vector<AnsiString> ModbusRowTexts(const LinkCommandItem& item, int index) {
  // The single write is picked out before CommandText, which would show it as the bare number 3.
  return {Format("%d", index),
          item.Command == kModbusSingleWrite ? LoadStr(kSingleWriteText) : CommandText(item.Command),
          Format("%u", item.Station),
          LinkRefText(item.MasterMode, item.MasterNumber),
          Arrow(item.Command),
          ModbusSlaveRefText(item.SlaveMode, item.SlaveNumber),
          Format("%u", item.Length)};
}

std::optional<ModbusSlaveRef> ParseModbusSlaveRef(const AnsiString& text) {
  unsigned char type = 0;
  uint32_t number = 0;
  if (!Parse(text, type, number) || type != otConst) return std::nullopt;
  // The text's length decides where the area digit ends, so it is checked on the text and not on
  // the parsed number.
  if (text.size() != 5 && text.size() != 6) return std::nullopt;
  // With digits only, the first character can be turned into the area by plain subtraction.
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  const uint16_t area = uint16_t(text[0] - '0');
  if (area != 0 && area != 1 && area != 3 && area != 4) return std::nullopt;
  const uint32_t base = text.size() == 5 ? 10000u : 100000u;
  // Taking away the leading digit leaves the address: 40001 - 4 * 10000 and 400001 - 4 * 100000
  // both give 1. 40000 leaves 0 and is refused, as is 465536, which leaves 65536.
  const uint32_t address = number - area * base;
  const uint32_t last = text.size() == 5 ? 9999u : 65535u;
  if (address < 1 || address > last) return std::nullopt;
  return ModbusSlaveRef{area, uint16_t(address)};
}

AnsiString ModbusSlaveRefText(uint16_t area, uint16_t address) {
  if (area != 0 && area != 1 && area != 3 && area != 4) return Format("%u:%u", area, address);
  // Five padded digits hold any 16-bit address. A reference typed as 40001 therefore comes back as
  // 400001.
  return Format("%u%05u", area, address);
}

// ---- item checks -----------------------------------------------------------

bool LinkStationValid(const AnsiString& text, int entry, bool highSpeed) {
  // Entries 0 and 1 are read and write, and they alone accept station 0; a high-speed link starts
  // at 1 whatever the entry.
  const int first = !highSpeed && (entry == 0 || entry == 1) ? 0 : 1;
  return IsConstantWithin(text, first, 255);
}

bool LinkLengthValid(const AnsiString& text, bool highSpeed) {
  return IsConstantWithin(text, 1, highSpeed ? 32 : 64);
}

ItemFault CheckLinkItem(const LinkItemTexts& t, bool highSpeed) {
  if (!LinkStationValid(t.station, t.entry, highSpeed))
    return {ItemField::Station, kValueError, kStationCaption};
  if (!LinkLengthValid(t.length, highSpeed)) return {ItemField::Length, kValueError, kLengthCaption};
  if (!IsLinkRef(t.master, t.entry, highSpeed)) return {ItemField::Master, kValueError, kDataStartCaption};
  // The slave text isn't checked for a high-speed link, since ApplyLinkItem copies the master into
  // the slave fields.
  if (highSpeed) return {};
  if (!IsLinkRef(t.slave, t.entry, highSpeed)) return {ItemField::Slave, kValueError, kDataStartCaption};
  // The kinds are compared last, once both texts are known to be valid references.
  if (!SameRefFamily(t.master, t.slave)) return {ItemField::Master, kKindMismatch, kDataKindCaption};
  return {};
}

void ApplyLinkItem(const LinkItemTexts& t, bool highSpeed, LinkCommandItem& item) {
  item.Station = DecimalOr1(t.station);
  // The list counts from 0 and the commands from 1, so entry 1 is stored as kLinkWrite.
  item.Command = highSpeed ? kHighSpeedLink : uint16_t(t.entry + 1);
  item.Length = DecimalOr1(t.length);
  ModeAndNumber(t.master, item.MasterMode, item.MasterNumber);
  if (highSpeed) {
    item.SlaveMode = item.MasterMode;
    item.SlaveNumber = item.MasterNumber;
  } else {
    ModeAndNumber(t.slave, item.SlaveMode, item.SlaveNumber);
  }
}

LinkItemTexts LinkItemFields(const LinkCommandItem& item, bool highSpeed) {
  // This reverses ApplyLinkItem. The high-speed command is number 4 and would otherwise turn into
  // entry 3, so it is given entry 0.
  return {highSpeed ? 0 : int(item.Command) - 1, Format("%u", item.Station), Format("%u", item.Length),
          LinkRefText(item.MasterMode, item.MasterNumber), LinkRefText(item.SlaveMode, item.SlaveNumber)};
}

bool ModbusStationValid(const AnsiString& text, int entry) {
  // A single write is checked as a write: station 0 addresses every slave.
  return IsConstantWithin(text, entry >= 1 ? 0 : 1, 247);
}

bool ModbusLengthValid(const AnsiString& text, int entry) {
  // Entry 2 is the single write, which takes a length of exactly 1. CheckModbusItem narrows the
  // limit of 255 further for registers.
  return IsConstantWithin(text, 1, entry == 2 ? 1 : 255);
}

bool ModbusMasterValid(const AnsiString& text) {
  unsigned char type = 0;
  uint32_t number = 0;
  return Parse(text, type, number) && (IsBitMaster(type) || IsRegisterMaster(type));
}

ItemFault CheckModbusItem(const LinkItemTexts& t) {
  if (!ModbusStationValid(t.station, t.entry)) return {ItemField::Station, kValueError, kStationCaption};
  if (!ModbusLengthValid(t.length, t.entry)) return {ItemField::Length, kValueError, kLengthCaption};
  if (!ModbusMasterValid(t.master)) return {ItemField::Master, kValueError, kDataStartCaption};
  if (!ParseModbusSlaveRef(t.slave)) return {ItemField::Slave, kValueError, kDataStartCaption};
  unsigned char type = 0;
  uint32_t number = 0;
  // ModbusMasterValid has already parsed this text successfully, so the result needs no second
  // test.
  Parse(t.master, type, number);
  const char area = t.slave[0];
  // Areas 0 and 1 hold bits, 3 and 4 hold registers, and master and slave must agree: a Y master
  // with 400001 is refused, and so is an R master with 000001.
  if ((IsBitMaster(type) && (area == '3' || area == '4')) ||
      (IsRegisterMaster(type) && (area == '0' || area == '1')))
    return {ItemField::Slave, kKindMismatch, kDataStartCaption};
  // The tighter register limit can only be applied now that the master's type is known.
  if (IsRegisterMaster(type) && !IsConstantWithin(t.length, 1, 125))
    return {ItemField::Length, kValueError, kLengthCaption};
  return {};
}

void ApplyModbusItem(const LinkItemTexts& t, LinkCommandItem& item) {
  item.Station = DecimalOr1(t.station);
  item.Command = uint16_t(t.entry + 1);
  item.Length = DecimalOr1(t.length);
  ModeAndNumber(t.master, item.MasterMode, item.MasterNumber);
  // If the slave text doesn't parse, the item keeps its earlier area and address.
  if (const auto slave = ParseModbusSlaveRef(t.slave)) {
    item.SlaveMode = slave->Area;
    item.SlaveNumber = slave->Address;
  }
}

LinkItemTexts ModbusItemFields(const LinkCommandItem& item) {
  return {int(item.Command) - 1, Format("%u", item.Station), Format("%u", item.Length),
          LinkRefText(item.MasterMode, item.MasterNumber),
          ModbusSlaveRefText(item.SlaveMode, item.SlaveNumber)};
}
