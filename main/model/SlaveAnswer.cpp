#include "model/SlaveAnswer.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <iterator>
#include <vector>

#include "model/LinkFrame.h"
#include "simvane/Simvane.h"
#include "tvutil/OperandRef.h"

namespace {

constexpr uint32_t kBitCount = 4096;  // element addresses of the bit map
constexpr size_t kDataStart = 5;
constexpr size_t kCountAt = 5, kListAt = 7;
constexpr int kRefCapacity = 10;

// A register area of the image.
struct Region {
  uint32_t offset;
  uint32_t words;
};
// R0-R4167 lie back to back (R3840 follows R3839 at 0x2000).
constexpr Region kRegionR{simvane::kRegR0, 4168}, kRegionR5000{simvane::kRegR5000, 3072},
    kRegionD{simvane::kRegD0, 4096}, kRegionT{simvane::kRegT0, 256}, kRegionC{simvane::kRegC0, 200},
    kRegionC32{simvane::kRegC200, 112}, kRegionF{simvane::kRegF0, 8192};

// Where a run of a request lies. Bits: bit `first` of the bit map at
// `offset`, `limit` bits in it. Values: the first at `offset`, `stride` bytes
// apart, `bytes` (2 or 4) each, `limit` of them from the first.
struct Target {
  enum Kind : uint8_t { None, Bits, Values } kind = None;
  uint32_t offset = 0, first = 0, limit = 0, stride = 0, bytes = 0;
  bool hasFlags = false;  // the discrete bit map, with its disable flags
};

// The element address of a kind's element 0 in the bit map; -1 for kinds without one.
int BitBase(unsigned char t) {
  switch (t) {
    case otX:
    case otWX:
    case otDWX:
      return int(simvane::kBitX0);
    case otY:
    case otWY:
    case otDWY:
      return int(simvane::kBitY0);
    case otTC:
      return int(simvane::kBitT0);
    case otCC:
      return int(simvane::kBitC0);
    case otS:
    case otWS:
    case otDWS:
      return int(simvane::kBitS0);
    case otM:
    case otM2:
    case otWM:
    case otDWM:
      return int(simvane::kBitM0);
    default:
      return -1;
  }
}

bool IsWordGroup(unsigned char t) { return t >= otWX && t <= otWS; }
bool IsDoubleGroup(unsigned char t) { return t >= otDWX && t <= otDWS; }
bool IsPair(unsigned char t) { return t == otDR || t == otDD || t == otDF; }

// The register area of a kind and the word index of element n in it.
bool RegisterPlace(unsigned char t, uint32_t n, Region& region, uint32_t& index) {
  switch (t) {
    case otR:
    case otR3840:
    case otR3904:
    case otR3968:
      region = kRegionR, index = n;
      return true;
    case otR5000:
      region = kRegionR5000, index = n - 5000;
      return true;
    case otDR:
      if (n >= 5000)
        region = kRegionR5000, index = n - 5000;
      else
        region = kRegionR, index = n;
      return true;
    case otD:
    case otDD:
      region = kRegionD, index = n;
      return true;
    case otTV:
      region = kRegionT, index = n;
      return true;
    case otCV:
      region = kRegionC, index = n;
      return true;
    case otC32:
      region = kRegionC32, index = 2 * (n - 200);
      return true;
    case otF:
    case otDF:
      region = kRegionF, index = n;
      return true;
    default:
      return false;
  }
}

// Element n of kind t read as bits: discrete elements and word groups in the
// bit map, register areas as a bit map of their own from their start.
Target BitTarget(unsigned char t, uint32_t n) {
  Target r;
  if (const int base = BitBase(t); base >= 0) {
    r.kind = Target::Bits;
    r.first = n + uint32_t(base);
    r.limit = kBitCount;
    r.hasFlags = true;
    return r;
  }
  Region region{};
  uint32_t index = 0;
  if (!RegisterPlace(t, n, region, index)) return r;
  r.kind = Target::Bits;
  r.offset = region.offset;
  r.first = t == otC32 ? n - 200 : index;
  r.limit = region.words * 16;
  return r;
}

// Element n of kind t read as values of 16 bits, or 32 with is32.
Target ValueTarget(unsigned char t, uint32_t n, bool is32) {
  Target r;
  r.kind = Target::Values;
  r.bytes = is32 ? 4 : 2;
  if (IsWordGroup(t) || IsDoubleGroup(t)) {
    if (IsDoubleGroup(t) != is32) return {};
    const uint32_t a = n + uint32_t(BitBase(t));
    r.offset = a / 8;
    r.stride = r.bytes;
    r.limit = (kBitCount - a) / (8 * r.bytes);
    return r;
  }
  Region region{};
  uint32_t index = 0;
  if (!RegisterPlace(t, n, region, index)) return {};
  r.offset = region.offset + 2 * index;
  if (t == otC32) {
    // A 16-bit form of a 32-bit counter takes its low word.
    r.stride = 4;
    r.limit = (region.words - index) / 2;
    return r;
  }
  if (IsPair(t) != is32) return {};
  r.stride = r.bytes;
  r.limit = (region.words - index) * 2 / r.bytes;
  return r;
}

bool IsAlnum(uint8_t c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char Up(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

int HexDigit(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A reference read from the request: its kind, number and width.
struct Ref {
  unsigned char type = 0;
  uint32_t number = 0;
  int width = 0;
  bool is32 = false;
};

// A 5-character reference beginning with T or C names the contact,
// whatever kind its digits parse to.
void ContactOverride(char first, Ref& r) {
  if (first == 'T') r.type = otTC;
  if (first == 'C') r.type = otCC;
}

// The request as the commands read it: data up to `end` (the checksum).
class Request {
 public:
  Request(const uint8_t* frame, size_t end, uint8_t* image) : f_(frame), end_(end), img_(image) {}

  int Command() const { return link_frame::HexByteAt(f_, end_, 3); }
  int Count() const { return link_frame::HexByteAt(f_, end_, kCountAt); }
  bool Has(size_t at, size_t n) const { return at <= end_ && end_ - at >= n; }
  uint8_t At(size_t at) const { return f_[at]; }

  // The 5 characters at `at` as they stand.
  bool PlainRef(size_t at, Ref& r) const {
    if (!Has(at, 5)) return false;
    char text[6] = {};
    for (size_t i = 0; i < 5; ++i) {
      if (!IsAlnum(f_[at + i])) return false;
      text[i] = char(f_[at + i]);
    }
    if (!StrToType(text, r.type, r.number)) return false;
    r.width = 5;
    ContactOverride(Up(text[0]), r);
    return true;
  }

  // A public reference at `at` through SlaveParseRef.
  bool PublicRef(size_t at, Ref& r) const {
    if (!Has(at, 1)) return false;
    char raw[8] = {};
    const size_t avail = std::min<size_t>(7, end_ - at);
    std::memcpy(raw, f_ + at, avail);
    char text[kRefCapacity];
    bool isRegister = false;
    SlaveParseRef(raw, r.width, kRefCapacity, text, isRegister, r.is32);
    if (size_t(r.width) > avail) return false;
    for (int i = 0; i < r.width; ++i)
      if (!IsAlnum(uint8_t(raw[i]))) return false;
    const char first = Up(raw[0]);
    // The rewrite puts D over the first digit: T1000 would read as T0.
    if (r.width == 5 && (first == 'T' || first == 'C') && raw[1] != '0') return false;
    if (!StrToType(text, r.type, r.number)) return false;
    if (r.width == 5) ContactOverride(first, r);
    return true;
  }

  // `digits` hex digits at `at`; false when absent or not hex.
  bool Hex(size_t at, int digits, uint32_t& value) const {
    if (!Has(at, size_t(digits))) return false;
    value = 0;
    for (int i = 0; i < digits; ++i) {
      const int d = HexDigit(f_[at + size_t(i)]);
      if (d < 0) return false;
      value = value << 4 | uint32_t(d);
    }
    return true;
  }

  bool Bit(uint32_t offset, uint32_t bit) const { return (img_[offset + bit / 8] >> (bit % 8) & 1) != 0; }
  void SetBit(uint32_t offset, uint32_t bit, bool on) {
    uint8_t& b = img_[offset + bit / 8];
    const uint8_t mask = uint8_t(1u << (bit % 8));
    b = on ? uint8_t(b | mask) : uint8_t(b & ~mask);
  }
  uint32_t Value(const Target& t, uint32_t k) const {
    const uint8_t* p = img_ + t.offset + k * t.stride;
    uint32_t v = uint32_t(p[0] | p[1] << 8);
    if (t.bytes == 4) v |= uint32_t(p[2] | p[3] << 8) << 16;
    return v;
  }
  void SetValue(const Target& t, uint32_t k, uint32_t v) {
    uint8_t* p = img_ + t.offset + k * t.stride;
    for (uint32_t i = 0; i < t.bytes; ++i) p[i] = uint8_t(v >> (8 * i));
  }

 private:
  const uint8_t* f_;
  size_t end_;
  uint8_t* img_;
};

void AppendHex(std::string& out, uint32_t value, uint32_t bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  for (int shift = int(bytes) * 8 - 4; shift >= 0; shift -= 4) out += kHex[(value >> shift) & 15];
}

TSlaveResult BitControl(Request& q) {
  Ref r;
  if (!q.PlainRef(kDataStart + 1, r)) return srFormatError;
  const Target t = BitTarget(r.type, r.number);
  if (t.kind == Target::None) return srFormatError;
  switch (q.At(kDataStart)) {
    case '1':
    case '2':
      if (!t.hasFlags) return srFormatError;
      q.SetBit(simvane::kDisableFlags, t.first, q.At(kDataStart) == '1');
      return srAnswered;
    case '3':
    case '4':
      q.SetBit(t.offset, t.first, q.At(kDataStart) == '3');
      return srAnswered;
    default:
      return srFormatError;
  }
}

// 0x43, 0x44 and 0x45: a run of bits.
TSlaveResult BitRun(Request& q, int command, std::string& data) {
  const int count = q.Count();
  if (count < 0) return srFormatError;
  Ref r;
  if (!q.PlainRef(kListAt, r)) return srAddressError;
  const Target t = BitTarget(r.type, r.number);
  if (t.kind == Target::None || t.first + uint32_t(count) > t.limit) return srAddressError;
  if (command == pubReadDisableFlags) {
    if (!t.hasFlags) return srAddressError;
    for (int k = 0; k < count; ++k) data += q.Bit(simvane::kDisableFlags, t.first + uint32_t(k)) ? '1' : '0';
    return srAnswered;
  }
  if (command == pubReadBits) {
    for (int k = 0; k < count; ++k) data += q.Bit(t.offset, t.first + uint32_t(k)) ? '1' : '0';
    return srAnswered;
  }
  const size_t values = kListAt + 5;
  if (!q.Has(values, size_t(count))) return srFormatError;
  for (int k = 0; k < count; ++k) q.SetBit(t.offset, t.first + uint32_t(k), q.At(values + size_t(k)) == '1');
  return srAnswered;
}

// 0x46 and 0x47: a run of values.
TSlaveResult ValueRun(Request& q, int command, std::string& data) {
  const int count = q.Count();
  if (count < 0) return srFormatError;
  Ref r;
  if (!q.PublicRef(kListAt, r)) return srAddressError;
  const Target t = ValueTarget(r.type, r.number, r.is32);
  if (t.kind == Target::None || uint32_t(count) > t.limit) return srAddressError;
  if (command == pubReadRegisters) {
    for (int k = 0; k < count; ++k) AppendHex(data, q.Value(t, uint32_t(k)), t.bytes);
    return srAnswered;
  }
  const int digits = int(t.bytes) * 2;
  const size_t first = kListAt + size_t(r.width);
  std::vector<uint32_t> values(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k)
    if (!q.Hex(first + size_t(k * digits), digits, values[size_t(k)])) return srFormatError;
  for (int k = 0; k < count; ++k) q.SetValue(t, uint32_t(k), values[size_t(k)]);
  return srAnswered;
}

// 0x48 and 0x49: single elements of mixed widths, back to back.
TSlaveResult Mixed(Request& q, int command, std::string& data) {
  const int count = q.Count();
  if (count < 0) return srFormatError;
  size_t at = kListAt;
  const bool write = command == pubWriteMixed;
  for (int k = 0; k < count; ++k) {
    Ref r;
    if (!q.PublicRef(at, r)) return srAddressError;
    at += size_t(r.width);
    const Target t = r.width == 5 ? BitTarget(r.type, r.number) : ValueTarget(r.type, r.number, r.is32);
    if (t.kind == Target::None || (t.kind == Target::Bits ? t.first >= t.limit : t.limit < 1))
      return srAddressError;
    if (t.kind == Target::Bits) {
      if (!write) {
        data += q.Bit(t.offset, t.first) ? '1' : '0';
        continue;
      }
      if (!q.Has(at, 1)) return srFormatError;
      q.SetBit(t.offset, t.first, q.At(at) == '1');
      at += 1;
      continue;
    }
    if (!write) {
      AppendHex(data, q.Value(t, 0), t.bytes);
      continue;
    }
    uint32_t v = 0;
    if (!q.Hex(at, int(t.bytes) * 2, v)) return srFormatError;
    q.SetValue(t, 0, v);
    at += t.bytes * 2;
  }
  return srAnswered;
}

}  // namespace

const char* SlaveResultText(TSlaveResult result) {
  static const char* const kTexts[] = {"", "CheckSum Error", "Format Error", "Address Error",
                                       "Didn't Support this Command"};
  static_assert(std::size(kTexts) == srUnsupported + 1);
  return result <= srUnsupported ? kTexts[result] : "";
}

int SlaveParseRef(const char* text, int& width, int capacity, char* out, bool& isRegister, bool& is32) {
  assert(capacity >= 8);
  const char c0 = Up(text[0]), c1 = Up(text[1]), c2 = Up(text[2]);
  enum class Form { Plain, Counter32, TimerValue, CounterValue, Contact } form = Form::Plain;
  if (c0 == 'D') {
    width = c1 >= '0' && c1 <= '9' ? 6 : 7;
    if (width == 7 && c1 == 'R' && c2 == 'C') form = Form::Counter32;
  } else if (c0 == 'W') {
    width = 6;
  } else if (c0 == 'R') {
    width = 6;
    if (c1 == 'T') form = Form::TimerValue;
    if (c1 == 'C') form = Form::CounterValue;
  } else {
    width = 5;
    if (c0 == 'T' || c0 == 'C') form = Form::Contact;
  }
  std::memset(out, 0, size_t(capacity));
  std::memcpy(out, text, size_t(std::min(width, capacity - 1)));
  isRegister = width >= 6;
  is32 = width == 7;
  switch (form) {
    case Form::Counter32:  // DRC0201 -> CR0201
      out[0] = 'C', out[1] = 'R';
      std::memmove(out + 2, out + 3, 4);
      out[6] = 0;
      break;
    case Form::TimerValue:  // RT0005 -> TR0005
      out[0] = 'T', out[1] = 'R';
      break;
    case Form::CounterValue:  // RC0005 -> CR0005
      out[0] = 'C', out[1] = 'R';
      break;
    case Form::Contact:  // T0012 -> TD012
      out[1] = 'D';
      break;
    case Form::Plain:
      break;
  }
  return 0;
}

TSlaveResult AnswerPublicRequest(const uint8_t* frame, size_t length, uint8_t* image, std::string& body) {
  body.clear();
  if (frame == nullptr || !link_frame::CheckFrame(frame, length)) return srChecksumError;
  Request q(frame, length - 3, image);
  const int command = q.Command();
  if (command < pubBitControl || command > pubWriteMixed) return srUnsupported;
  std::string data;
  TSlaveResult result = srUnsupported;
  switch (command) {
    case pubBitControl:
      result = BitControl(q);
      break;
    case pubReadDisableFlags:
    case pubReadBits:
    case pubWriteBits:
      result = BitRun(q, command, data);
      break;
    case pubReadRegisters:
    case pubWriteRegisters:
      result = ValueRun(q, command, data);
      break;
    default:
      result = Mixed(q, command, data);
      break;
  }
  if (result != srAnswered) return result;
  // The framing step takes no longer body: such an answer is refused, not sent.
  if (3 + data.size() > link_frame::kMaxBody) return srFormatError;
  body.assign(reinterpret_cast<const char*>(frame) + 3, 2);
  body += '0';
  body += data;
  return srAnswered;
}
