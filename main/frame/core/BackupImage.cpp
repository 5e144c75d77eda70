/*
 * Converts between a backup's content, the bytes of its file and the whole-controller register
 * table. For saving, TakeBackupAreas cuts the table into areas, BuildBackupImage turns them into
 * tagged records with an end record and a CRC, and WriteBackupFile encrypts and stores the result.
 * For loading, ParseBackupImage takes plain bytes apart and PutBackupAreas copies the areas back
 * into a table. Two tables drive both directions: kWordAreas for the records and kTableAreas for
 * the places in the register table. The byte order of the words depends on the controller
 * generation, so parsing holds the raw bytes back until all records are read.
 */
#include "frame/core/BackupImage.h"

#include <algorithm>
#include <optional>

#include "frame/core/ImageRecords.h"
#include "model/ByteCursor.h"
#include "model/CryptLib.h"
#include "model/SysBackupAreas.h"
#include "platform/AtomicFile.h"
#include "tvutil/Crc16.h"

namespace {

constexpr uint16_t kCrcStart = 0xFFFF;
constexpr size_t kProgramIdFlag = 202, kProtectedFlag = 206, kPasswordAt = 208, kProgramIdAt = 218;
constexpr size_t kSecretWidth = 8;
constexpr size_t kGenerationAt = 177;

// What a word area holds, for the byte order of its words: bit cells, the
// registers every controller's reply gives as they are, and the timer and
// counter values an older controller's reply gives as words.
enum class WordKind : uint8_t { Bits, Registers, Counters, Counters32 };

// The word areas in the file's order; the 32-bit counters follow the
// 16-bit ones (nullptr marks their place).
struct WordArea {
  uint16_t tag;
  std::vector<uint16_t> TBackupContent::*words;
  WordKind kind;
};
// An entry's position is also its index into areaBytes in ParseBackupImage.
constexpr WordArea kWordAreas[] = {
    {rtBackupContacts, &TBackupContent::Contacts, WordKind::Bits},
    {rtBackupSpecialContacts, &TBackupContent::SpecialContacts, WordKind::Bits},
    {rtBackupRegisters1, &TBackupContent::Registers1, WordKind::Registers},
    {rtBackupRegisters3, &TBackupContent::Registers3, WordKind::Registers},
    {rtBackupRegisters2, &TBackupContent::Registers2, WordKind::Registers},
    {rtBackupExtraRegisters, &TBackupContent::ExtraRegisters, WordKind::Registers},
    {rtBackupSpecialRegisters, &TBackupContent::SpecialRegisters, WordKind::Registers},
    {rtBackupTimers, &TBackupContent::Timers, WordKind::Counters},
    {rtBackupCounters16, &TBackupContent::Counters16, WordKind::Counters},
    {rtBackupCounters32, nullptr, WordKind::Counters32},
    {rtBackupFileRegisters, &TBackupContent::FileRegisters, WordKind::Registers},
};

// Null means that the tag is not a word area, and callers use it as that test. The 32-bit counters
// are found too, though their words pointer is null.
const WordArea* FindWordArea(uint16_t tag) {
  for (const WordArea& a : kWordAreas)
    if (a.tag == tag) return &a;
  return nullptr;
}

// A 16-bit area's words are high byte first in a file of this order.
bool HighByteFirst(WordKind kind, TBackupByteOrder order) {
  // Bit cells stay low byte first in all three orders. Of the 16-bit areas, an Older file turns
  // only the registers round, a Newer one the timers and counters as well.
  if (kind == WordKind::Bits || order == TBackupByteOrder::EarlierBuild) return false;
  return order == TBackupByteOrder::Newer || kind == WordKind::Registers;
}

// Word() stores the low byte first, so a word is swapped beforehand to come out high byte first:
// 0x1234 becomes 0x3412 and is stored as 12 34.
void PutWords(TByteWriter& out, const std::vector<uint16_t>& words, bool highFirst) {
  for (uint16_t w : words) out.Word(highFirst ? uint16_t(w << 8 | w >> 8) : w);
}

// The reverse of PutWords for the same highFirst. An odd last byte would be dropped, but the
// parser delivers whole words.
std::vector<uint16_t> TakeWords(const std::vector<uint8_t>& bytes, bool highFirst) {
  std::vector<uint16_t> words(bytes.size() / 2);
  for (size_t i = 0; i < words.size(); ++i)
    words[i] = highFirst ? uint16_t(bytes[2 * i] << 8 | bytes[2 * i + 1])
                         : uint16_t(bytes[2 * i] | bytes[2 * i + 1] << 8);
  return words;
}

// Where each byte of a 32-bit counter's file bytes comes from: the value's
// bit shift, by byte order.
constexpr uint8_t kCounter32Shifts[][4] = {
    {0, 8, 16, 24},  // Older: one double word, low byte first
    {24, 16, 8, 0},  // Newer: as the reply gives it
    {16, 24, 0, 8},  // EarlierBuild: the high word, then the low one, each low byte first
};
// The rows are picked by the enum's value, so EarlierBuild has to stay the last order and a new
// one needs its own row.
static_assert(std::size(kCounter32Shifts) == size_t(TBackupByteOrder::EarlierBuild) + 1);

// 0x11223344 is stored as 44 33 22 11 in the Older order, 11 22 33 44 in the Newer and 22 11 44 33
// in that of the earlier build.
void PutCounters32(TByteWriter& out, const std::vector<uint32_t>& values, TBackupByteOrder order) {
  for (uint32_t v : values)
    for (uint8_t shift : kCounter32Shifts[size_t(order)]) out.Byte(uint8_t(v >> shift));
}

// Uses the same shifts as PutCounters32, so both directions change together. A tail of fewer than
// four bytes is ignored.
std::vector<uint32_t> TakeCounters32(const std::vector<uint8_t>& bytes, TBackupByteOrder order) {
  std::vector<uint32_t> values;
  for (size_t i = 0; i + 4 <= bytes.size(); i += 4) {
    uint32_t v = 0;
    for (size_t k = 0; k < 4; ++k) v |= uint32_t(bytes[i + k]) << kCounter32Shifts[size_t(order)][k];
    values.push_back(v);
  }
  return values;
}

// Bytes per unit of a record's length field.
size_t LengthUnit(uint16_t tag) {
  // Has to come first: FindWordArea knows this tag as well and would make the unit 2.
  if (tag == rtBackupCounters32) return 4;
  return FindWordArea(tag) ? 2 : 1;
}

// A data record's check: the sum of its words as the file holds them (low
// byte first), whatever order the registers are in. For the 32-bit counters,
// which no reader checks, the sum of each one's first word.
uint16_t PayloadSum(const uint8_t* payload, size_t bytes, size_t unit) {
  uint16_t sum = 0;
  // The step is the unit while two bytes are added each time. For 01 00 FF FF a unit of 2 gives
  // 0x0001 + 0xFFFF, which wraps to 0; a unit of 4 skips the second word and gives 1.
  for (size_t i = 0; i + 1 < bytes; i += unit) sum = uint16_t(sum + (payload[i] | payload[i + 1] << 8));
  return sum;
}

// The length comes separately because it counts units, not bytes: a payload of 56 double words is
// 224 bytes with a length of 56. Without a check value no check word is written at all.
void AppendRecord(TByteWriter& out, uint16_t tag, uint16_t length, const std::vector<uint8_t>& payload,
                  std::optional<uint16_t> check) {
  out.Word(tag);
  out.Word(length);
  out.Raw(payload.data(), payload.size());
  if (check) out.Word(*check);
}

// The stored length counts the closing zero, so "AB" is written as 3, then 41 42 00.
void NodeText(TByteWriter& w, const AnsiString& text) {
  w.Word(uint16_t(text.size() + 1));
  w.Raw(text);
  w.Byte(0);
}

// A memory node as PutData stores it: its 32-bit length, then its bytes.
std::vector<uint8_t> NodeData(const TByteWriter& node) {
  TByteWriter w;
  w.DWord(uint32_t(node.Bytes.size()));
  w.Raw(node.Bytes.data(), node.Bytes.size());
  return std::move(w.Bytes);
}

std::vector<uint8_t> DescriptionPayload(const AnsiString& text) {
  TByteWriter node;
  NodeText(node, text);
  return NodeData(node);
}

// ReadLink reads these fields back by position alone, so a change of order or width here has to be
// made there too.
std::vector<uint8_t> LinkPayload(const TBackupLinkProfile& link) {
  TByteWriter node;
  for (const AnsiString& t : link.Texts) NodeText(node, t);
  for (uint16_t v : {link.Baud, link.Parity, link.DataBits, link.StopBits}) node.Word(v);
  node.Byte(link.Station);
  return NodeData(node);
}

// The node inside a payload: its bytes, or null when the length field lies.
bool OpenNode(const TTagRecordReader::View& rec, TByteReader& node) {
  TByteReader r(rec.Payload, rec.Length);
  uint32_t count = r.DWord();
  // The count must match the rest of the payload exactly; a node with bytes left over is refused
  // just like a short one.
  if (!r.Ok() || count != r.Remaining()) return false;
  // The reader points into the record's payload and copies nothing, so the file's bytes must
  // outlive it.
  node = TByteReader(rec.Payload + 4, count);
  return true;
}

bool ReadDescription(const TTagRecordReader::View& rec, AnsiString& text) {
  TByteReader node(nullptr, 0);
  if (!OpenNode(rec, node)) return false;
  text = node.Text();
  return node.Ok();
}

// The fields are filled before the reader's state is asked, so link may be partly overwritten when
// this returns false.
bool ReadLink(const TTagRecordReader::View& rec, TBackupLinkProfile& link) {
  TByteReader node(nullptr, 0);
  if (!OpenNode(rec, node)) return false;
  for (AnsiString& t : link.Texts) t = node.Text();
  link.Baud = node.Word();
  link.Parity = node.Word();
  link.DataBits = node.Word();
  link.StopBits = node.Word();
  link.Station = node.Byte();
  return node.Ok();
}

// Where each word area lies in the whole-controller table.
struct TableArea {
  // The choice that switches the area on. Several areas can share one: the three general register
  // ranges go together, as do timers and 16-bit counters.
  bool TBackupAreaChoice::*chosen;
  std::vector<uint16_t> TBackupContent::*words;
  // Both count 16-bit cells of the table.
  size_t cell, count;
};
using namespace sys_backup;
constexpr size_t kR5000Cell = kRegCell + kR5000Block * kBlockWords, kDCell = kRegCell + kDBlock * kBlockWords;
// The 16-bit counters take one cell each and the 32-bit ones start 200 cells after them, with two
// cells each.
constexpr size_t kC16Cell = kTimerCounter.cell + kCIndex, kC32Cell = kC16Cell + 200;
constexpr size_t kC32Count = 56;
// The 32-bit counters are absent because their cells must be joined in pairs; TakeBackupAreas and
// PutBackupAreas handle them on their own.
constexpr TableArea kTableAreas[] = {
    {&TBackupAreaChoice::Bits, &TBackupContent::Contacts, 0, kSpecialBitsFirst},
    {&TBackupAreaChoice::SpecialBits, &TBackupContent::SpecialContacts, kSpecialBitsFirst,
     kBitCells - kSpecialBitsFirst},
    {&TBackupAreaChoice::Registers, &TBackupContent::Registers1, kRegCell, kR5000Block* kBlockWords},
    {&TBackupAreaChoice::Registers, &TBackupContent::Registers3, kDCell,
     (kOldBlocks - kDBlock) * kBlockWords},
    {&TBackupAreaChoice::Registers, &TBackupContent::Registers2, kR5000Cell,
     (kDBlock - kR5000Block) * kBlockWords},
    {&TBackupAreaChoice::ExtraRegisters, &TBackupContent::ExtraRegisters, kHighDCell,
     (kNewBlocks - kHighDBlock) * kBlockWords},
    {&TBackupAreaChoice::SpecialRegisters, &TBackupContent::SpecialRegisters, kSpecialRegs.cell,
     kSpecialRegs.cells},
    {&TBackupAreaChoice::TimerCounter, &TBackupContent::Timers, kTimerCounter.cell, kCIndex},
    {&TBackupAreaChoice::TimerCounter, &TBackupContent::Counters16, kC16Cell, kCEnd - kCIndex},
    {&TBackupAreaChoice::FileRegisters, &TBackupContent::FileRegisters, kFileRegs.cell, kFileRegs.cells},
};
// Ties the hand-written 200 and 56 to the shared layout: the last 32-bit counter has to end where
// the timer and counter block ends.
static_assert(kC32Cell + 2 * kC32Count == kTimerCounter.cell + kTimerCounter.cells);

// The words an area's record may hold (double words for the 32-bit counters).
size_t AreaCapacity(uint16_t tag) {
  if (tag == rtBackupCounters32) return kC32Count;
  const WordArea* area = FindWordArea(tag);
  // The two tables are matched through the content member they share, so a record's limit is the
  // cell count of its area in the register table.
  for (const TableArea& a : kTableAreas)
    if (area != nullptr && a.words == area->words) return a.count;
  return 0;
}

constexpr uint16_t kSpecialRegFirst = 3840;

// A port register's word can be the port's setting: what the state block
// holds (where it holds a value), else a setting's high byte.
bool PortSetting(uint16_t word, uint16_t kept) {
  // A kept value of 0 means that nothing is known, and only the high byte is judged: 0x5501
  // passes, 0x0155 does not.
  if (kept != 0) return word == kept;
  const uint8_t high = uint8_t(word >> 8);
  return high == 0x55 || high == 0x56 || high == 0;
}

// Earlier builds wrote every word of a generation-4 file low byte first, and
// their files carry no mark: the port registers among the special registers
// tell, when they read as settings in that order only.
bool WrittenByEarlierBuild(const std::vector<uint8_t>& special, const TPLCStateBlock& state) {
  // Each order stays possible until one port register contradicts it. With kept values of 0, the
  // bytes 01 55 read as 0x5501 low byte first, which fits, and as 0x0155 the other way, which does
  // not: an earlier build. The bytes 55 55 fit both ways and prove nothing, so the answer is
  // false.
  bool seen = false, lowFirstFits = true, highFirstFits = true;
  for (const TStatePortWord& p : kStatePortWords) {
    const size_t at = 2 * size_t(p.Register - kSpecialRegFirst);
    // A short or absent special register record leaves out the port registers it does not reach;
    // if none is reached, the answer is false.
    if (at + 2 > special.size()) continue;
    seen = true;
    const uint16_t kept = uint16_t(state[p.StateAt] | state[p.StateAt + 1] << 8);
    lowFirstFits = lowFirstFits && PortSetting(uint16_t(special[at] | special[at + 1] << 8), kept);
    highFirstFits = highFirstFits && PortSetting(uint16_t(special[at] << 8 | special[at + 1]), kept);
  }
  return seen && lowFirstFits && !highFirstFits;
}

// ParseBackupImage stops at a tag refused here. A tag added here also needs its unit in LengthUnit
// and a branch in the parser.
bool KnownTag(uint16_t tag) {
  return FindWordArea(tag) != nullptr || tag == rtBackupDescription || tag == rtBackupLinkProfile ||
         tag == rtBackupPLCState || tag == rtProgramImage || IsSplitImageFirst(tag) ||
         IsSplitImageSecond(tag);
}

}  // namespace

bool IsGeneration4Header(const TTagFileHeader& header) { return header[kGenerationAt] > 63; }

bool HasBackupMark(const TTagFileHeader& header) {
  return std::equal(kBackupMark.begin(), kBackupMark.end(), header.begin() + kBackupMarkAt);
}

// An area that is not chosen, or does not lie wholly inside the table, comes out empty; it is
// never taken in part.
void TakeBackupAreas(const std::vector<uint16_t>& table, const TBackupAreaChoice& choice,
                     TBackupContent& content) {
  auto cells = [&](size_t cell, size_t count) {
    return cell + count <= table.size() ? table.data() + cell : nullptr;
  };
  for (const TableArea& a : kTableAreas) {
    // With a null p the range is empty, so assign also clears words left from an earlier call.
    const uint16_t* p = choice.*a.chosen ? cells(a.cell, a.count) : nullptr;
    (content.*a.words).assign(p, p ? p + a.count : p);
  }
  content.Counters32.clear();
  // The first cell of a pair is the high half: cells 0x0001 and 0x0002 make 0x00010002.
  if (const uint16_t* p = choice.TimerCounter ? cells(kC32Cell, 2 * kC32Count) : nullptr)
    for (size_t i = 0; i < kC32Count; ++i)
      content.Counters32.push_back(uint32_t(p[2 * i]) << 16 | p[2 * i + 1]);
}

// Texts are cut at eight bytes and shorter ones filled up with zeros. An empty text clears its
// flag, so it counts as none set.
void SetBackupHeaderFields(TTagFileHeader& header, const AnsiString& programId, const AnsiString& password) {
  auto put = [&](size_t flagAt, size_t textAt, const AnsiString& text) {
    header[flagAt] = text.empty() ? 0 : 1;
    header[flagAt + 1] = 0;
    for (size_t i = 0; i < kSecretWidth; ++i) header[textAt + i] = i < text.size() ? uint8_t(text[i]) : 0;
  };
  put(kProgramIdFlag, kProgramIdAt, programId);
  put(kProtectedFlag, kPasswordAt, password);
  for (size_t at : {size_t(196), size_t(204), size_t(216)}) header[at] = header[at + 1] = 0;
  // This cannot cost the backup mark, which BuildBackupImage puts into its own copy of the header
  // later.
  std::fill(header.begin() + 226, header.end(), 0);
}

// Returns an empty vector when a payload is larger than a record may hold; no partial image is
// given out.
std::vector<uint8_t> BuildBackupImage(const TTagFileHeader& header, const TBackupContent& content) {
  TTagFileHeader marked = header;
  std::copy(kBackupMark.begin(), kBackupMark.end(), marked.begin() + kBackupMarkAt);
  TByteWriter out;
  out.Raw(marked.data(), marked.size());
  std::vector<TTagRecord> records;
  // The 0 is a real check word and is written. ParseBackupImage reads past it without comparing.
  records.push_back({rtBackupDescription, DescriptionPayload(content.Description), 0});
  if (content.HasState) {
    records.push_back({rtBackupLinkProfile, LinkPayload(content.Link), 0});
    records.push_back({rtBackupPLCState, {content.State.begin(), content.State.end()}, 0});
  }
  // Program image records go out with the check they came with, or without one.
  records.insert(records.end(), content.ImageRecords.begin(), content.ImageRecords.end());
  for (const TTagRecord& r : records) {
    // Tested before the size is narrowed to the 16-bit length field.
    if (r.Payload.size() > kMaxRecordPayload) return {};
    AppendRecord(out, r.Tag, uint16_t(r.Payload.size()), r.Payload, r.Check);
  }
  // The same signs that ParseBackupImage looks for: the header's generation, or records of extra
  // or file registers. EarlierBuild is only ever read, never written.
  const TBackupByteOrder order =
      IsGeneration4Header(header) || !content.ExtraRegisters.empty() || !content.FileRegisters.empty()
          ? TBackupByteOrder::Newer
          : TBackupByteOrder::Older;
  for (const WordArea& area : kWordAreas) {
    TByteWriter payload;
    size_t count;
    if (area.words) {
      const std::vector<uint16_t>& words = content.*area.words;
      PutWords(payload, words, HighByteFirst(area.kind, order));
      count = words.size();
    } else {
      PutCounters32(payload, content.Counters32, order);
      count = content.Counters32.size();
    }
    // An empty area leaves no record, so a reader finds it empty as well.
    if (count == 0) continue;
    if (payload.Bytes.size() > kMaxRecordPayload) return {};
    AppendRecord(out, area.tag, uint16_t(count), payload.Bytes,
                 PayloadSum(payload.Bytes.data(), payload.Bytes.size(), LengthUnit(area.tag)));
  }
  AppendEndRecord(out.Bytes);
  // The CRC covers everything from the header through the end record, so it has to be added last.
  out.Word(CRC16(out.Bytes.data(), out.Bytes.size(), kCrcStart));
  return std::move(out.Bytes);
}

// Problems are collected in the result's fields, and what was read up to that point stays in
// content; the caller decides what is acceptable. A file too small for header and CRC leaves
// header untouched and content empty.
TBackupRead ParseBackupImage(const uint8_t* data, size_t size, TTagFileHeader& header,
                             TBackupContent& content) {
  TBackupRead result;
  content = TBackupContent();
  if (size < kTagFileHeaderSize + 2) return result;
  std::copy(data, data + kTagFileHeaderSize, header.begin());
  result.CrcOk = CRC16(data, size - 2, kCrcStart) == uint16_t(data[size - 2] | data[size - 1] << 8);
  // The range includes the two CRC bytes. When the end record is missing they are taken for a tag,
  // the length after them cannot be read, and Cut is set.
  TByteReader r(data + kTagFileHeaderSize, size - kTagFileHeaderSize);
  // The word areas' bytes as the file holds them, read once the order is known.
  std::vector<uint8_t> areaBytes[std::size(kWordAreas)];
  while (r.Remaining() > 0) {
    uint16_t tag = r.Word();
    uint16_t length = r.Word();
    if (!r.Ok()) {
      result.Cut = true;
      break;
    }
    if (tag == rtEnd) {
      result.EndRead = true;
      break;
    }
    // Nothing after an unknown tag can be located, since neither the unit of its length nor the
    // presence of a check word is known.
    if (!KnownTag(tag)) {
      result.Unknown = true;
      result.UnknownTag = tag;
      break;
    }
    TTagRecordReader::View rec;
    rec.Tag = tag;
    size_t unit = LengthUnit(tag);
    // The length in bytes is set only for byte records; the word areas work from length and unit
    // themselves. Three registers, for example, are 6 bytes followed by their check word.
    rec.Length = unit == 1 ? length : 0;
    rec.Payload = r.Take(length * unit);
    uint16_t check = RecordHasCheckWord(tag) ? r.Word() : 0;
    // One test covers both the payload and the check word, and it comes before either is used, so
    // nothing of a cut record is kept.
    if (!r.Ok()) {
      result.Cut = true;
      break;
    }
    if (const WordArea* area = unit > 1 ? FindWordArea(tag) : nullptr) {
      // Only reported here: the surplus words are kept, and PutBackupAreas cuts them off.
      if (length > AreaCapacity(tag)) result.Oversized = true;
      // The sum is taken over the file's own bytes, so it needs no knowledge of the byte order. A
      // wrong one is counted and the words are kept.
      if (PayloadSum(rec.Payload, length * unit, unit) != check) ++result.BadChecks;
      if ((tag == rtBackupExtraRegisters || tag == rtBackupFileRegisters) && length > 0)
        result.Generation4Records = true;
      // Records with the same tag add to one area in file order; a later one does not replace the
      // first.
      std::vector<uint8_t>& bytes = areaBytes[size_t(area - kWordAreas)];
      bytes.insert(bytes.end(), rec.Payload, rec.Payload + length * unit);
    } else if (tag == rtBackupDescription) {
      if (!ReadDescription(rec, content.Description)) ++result.Malformed;
    } else if (tag == rtBackupLinkProfile) {
      content.HasState = true;
      if (!ReadLink(rec, content.Link)) ++result.Malformed;
    } else if (tag == rtBackupPLCState) {
      content.HasState = true;
      if (length != kPLCStateBlockSize) {
        ++result.Malformed;
        result.Oversized = true;
      }
      // A longer block is cut, and a shorter one leaves the rest of State as it was initialised.
      std::copy(rec.Payload, rec.Payload + std::min<size_t>(length, kPLCStateBlockSize),
                content.State.begin());
    } else if (tag == rtProgramImage || IsSplitImageFirst(tag) || IsSplitImageSecond(tag)) {
      TTagRecord image{tag, {rec.Payload, rec.Payload + length}, std::nullopt};
      // Keeps "no check word" apart from a check of 0, so that BuildBackupImage writes the record
      // back in the same form.
      if (RecordHasCheckWord(tag)) image.Check = check;
      content.ImageRecords.push_back(std::move(image));
    }
  }
  // The special registers and the state block may come in either order in the file, so the earlier
  // build's order can be judged only after the loop.
  const std::vector<uint8_t>& special =
      areaBytes[size_t(FindWordArea(rtBackupSpecialRegisters) - kWordAreas)];
  result.Marked = HasBackupMark(header);
  // Only an unmarked file may be an earlier build's.
  if (IsGeneration4Header(header) || result.Generation4Records)
    result.ByteOrder = !result.Marked && WrittenByEarlierBuild(special, content.State)
                           ? TBackupByteOrder::EarlierBuild
                           : TBackupByteOrder::Newer;
  for (size_t i = 0; i < std::size(kWordAreas); ++i) {
    const WordArea& area = kWordAreas[i];
    if (area.words)
      content.*area.words = TakeWords(areaBytes[i], HighByteFirst(area.kind, result.ByteOrder));
    else
      content.Counters32 = TakeCounters32(areaBytes[i], result.ByteOrder);
  }
  return result;
}

// Expects a finished image in plain, not the empty vector with which BuildBackupImage refuses. The
// result is that of the file write.
bool WriteBackupFile(const AnsiString& path, const std::vector<uint8_t>& plain, TCryptLib& cipher) {
  std::vector<uint8_t> file = cipher.EncryptFileData(plain);
  return WriteFileAtomic(path, file.data(), file.size());
}

// Copies into the table without resizing it and returns which areas the backup holds. An area
// counts as held when it has words, even if none fitted into the table.
TBackupAreaChoice PutBackupAreas(const TBackupContent& content, std::vector<uint16_t>& table) {
  TBackupAreaChoice found;
  auto put = [&](const std::vector<uint16_t>& words, size_t cell, size_t count) {
    // The smallest of three limits wins: 300 words for an area of 200 cells, with 120 cells left
    // in the table, copy 120. The comparison before the subtraction keeps it from wrapping when
    // the table ends before cell.
    const size_t n = std::min({words.size(), count, table.size() > cell ? table.size() - cell : 0});
    std::copy(words.begin(), words.begin() + ptrdiff_t(n),
              table.begin() + ptrdiff_t(std::min(cell, table.size())));
    return !words.empty();
  };
  for (const TableArea& a : kTableAreas)
    if (put(content.*a.words, a.cell, a.count)) found.*a.chosen = true;
  std::vector<uint16_t> halves;
  // High half first, as TakeBackupAreas reads it: 0x00010002 becomes the cells 1 and 2.
  for (uint32_t w : content.Counters32) {
    halves.push_back(uint16_t(w >> 16));
    halves.push_back(uint16_t(w));
  }
  if (put(halves, kC32Cell, 2 * kC32Count)) found.TimerCounter = true;
  // The 0x1024 and 0x1025 records alone don't make the general registers chosen.
  found.Registers = !content.Registers1.empty();
  return found;
}
