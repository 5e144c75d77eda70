/*
 * Loads and saves the simulation settings block and the communication trace. Both loaders read the
 * whole file into memory, check it, and leave a defined default state when a check fails. Both
 * savers build the complete contents first and pass them to one atomic write. The simulation
 * functions move raw bytes only; packing before a save and unpacking after a load are separate
 * steps.
 */
#include "link/core/SettingsFiles.h"

#include <algorithm>

#include "model/ByteCursor.h"
#include "model/CryptLib.h"
#include "model/TagFile.h"
#include "platform/AtomicFile.h"
#include "platform/Streams.h"

namespace {

// Turns a stream error into false; other exceptions still reach the caller.
bool ReadFile(const AnsiString& path, std::vector<uint8_t>& out) {
  try {
    TMemoryStream m;
    m.LoadFromFile(path);
    out.assign(m.Memory(), m.Memory() + m.GetSize());
    return true;
  } catch (const EStreamError&) {
    return false;
  }
}

}  // namespace

bool LoadSimSettingsFile(const AnsiString& path, TSimSettings& s) {
  // This resets the dialog values too, and a successful load doesn't refill them from the block.
  s = TSimSettings();
  std::vector<uint8_t> bytes;
  if (!ReadFile(path, bytes)) return false;
  TByteReader r(bytes);
  uint16_t tag = r.Word(), length = r.Word();
  // Anything after the block isn't examined.
  if (!r.Ok() || tag != kSimSettingsTag || length != kSimSettingsSize) return false;
  const uint8_t* block = r.Take(kSimSettingsSize);
  if (!block) return false;
  std::copy(block, block + kSimSettingsSize, s.Block.begin());
  s.Loaded = true;
  return true;
}

bool SaveSimSettingsFile(const AnsiString& path, const TSimSettings& s) {
  // False means either nothing to write or a failed write. Changed isn't cleared here, since s is
  // const.
  if (!s.Changed) return false;
  std::vector<uint8_t> bytes;
  AppendTagRecord(bytes, {kSimSettingsTag, std::vector<uint8_t>(s.Block.begin(), s.Block.end()), 0});
  return WriteFileAtomic(path, bytes.data(), bytes.size());
}

bool LoadTraceFile(const AnsiString& path, TCryptLib& cipher, std::vector<uint8_t>& ring, int32_t& position,
                   int32_t& sequence) {
  std::vector<uint8_t> file, plain;
  // The size check comes before the header is read, and the caller's ring stays untouched until
  // the position has passed as well.
  if (ReadFile(path, file) && cipher.DecryptFileData(file, plain) && plain.size() == kLinkTraceSize) {
    TByteReader r(plain);
    const uint32_t pos = r.DWord(), seq = r.DWord();
    // The unsigned comparison also rejects positions that would be negative as int32_t. A position
    // equal to the size is accepted.
    if (pos >= kTraceFirstRecord && pos <= kLinkTraceSize) {
      ring = std::move(plain);
      position = int32_t(pos);
      sequence = int32_t(seq);
      return true;
    }
  }
  ring.assign(kLinkTraceSize, 0);
  position = int32_t(kTraceFirstRecord);
  sequence = 0;
  return false;
}

bool SaveTraceFile(const AnsiString& path, TCryptLib& cipher, std::vector<uint8_t>& ring, int32_t position,
                   int32_t sequence) {
  // Makes room for the eight header bytes copied below and fixes the file's size. The caller's
  // ring itself is changed: a short one is padded with zeros, a long one cut.
  ring.resize(kLinkTraceSize);
  TByteWriter w;
  w.DWord(uint32_t(position));
  w.DWord(uint32_t(sequence));
  std::copy(w.Bytes.begin(), w.Bytes.end(), ring.begin());
  std::vector<uint8_t> out = cipher.EncryptFileData(ring);
  return WriteFileAtomic(path, out.data(), out.size());
}
