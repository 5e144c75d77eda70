/*
 * Copies the payload into a memory node and reads each field through Field, where the first
 * EReadError clears ok_ for good, so later fields return empty values without touching the stream.
 */
#include "print/core/TableSourceReader.h"

TableSourceReader::TableSourceReader(const std::vector<uint8_t>& payload) {
  if (!payload.empty()) node_.Stream->Write(payload.data(), int32_t(payload.size()));
  // Writing leaves the position at the end, so reading needs this rewind.
  node_.Stream->SetPosition(0);
}

template <class Read>
auto TableSourceReader::Field(Read read) -> decltype(read()) {
  if (ok_) {
    try {
      return read();
    } catch (const EReadError&) {
      ok_ = false;
    }
  }
  return {};
}

uint16_t TableSourceReader::Word() {
  return Field([this] { return node_.ReadWord(); });
}
uint8_t TableSourceReader::Byte() {
  return Field([this] { return node_.ReadByte(); });
}
uint32_t TableSourceReader::DWord() {
  return Field([this] { return node_.ReadDWord(); });
}
AnsiString TableSourceReader::Text() {
  return Field([this] { return node_.ReadAnsiString(); });
}
