/*
 * Maps the simulation settings to fixed byte offsets in their block and back. Two tables describe
 * the layout: one for the settings, one for the fields inside a server profile, which is used for
 * both profiles at different base offsets. PackSimSettings and UnpackSimSettings walk the same
 * tables, so a row's offset or width can't differ between them. Changing either one changes the
 * stored format. Numbers are range-checked on unpacking, not on packing.
 */
#include "link/core/SimSettingsLayout.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// A one-byte flag, a 32-bit number with its range, or a profile (see below).
struct SettingRow {
  uint16_t offset;
  // A row sets one of flag, number and profile and leaves the other two null; the loops test for
  // null to tell the kinds apart.
  bool TSimSettings::*flag;
  int32_t TSimSettings::*number;
  int32_t low, high, fallback;
  LinkIniInf TSimSettings::*profile;
};

// A profile's fields, from the profile's offset: texts of a width, numbers
// with their range.
struct ProfileRow {
  // Counted from the start of the profile: Station at 256 lies at block byte 270 for Serial (14 +
  // 256) and 530 for TcpServer (274 + 256).
  uint16_t offset;
  // Includes the closing zero byte, so a width of 16 keeps 15 bytes of text.
  uint16_t width;
  AnsiString LinkIniInf::*text;
  int32_t LinkIniInf::*number;
  int32_t low, high, fallback;
};

// The full int32_t range, which lets any stored number pass the check.
constexpr int32_t kAny = INT32_MIN, kAnyHigh = INT32_MAX;

// clang-format off
constexpr SettingRow kRows[] = {
  // offset  flag                          number                    low   high     default  profile
  {0,        &TSimSettings::ColdStart,     nullptr,                  0,    0,       0,       nullptr},
  {2,        nullptr,                      &TSimSettings::ScanType,  0,    2,       0,       nullptr},
  {6,        nullptr,                      &TSimSettings::ScanCount, kAny, kAnyHigh, 2,      nullptr},
  {10,       &TSimSettings::ServerOn,      nullptr,                  0,    0,       0,       nullptr},
  {11,       &TSimSettings::UseSerial,     nullptr,                  0,    0,       0,       nullptr},
  {12,       &TSimSettings::UseTcp,        nullptr,                  0,    0,       0,       nullptr},
  {14,       nullptr,                      nullptr,                  0,    0,       0,       &TSimSettings::Serial},
  {274,      nullptr,                      nullptr,                  0,    0,       0,       &TSimSettings::TcpServer},
};

// The fields follow one another without gaps, and the last one ends at 256 + 4 = 260, which
// kProfileSize must match.
constexpr ProfileRow kProfileRows[] = {
  // offset width text                    number                 low   high      default
  {0,      16,   &LinkIniInf::Name,       nullptr,               0,    0,        0},
  {16,     16,   &LinkIniInf::Type,       nullptr,               0,    0,        0},
  {32,     16,   &LinkIniInf::Address,    nullptr,               0,    0,        0},
  {48,     128,  &LinkIniInf::Reserved,   nullptr,               0,    0,        0},
  {176,    32,   &LinkIniInf::Aux0,       nullptr,               0,    0,        0},
  {208,    32,   &LinkIniInf::Aux1,       nullptr,               0,    0,        0},
  {240,    4,    nullptr,                 &LinkIniInf::ValueA,   kAny, kAnyHigh, 0},
  {244,    4,    nullptr,                 &LinkIniInf::ValueB,   0,    2,        0},
  {248,    4,    nullptr,                 &LinkIniInf::DataBits, 0,    3,        0},
  {252,    4,    nullptr,                 &LinkIniInf::StopBits, 0,    2,        0},
  {256,    4,    nullptr,                 &LinkIniInf::Station,  0,    255,      0},
};
// clang-format on

// The serial page's editor refuses a longer port name than the address field keeps.
static_assert(kProfileRows[2].text == &LinkIniInf::Address && kProfileRows[2].width == kSimAddressWidth);

// Also the distance between the two profiles: 14 + 260 = 274. A wider field would run into the
// next profile.
constexpr size_t kProfileSize = 260;
static_assert(274 + kProfileSize <= 534, "the TCP-server profile ends before the breakpoint fields");

// Writes the low byte first whatever the host's byte order. The unsigned cast makes shifting a
// negative number well defined: -1 is stored as four 0xFF bytes.
void Put32(uint8_t* p, int32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(uint32_t(v) >> (8 * i));
}
// The top byte is widened to unsigned before the shift, so a value of 0x80 or more doesn't shift
// into the sign bit of an int.
int32_t Get32(const uint8_t* p) { return int32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24); }

// An out-of-range value becomes the fallback, not the nearest limit: a ScanType of 7 gives 0, not
// 2.
int32_t Clamped(int32_t v, int32_t low, int32_t high, int32_t fallback) {
  return v < low || v > high ? fallback : v;
}

// Writes no closing zero; it relies on the block having been zeroed and on the cut leaving at
// least one byte of the field free.
void PutText(uint8_t* p, size_t width, const AnsiString& text) {
  const AnsiString cut = CutGbkText(text, width);
  std::memcpy(p, cut.data(), cut.size());
}

AnsiString GetText(const uint8_t* p, size_t width) {
  // The search stops at the field's end, so a text without a closing zero takes the full width and
  // doesn't run into the next field.
  const size_t n = size_t(std::find(p, p + width, uint8_t(0)) - p);
  return AnsiString(reinterpret_cast<const char*>(p), n);
}

}  // namespace

AnsiString CutGbkText(const AnsiString& text, size_t width) {
  // Keeps a byte for the closing zero; the test stops width 0 from wrapping round to a huge size.
  const size_t room = width > 0 ? width - 1 : 0;
  size_t at = 0;
  while (at < text.size()) {
    // A byte from 0x81 up takes the next byte with it, so a cut never splits a pair. With width 4
    // there is room for 3 bytes, and two double-byte characters are cut to the first. Such a byte
    // at the very end of the text counts as one.
    const size_t step = uint8_t(text[at]) >= 0x81 && at + 1 < text.size() ? 2 : 1;
    if (at + step > room) break;
    at += step;
  }
  return text.substr(0, at);
}

void PackSimSettings(TSimSettings& s) {
  // Clears old text left behind shorter new text, and also the bytes no row covers, such as those
  // from 534 on. Changed isn't set here.
  s.Block.fill(0);
  uint8_t* block = s.Block.data();
  for (const SettingRow& r : kRows) {
    if (r.flag) block[r.offset] = s.*r.flag ? 1 : 0;
    if (r.number) Put32(block + r.offset, s.*r.number);
    if (!r.profile) continue;
    const LinkIniInf& p = s.*r.profile;
    for (const ProfileRow& f : kProfileRows) {
      if (f.text) PutText(block + r.offset + f.offset, f.width, p.*f.text);
      if (f.number) Put32(block + r.offset + f.offset, p.*f.number);
    }
  }
}

// Doesn't look at Loaded: unpacking a zeroed block turns UseSerial off and sets ScanCount to 0,
// replacing the defaults of the struct.
void UnpackSimSettings(TSimSettings& s) {
  const uint8_t* block = s.Block.data();
  for (const SettingRow& r : kRows) {
    if (r.flag) s.*r.flag = block[r.offset] != 0;
    if (r.number) s.*r.number = Clamped(Get32(block + r.offset), r.low, r.high, r.fallback);
    if (!r.profile) continue;
    LinkIniInf& p = s.*r.profile;
    for (const ProfileRow& f : kProfileRows) {
      if (f.text) p.*f.text = GetText(block + r.offset + f.offset, f.width);
      if (f.number) p.*f.number = Clamped(Get32(block + r.offset + f.offset), f.low, f.high, f.fallback);
    }
  }
}

LinkIniInf TSimSettings::DefaultSerialServer() {
  LinkIniInf p;
  p.Type = kLinkTypeSerial;
  p.Address = "COM1";
  p.ValueA = 9600;
  // Parity and data bits are stored as indexes: 2 is even parity here, and DataBits 2 means seven
  // bits.
  p.ValueB = 2;
  p.DataBits = 2;
  p.StopBits = 0;
  p.Station = 1;
  return p;
}

LinkIniInf TSimSettings::DefaultTcpServer() {
  LinkIniInf p;
  p.Type = kLinkTypeTcpServer;
  // ValueA holds the TCP port in this profile and the baud rate in the serial one, so its table
  // row can't have a narrow range.
  p.ValueA = 500;
  p.Station = 1;
  return p;
}
