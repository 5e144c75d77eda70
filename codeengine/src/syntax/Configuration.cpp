// The I/O configuration bytes as the version checks read and normalise them.
#include "syntax/Configuration.h"

#include "check/Findings.h"
#include "frame/EngineParams.h"
#include "frame/Workspace.h"
#include "image/ImageHeader.h"
#include "syntax/ProgramFindings.h"

namespace quillcore {

namespace {

// Judges the 16 input bytes and a few settings of a program image against the controller model and
// OS version, and rewrites the old layout's extended configuration to suit a program version.
// Small bit tests classify one byte; ReadOldConfiguration folds them into flags, which
// NormaliseOldConfiguration and ConfigurationFindings go by. gEngineParams.ladVersion picks the
// layout: up to 1 the flags are used, above that InputBytes copies the bytes out to be tested
// singly. Findings go to an array of the caller's, while the rewrite changes the image itself and
// records its corrections in ws.check.
constexpr int kInputs = 8;
// 0xFF and 0 are different states: in the old layout's high input bytes, 0 means the extended
// configuration is present but not in use, 0xFF that the byte adds nothing.
constexpr uint8_t kUnused = 0xFF;
// V4.0 layout: inputs X7 down to X0, X15 down to X8, and settings of later OS versions.
constexpr int kV4InputsLow = 464;
constexpr int kV4InputsHigh = 412;
constexpr int kV4Setting568[2] = {254, 255};
constexpr int kV4SettingStrict[2] = {294, 295};

constexpr const char* kCheckVer = "Check_Ver:";
constexpr const char* kCheckModel = "Check_Model:MA";
constexpr const char* kOsVer = "OS_VER:   ";
constexpr const char* kIoConfiguration = "IO_Configration";

constexpr int Group(uint8_t b) { return (b >> 3) & 7; }
constexpr int Mode(uint8_t b) { return b & 7; }

// An X7-X0 byte in a mode of the V3.0 generation: bit 7 with bits 0-1, or a counter group
// (2, 3) with mode 1 or 2.
constexpr bool V3Mode(uint8_t b) {
  // 0x81 passes and 0x80 does not. Without bit 7 the group decides: 0x11 is group 2 with mode 1
  // and passes, 0x14 is group 2 with mode 4 and fails.
  if (b & 0x80) return (b & 0x03) != 0;
  return (Group(b) == 2 || Group(b) == 3) && (Mode(b) == 1 || Mode(b) == 2);
}

// A setting an MA model takes: none, 16-31 with mode 1-6, 80-95 with mode 1-2.
constexpr bool MaInput(uint8_t b) {
  if (b == 0) return true;
  if (b >= 16 && b <= 31) return Mode(b) >= 1 && Mode(b) <= 6;
  if (b >= 80 && b <= 95) return Mode(b) >= 1 && Mode(b) <= 2;
  return false;
}

// A V4.0 input byte no controller takes.
constexpr bool InvalidInput(uint8_t b) {
  if (b == kUnused) return false;
  if (b & 0x80) return Mode(b) > 2;
  if (b & 0x40) return Mode(b) == 0 || Mode(b) > 2;
  return Mode(b) == 0 || Mode(b) > 6;
}

// The 16 input bytes: X7 down to X0, then X15 down to X8.
void InputBytes(const Workspace& ws, uint8_t* out) {
  const bool v4 = gEngineParams.ladVersion == 3;
  const int low = v4 ? kV4InputsLow : kOldInputsLow;
  const int high = v4 ? kV4InputsHigh : kOldInputsHigh;
  for (int i = 0; i < kInputs; ++i) {
    out[i] = ws.image.bytes[low + i];
    // X7 lands at index 0, X0 at 7, X15 at 8 and X8 at 15, so out needs room for 16 bytes.
    out[kInputs + i] = ws.image.bytes[high + i];
  }
}

bool AnyInvalidInput(const uint8_t* bytes) {
  for (int i = 0; i < 2 * kInputs; ++i)
    if (InvalidInput(bytes[i])) return true;
  return false;
}

// OS 0x500-0x50F and 0x550-0x55F with strictOS: inputs X4-X15 in bit-7 modes or without
// bit 5, counter groups, and the settings at 294-295 are beyond the controller.
bool StrictSettingsBeyond(const Workspace& ws, const uint8_t* bytes, uint16_t os) {
  if (!gEngineParams.strictOS) return false;
  if (!((os >= 0x500 && os <= 0x50F) || (os >= 0x550 && os <= 0x55F))) return false;
  for (int i = 0; i < 2 * kInputs; ++i) {
    const uint8_t b = bytes[i];
    if (b == kUnused) continue;
    const bool x4to15 = i < 4 || i >= kInputs;  // X7-X4 and X15-X8
    if (x4to15 && ((b & 0x80) || !(b & 0x20))) return true;
    // Groups 2 and 3 have bit 5 clear, so on X4-X15 the test above has already caught them; this
    // one matters for X0-X3.
    if (Group(b) == 2 || Group(b) == 3) return true;
  }
  return ws.image.bytes[kV4SettingStrict[0]] != kUnused || ws.image.bytes[kV4SettingStrict[1]] != kUnused;
}

bool Setting568(const Workspace& ws, uint16_t os) {
  if (os < 0x550 || os > 0x567) return false;
  return ws.image.bytes[kV4Setting568[0]] != kUnused || ws.image.bytes[kV4Setting568[1]] != kUnused;
}

bool AlreadyStored(const CheckState& check, int number) {
  for (int i = 0; i < check.count; ++i)
    if (FindingNumber(check.findings[i]) == number) return true;
  return false;
}

}  // namespace

OldConfiguration ReadOldConfiguration(const CodeImage& image) {
  const uint8_t* img = image.bytes;
  OldConfiguration c;
  c.station = img[kOldStation] != kUnused;
  for (int i = 0; i < kInputs; ++i) {
    const uint8_t low = img[kOldInputsLow + i];
    const uint8_t high = img[kOldInputsHigh + i];
    if (V3Mode(low)) c.v3Mode = true;
    if (!MaInput(low)) c.mcInput = true;
    if (high != kUnused) c.present = true;
    if (high != kUnused && high != 0) c.set = true;
  }
  for (int offset : kOldExtraBytes) {
    const uint8_t b = img[offset];
    if (b != kUnused) c.present = true;
    // In the first extra byte only the low six bits count as use: 0x7F there makes the
    // configuration present but not set.
    const bool used = offset == kOldExtraBytes[0] ? (b & 0x3F) != 0x3F : b != kUnused;
    if (used) c.set = true;
  }
  return c;
}

void NormaliseLowInputs(CodeImage& image) {
  for (int i = 0; i < kInputs; ++i) {
    uint8_t& b = image.bytes[kOldInputsLow + i];
    // V3Mode is also true for these bytes, so this test must come first: 0x83 becomes 0x80 and
    // keeps bit 7, while 0x11 goes on to the next branch and becomes 0.
    if ((b & 0x80) && (b & 0x03))
      b = static_cast<uint8_t>(b & ~0x03);
    else if (V3Mode(b))
      b = 0;
  }
}

bool NormaliseOldConfiguration(Workspace& ws, uint16_t version) {
  const OldConfiguration c = ReadOldConfiguration(ws.image);
  uint8_t* img = ws.image.bytes;
  if (version < 0x300 && c.present && !c.set) {
    NormaliseLowInputs(ws.image);
    for (int i = 0; i < kInputs; ++i) img[kOldInputsHigh + i] = kUnused;
  } else if (version >= 0x300 && !c.present) {
    for (int i = 0; i < kInputs; ++i) img[kOldInputsHigh + i] = 0;
  } else {
    return false;
  }
  // Either rewrite ends the state that called for it, since all 0xFF reads back as not present and
  // zeros as present but not set. A second call with the same version therefore changes nothing.
  for (int offset : kOldExtraBytes) img[offset] = kUnused;
  for (int i = 0; i < kInputs; ++i) {
    AddImageCorrection(ws.check, uint16_t(kOldInputsLow + i), img[kOldInputsLow + i]);
    AddImageCorrection(ws.check, uint16_t(kOldInputsHigh + i), img[kOldInputsHigh + i]);
  }
  for (int offset : kOldExtraBytes) AddImageCorrection(ws.check, uint16_t(offset), img[offset]);
  return true;
}

int ConfigurationFindings(Workspace& ws, uint16_t target, ConfigFinding* out) {
  int n = 0;
  auto add = [&](int number, const char* column, uint16_t columnVersion, uint16_t tail) {
    if (n < kMaxConfigFindings) out[n++] = {number, column, columnVersion, tail};
  };
  const EngineParams& e = gEngineParams;
  if (e.ladVersion <= 1) {
    const OldConfiguration c = ReadOldConfiguration(ws.image);
    if (c.station && target < 0x300) add(pfStationVersion, kCheckVer, target, 0x300);
    if (e.newCoding) {
      // With a V3.0 counter mode in X7-X0 and target 0x200, needed is 0x300 and the finding
      // carries both versions; without such a mode or a used extension, 0x200 is enough.
      const uint16_t needed = (c.v3Mode || c.set) ? 0x300 : 0x200;
      if (target < needed) add(pfConfigurationVersion, kCheckVer, target, needed);
    }
    if ((c.mcInput || c.set) && !e.isMC) add(pfConfigurationNeedsMc, kCheckModel, 0, 0);
    // The prescan records this one when it ran first.
    if (!e.newCoding && e.needsMC && !AlreadyStored(ws.check, pfOldCodingNeedsMc))
      add(pfOldCodingNeedsMc, "", 0, 0);
    return n;
  }
  uint8_t bytes[2 * kInputs];
  InputBytes(ws, bytes);
  if (target < 0x500) {
    if (AnyInvalidInput(bytes)) add(pfConfigurationNeedsMc, kIoConfiguration, 0, 0);
    return n;
  }
  if (e.ladVersion != 3) return n;
  // A setting found here ends the check, so the input bytes are not judged as well and one finding
  // is the result.
  if (Setting568(ws, target)) {
    add(pfNewerOs, kOsVer, 0x568, 0);
    return n;
  }
  if (AnyInvalidInput(bytes) || StrictSettingsBeyond(ws, bytes, target))
    add(pfNotOnModel, kIoConfiguration, 0, 0);
  return n;
}

bool ConfigurationBeyondOs(Workspace& ws, uint16_t os) {
  if (gEngineParams.ladVersion != 3 || os < 0x500) return false;
  ConfigFinding found[kMaxConfigFindings];
  return ConfigurationFindings(ws, os, found) > 0;
}

}  // namespace quillcore
