/*
 * Handles the diagnosis page's references from typed text to stored word. ExpandDiagToken splits a
 * token, parses its ends with ParseDiagRef and lists the places in the spelling of FormatDiagRef.
 * For the two address kinds the body functions build the request text, DiagReplyWord takes the
 * word out of the answer, and StoreDiagWord puts a word into a byte image. Words travel high byte
 * first but are stored low byte first.
 */
#include "monitor/core/DiagRefs.h"

#include <cctype>

#include "model/LinkFrame.h"
#include "monitor/core/RefEntry.h"
#include "tvutil/OperandRef.h"

namespace {

constexpr size_t kMaxHexDigits = 4;
// Eight digits are also the most that the 32-bit hex sum in ParseDiagRef can hold without
// overflow.
constexpr size_t kMaxDigitsRead = 8;
constexpr unsigned kFirstPlainCpu = 1024;  // from this CPU type on the address goes as it is
constexpr uint16_t kOldCpuMark = 0x8000;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Below the limit the top bit is set, so 1234 hex goes out as 9234; an address that already has
// that bit is unchanged.
uint16_t WireAddress(uint16_t address, unsigned cpuType) {
  return cpuType < kFirstPlainCpu ? uint16_t(address | kOldCpuMark) : address;
}

}  // namespace

// Sums the digits both as decimal and as hex, because a trailing R is only seen at the end. With a
// leading R the decimal sum counts and must equal kDiagRegister; otherwise the hex sum does, so
// "10R" is dkAddrR with address 16. A lone "R" has no digits and fails here.
std::optional<TDiagRef> ParseDiagRef(const AnsiString& text) {
  if (text.empty()) return {};
  bool leadingR = false, trailingR = false;
  uint32_t decimal = 0, hex = 0;
  size_t digits = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == 'R' || c == 'r') {
      if (i == 0)
        leadingR = true;
      else if (i + 1 == text.size())
        trailingR = true;
      else
        return {};
      continue;
    }
    const int d = HexDigit(c);
    // A letter digit only spells an address; past the longest number
    // nothing more is read.
    if (d < 0 || (leadingR && d > 9) || ++digits > kMaxDigitsRead) return {};
    hex = hex * 16 + uint32_t(d);
    decimal = decimal * 10 + uint32_t(d);
  }
  if (digits == 0) return {};
  if (leadingR) {
    if (trailingR || decimal != kDiagRegister) return {};
    return TDiagRef{dkR4042, kDiagRegister};
  }
  if (digits > kMaxHexDigits) return {};
  return TDiagRef{trailingR ? uint8_t(dkAddrR) : uint8_t(dkAddr), uint16_t(hex)};
}

AnsiString FormatDiagRef(uint8_t kind, uint32_t number) {
  switch (kind) {
    case dkR4042:
      return Format("R%u", number);
    case dkAddr:
      return Format("%X", number);
    case dkAddrR:
      return Format("%XR", number);
    case otConst: {
      char text[32] = {};
      return TypeToStr(text, otConst, number) ? AnsiString(text) : AnsiString("?");
    }
    default:
      return "?";
  }
}

// A lone R stands for R4042 and is replaced before splitting. Ok stays false, with no references,
// whenever an end cannot be parsed.
TDiagToken ExpandDiagToken(const AnsiString& token) {
  TDiagToken out;
  const std::vector<AnsiString> parts =
      SplitRefRange(token == "R" || token == "r" ? AnsiString("R4042") : token);
  if (parts.empty()) return out;
  const std::optional<TDiagRef> first = ParseDiagRef(parts[0]);
  if (!first) return out;
  if (parts.size() == 1) {
    out.Refs.push_back(FormatDiagRef(first->Kind, first->Number));
    out.Ok = true;
    return out;
  }
  const std::optional<TDiagRef> last = ParseDiagRef(parts[1]);
  if (!last) return out;
  if (first->Kind == dkR4042) {
    if (last->Kind != dkR4042) return out;
    out.Refs.push_back(FormatDiagRef(dkR4042, kDiagRegister));
    out.Ok = true;
    return out;
  }
  // Addresses count bytes and a place is a word, hence steps of 2 in either direction: 10 to 15
  // hex gives 10, 12, 14. Signed numbers let a descending range to 0 step to -2 and end instead of
  // wrapping. A range longer than kDiagPlaces is cut off and still counts as Ok.
  const int32_t from = first->Number, to = last->Number;
  const int32_t step = to >= from ? 2 : -2;
  for (int32_t a = from; step > 0 ? a <= to : a >= to; a += step) {
    if (out.Refs.size() == kDiagPlaces) break;
    out.Refs.push_back(FormatDiagRef(first->Kind, uint32_t(a)));
  }
  out.Ok = true;
  return out;
}

// An empty body means the kind has no such request, as for dkR4042. Address 1234 hex of kind
// dkAddr gives "0192340000" below CPU type 1024 and "0112340000" from there on.
AnsiString DiagReadBody(uint8_t kind, uint16_t address, unsigned cpuType) {
  if (kind != dkAddr && kind != dkAddrR) return {};
  return Format("%02X%04X0000", kind == dkAddr ? 0x01 : 0x05, WireAddress(address, cpuType));
}

AnsiString DiagWriteBody(uint8_t kind, uint16_t address, uint16_t value, unsigned cpuType) {
  if (kind != dkAddr && kind != dkAddrR) return {};
  return Format("%02X%04X%02X%02X", kind == dkAddr ? 0x03 : 0x07, WireAddress(address, cpuType), value >> 8,
                value & 0xFF);
}

// Each byte is two hex characters, so the low one starts two further on. A negative result for
// either half gives nullopt rather than half a word.
std::optional<uint16_t> DiagReplyWord(const AnsiString& frame) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(frame.data());
  const int high = link_frame::HexByteAt(bytes, frame.size(), link_frame::kReplyData);
  const int low = link_frame::HexByteAt(bytes, frame.size(), link_frame::kReplyData + 2);
  if (high < 0 || low < 0) return {};
  return uint16_t(high << 8 | low);
}

// Each byte is checked against the image's end on its own, so a word at the last byte stores only
// its low half. 1234 hex at address 16 puts 34 at 16 and 12 at 17. The result is true only if a
// byte really changed.
bool StoreDiagWord(uint8_t* image, size_t imageSize, uint16_t address, uint16_t value) {
  bool changed = false;
  auto store = [&](size_t at, uint8_t byte) {
    if (at >= imageSize || image[at] == byte) return;
    image[at] = byte;
    changed = true;
  };
  store(address, uint8_t(value));
  store(size_t(address) + 1, uint8_t(value >> 8));
  return changed;
}
