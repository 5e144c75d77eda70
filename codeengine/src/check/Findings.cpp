// The finding store, its limits and drop rules, and the report copies.

#include "check/Findings.h"

#include <algorithm>
#include <cstring>

namespace quillcore {

CheckState gCheck;

namespace {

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

bool Suppressed(int number) {
  if (gCheck.suppressA && (number == 65 || number == 66 || number == 67 || number == 68 || number == 74))
    return true;
  return gCheck.suppressB && ((number >= 1 && number <= 13) || number == 99);
}

bool OmitBitSet(int bit) { return bit >= 0 && (gCheck.omitMask >> bit) & 1; }

// The stored warning with the greatest place; only places beyond the main
// program start count when mainOnly is set. -1 when none.
int GreatestWarning(bool mainOnly) {
  int best = -1;
  for (int i = 0; i < gCheck.count; ++i) {
    const FindingKind k = FindingKindOf(gCheck.findings[i]);
    if (k != FindingKind::StepWarning && k != FindingKind::InstructionWarning) continue;
    const uint16_t place = FindingPlace(gCheck.findings[i]);
    if (mainOnly && place <= gCheck.mainStart) continue;
    if (best < 0 || place > FindingPlace(gCheck.findings[best])) best = i;
  }
  return best;
}

// Removes finding i: the last finding moves into its slot.
void RemoveWarning(int i) {
  const int last = gCheck.count - 1;
  gCheck.findings[i] = gCheck.findings[last];
  gCheck.cells[i] = gCheck.cells[last];
  gCheck.columns[i] = gCheck.columns[last];
  gCheck.count = last;
  --gCheck.warnings;
}

int Append(uint32_t finding) {
  const int i = gCheck.count++;
  gCheck.findings[i] = finding;
  gCheck.cells[i] = 0;
  std::memset(&gCheck.columns[i], ' ', sizeof(FindingColumns));
  return i;
}

}  // namespace

void ResetCheckState() {
  std::memset(&gCheck, 0, sizeof gCheck);
  gCheck.errorLimit = kDefaultLimit;
  gCheck.warningLimit = kDefaultLimit;
  gCheck.passed = true;
}

int LimitFromCaller(int32_t value) { return value >= 1 && value <= 99 ? value : kDefaultLimit; }

int FindingOmitBit(int number) {
  for (const OmitRow& row : kOmitRows)
    for (uint8_t n : row.numbers)
      if (n != 0 && n == number) return row.bit;
  return -1;
}

int RecordFinding(FindingKind kind, int item, int number, uint16_t place) {
  if (Suppressed(number)) return -1;
  const uint32_t finding = MakeFinding(kind, item, number, place);
  if (IsErrorKind(kind)) {
    gCheck.passed = false;
    if (kind == FindingKind::InstructionError && OmitBitSet(FindingOmitBit(number))) return -1;
    if (gCheck.errors >= gCheck.errorLimit) return -1;
    if (gCheck.count >= kMaxFindings - 1) {
      const int w = GreatestWarning(true);
      if (w >= 0) RemoveWarning(w);
    }
    if (gCheck.count >= kMaxFindings) return -1;
    ++gCheck.errors;
    return Append(finding);
  }
  if (kind == FindingKind::InstructionWarning || kind == FindingKind::StepWarning) {
    const int bit = kind == FindingKind::StepWarning ? kStepWarningBit : FindingOmitBit(number);
    if (OmitBitSet(bit)) return -1;
    if (gCheck.warnings >= gCheck.warningLimit || gCheck.count >= kMaxFindings - 1) {
      const int w = GreatestWarning(false);
      if (w >= 0 && FindingPlace(gCheck.findings[w]) > place) RemoveWarning(w);
    }
    if (gCheck.count >= kMaxFindings || gCheck.warnings >= gCheck.warningLimit) return -1;
    ++gCheck.warnings;
    return Append(finding);
  }
  return -1;
}

void AddImageCorrection(uint16_t offset, uint8_t value) {
  for (int i = 0; i < gCheck.correctionCount; ++i)
    if (gCheck.corrections[i].offset == offset) {
      gCheck.corrections[i].value = value;
      return;
    }
  if (gCheck.correctionCount >= kMaxCorrections) return;
  gCheck.corrections[gCheck.correctionCount++] = {value, offset};
}

int CopySortedCorrections(uint8_t* out, int capacity) {
  ImageCorrection* begin = gCheck.corrections;
  std::stable_sort(begin, begin + gCheck.correctionCount,
                   [](const ImageCorrection& a, const ImageCorrection& b) { return a.offset < b.offset; });
  const int n = std::min(gCheck.correctionCount, capacity);
  std::memcpy(out, begin, sizeof(ImageCorrection) * n);
  return n;
}

void FormatFindingText(int i, const char* message, char* out) {
  const FindingColumns& c = gCheck.columns[i];
  std::memcpy(out, c.mnemonic, kFindingColumn);
  std::memcpy(out + kFindingColumn, c.operand, kFindingColumn);
  int tail = kFindingColumn;
  while (tail > 0 && c.tail[tail - 1] == ' ') --tail;
  const int room = kFindingTextBytes - 1 - 2 * kFindingColumn - tail;
  const int msg = message ? static_cast<int>(strnlen(message, room)) : 0;
  char* p = out + 2 * kFindingColumn;
  if (msg > 0) std::memcpy(p, message, msg);
  std::memcpy(p + msg, c.tail, tail);
  p[msg + tail] = '\0';
}

void CopyReport(int32_t* codes, int32_t* cells, char* texts, FindingMessageFn message) {
  if (gCheck.count == 0) {
    if (codes) codes[0] = 0;
    if (texts) texts[0] = '\0';
    return;
  }
  for (int i = 0; i < gCheck.count; ++i) {
    if (codes) codes[i] = static_cast<int32_t>(gCheck.findings[i]);
    if (cells) cells[i] = gCheck.cells[i];
    if (texts) FormatFindingText(i, message ? message(gCheck.findings[i]) : "", texts + i * kFindingTextBytes);
  }
}

int32_t CellOfPlace(uint16_t place, int32_t netStart, const CellAddrTable& cells, int rows) {
  if (place == kNoPlace) return 0;
  for (int r = 0; r < rows && r < kMaxRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      const int32_t addr = cells[r][c];
      if (addr >= 0 && addr + netStart == place) return r | (c << 8);
    }
  return 0;
}

}  // namespace quillcore
