/*
 * Converts the three configuration records between the program image and the fixed byte arrays of
 * the project file. ConfigRecordBytes and StoreConfigRecordBytes must pair the same array with the
 * same record index.
 */
#include "frame/core/ProjectConfig.h"

#include "model/TPLCMem.h"

namespace {

void ToBytes(const IOConfigRegRecord& r, uint8_t* out, size_t size) {
  auto put = [&](size_t at, uint16_t v) {
    // Words that would run past the array are dropped, so a record with too many words is cut
    // instead of overrunning it.
    if (at + 1 >= size) return;
    out[at] = uint8_t(v);
    out[at + 1] = uint8_t(v >> 8);
  };
  put(0, uint16_t(r.Ref));
  put(2, uint16_t(r.Count));
  for (size_t i = 0; i < r.Words.size(); ++i) put(4 + 2 * i, r.Words[i]);
}

void FromBytes(const uint8_t* in, size_t size, IOConfigRegRecord& r) {
  auto get = [&](size_t at) { return uint16_t(in[at] | in[at + 1] << 8); };
  r.Ref = int16_t(get(0));
  r.Count = int16_t(get(2));
  // The array's size sets the number of words, not Count: 10 bytes give 3. The size must be at
  // least 4, or the subtraction wraps.
  r.Words.resize((size - 4) / 2);
  for (size_t i = 0; i < r.Words.size(); ++i) r.Words[i] = get(4 + 2 * i);
}

}  // namespace

TConfigRecords ConfigRecordBytes(const TPLCMem& mem) {
  TConfigRecords out;
  ToBytes(mem.ConfigRecords[0], out.First.data(), out.First.size());
  ToBytes(mem.ConfigRecords[1], out.Second.data(), out.Second.size());
  ToBytes(mem.ConfigRecords[2], out.Third.data(), out.Third.size());
  return out;
}

void StoreConfigRecordBytes(const TConfigRecords& bytes, TPLCMem& mem) {
  FromBytes(bytes.First.data(), bytes.First.size(), mem.ConfigRecords[0]);
  FromBytes(bytes.Second.data(), bytes.Second.size(), mem.ConfigRecords[1]);
  FromBytes(bytes.Third.data(), bytes.Third.size(), mem.ConfigRecords[2]);
}
