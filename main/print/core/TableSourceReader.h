#pragma once
// Reads a table's source form field by field, as the table editors store it
// (little-endian numbers, texts of a 16-bit count and bytes). A field past the
// end reads as 0 or an empty text and clears Ok(); nothing reads beyond it.
#include <cstdint>
#include <vector>

#include "platform/AnsiString.h"
#include "tvmnode/MemoryNode.h"

class TableSourceReader {
 public:
  explicit TableSourceReader(const std::vector<uint8_t>& payload);
  uint16_t Word();
  uint8_t Byte();
  uint32_t DWord();
  // The text up to its first zero byte.
  AnsiString Text();
  bool Ok() const { return ok_; }

 private:
  template <class Read>
  auto Field(Read read) -> decltype(read());
  TMemoryNode node_;
  bool ok_ = true;
};
