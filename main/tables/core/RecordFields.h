#pragma once
// Fields of the records that project, table and status-page files store:
// little-endian numbers, counted texts (16-bit length, the bytes) and node
// texts (TMemoryNode: length + 1, the bytes, a 0 byte), and the text sum that
// some records carry as their check word.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/AnsiString.h"
#include "platform/Streams.h"
#include "tvmnode/MemoryNode.h"

// A record's payload and the check word its writer puts behind it.
struct RecordPayload {
  std::vector<uint8_t> Bytes;
  uint16_t Check = 0;
};

void WriteWordLE(TStream& stream, uint16_t value);
void WriteDWordLE(TStream& stream, uint32_t value);
// Raises EWriteError for a text longer than its 16-bit length allows.
void WriteCountedText(TStream& stream, const AnsiString& text);

// The text sum of a counted text: the two bytes of its length as unsigned
// values plus every text byte as a signed value.
uint16_t CountedTextSum(const AnsiString& text);

// The bytes of a memory stream.
std::vector<uint8_t> StreamBytes(const TMemoryStream& stream);
// Fills the node with size bytes, position 0, for reading field by field
// (TMemoryNode's readers raise EReadError past the end).
void LoadNode(TMemoryNode& node, const uint8_t* data, size_t size);
// Loads the record a stream holds (32-bit count, then the bytes) into the
// node; false when the stream is shorter than the count says.
bool LoadRecordNode(TMemoryNode& node, const TMemoryStream& record);

// Runs parse(node) over a node holding the payload; false when a field runs
// past the payload's end.
template <class Parse>
bool ParsePayload(const uint8_t* data, size_t size, Parse&& parse) {
  TMemoryNode node;
  LoadNode(node, data, size);
  try {
    parse(node);
  } catch (const EReadError&) {
    return false;
  }
  return true;
}
