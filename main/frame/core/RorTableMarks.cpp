/*
 * Finds which read-only registers a run of registers covers, by parsing its first reference and
 * clipping the run to the marked range.
 */
#include "frame/core/RorTableMarks.h"

#include <algorithm>

#include "tvutil/OperandRef.h"

namespace {

// The register number of an R register reference; -1 for any other reference.
int64_t RNumberOf(const AnsiString& ref) {
  unsigned char type = 0;
  uint32_t number = 0;
  if (!StrToType(ref.c_str(), type, number) || !IsRType(type)) return -1;
  return number;
}

}  // namespace

bool IsRRegisterRef(const AnsiString& ref) { return RNumberOf(ref) >= 0; }

void MarkRORWords(std::vector<bool>& marks, const AnsiString& ref, int count) {
  // Done before the reference is checked, so marks has its full size even when nothing gets
  // marked.
  if (marks.size() < size_t(kRORMarks)) marks.resize(kRORMarks, false);
  const int64_t first = RNumberOf(ref);
  if (first < 0 || count <= 0) return;
  // For R4160 and a count of 900 the run ends before 5060, so marks 0 to 59 are set.
  const int64_t from = std::max<int64_t>(first, kRORFirst);
  const int64_t to = std::min<int64_t>(first + count, kRORFirst + kRORMarks);
  for (int64_t r = from; r < to; ++r) marks[size_t(r - kRORFirst)] = true;
}
