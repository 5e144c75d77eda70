/*
 * Packs a table into record payloads and parses them back, in a current and an old layout. The
 * fields carry no tags, so each reader must take them in exactly the order its builder writes
 * them. A reader fills a table it still owns and passes it to AddToList only after the whole
 * payload has parsed, so a malformed record never reaches the list.
 */
#include "tables/core/TableRecords.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "tables/core/TTableInfs.h"
#include "tvmnode/MemoryNode.h"
#include "tvutil/RefCodes.h"

namespace {

constexpr uint16_t kNoDocRef = 0xFFFF;  // written for a start that has no comment address

void WriteStream(TStream& out, const TMemoryStream& stream) {
  const std::vector<uint8_t> bytes = StreamBytes(stream);
  WriteDWordLE(out, uint32_t(bytes.size()));
  if (!bytes.empty()) out.WriteBuffer(bytes.data(), int32_t(bytes.size()));
}

// Reads a stream stored behind its 32-bit size; EReadError when it runs past the node.
void ReadStream(TMemoryNode& node, TMemoryStream& stream) {
  const uint32_t size = node.ReadDWord();
  // The size is compared with the bytes left before SetSize, so a damaged record that claims 4 GB
  // with 10 bytes left throws instead of allocating.
  if (int64_t(size) > node.Stream->GetSize() - node.Stream->GetPosition()) throw EReadError(kStreamReadError);
  stream.Clear();
  if (size) {
    stream.SetSize(size);
    node.Stream->ReadBuffer(stream.Memory(), int32_t(size));
  }
  stream.SetPosition(0);
}

// Ownership passes to the list here; a null result from AddTable is reported as NameTaken.
TableRecordRead AddToList(TTableInfs& list, std::unique_ptr<TTableInf> table) {
  TTableInf* added = list.AddTable(std::move(table));
  return {added ? StoredRead::Added : StoredRead::NameTaken, added};
}

RecordPayload Finish(TMemoryStream& built, uint16_t check) { return {StreamBytes(built), check}; }

}  // namespace

bool BuildTableRecord(const TTableInf& table, RecordPayload& out) {
  TMemoryNode node;
  // A text too long for its length field raises EWriteError; out isn't touched until the record is
  // complete.
  try {
    node.WriteAnsiString(table.Name);
    node.WriteAnsiString(table.Comment);
    node.WriteAnsiString(table.Ref);
  } catch (const EWriteError&) {
    return false;
  }
  TStream& s = *node.Stream;
  WriteDWordLE(s, table.Type);
  WriteWordLE(s, table.Flags);
  WriteWordLE(s, table.FixedSize);
  WriteWordLE(s, table.MaxSize);
  WriteStream(s, table.Data);
  WriteStream(s, table.Source);
  // This record carries no text sum, unlike the old one; its check word is 0.
  out = Finish(*node.Stream, 0);
  return true;
}

TableRecordRead ReadTableRecord(TTableInfs& list, const uint8_t* data, size_t size) {
  auto table = std::make_unique<TTableInf>(&list);
  const bool read = ParsePayload(data, size, [&](TMemoryNode& node) {
    table->Name = node.ReadAnsiString();
    table->Comment = node.ReadAnsiString();
    table->SetRef(node.ReadAnsiString());
    table->Type = node.ReadDWord();
    table->Flags = node.ReadWord();
    table->SetFixedSize(node.ReadWord());
    table->MaxSize = node.ReadWord();
    ReadStream(node, table->Data);
    ReadStream(node, table->Source);
    // The length is not stored: until an editor opens the table, its content
    // is the words of Data (the header dialog shows and checks it).
    table->DataLen = uint16_t(std::min(table->WordCount(), 0xFFFF));
  });
  return read ? AddToList(list, std::move(table)) : TableRecordRead{};
}

bool HasOldTableRecord(uint32_t type) {
  const TableKindRow* row = FindTableKind(type);
  return row && row->oldKind != kNoOldKind;
}

bool BuildTableRecordOld(const TTableInf& table, RecordPayload& out) {
  const TableKindRow* row = FindTableKind(table.Type);
  if (!row || row->oldKind == kNoOldKind) return false;
  const std::vector<uint16_t> words = RecordWords(table.Data);
  // The word count is stored in 16 bits, so a table of more than 65,535 words can't be written.
  if (words.size() > 0xFFFF) return false;
  unsigned short start = kNoDocRef;
  // Setting the marker again makes sure it is written, whatever the failed conversion left in
  // start.
  if (!StrToDocRef(table.Ref.c_str(), start)) start = kNoDocRef;

  TMemoryStream s;
  try {
    WriteCountedText(s, table.Name);
    WriteCountedText(s, table.Comment);
  } catch (const EWriteError&) {
    return false;
  }
  WriteWordLE(s, row->oldKind);
  WriteWordLE(s, row->oldSubKind);
  WriteWordLE(s, start);
  WriteWordLE(s, table.FixedSize);
  WriteWordLE(s, uint16_t(words.size()));
  for (uint16_t w : words) WriteWordLE(s, w);
  // The sum is cut to 16 bits: 0xFFF0 plus 0x20 gives 0x10.
  out = Finish(s, uint16_t(CountedTextSum(table.Name) + CountedTextSum(table.Comment)));
  return true;
}

TableRecordRead ReadTableRecordOld(TTableInfs& list, const uint8_t* data, size_t size) {
  auto table = std::make_unique<TTableInf>(&list);
  const bool read = ParsePayload(data, size, [&](TMemoryNode& node) {
    table->Name = node.ReadAnsiString();
    table->Comment = node.ReadAnsiString();
    const uint16_t kind = node.ReadWord();
    const uint16_t subKind = node.ReadWord();
    const uint16_t start = node.ReadWord();
    const uint16_t fixedSize = node.ReadWord();
    const uint16_t count = node.ReadWord();
    // count is at most 65,535, so this buffer stays below 128 KB even when the payload holds fewer
    // words.
    std::vector<uint16_t> words(count);
    for (uint16_t& w : words) w = node.ReadWord();

    table->Type = TableTypeFromOldKind(kind, subKind);
    char ref[32] = "";
    // A start that can't be turned into a register text leaves the reference empty instead of
    // refusing the record.
    table->SetRef(DocRefToStr(ref, start) ? AnsiString(ref) : AnsiString());
    table->SetFixedSize(fixedSize);
    // The old record does carry the word count, so DataLen comes straight from it.
    table->DataLen = count;
    StoreRecordWords(table->Data, words);
  });
  return read ? AddToList(list, std::move(table)) : TableRecordRead{};
}
