// Packing the temperature, load-cell and SSI tables into the register words.
#include "ModuleTables.h"

#include <algorithm>
#include <initializer_list>
#include <span>

#include "tviocfg/IoConfigBlock.h"
#include "tviocfg/ModuleAddr.h"

namespace iocfg {
namespace {

// Converts page selections to and from register words, while each table's start address lives as
// two bytes in block 2. A start that converts means the table exists; without one, loading yields
// empty texts and selections of -1. Load-cell and SSI tables share a head of magic word, count and
// start words, whereas the temperature head puts unit and rate/average first. A module word holds
// a type code in its low byte and the selections above it. The caller must fill in the module
// counts and kinds before loading, because they decide which rows are read and how.
struct ThKindRow {
  int slotA, slotB;  // the slots tested, in this order of rows
  int kind;
};
// clang-format off
constexpr ThKindRow kFullKinds[] = {
  {9, 10, 0}, {13, 14, 1}, {11, 12, 2}, {15, 16, 3}, {7, 8, 4}, {3, 4, 5}, {5, 6, 6}, {17, 18, 7}, {19, 20, 8},
};
// One slot per kind, entered twice so that the two-slot test works for both tables.
constexpr ThKindRow kMa55Kinds[] = {{26, 26, 0}, {27, 27, 1}};
constexpr int kThChannels[kThKinds] = {6, 6, 16, 16, 2, 4, 4, 6, 16};
constexpr SensorList kThLists[kThKinds] = {
  SensorList::Thermocouple, SensorList::Rtd, SensorList::Thermocouple, SensorList::Rtd, SensorList::Thermocouple,
  SensorList::Thermocouple, SensorList::Rtd, SensorList::None,         SensorList::None,
};
// clang-format on
constexpr int kThKindCode = 0x15;
// Sensor codes share one 4-bit field: thermocouple items 0-7 are stored as they are, RTD items 0-3
// as 8-11.
constexpr int kRtdCodeBase = 8;
constexpr int kLcOneCode = 0x20, kLcTwoCode = 0x21, kLcHighCode = 0x24;
constexpr int kSiCode = 0x22;
constexpr int kLcRateStoredAs6 = 5;  // the sixth one-channel rate ("80Hz") is stored as code 6

void PutRef(unsigned char* block2, int at, unsigned short addr) {
  // Low byte first, whatever the host's byte order; GetRef reads it back the same way.
  block2[at] = (unsigned char)(addr & 0xFF);
  block2[at + 1] = (unsigned char)(addr >> 8);
}
unsigned short GetRef(const unsigned char* block2, int at) {
  return (unsigned short)(block2[at] | block2[at + 1] << 8);
}
// The text of a stored start word; empty when it names no register.
AnsiString StartText(unsigned short word) {
  AnsiString text;
  EditThAddrToStr(word, text);
  return text;
}
// The address of a start text; 0 when it converts to none.
unsigned short StartWord(const AnsiString& text) {
  unsigned short addr = 0;
  // A failed conversion returns 0 whatever was left in addr.
  return EditThStrToAddr(text.c_str(), addr) ? addr : 0;
}
// A selection read from a stored field: none unless an item shows it.
int Item(int index, int items) { return index >= 0 && index < items ? index : -1; }
// A chosen item's field, or nothing when none is chosen.
unsigned short Field(int index, unsigned mask, int shift) {
  // Masked before the shift, so a large index can't spill into the neighbouring field: item 2 with
  // mask 3 and shift 12 gives 0x2000. None and item 0 give the same bits.
  return index < 0 ? 0 : (unsigned short)((unsigned(index) & mask) << shift);
}

// The head of a load-cell or SSI table: its start in block 2, then the magic
// word, the module count and the start words; zero words and no start
// without a table. True when the table start converts.
bool StoreHead(const AnsiString& table, unsigned char* block2, int ref, unsigned short* head,
               unsigned short magic, int count, std::initializer_list<const AnsiString*> starts) {
  unsigned short addr = 0;
  const bool defined = EditThStrToAddr(table.c_str(), addr);
  PutRef(block2, ref, defined ? addr : kNoAddr);
  head[0] = defined ? magic : 0;
  head[1] = defined ? (unsigned short)count : 0;
  int w = 2;
  // The start words are written in either case, so no old start remains once the table is gone.
  for (const AnsiString* start : starts) head[w++] = defined ? StartWord(*start) : 0;
  return defined;
}
// The start text of a table marked by its magic word; empty without one.
bool LoadHead(const unsigned char* block2, int ref, unsigned short magicWord, unsigned short magic,
              AnsiString& table) {
  // The conversion runs first and may already have filled table when the magic word differs, hence
  // the clear below.
  const bool defined = EditThAddrToStr(GetRef(block2, ref), table) && magicWord == magic;
  if (!defined) table.clear();
  return defined;
}

}  // namespace

SensorList ThSensorList(int kind) { return kind >= 0 && kind < kThKinds ? kThLists[kind] : SensorList::None; }
int ThChannels(int kind) { return kind >= 0 && kind < kThKinds ? kThChannels[kind] : 0; }

// Returns the kind of the first row with a matching slot, for example slot 14 gives kind 1. When
// nothing matches, kind keeps the caller's value.
bool ThModulStrChangeInx(const char* name, const std::vector<AnsiString>& names, ModuleSet set, int& kind) {
  for (const ThKindRow& row : set == ModuleSet::Full ? std::span<const ThKindRow>(kFullKinds)
                                                     : std::span<const ThKindRow>(kMa55Kinds)) {
    if (NameMatchesSlot(name, names, set, row.slotA) || NameMatchesSlot(name, names, set, row.slotB)) {
      kind = row.kind;
      return true;
    }
  }
  return false;
}

void LoadThPage(const unsigned short* regs, const unsigned char* block2, ThPage& page) {
  AnsiString table;
  // Only the start address decides here; unlike LoadHead, the magic word isn't consulted.
  const bool defined = EditThAddrToStr(GetRef(block2, kThTableRef), table);
  page.table = table;
  // A stored 0xFFFF, written for no unit, is out of range and reads back as -1.
  page.unit = defined ? Item(regs[0], 2) : -1;
  page.average = defined ? Item(regs[1] & 0xFF, 4) : -1;
  page.rate = defined ? Item(regs[1] >> 8, 2) : -1;
  page.read = defined ? StartText(regs[4]) : AnsiString();
  page.work = defined ? StartText(regs[5]) : AnsiString();
  page.sensor.fill(-1);
  // moduleCount may exceed the rows shown, so both limits are needed.
  for (int i = 0; defined && i < kTemperatureRows && i < page.moduleCount; ++i) {
    const int kind = page.kind[size_t(i)];
    const unsigned short w = regs[kThModuleWords + i];
    // The low byte must name the kind now in the row, otherwise a sensor chosen for a different
    // module would appear. 0x0916 is kind 1 with code 9, which is RTD item 1.
    if (kind < 0 || w == 0 || (w & 0xFF) - kThKindCode != kind) continue;  // another module now
    const int code = w >> 8 & 0xF;
    const SensorList list = ThSensorList(kind);
    page.sensor[size_t(i)] = list == SensorList::Thermocouple ? Item(code, kThermocoupleSensors)
                             : list == SensorList::Rtd        ? Item(code - kRtdCodeBase, kRtdSensors)
                                                              : -1;
  }
}

void StoreThPage(const ThPage& page, unsigned short* regs, unsigned char* block2) {
  unsigned short addr = 0;
  if (!EditThStrToAddr(page.table.c_str(), addr)) {
    std::fill_n(regs, kThModuleWords, 0);
    PutRef(block2, kThTableRef, kNoAddr);
    return;  // the module words stay as they were
  }
  regs[0] = (unsigned short)(page.unit < 0 ? 0xFFFF : page.unit);
  // Rate in the high byte, average in the low one. None survives as 0xFF in its byte: rate -1 with
  // average 2 gives 0xFF02, which loads as -1 and 2.
  regs[1] = (unsigned short)(page.rate * 256 + (page.average & 0xFF));
  PutRef(block2, kThTableRef, addr);
  regs[2] = kThMagic;
  // The full count, also when it is more than the rows that get a module word.
  regs[3] = (unsigned short)page.moduleCount;
  regs[4] = StartWord(page.read);
  regs[5] = StartWord(page.work);
  for (int i = 0; i < kTemperatureRows && i < page.moduleCount; ++i) {
    const int kind = page.kind[size_t(i)];
    // A row without a kind leaves its register word as it was.
    if (kind < 0) continue;
    const int sensor = page.sensor[size_t(i)];
    const SensorList list = ThSensorList(kind);
    // No sensor stays distinguishable: -1 becomes code 15 for a thermocouple and 7 for an RTD, and
    // both fall outside the item range on loading.
    const int code = list == SensorList::Thermocouple ? (sensor & 0xF)
                     : list == SensorList::Rtd        ? ((sensor + kRtdCodeBase) & 0xF)
                                                      : 0;
    regs[kThModuleWords + i] = (unsigned short)(kThKindCode + kind + code * 256);
  }
}

void LoadLcPage(const unsigned short* regs, const unsigned char* block2, LcPage& page) {
  // The magic word must match as well as the start; otherwise all rows stay at -1.
  const bool defined = LoadHead(block2, kLcTableRef, regs[kRegLcTable], kLcMagic, page.table);
  page.read = defined ? StartText(regs[kRegLcTable + 2]) : AnsiString();
  page.work = defined ? StartText(regs[kRegLcTable + 3]) : AnsiString();
  page.row.fill(LcRow{});
  for (int i = 0; defined && i < kLoadCellRows && i < page.count; ++i) {
    const unsigned short w = regs[kLcModuleWords + i];
    LcRow& r = page.row[size_t(i)];
    // The layout follows the stored code, not the module now in the row.
    const int rates = page.kind[size_t(i)] == LcKind::OneChannel ? kLcOneChannelRates : kLcTwoChannelRates;
    const int code = w & 0xFF;
    if (code == kLcOneCode) {
      // One-channel modules have a 3-bit rate, split with its top bit in bit 10 and the lower two
      // in bits 12-13.
      const int rate = (w >> 10 & 1) * 4 + (w >> 12 & 3);
      r.span0 = w >> 8 & 3;
      // Stored 6 is item 5, and stored 5 belongs to no item, so it reads as none. The limit comes
      // from the row's present kind: a stored rate of 4 under a two-channel row is none.
      r.rate = Item(rate == 6 ? kLcRateStoredAs6 : rate == kLcRateStoredAs6 ? -1 : rate, rates);
    } else if (code == kLcTwoCode || code == kLcHighCode) {
      r.span0 = w >> 8 & 3;
      r.span1 = w >> 10 & 3;
      r.rate = Item(w >> 12 & 3, rates);
    } else {
      // An unknown code leaves the whole row unselected, average included.
      continue;
    }
    r.average = w >> 14 & 3;
  }
}

void StoreLcPage(const LcPage& page, unsigned short* regs, unsigned char* block2) {
  const bool defined = StoreHead(page.table, block2, kLcTableRef, regs + kRegLcTable, kLcMagic,
                                 std::min(page.count, kLoadCellRows), {&page.read, &page.work});
  for (int i = 0; i < kLoadCellRows; ++i) {
    unsigned short& w = regs[kLcModuleWords + i];
    // Cleared first, so rows past the count, or all rows without a table, end up as zero.
    w = 0;
    if (!defined || i >= page.count) continue;
    const LcRow& r = page.row[size_t(i)];
    const LcKind kind = page.kind[size_t(i)];
    if (kind == LcKind::OneChannel) {
      // Item 5 becomes code 6, binary 110: bit 10 is set and bits 12-13 hold 2, so with span item
      // 0 and average item 0 the word is 0x2420.
      const int code = r.rate == kLcRateStoredAs6 ? 6 : r.rate;
      w = (unsigned short)(kLcOneCode | Field(r.span0, 3, 8) | Field(code < 0 ? -1 : code >> 2, 1, 10) |
                           Field(code, 3, 12));
    } else {
      // Here bits 10-11 hold the second span, which leaves the rate only the two bits 12-13.
      w = (unsigned short)((kind == LcKind::HighSpeed ? kLcHighCode : kLcTwoCode) | Field(r.span0, 3, 8) |
                           Field(r.span1, 3, 10) | Field(r.rate, 3, 12));
    }
    w |= Field(r.average, 3, 14);
  }
}

void LoadSiPage(const unsigned short* regs, const unsigned char* block2, SiPage& page) {
  const bool defined = LoadHead(block2, kSiTableRef, regs[kRegSiTable], kSiMagic, page.table);
  page.read = defined ? StartText(regs[kRegSiTable + 2]) : AnsiString();
  page.row.fill(SiRow{});
  for (int i = 0; defined && i < kSsiRows && i < page.count; ++i) {
    const unsigned short w = regs[kSiModuleWords + i];
    if ((w & 0xFF) != kSiCode) continue;
    // The 5-bit size field can hold 0-31, but only 0-20 are items; the rest read as none.
    page.row[size_t(i)] = {Item(w >> 8 & 0x1F, kSiBitSizes), w >> 13 & 1, w >> 14 & 1};
  }
}

void StoreSiPage(const SiPage& page, unsigned short* regs, unsigned char* block2) {
  const bool defined = StoreHead(page.table, block2, kSiTableRef, regs + kRegSiTable, kSiMagic,
                                 std::min(page.count, kSsiRows), {&page.read});
  for (int i = 0; i < kSsiRows; ++i) {
    unsigned short& w = regs[kSiModuleWords + i];
    w = 0;
    if (i >= page.count) continue;
    w = kSiCode;  // an SSI row is marked also without a table
    if (!defined) continue;
    const SiRow& r = page.row[size_t(i)];
    // Size item 3, code item 1 and sign item 0 give 0x2322: 3 in bits 8-12, bit 13 set, and the
    // marker in the low byte.
    w |= Field(r.bits, 0x1F, 8) | Field(r.code, 1, 13) | Field(r.sign, 1, 14);
  }
}

}  // namespace iocfg
