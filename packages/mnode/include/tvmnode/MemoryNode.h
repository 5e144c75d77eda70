#pragma once
// TMemoryNode: a growable byte buffer filled field by field and stored in a
// stream behind a 32-bit length (data block), or with an identifier and a
// CRC-16 check word (tagged block). All numbers are little-endian; a text is
// a 16-bit count (length + 1), the characters and a 0 byte.
#include <cstdint>

#include "platform/AnsiString.h"
#include "platform/Streams.h"

class TMemoryNode {
 public:
  TMemoryNode();
  ~TMemoryNode();
  TMemoryNode(const TMemoryNode&) = delete;
  TMemoryNode& operator=(const TMemoryNode&) = delete;

  // Reads "length, bytes" from the source's position (from 0 with rewind).
  // Returns the length, or -1 (node empty, source behind the length field)
  // when fewer bytes remain. A source too short for the length raises EReadError.
  int GetData(TStream* source, bool rewind);
  // Writes the whole node as "length, bytes" (into an emptied destination with truncate).
  void PutData(TStream* destination, bool truncate);
  // Reads "identifier, length, bytes, CRC-16": the length, -1 when the source
  // is short, -2 when the check word differs (Id then stays 0).
  int GetNode(TStream* source, bool rewind);
  // Writes the node as a tagged block under id.
  void PutNode(TStream* destination, uint32_t id, bool truncate);

  // The next field at the node's position; a short node raises EReadError.
  uint32_t ReadDWord();
  uint16_t ReadWord();
  uint8_t ReadByte();
  AnsiString ReadAnsiString();
  // Appends a text field; 65,535 characters or more raise EWriteError (the
  // count would not fit its 16 bits).
  void WriteAnsiString(const AnsiString& text);

  TMemoryStream* Stream;  // the node's bytes; callers write fixed fields into it
  uint32_t Id = 0;        // identifier of the last block GetNode accepted, else 0
};
