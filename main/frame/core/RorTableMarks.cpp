#include "frame/core/RorTableMarks.h"

#include "tvutil/OperandRef.h"

namespace {

// The read-only register index of ref (0 for R5000); -1 for any other reference.
int RORIndexOf(const AnsiString& ref) {
  unsigned char type = 0;
  uint32_t number = 0;
  if (!StrToType(ref.c_str(), type, number) || type != otR5000) return -1;
  return int(number) - kRORFirst;
}

}  // namespace

bool IsRORRef(const AnsiString& ref) { return RORIndexOf(ref) >= 0; }

void MarkRORWords(std::vector<bool>& marks, const AnsiString& ref, int count) {
  if (marks.size() < size_t(kRORMarks)) marks.resize(kRORMarks, false);
  const int first = RORIndexOf(ref);
  if (first < 0 || count <= 0 || first + count > kRORMarks) return;
  for (int i = first; i < first + count; ++i) marks[size_t(i)] = true;
}
