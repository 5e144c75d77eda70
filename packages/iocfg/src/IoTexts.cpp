// Texts of the definition bytes, rows of the interface-usage list and the
// item lists of the counter parameter boxes.
#include <algorithm>
#include <cstring>

#include "IoStrings.h"
#include "platform/StringList.h"
#include "platform/StringTable.h"
#include "tviocfg/IoPoints.h"

namespace {

AnsiString XName(int n) { return Format("X%d", n); }

// buf must hold kDefTextSize bytes. Longer texts are cut to leave room for the final zero, and a
// missing text writes an empty string and returns false, so the caller can print buf in either
// case.
bool WriteText(char* buf, const std::optional<AnsiString>& text) {
  const AnsiString s = text.value_or(AnsiString());
  const size_t len = std::min(s.size(), size_t(kDefTextSize - 1));
  std::memcpy(buf, s.data(), len);
  buf[len] = 0;
  return text.has_value();
}

// The string-table entry itself is the format, so it must take exactly one integer.
AnsiString Formatted(int id, int number) { return Format(LoadStr(id).c_str(), number); }

}  // namespace

// Bit 7 separates interrupts from counter inputs. An interrupt text shows the input number n,
// while a counter text shows the counter stored in the byte and ignores n.
std::optional<AnsiString> XDefText(unsigned char b, int n) {
  // Both 0 and the erased value 0xFF count as undefined. 0xFF has to be caught here, since it also
  // has bit 7 set and would be read as an interrupt.
  if (b == 0 || b == 0xFF) return LoadStr(iocfg::str::kUndefined);
  if (b & 0x80) {
    // Bits 0 and 1 are the edge and value 3 has no text. For example, 0x81 gives id 9005, the
    // falling edge.
    if ((b & 3) == 3) return std::nullopt;
    return Formatted(iocfg::str::kIntRising + (b & 3), n);
  }
  // The mask keeps bits 0 to 2 and 6 as the role and leaves out bits 3 to 5, the counter number.
  // Byte 0x1A is role 2 of counter 3, the B input of HSC3; byte 0x49 is role 0x41 of counter 1,
  // "HSC1,PLS".
  const int role = b & 0x47;
  const int counter = (b >> 3) & 7;
  if (role >= 1 && role <= 6) return Formatted(iocfg::str::kHscA + role - 1, counter);
  if (role == 0x41) return Formatted(iocfg::str::kHscPls, counter);
  if (role == 0x42) return Formatted(iocfg::str::kHscDir, counter);
  return std::nullopt;
}

std::optional<AnsiString> YDefText(unsigned char b, int n) {
  // There are four pulse pairs, so outputs outside 0 to 7 have no definition text.
  if (n < 0 || n > 7) return std::nullopt;
  const bool even = n % 2 == 0;
  const int pair = n / 2;
  switch (b) {
    case 0xFF:
      return LoadStr(iocfg::str::kUndefined);
    case 0:  // PLS, DIR
    case 1:  // UP, DN
    case 3:  // A, B
      // The texts come in the order PLS, DIR, UP, DN, A, B, two for each use. Byte 1 on Y5 gives
      // 9050 + 2 + 1 = 9053, the DN text, with pair 2.
      return Formatted(iocfg::str::kPsoPls + (b == 3 ? 4 : b * 2) + (even ? 0 : 1), pair);
    case 4:  // PLS on the even output only
      // The odd output is free in this use and therefore reads as undefined.
      return even ? Formatted(iocfg::str::kPsoPls, pair) : LoadStr(iocfg::str::kUndefined);
    default:
      return std::nullopt;
  }
}

bool GetXDefListStr(unsigned char* block, char* buf, int n) {
  const unsigned char* p = GetXDefPoint(block, n);
  // An input without a definition byte gives an empty buffer and false, the same as a byte without
  // a text.
  return WriteText(buf, p ? XDefText(*p, n) : std::nullopt);
}

bool GetYDefListStr(unsigned char* block, char* buf, int n) {
  const unsigned char* p = GetYDefPoint(block, n);
  return WriteText(buf, p ? YDefText(*p, n) : std::nullopt);
}

AnsiString SetHSCStr(unsigned char* block, int count, int n, unsigned char kind, int role) {
  // A negative input number means that no input has this role for the counter; the empty text then
  // selects the blank first item in SelectInput.
  const int input = GetXDefHSCT(block, count, n, role, kind);
  return input < 0 ? AnsiString() : XName(input);
}

HscBoxContent HscBoxItems(unsigned char generation, unsigned char* block, int count, bool hardware, int n,
                          unsigned char kind, int role) {
  HscBoxContent box;
  // The blank item must stay first, because SelectInput picks index 0 for an empty text.
  box.items.push_back(AnsiString());
  // Generation 10 is in neither group and would get the blank item alone; its form traits
  // therefore carry 5 as setHscGeneration.
  const bool early = generation == 2 || generation == 3 || generation == 18 || generation == 19;
  const bool later = generation == 4 || generation == 5 || generation == 20;
  if (early || later) {
    if (hardware) {
      // A hardware counter has four fixed inputs of its own, starting at 4n: role 1 of counter 2
      // is X9.
      box.items.push_back(XName(4 * n + role));
      // Later main units may also take the first count input of a U/D or
      // P/R hardware counter from these inputs.
      if (later && (kind == ckUD || kind == ckPR) && role == crFirst) {
        if (n == 1) box.items.push_back(XName(1));
        if (n == 2) box.items.insert(box.items.end(), {XName(4), XName(5)});
        if (n == 3) box.items.push_back(XName(5));
      }
    } else if (kind == ckAB && (role == crFirst || role == crSecond)) {
      // A/B count inputs come in pairs, so steps of two from the role number offer inputs of one
      // parity alone.
      for (int i = 0; i < count; i += 2) box.items.push_back(XName(role + i));
    } else {
      for (int i = 0; i < count; ++i) box.items.push_back(XName(i));
    }
  }
  // The second A/B input cannot be chosen by itself; its box shows the current input but is
  // locked.
  box.enabled = !(kind == ckAB && role == crSecond);
  box.current = SetHSCStr(block, count, n, kind, role);
  return box;
}

bool GetHSCTParas(int count, bool single, int n, int role, TStrings* items) {
  items->Clear();
  items->Add(AnsiString());
  if (single) {
    items->Add(XName(4 * n + role));
  } else {
    for (int i = 0; i < count; ++i) items->Add(XName(i));
  }
  return true;
}

bool GetABParas(int count, int first, TStrings* items) {
  items->Clear();
  items->Add(AnsiString());
  // With count 8 and first 1 the list holds X1, X3, X5 and X7 after the blank item.
  for (int i = 0; i < count; i += 2) items->Add(XName(first + i));
  return true;
}

std::vector<DefRow> XDefRows(unsigned char* block, int count) {
  std::vector<DefRow> rows;
  for (int i = 0; i < count; ++i) {
    const unsigned char* p = GetXDefPoint(block, i);
    // An input without a text still gets its row, so that row i stays input Xi.
    rows.push_back({XName(i), (p ? XDefText(*p, i) : std::nullopt).value_or(AnsiString())});
  }
  return rows;
}

std::vector<DefRow> XYDefRows(unsigned char* block, int count, int ycount) {
  std::vector<DefRow> rows = XDefRows(block, count);
  // This divider takes one row, so output Yi stands in row count + 1 + i.
  rows.push_back({"----------------------", AnsiString()});
  for (int i = 0; i < ycount; ++i) {
    const unsigned char* p = GetYDefPoint(block, i);
    rows.push_back({Format("Y%d", i), (p ? YDefText(*p, i) : std::nullopt).value_or(AnsiString())});
  }
  return rows;
}
