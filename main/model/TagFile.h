#pragma once
// The framing of every file the main program writes: a 256-byte header, then
// tagged records (16-bit tag, 16-bit payload length, payload, 16-bit check
// word, all little-endian) and an end record FF FF 00 00 00 00.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/AnsiString.h"

class TStream;

// clang-format off
enum TRecordTag : uint16_t {
  rtCodeImage     = 0x1000,
  rtSection       = 0x1001,
  rtNetComment    = 0x1002,
  rtDocInProgram  = 0x1003,
  rtStatusPageOld = 0x1004,
  rtTableOld      = 0x1005,
  rtProjectInfo   = 0x1006,
  rtBlockNet      = 0x1011,
  rtNet           = 0x1012,
  rtDoc           = 0x1013,
  rtStatusPage    = 0x1014,
  rtTable         = 0x1015,
  rtIOModules     = 0x1040,
  rtConfig1       = 0x1041,
  rtConfig2       = 0x1042,
  rtConfig3       = 0x1043,
  rtConfig4       = 0x1044,
  rtDocFlags      = 0x1050,
  rtProgramImage  = 0x1800,
  rtImage40A      = 0x180A,
  rtImage40B      = 0x180B,
  rtImage50A      = 0x181A,
  rtImage50B      = 0x181B,
  rtImage55A      = 0x182A,
  rtImage55B      = 0x182B,
  rtEnd           = 0xFFFF,
};
// clang-format on

// Tags the project loader knows, whether or not it reads them; any other tag
// is one of a newer program version.
bool IsKnownRecordTag(uint16_t tag);
// Only the first piece of a split image of the 0x400 family has no check word.
inline bool RecordHasCheckWord(uint16_t tag) { return tag != rtImage40A; }

inline constexpr size_t kTagFileHeaderSize = 256;
inline constexpr size_t kMaxRecordPayload = 65535;

using TTagFileHeader = std::array<uint8_t, kTagFileHeaderSize>;

// The fields a writer puts into a header; texts are cut to their fields.
struct TTagFileHeaderFields {
  AnsiString Title;          // 128 bytes at 0
  AnsiString KindName;       // 16 bytes at 128: PLC name or resource name
  AnsiString ProgramName;    // 16 bytes at 144
  AnsiString ModelName;      // 16 bytes at 160
  uint8_t ModelClass = 0;    // byte 176
  uint16_t OSVersion = 0;    // byte 177 holds OSVersion >> 4
  uint16_t FileVersion = 0;  // word 192: tool version x 100
  uint16_t OemNumber = 0;    // word 202
};

TTagFileHeader MakeTagFileHeader(const TTagFileHeaderFields& fields);

// The 16-bit text sum: a number adds its high and low byte as unsigned
// values, a text byte adds itself as a signed 8-bit value.
class TTextSum {
 public:
  TTextSum& AddWord(uint16_t v) {
    sum_ = uint16_t(sum_ + (v >> 8) + (v & 0xFF));
    return *this;
  }
  TTextSum& AddText(const AnsiString& text) {
    for (char c : text) sum_ = uint16_t(sum_ + int(static_cast<signed char>(c)));
    return *this;
  }
  // A counted text: its length as a number, then its bytes.
  TTextSum& AddCountedText(const AnsiString& text) { return AddWord(uint16_t(text.size())).AddText(text); }
  uint16_t Value() const { return sum_; }

 private:
  uint16_t sum_ = 0;
};

// The 16-bit sum of the bytes as unsigned values.
uint16_t ImageSum(const uint8_t* data, size_t size, uint16_t start = 0);

// One record ready to be written: check is absent only for rtImage40A.
struct TTagRecord {
  uint16_t Tag = 0;
  std::vector<uint8_t> Payload;
  std::optional<uint16_t> Check;
};

// Appends a record to bytes; false (nothing appended) for a payload over
// 65,535 bytes.
bool AppendTagRecord(std::vector<uint8_t>& bytes, const TTagRecord& record);
void AppendEndRecord(std::vector<uint8_t>& bytes);
// The same into a stream; a failing stream raises EWriteError.
bool WriteTagRecord(TStream* stream, const TTagRecord& record);
void WriteEndRecord(TStream* stream);

// Reads the records of a file held in memory, never past its bytes.
class TTagRecordReader {
 public:
  enum class Result {
    Record,    // a whole record
    End,       // the end record (its check word read when there)
    CutShort,  // the bytes end inside a record: Payload holds what is there
    NoMore,    // no bytes left before an end record
  };
  struct View {
    uint16_t Tag = 0;
    uint16_t Length = 0;
    const uint8_t* Payload = nullptr;
    size_t PayloadSize = 0;  // Length, or less for a record cut short
    std::optional<uint16_t> Check;
  };

  // Reading starts at offset (after the header of a file, 0 for the clipboard).
  TTagRecordReader(const uint8_t* data, size_t size, size_t offset = kTagFileHeaderSize)
      : data_(data), size_(size), pos_(offset < size ? offset : size) {}

  Result Next(View& view);
  size_t Position() const { return pos_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_;
};
