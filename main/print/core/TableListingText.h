#pragma once
// The body lines of the data-table listings: column headings and one line per
// record, made from a table's two stored streams. Every reader here stays
// inside the bytes it was given: a count that exceeds its body lists nothing
// or stops at the body's end, never past it.
#include <cstdint>
#include <vector>

#include "platform/AnsiString.h"
#include "platform/Streams.h"

// What the listings read of one table.
struct TableContent {
  uint16_t code = 0;  // the print item's code (the link heading follows it)
  uint32_t type = 0;  // the table's type code (the link rows follow it)
  uint16_t os = 0;    // OS version of the project image (servo parameter form)
  unsigned char refType = 0;
  uint32_t refNumber = 0;       // the start register, parsed
  std::vector<uint8_t> body;    // the data stream's payload: the PLC words
  bool hasSource = false;       // the source stream holds anything at all
  std::vector<uint8_t> source;  // the source stream's payload
};

using TableLines = std::vector<AnsiString>;

// The payload of a record (32-bit byte count, then the bytes): the bytes the
// count announces; empty when the stream holds fewer than that.
std::vector<uint8_t> RecordPayloadBytes(const TMemoryStream& record);

// Word i of a body (16-bit, low byte first); 0 past its end.
uint16_t BodyWord(const std::vector<uint8_t>& body, size_t i);
// The number of whole words of a body.
inline size_t BodyWords(const std::vector<uint8_t>& body) { return body.size() / 2; }
// Words i and i + 1 as one 32-bit value, low word first.
inline uint32_t BodyDWord(const std::vector<uint8_t>& body, size_t i) {
  return uint32_t(BodyWord(body, i)) | uint32_t(BodyWord(body, i + 1)) << 16;
}

// The lines of each kind, appended to out (Parts of the frame, such as the
// title block and the closing rule, are the caller's).
void AddTextTableLines(const TableContent& table, TableLines& out);
void AddLinkTableLines(const TableContent& table, TableLines& out);
void AddModbusTableLines(const TableContent& table, TableLines& out);
void AddRegisterTableLines(const TableContent& table, TableLines& out);
void AddGeneralCommLines(const TableContent& table, TableLines& out);
void AddServoParamLines(const TableContent& table, TableLines& out);
void AddServoCmdLines(const TableContent& table, TableLines& out);
void AddMultiAxisLines(const TableContent& table, TableLines& out);

using TableBodyLister = void (*)(const TableContent&, TableLines&);
