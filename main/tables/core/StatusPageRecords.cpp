/*
 * Converts status pages to and from two record layouts and puts stored items back on a page. Both
 * writers walk the items in index order into a stream and assign the result only at the end. Both
 * readers parse into a local page and hand it over only when the whole parse succeeded, so a
 * failure leaves the caller's record as it was. PlaceStoredItems then checks each cell and
 * reference, which the readers take as they come.
 */
#include "tables/core/StatusPageRecords.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "monitor/core/TTvStatusPage.h"
#include "tvmnode/MemoryNode.h"

namespace {

constexpr size_t kOldRefBytes = 12;

// One run of operand types, both ends included; a type in a gap between runs has no code.
struct TypeByteRow {
  uint8_t firstType, lastType;
  uint8_t firstByte;  // byte of firstType; the run counts up with the type
  bool same;          // every type of the run gives firstByte
};

// clang-format off
constexpr TypeByteRow kOldTypeBytes[] = {
  // types     byte   same
  {0,   0,   0x20, true},
  {32,  32,  0x40, true},
  {33,  41,  0x41, false},
  {42,  42,  0x40, true},
  {48,  51,  0x88, false},
  {63,  64,  0x80, true},
  {65,  71,  0x81, false},
  {78,  79,  0x8C, false},
  {96,  99,  0xC0, false},
  {102, 104, 0xC4, false},
};
// clang-format on

consteval bool RunsAscend() {
  // Ascending runs that don't overlap mean a type matches one row at most, so the lookup may stop
  // at its first hit. A row added out of order stops the build.
  for (size_t i = 0; i < std::size(kOldTypeBytes); ++i) {
    if (kOldTypeBytes[i].firstType > kOldTypeBytes[i].lastType) return false;
    if (i > 0 && kOldTypeBytes[i].firstType <= kOldTypeBytes[i - 1].lastType) return false;
  }
  return true;
}
static_assert(RunsAscend());

void WriteItemHead(TStream& s, const TTvStatusItem& item, uint8_t high) {
  WriteWordLE(s, uint16_t(item.Col));
  WriteWordLE(s, uint16_t(item.Row));
  // Type code high, value format low: code 0x43 with format 2 gives 0x4302.
  WriteWordLE(s, uint16_t(high << 8 | item.Format));
}

void ReadItemHead(TMemoryNode& node, StoredPageItem& item) {
  item.Col = node.ReadWord();
  item.Row = node.ReadWord();
  item.FormatWord = node.ReadWord();
}

}  // namespace

// Type 35 lies in the run 33 to 41, so it gives 0x41 + 35 - 33 = 0x43; type 42 has a run of its
// own and gives 0x40.
uint8_t OldFormatTypeByte(uint8_t type) {
  for (const TypeByteRow& r : kOldTypeBytes)
    if (type >= r.firstType && type <= r.lastType)
      return r.same ? r.firstByte : uint8_t(r.firstByte + type - r.firstType);
  return 0;
}

bool BuildStatusPageRecord(const AnsiString& name, bool viewComment, const TTvStatusPage& page,
                           RecordPayload& out) {
  // The count is stored in 16 bits; a larger one would wrap and the reader would stop short.
  if (page.Count() > 0xFFFF) return false;
  TMemoryNode node;
  TStream& s = *node.Stream;
  try {
    node.WriteAnsiString(name);
    // The version word: the reader goes on to the items only when it is 0.
    WriteWordLE(s, 0);
    WriteWordLE(s, viewComment ? 1 : 0);
    WriteWordLE(s, uint16_t(page.Count()));
    for (int i = 0; i < page.Count(); ++i) {
      const TTvStatusItem& item = *page.Item(i);
      WriteItemHead(s, item, 0);
      node.WriteAnsiString(item.RefText);
      node.WriteAnsiString(item.ValueText);
    }
  } catch (const EWriteError&) {
    return false;
  }
  out = {StreamBytes(*node.Stream), 0};
  return true;
}

bool ReadStatusPageRecord(const uint8_t* data, size_t size, StoredStatusPage& out) {
  StoredStatusPage page;
  const bool read = ParsePayload(data, size, [&](TMemoryNode& node) {
    page.Name = node.ReadAnsiString();
    page.Version = node.ReadWord();
    // Leaving early still counts as a successful read, so the caller can tell another version from
    // a damaged record.
    if (page.Version != 0) return;
    page.ViewComment = node.ReadWord();
    const uint16_t count = node.ReadWord();
    for (int i = 0; i < count; ++i) {
      StoredPageItem item;
      ReadItemHead(node, item);
      item.RefText = node.ReadAnsiString();
      item.ValueText = node.ReadAnsiString();
      page.Items.push_back(std::move(item));
    }
  });
  if (read) out = std::move(page);
  return read;
}

bool BuildStatusPageRecordOld(const AnsiString& name, bool viewComment, const TTvStatusPage& page,
                              RecordPayload& out) {
  if (page.Count() > 0xFFFF) return false;
  TMemoryStream s;
  try {
    WriteCountedText(s, name);
  } catch (const EWriteError&) {
    return false;
  }
  WriteWordLE(s, viewComment ? 1 : 0);
  WriteWordLE(s, uint16_t(page.Count()));
  for (int i = 0; i < page.Count(); ++i) {
    const TTvStatusItem& item = *page.Item(i);
    WriteItemHead(s, item, OldFormatTypeByte(item.RefType));
    // The zero fill pads a short reference: "R100" takes 4 bytes and 8 zeros. One of 12 characters
    // fills the field and has no terminator.
    char ref[kOldRefBytes] = {};
    std::memcpy(ref, item.RefText.data(), std::min(item.RefText.size(), kOldRefBytes));
    s.WriteBuffer(ref, int32_t(kOldRefBytes));
  }
  out = {StreamBytes(s), CountedTextSum(name)};
  return true;
}

bool ReadStatusPageRecordOld(const uint8_t* data, size_t size, StoredStatusPage& out) {
  StoredStatusPage page;
  const bool read = ParsePayload(data, size, [&](TMemoryNode& node) {
    page.Name = node.ReadAnsiString();
    page.ViewComment = node.ReadWord();
    const uint16_t count = node.ReadWord();
    for (int i = 0; i < count; ++i) {
      StoredPageItem item;
      ReadItemHead(node, item);
      char ref[kOldRefBytes];
      node.Stream->ReadBuffer(ref, int32_t(kOldRefBytes));
      // The bounded length keeps a full 12-byte reference from being read past its end.
      item.RefText.assign(ref, strnlen(ref, kOldRefBytes));
      page.Items.push_back(std::move(item));
    }
  });
  if (read) out = std::move(page);
  return read;
}

void PlaceStoredItems(TTvStatusPage& page, const StoredStatusPage& stored, bool withValues) {
  for (const StoredPageItem& s : stored.Items) {
    if (!IsPagePlace(s.Col, s.Row)) continue;
    TTvStatusItem* item = page.AddItem(s.RefText, s.Col, s.Row);
    if (!item) continue;
    // Drops the type code an old record keeps in the high byte: 0x4302 gives format 2.
    item->Format = uint8_t(s.FormatWord & 0xFF);
    if (withValues) item->ValueText = s.ValueText;
  }
}
