#include "frame/core/RorTableMarks.h"

#include "tvutil/OperandRef.h"

void MarkRORWords(std::vector<bool>& marks, const AnsiString& ref, int count) {
  if (marks.size() < size_t(kRORMarks)) marks.resize(kRORMarks, false);
  if (ref.empty() || (ref[0] != 'R' && ref[0] != 'r')) return;
  unsigned char type = 0;
  uint32_t first = 0;
  if (!StrToType(ref.c_str(), type, first)) return;
  for (int i = 0; i < count; ++i) {
    const int64_t n = int64_t(first) + i - kRORFirst;
    if (n >= 0 && n < kRORMarks) marks[size_t(n)] = true;
  }
}
