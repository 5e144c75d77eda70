// The finding store, its limits and drop rules, and the report copies.

#include "check/Findings.h"

#include <algorithm>
#include <cstring>

namespace quillcore {

namespace {

// Collects the findings of a program check in a fixed store and copies them out as a report.
// RecordFinding filters each finding by suppression, omit mask and limits before Append writes it,
// and may throw out a stored warning to make room. Findings, cells and columns are parallel arrays
// with one index, so whatever moves a finding must move all three. ResetCheckState has to run
// first, because CheckState has no initialisers and its limits decide what gets in. Changed image
// bytes go to a separate list.
constexpr int kDefaultLimit = 100;

struct OmitRow {
  uint8_t bit;
  uint8_t numbers[6];
};

// clang-format off
constexpr OmitRow kOmitRows[] = {
  {0, {85}},  {1, {93, 94}},  {2, {87}},  {3, {88}},  {4, {89}},  {5, {90}},  {6, {91}},
  {7, {55}},  {8, {56}},  {9, {57}},  {10, {58}},  {11, {59}},  {12, {60}},  {13, {65}},
  {14, {70, 71, 75, 76, 80, 81}},  {15, {72, 73, 77, 78, 82, 83}},
  {16, {103}},  {17, {104}},  {18, {105}},  {20, {66, 67, 68}},
};
// clang-format on
constexpr int kStepWarningBit = 19;

bool Suppressed(const CheckState& check, int number) {
  if (check.suppressA && (number == 65 || number == 66 || number == 67 || number == 68 || number == 74))
    return true;
  return check.suppressB && ((number >= 1 && number <= 13) || number == 99);
}

// The test for a negative bit comes first because FindingOmitBit gives -1 for numbers that cannot
// be left out, and shifting by a negative count is undefined.
bool OmitBitSet(const CheckState& check, int bit) { return bit >= 0 && (check.omitMask >> bit) & 1; }

// The stored warning with the greatest place; only places beyond the main
// program start count when mainOnly is set. -1 when none.
int GreatestWarning(const CheckState& check, bool mainOnly) {
  int best = -1;
  for (int i = 0; i < check.count; ++i) {
    const FindingKind k = FindingKindOf(check.findings[i]);
    if (k != FindingKind::StepWarning && k != FindingKind::InstructionWarning) continue;
    const uint16_t place = FindingPlace(check.findings[i]);
    if (mainOnly && place <= check.mainStart) continue;
    if (best < 0 || place > FindingPlace(check.findings[best])) best = i;
  }
  return best;
}

// The length of a message cut to at most room bytes: when the cut would split a
// two-byte GBK character (lead byte 0x81-0xFE), it falls one byte earlier.
int CutMessage(const char* message, int room) {
  const int n = static_cast<int>(strnlen(message, room));
  int i = 0;
  while (i < n) {
    const uint8_t c = static_cast<uint8_t>(message[i]);
    const int width = (c >= 0x81 && c <= 0xFE) ? 2 : 1;
    // With room 3, the bytes 41 42 C4 E3 give n = 3; the pair at index 2 would end at 4, so the
    // cut falls at 2.
    if (i + width > n) break;
    i += width;
  }
  return i;
}

// Removes finding i: the last finding moves into its slot.
void RemoveWarning(CheckState& check, int i) {
  // Moving the last entry avoids shifting, but an index returned earlier may afterwards name
  // another finding. Pass only warnings, since the warning count drops here.
  const int last = check.count - 1;
  check.findings[i] = check.findings[last];
  check.cells[i] = check.cells[last];
  check.columns[i] = check.columns[last];
  check.count = last;
  --check.warnings;
}

int Append(CheckState& check, uint32_t finding) {
  const int i = check.count++;
  check.findings[i] = finding;
  check.cells[i] = 0;
  std::memset(&check.columns[i], ' ', sizeof(FindingColumns));
  return i;
}

}  // namespace

void ResetCheckState(CheckState& check) {
  check = CheckState{};
  check.errorLimit = kDefaultLimit;
  check.warningLimit = kDefaultLimit;
  check.passed = true;
}

int LimitFromCaller(int32_t value) { return value >= 1 && value <= 99 ? value : kDefaultLimit; }

int FindingOmitBit(int number) {
  for (const OmitRow& row : kOmitRows)
    for (uint8_t n : row.numbers)
      if (n != 0 && n == number) return row.bit;
  return -1;
}

int RecordFinding(CheckState& check, FindingKind kind, int item, int number, uint16_t place) {
  // Suppression comes first, so a suppressed error number leaves the passed flag as it was,
  // whereas an error dropped below by the omit mask or a limit still clears it.
  if (Suppressed(check, number)) return -1;
  const uint32_t finding = MakeFinding(kind, item, number, place);
  if (IsErrorKind(kind)) {
    check.passed = false;
    if (kind == FindingKind::InstructionError && OmitBitSet(check, FindingOmitBit(number))) return -1;
    if (check.errors >= check.errorLimit) return -1;
    // With 99 findings stored, an error already evicts the furthest warning beyond the main
    // program start, so the count is 99 again after the append. Without such a warning the error
    // takes the last slot, and at 100 it is dropped.
    if (check.count >= kMaxFindings - 1) {
      const int w = GreatestWarning(check, true);
      if (w >= 0) RemoveWarning(check, w);
    }
    if (check.count >= kMaxFindings) return -1;
    ++check.errors;
    return Append(check, finding);
  }
  if (kind == FindingKind::InstructionWarning || kind == FindingKind::StepWarning) {
    // Step warnings share one omit bit whatever their number, while instruction warnings look
    // theirs up.
    const int bit = kind == FindingKind::StepWarning ? kStepWarningBit : FindingOmitBit(number);
    if (OmitBitSet(check, bit)) return -1;
    if (check.warnings >= check.warningLimit || check.count >= kMaxFindings - 1) {
      const int w = GreatestWarning(check, false);
      // A new warning displaces the stored one with the greatest place only if it lies earlier.
      // With the limit reached and a greatest place of 40, one at 30 replaces it and one at 40 is
      // dropped.
      if (w >= 0 && FindingPlace(check.findings[w]) > place) RemoveWarning(check, w);
    }
    if (check.count >= kMaxFindings || check.warnings >= check.warningLimit) return -1;
    ++check.warnings;
    return Append(check, finding);
  }
  return -1;
}

void AddImageCorrection(CheckState& check, uint16_t offset, uint8_t value) {
  for (int i = 0; i < check.correctionCount; ++i)
    if (check.corrections[i].offset == offset) {
      check.corrections[i].value = value;
      return;
    }
  // The search runs before this test, so a full list still takes new values for offsets it holds.
  if (check.correctionCount >= kMaxCorrections) return;
  check.corrections[check.correctionCount++] = {value, offset};
}

int CopySortedCorrections(CheckState& check, uint8_t* out, int capacity) {
  ImageCorrection* begin = check.corrections;
  // The list is sorted in place and before the cut, so a small capacity, counted in entries, keeps
  // the lowest offsets.
  std::stable_sort(begin, begin + check.correctionCount,
                   [](const ImageCorrection& a, const ImageCorrection& b) { return a.offset < b.offset; });
  const int n = std::min(check.correctionCount, capacity);
  std::memcpy(out, begin, sizeof(ImageCorrection) * n);
  return n;
}

void FormatFindingText(const CheckState& check, int i, const char* message, char* out) {
  const FindingColumns& c = check.columns[i];
  std::memcpy(out, c.mnemonic, kFindingColumn);
  std::memcpy(out + kFindingColumn, c.operand, kFindingColumn);
  int tail = kFindingColumn;
  while (tail > 0 && c.tail[tail - 1] == ' ') --tail;
  // The two columns take 36 bytes and the zero byte 1, which leaves 91 for message and tail; an
  // 18-byte tail leaves 73 for the message.
  const int room = kFindingTextBytes - 1 - 2 * kFindingColumn - tail;
  const int msg = message ? CutMessage(message, room) : 0;
  char* p = out + 2 * kFindingColumn;
  if (msg > 0) std::memcpy(p, message, msg);
  std::memcpy(p + msg, c.tail, tail);
  p[msg + tail] = '\0';
}

void CopyReport(const CheckState& check, int32_t* codes, int32_t* cells, char* texts,
                FindingMessageFn message) {
  if (check.count == 0) {
    if (codes) codes[0] = 0;
    if (texts) texts[0] = '\0';
    return;
  }
  for (int i = 0; i < check.count; ++i) {
    if (codes) codes[i] = static_cast<int32_t>(check.findings[i]);
    if (cells) cells[i] = check.cells[i];
    if (texts)
      FormatFindingText(check, i, message ? message(check.findings[i]) : "", texts + i * kFindingTextBytes);
  }
}

int32_t CellOfPlace(uint16_t place, int32_t netStart, const CellAddrTable& cells, int rows) {
  if (place == kNoPlace) return 0;
  for (int r = 0; r < rows && r < kMaxRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      // Cells with a negative address are passed over. A match at row 3, column 2 returns 0x203.
      const int32_t addr = cells[r][c];
      if (addr >= 0 && addr + netStart == place) return r | (c << 8);
    }
  return 0;
}

}  // namespace quillcore
