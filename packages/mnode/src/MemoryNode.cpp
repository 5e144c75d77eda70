/*
 * Converts between a node's bytes and their stored form, one block at a time. Storing writes the
 * whole buffer whatever its position, while loading checks the length field against the bytes left
 * in the source before it replaces the buffer and returns to position 0. The field readers then
 * consume the buffer in the order it was written, since no field carries a name or type. Nothing
 * rewinds a node after writing, so its position must be reset before its own fields are read back.
 */
#include "tvmnode/MemoryNode.h"

#include "tvutil/Crc16.h"

namespace {

// Little-endian fields, assembled byte by byte.
uint32_t ReadLE(TStream* s, int bytes) {
  uint8_t b[4] = {};
  s->ReadBuffer(b, bytes);
  uint32_t v = 0;
  // Runs from the highest byte down: 34 12 gives 0x12, then 0x1234.
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[i];
  return v;
}

void WriteLE(TStream* s, uint32_t v, int bytes) {
  uint8_t b[4];
  for (int i = 0; i < bytes; ++i) b[i] = uint8_t(v >> (8 * i));
  s->WriteBuffer(b, bytes);
}

int64_t Remaining(TStream* s) { return s->GetSize() - s->GetPosition(); }

void Truncate(TStream* s) {
  s->SetSize(0);
  s->SetPosition(0);
}

// Reads n bytes of the source into the emptied node, position 0.
void LoadBytes(TMemoryStream* node, TStream* source, uint32_t n) {
  node->SetSize(n);
  if (n) source->ReadBuffer(node->Memory(), int32_t(n));
  node->SetPosition(0);
}

void StoreBytes(TStream* destination, TMemoryStream* node) {
  const int64_t size = node->GetSize();
  WriteLE(destination, uint32_t(size), 4);
  if (size) destination->WriteBuffer(node->Memory(), int32_t(size));
}

constexpr int64_t kMaxBlock = 0x7FFFFFFF;  // a length must fit the int result

}  // namespace

TMemoryNode::TMemoryNode() : Stream(new TMemoryStream) {}

TMemoryNode::~TMemoryNode() { delete Stream; }

int TMemoryNode::GetData(TStream* source, bool rewind) {
  Stream->Clear();
  if (rewind) source->SetPosition(0);
  const uint32_t n = ReadLE(source, 4);
  // Compared in 64 bits and before any allocation, so a damaged length such as 0xFFFFFFFF neither
  // turns negative nor sizes the buffer.
  if (int64_t(n) > kMaxBlock || Remaining(source) < int64_t(n)) return -1;
  LoadBytes(Stream, source, n);
  return int(n);
}

void TMemoryNode::PutData(TStream* destination, bool truncate) {
  if (truncate) Truncate(destination);
  StoreBytes(destination, Stream);
}

int TMemoryNode::GetNode(TStream* source, bool rewind) {
  Id = 0;
  Stream->Clear();
  if (rewind) source->SetPosition(0);
  const uint32_t id = ReadLE(source, 4);
  const uint32_t n = ReadLE(source, 4);
  // The check word's two bytes must be there as well.
  if (int64_t(n) > kMaxBlock - 2 || Remaining(source) < int64_t(n) + 2) return -1;
  LoadBytes(Stream, source, n);
  const uint16_t check = uint16_t(ReadLE(source, 2));
  // Covers the payload only, not identifier or length. On -2 the node still holds the loaded
  // bytes.
  if (CRC16(Stream->Memory(), n, 0xFFFF) != check) return -2;
  Id = id;
  return int(n);
}

void TMemoryNode::PutNode(TStream* destination, uint32_t id, bool truncate) {
  if (truncate) Truncate(destination);
  WriteLE(destination, id, 4);
  StoreBytes(destination, Stream);
  WriteLE(destination, CRC16(Stream->Memory(), (unsigned long)Stream->GetSize(), 0xFFFF), 2);
}

uint32_t TMemoryNode::ReadDWord() { return ReadLE(Stream, 4); }
uint16_t TMemoryNode::ReadWord() { return uint16_t(ReadLE(Stream, 2)); }
uint8_t TMemoryNode::ReadByte() { return uint8_t(ReadLE(Stream, 1)); }

AnsiString TMemoryNode::ReadAnsiString() {
  const uint16_t count = ReadWord();
  AnsiString bytes(count, '\0');
  if (count) Stream->ReadBuffer(bytes.data(), count);
  const size_t end = bytes.find('\0');
  // The full count is already consumed, so the next field stays aligned.
  if (end != AnsiString::npos) bytes.resize(end);
  return bytes;
}

void TMemoryNode::WriteAnsiString(const AnsiString& text) {
  // Tested before the first write, so a refused text leaves the node unchanged.
  if (text.size() >= 0xFFFF) throw EWriteError(kStreamWriteError);
  WriteLE(Stream, uint32_t(text.size() + 1), 2);
  Stream->WriteBuffer(text.data(), int32_t(text.size()));
  const char zero = 0;
  Stream->WriteBuffer(&zero, 1);
}
