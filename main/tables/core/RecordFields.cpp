/*
 * Writes little-endian fields and counted texts to streams, and fills a TMemoryNode from raw bytes
 * or from a stored record so that fields can be read in order.
 */
#include "tables/core/RecordFields.h"

#include "tables/core/TTableInf.h"
#include "tvmnode/MemoryNode.h"

namespace {

void WriteLE(TStream& stream, uint32_t value, int bytes) {
  uint8_t b[4];
  // Shifting gives the low byte first on any host; bytes may be at most 4, the size of the buffer.
  for (int i = 0; i < bytes; ++i) b[i] = uint8_t(value >> (8 * i));
  stream.WriteBuffer(b, bytes);
}

}  // namespace

void WriteWordLE(TStream& stream, uint16_t value) { WriteLE(stream, value, 2); }
void WriteDWordLE(TStream& stream, uint32_t value) { WriteLE(stream, value, 4); }

void WriteCountedText(TStream& stream, const AnsiString& text) {
  if (text.size() > 0xFFFF) throw EWriteError(kStreamWriteError);
  WriteWordLE(stream, uint16_t(text.size()));
  if (!text.empty()) stream.WriteBuffer(text.data(), int32_t(text.size()));
}

uint16_t CountedTextSum(const AnsiString& text) {
  const uint16_t length = uint16_t(text.size());
  // "AB" gives 0 + 2 + 65 + 66 = 133. A byte of 0xFF counts as -1, and a negative total wraps to
  // 16 bits.
  int sum = (length >> 8) + (length & 0xFF);
  for (char c : text) sum += int(int8_t(c));
  return uint16_t(sum);
}

std::vector<uint8_t> StreamBytes(const TMemoryStream& stream) {
  return std::vector<uint8_t>(stream.Memory(), stream.Memory() + StreamSize(stream));
}

void LoadNode(TMemoryNode& node, const uint8_t* data, size_t size) {
  node.Stream->Clear();
  if (size) node.Stream->WriteBuffer(data, int32_t(size));
  // Writing leaves the position at the end, so it is set back for the first read.
  node.Stream->SetPosition(0);
}

bool LoadRecordNode(TMemoryNode& node, const TMemoryStream& record) {
  TMemoryStream copy;
  const std::vector<uint8_t> bytes = StreamBytes(record);
  if (bytes.size() < 4) return false;
  // GetData takes a stream it may change, so it works on a copy of the const record.
  copy.WriteBuffer(bytes.data(), int32_t(bytes.size()));
  return node.GetData(&copy, true) >= 0;
}
