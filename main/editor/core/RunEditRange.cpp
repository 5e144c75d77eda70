#include "editor/core/RunEditRange.h"

#include <cstring>

namespace {

AnsiString Item(char kind, unsigned a, unsigned b, unsigned c) {
  return Format("%c%04X%04X%04X", kind, a & 0xFFFFu, b & 0xFFFFu, c & 0xFFFFu);
}

}  // namespace

AnsiString RunEditRangeItem(const TRunEditRangeInput& in) {
  const unsigned start = in.start, oldLen = unsigned(in.oldLen), newLen = unsigned(in.newLen);
  const unsigned a = in.subStart, b = in.programEnd;
  if (oldLen == 0 && newLen == 0) return "0";
  const bool atEnd = (start < a && start + 2 >= b) || (start >= a && start >= b);
  if (atEnd) return Item('3', start / 2, (start + newLen - 2) / 2, start / 2);
  if (newLen == oldLen) return Item('3', start / 2, (start + oldLen - 2) / 2, start / 2);
  // The old code now follows inserted code, or the new code is what stayed of the old.
  const bool grown = newLen > oldLen;
  unsigned x = 0;
  if (in.code != nullptr && in.oldCode != nullptr && in.oldCodeLen >= in.oldLen) {
    // O: the first oldLen bytes of the saved code.
    if (grown && std::memcmp(in.code + (newLen - oldLen), in.oldCode, oldLen) == 0) x = oldLen;
    if (!grown && std::memcmp(in.oldCode + (oldLen - newLen), in.code, newLen) == 0) x = newLen;
  }
  return Item(grown ? '1' : '2', (start + oldLen - x) / 2, (b - 2) / 2, (start + newLen - x) / 2);
}
