/*
 * Builds and reads the tagged record format. Writers make a header, add records and close with the
 * end record; the memory and stream variants share RecordBytes, so their bytes are the same. The
 * reader walks a buffer it does not own, which has to outlive it, and reports truncation as a
 * result. Check words are carried along but not compared here.
 */
#include "model/TagFile.h"

#include <algorithm>

#include "model/ByteCursor.h"
#include "platform/Streams.h"

namespace {

struct TagRange {
  uint16_t first, last;
};
// clang-format off
// Every tag the project loader knows (reads or keeps without asking).
constexpr TagRange kKnownTags[] = {
  {0x1000, 0x1006}, {0x1011, 0x1012}, {0x1014, 0x1015}, {0x1021, 0x102B}, {0x1030, 0x1031},
  {0x1040, 0x1044}, {0x1111, 0x1112}, {0x1800, 0x1800}, {0x180A, 0x180B}, {0x181A, 0x181B},
  {0x182A, 0x182B}, {0xFFF0, 0xFFF1}, {0xFFFF, 0xFFFF},
};
// clang-format on

void PutField(TTagFileHeader& h, size_t offset, size_t width, const AnsiString& text) {
  // Longer text is cut, and text filling the field has no terminating zero; the rest keeps the
  // header's zeros.
  for (size_t i = 0; i < width && i < text.size(); ++i) h[offset + i] = uint8_t(text[i]);
}

void PutWord(TTagFileHeader& h, size_t offset, uint16_t v) {
  h[offset] = uint8_t(v);
  h[offset + 1] = uint8_t(v >> 8);
}

std::vector<uint8_t> RecordBytes(const TTagRecord& record) {
  TByteWriter w;
  w.Word(record.Tag);
  // The length has 16 bits, so 65536 would be written as 0. Both callers refuse payloads over
  // kMaxRecordPayload first.
  w.Word(uint16_t(record.Payload.size()));
  w.Raw(record.Payload.data(), record.Payload.size());
  if (record.Check) w.Word(*record.Check);
  return std::move(w.Bytes);
}

constexpr uint8_t kEndRecord[6] = {0xFF, 0xFF, 0, 0, 0, 0};

}  // namespace

bool IsKnownRecordTag(uint16_t tag) {
  for (const TagRange& r : kKnownTags)
    if (tag >= r.first && tag <= r.last) return true;
  return false;
}

TTagFileHeader MakeTagFileHeader(const TTagFileHeaderFields& f) {
  TTagFileHeader h{};
  PutField(h, 0, 128, f.Title);
  PutField(h, 128, 16, f.KindName);
  PutField(h, 144, 16, f.ProgramName);
  PutField(h, 160, 16, f.ModelName);
  h[176] = f.ModelClass;
  // 0x500 is stored as 0x50; the lowest four bits are lost.
  h[177] = uint8_t(f.OSVersion >> 4);
  PutWord(h, 192, f.FileVersion);
  PutWord(h, 202, f.OemNumber);
  return h;
}

// The sum wraps at 16 bits. Passing an earlier result as start continues it over the next piece.
uint16_t ImageSum(const uint8_t* data, size_t size, uint16_t start) {
  uint16_t sum = start;
  for (size_t i = 0; i < size; ++i) sum = uint16_t(sum + data[i]);
  return sum;
}

bool AppendTagRecord(std::vector<uint8_t>& bytes, const TTagRecord& record) {
  if (record.Payload.size() > kMaxRecordPayload) return false;
  std::vector<uint8_t> r = RecordBytes(record);
  bytes.insert(bytes.end(), r.begin(), r.end());
  return true;
}

void AppendEndRecord(std::vector<uint8_t>& bytes) { bytes.insert(bytes.end(), kEndRecord, kEndRecord + 6); }

bool WriteTagRecord(TStream* stream, const TTagRecord& record) {
  if (record.Payload.size() > kMaxRecordPayload) return false;
  std::vector<uint8_t> r = RecordBytes(record);
  stream->WriteBuffer(r.data(), int32_t(r.size()));
  return true;
}

void WriteEndRecord(TStream* stream) { stream->WriteBuffer(kEndRecord, 6); }

// A whole record moves the position past its tag, length, payload and check word: 16 bytes for a
// payload of 10. A truncated one moves it to the end, so the following call returns NoMore.
// Callers should stop at End, since bytes after it would be read as another record.
TTagRecordReader::Result TTagRecordReader::Next(View& view) {
  view = View();
  if (pos_ >= size_) return Result::NoMore;
  TByteReader r(data_ + pos_, size_ - pos_);
  view.Tag = r.Word();
  view.Length = r.Word();
  if (!r.Ok()) {
    pos_ = size_;
    return Result::CutShort;
  }
  if (view.Tag == rtEnd) {
    uint16_t check = r.Word();
    // The end record counts even without its check word.
    if (r.Ok()) view.Check = check;
    pos_ += r.Position();
    return Result::End;
  }
  size_t available = std::min<size_t>(view.Length, r.Remaining());
  view.Payload = r.Take(available);
  view.PayloadSize = available;
  if (available < view.Length) {
    pos_ = size_;
    return Result::CutShort;
  }
  if (RecordHasCheckWord(view.Tag)) {
    uint16_t check = r.Word();
    // A missing check word makes the record cut short although its payload is complete.
    if (!r.Ok()) {
      pos_ = size_;
      return Result::CutShort;
    }
    view.Check = check;
  }
  pos_ += r.Position();
  return Result::Record;
}
