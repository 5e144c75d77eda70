#pragma once
// The general communication table: a mode, start and end codes and one
// free-format message, as the editor's fields (Source) and as the PLC words
// (Data): mode, start << 8 | end, byte count, one word per byte.
#include <cstdint>
#include <vector>

#include "platform/AnsiString.h"

class TTableInf;

inline constexpr int kULinkHeadWords = 3;
inline constexpr int kULinkMaxBytes = 4093;

// The editor's fields as typed.
struct ULinkFields {
  int mode = 0;
  AnsiString start = "0", end = "0", message;
  bool operator==(const ULinkFields&) const = default;
};

// The words the fields stand for, and which fields are valid: a code that is
// no operand counts 0; a message that is empty or malformed adds no bytes.
// stored: the table's message words as Data holds them. While the message
// gives their low bytes they stay whole, so that a word the text can only
// show as its low byte (one above 255) survives an edit of the other fields.
struct ULinkWords {
  std::vector<uint16_t> words;  // DataLen of them
  bool startValid = false, endValid = false, messageValid = false;
};
ULinkWords BuildULinkWords(const ULinkFields& fields, const std::vector<uint16_t>& stored = {});
// The message's bytes (at most max): its lines split at CR LF, LF or CR as
// the editor shows them. The count, or -1 for a malformed token.
int ULinkMessageBytes(const AnsiString& message, std::vector<uint8_t>& bytes, int max = kULinkMaxBytes);
// Message words as message text: each word's low byte in decimal and a
// comma, on one line up to 512 bytes and on further lines past that.
AnsiString ULinkMessageText(const uint16_t* words, size_t count);

// The fields of Source when valid and whole, else rebuilt from Data (bytes as
// "65,66,", codes in decimal), else a new table's fields.
ULinkFields LoadULinkFields(const TTableInf& table);
// The message words of Data (as many as its count says and it holds, at most
// kULinkMaxBytes); empty for a table without them.
std::vector<uint16_t> StoredULinkMessage(const TTableInf& table);
// The words of Data the table stands for: the three head words and as many
// message words as word 2 counts; empty when Data holds fewer.
std::vector<uint16_t> ULinkDataWords(const TTableInf& table);
// Data := the words; Source := mode and the three texts. False, both streams
// untouched, for a text too long for its record field.
bool StoreULinkTable(TTableInf& table, const ULinkFields& fields, const std::vector<uint16_t>& words);

// The byte count, sum modulo 256 and CRC-16 (initial 0xFFFF) of the bytes.
struct SelectionSummary {
  int count = 0;
  uint8_t sum = 0;
  uint16_t crc = 0xFFFF;
};
SelectionSummary SummariseBytes(const std::vector<uint8_t>& bytes);
