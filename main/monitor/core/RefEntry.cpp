/*
 * Breaks typed text down in stages: commas separate pieces, a piece may be a range, and a range
 * becomes single references. ExpandRefToken handles one piece from SplitRefTokens, takes off its
 * format letter and has SplitRefRange find the ends. The letter it keeps can go to
 * FormatFromLetter, and NextEntryCell gives the place for the following reference. No state is
 * kept between calls.
 */
#include "monitor/core/RefEntry.h"

#include <cctype>
#include <cstdint>
#include <cstring>

#include "tvutil/OperandRef.h"

namespace {

constexpr unsigned kFirstCodeWithD = 0x300;
constexpr size_t kMaxPrefix = 5;

bool IsFormatLetter(char c) {
  switch (std::toupper(static_cast<unsigned char>(c))) {
    case 'A':
    case 'B':
    case 'D':
    case 'H':
      return true;
    default:
      return false;
  }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsRangeMark(char c) { return c == '-' || c == '~'; }

bool IsWordGroup(unsigned char t) { return t >= otWX && t <= otWS; }
bool IsDoubleGroup(unsigned char t) { return t >= otDWX && t <= otDWS; }
bool IsCounterValue(unsigned char t) { return t == otCV || t == otC32; }

// The step of a range from a first element of that kind to a last one; 0
// when the two can't make a range.
int RangeStep(unsigned char first, unsigned char last) {
  // M, R and counter values match by family, since a range may cross type codes inside one, such
  // as from 16-bit to 32-bit counter values. Other kinds must be identical.
  if (IsMType(first)) return IsMType(last) ? 1 : 0;
  if (IsCounterValue(first)) return IsCounterValue(last) ? 1 : 0;
  if (IsRType(first)) return IsRType(last) ? 1 : 0;
  if (first != last) return 0;
  switch (first) {
    case otX:
    case otY:
    case otS:
    case otTV:
    case otD:
    case otF:
      return 1;
    case otDR:
    case otDD:
    case otDF:
      return 2;
    default:
      break;
  }
  // Groups are numbered by their first bit, so neighbouring words lie 16 apart and double words
  // 32.
  if (IsWordGroup(first)) return 16;
  if (IsDoubleGroup(first)) return 32;
  return 0;
}

}  // namespace

std::vector<AnsiString> SplitRefRange(const AnsiString& text) {
  size_t start = 0;
  while (start < text.size() && IsRangeMark(text[start])) ++start;
  if (start == text.size()) return {};
  size_t mark = start;
  while (mark < text.size() && !IsRangeMark(text[mark])) ++mark;
  std::string first = text.substr(start, mark - start);
  // A mark at the very end gives no second part, so "D0-" counts as the single text "D0". Past
  // this test the last part has at least one character.
  if (mark + 1 >= text.size()) return {first};
  std::string last = text.substr(mark + 1);
  if (IsDigit(last[0])) {
    size_t prefix = 0;
    while (prefix < first.size() && prefix < kMaxPrefix && !IsDigit(first[prefix])) ++prefix;
    last = first.substr(0, prefix) + last;
  }
  return {first, last};
}

std::vector<AnsiString> SplitRefTokens(const AnsiString& text) {
  std::vector<AnsiString> tokens;
  const std::string& s = text;
  size_t from = 0;
  // An empty text passes once without adding a piece; from then moves past the end and stops the
  // loop.
  while (from <= s.size()) {
    size_t comma = s.find(',', from);
    if (comma == std::string::npos) comma = s.size();
    if (comma > from) tokens.push_back(s.substr(from, comma - from));
    from = comma + 1;
  }
  return tokens;
}

RefToken ExpandRefToken(const AnsiString& token) {
  RefToken out;
  std::string text = token;
  if (text.empty()) return out;
  out.Letter = text.back();
  // "R100H" goes on as "R100". Any other last character stays in the text though Letter records
  // it: "D4" has the letter '4', which FormatFromLetter maps to decimal.
  if (IsFormatLetter(out.Letter)) text.pop_back();

  const std::vector<AnsiString> parts = SplitRefRange(text);
  if (parts.empty()) return out;
  if (parts.size() == 1) {
    out.Refs.push_back(parts[0]);
    out.Ok = true;
    return out;
  }

  out.Range = true;
  unsigned char firstType = 0, lastType = 0;
  uint32_t firstNumber = 0, lastNumber = 0;
  if (!StrToType(parts[0].c_str(), firstType, firstNumber) ||
      !StrToType(parts[1].c_str(), lastType, lastNumber))
    return out;
  const int step = RangeStep(firstType, lastType);
  if (step == 0) return out;
  // Signed 64-bit numbers let a downward range to 0 end: after 0 comes a negative n, where an
  // unsigned one would wrap and keep the loop going.
  const int64_t first = firstNumber, last = lastNumber;
  const int64_t delta = last >= first ? step : -step;
  // The last end is included only when a step lands on it: WX0-WX40 gives WX0, WX16 and WX32.
  for (int64_t n = first; delta > 0 ? n <= last : n >= last; n += delta) {
    char ref[32];
    if (!TypeToStr(ref, firstType, uint32_t(n))) return out;
    // Numbers inside a range that name no element (R4168-R4999) are left out.
    char canonical[32];
    if (StrNormalize(canonical, ref) && std::strcmp(canonical, ref) == 0) out.Refs.emplace_back(ref);
  }
  out.Ok = true;
  return out;
}

EntryCell NextEntryCell(EntryCell cell) {
  // Items fill rows 1 to 23 of columns 0, 3, 6 and 9; after row 23 of column 9 comes row 1 of
  // column 0.
  if (++cell.Row >= 24) {
    cell.Row = 1;
    cell.Col += 3;
  }
  if (cell.Col >= 12) cell.Col = 0;
  return cell;
}

int FormatFromLetter(char letter) {
  switch (std::toupper(static_cast<unsigned char>(letter))) {
    case 'A':
      return 3;
    case 'B':
      return 1;
    case 'H':
      return 2;
    case 'U':
      return 4;
    default:
      return 0;
  }
}

bool IsRefusedDRef(const AnsiString& text, unsigned code) {
  unsigned char type = 0;
  uint32_t number = 0;
  // Text that doesn't parse is not refused here, nor is any kind other than otD.
  return StrToType(text.c_str(), type, number) && type == otD && code < kFirstCodeWithD;
}
