/*
 * Prepares a restore from a parsed backup without touching the controller itself. The header
 * yields protection and ID, the image records are folded into one flat image with a version code,
 * and that pair can then replace the project's program. The two password functions work on the
 * caller's cipher and leave it holding the password they set. The port functions depend on their
 * arguments and constants alone.
 */
#include "frame/core/BackupRestore.h"

#include <algorithm>
#include <cstring>

#include "frame/core/ImageRecords.h"
#include "model/CryptLib.h"
#include "model/TTvPLC.h"

namespace {

constexpr size_t kIdFlagAt = 202, kProtectedAt = 206, kPasswordAt = 208, kIdAt = 218;
constexpr size_t kOldImageSize = 0x8000;
constexpr size_t kOldMarkAt = 0x67A7, kOldMarkFirst = 0x679C, kOldMarkLast = 0x67A3;
constexpr size_t kKeyDigits = 6;

AnsiString SecretText(const TTagFileHeader& header, size_t at, size_t width) {
  AnsiString text;
  for (size_t i = 0; i < width && at + i < header.size(); ++i) {
    const char c = char(header[at + i]);
    if (c == 0 || c == ' ') break;
    text += c;
  }
  return text;
}

uint16_t Word(const TTagFileHeader& header, size_t at) { return uint16_t(header[at] | header[at + 1] << 8); }

// Called only for a tag already accepted as a second split piece, so the default covers the
// remaining tags of that kind.
uint16_t SplitVersion(uint16_t tag) {
  switch (tag) {
    case rtImage40B:
      return 0x400;
    case rtImage50B:
      return 0x500;
    default:
      return 0x550;
  }
}

AnsiString Tail(const AnsiString& s, size_t n) { return s.size() > n ? s.substr(s.size() - n) : s; }

}  // namespace

TBackupSecrets BackupSecretsOf(const TTagFileHeader& header) {
  const size_t width = IsGeneration4Header(header) ? 8 : 6;
  TBackupSecrets s;
  s.Protected = Word(header, kProtectedAt) != 0;
  s.HasId = Word(header, kIdFlagAt) == 1;
  s.Password = SecretText(header, kPasswordAt, width);
  s.Id = SecretText(header, kIdAt, width);
  s.Id.resize(width, ' ');
  return s;
}

uint16_t BackupProgramImage(const std::vector<TTagRecord>& records, uint8_t* image) {
  uint16_t version = 0;
  TSplitImageReader split;
  for (const TTagRecord& r : records) {
    if (r.Tag == rtProgramImage) {
      ReadProgramImageRecord(r.Payload.data(), r.Payload.size(), image);
      // Must follow the record's read, which could otherwise overwrite the fill. The mark bytes
      // lie below 0x8000, so the fill can't imitate them.
      std::memset(image + kOldImageSize, 0xFF, kProjectImageSize - kOldImageSize);
      const bool marked =
          std::all_of(image + kOldMarkFirst, image + kOldMarkLast + 1, [](uint8_t b) { return b == 0xFF; }) &&
          image[kOldMarkAt] == 0xFF;
      version = marked ? 0x290 : 0x300;
    } else if (IsSplitImageFirst(r.Tag)) {
      split.AddFirst(r.Payload.data(), r.Payload.size());
    } else if (IsSplitImageSecond(r.Tag) && split.AddSecond(r.Payload.data(), r.Payload.size(), image)) {
      // Set only once the second piece is accepted; with several programs in the records, the last
      // one decides the version.
      version = SplitVersion(r.Tag);
    }
  }
  return version;
}

AnsiString MakeKeyValue(uint32_t msOfDay, TCryptLib& cipher) {
  // At 12:34:56.789 the count is 45296789, giving "296789"; early in the day a shorter number is
  // used whole.
  cipher.SetPassword(Tail(Format("%u", msOfDay), kKeyDigits));
  return Tail(cipher.MakeCheckText(), kKeyDigits);
}

AnsiString MakeEncryptedPassword(const AnsiString& keyValue, const AnsiString& password, TCryptLib& cipher) {
  // An 8-character password with a 6-digit key value makes 14 characters, so the cut to 12 drops
  // the key value's last two.
  cipher.SetPassword((password + keyValue).substr(0, TCryptLib::kMaxPassword));
  return cipher.MakeCheckText().substr(0, kKeyDigits);
}

const char* PortRegister(int port) {
  static const char* const kRegisters[kPortCount] = {"R4050", "R4146", "R4158", "R4043", "R4044"};
  return port >= 0 && port < kPortCount ? kRegisters[port] : nullptr;
}

bool ModbusOnPort(uint16_t r4047, int port) {
  // 0x5506 has bits 1 and 2 set, so ports 1 and 2 give true. The range test comes before the
  // shift, which a negative port would make undefined.
  return (r4047 >> 8) == 0x55 && port >= 1 && port < kPortCount && (r4047 >> port & 1) != 0;
}

void TakeProgramImage(TTvPLC& plc, TProgramViews& views, const uint8_t* image, uint16_t osVersion,
                      uint16_t toolVersion) {
  views.CloseProgramViews();
  plc.ClearProgram();
  TPLCMem& m = *plc.ProjectMem;
  // Copies the full size whatever the layout, so the caller's buffer must hold all of it. Image
  // and versions are in place before the sections are rebuilt.
  std::memcpy(m.Image, image, kProjectImageSize);
  m.OSVersion = osVersion;
  m.ProjectFileVersion = toolVersion;
  plc.ImageToSections(nullptr, nullptr);
}
