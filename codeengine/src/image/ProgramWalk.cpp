// Walks over the program in the working image, network by network.

#include "image/ProgramWalk.h"

#include "decode/Decoder.h"
#include "decode/ScanNetwork.h"
#include "frame/Buffers.h"
#include "tables/Tables.h"

namespace quillcore {

ProgramCount CountNetworks(int32_t startWord) {
  ProgramCount c{0, startWord};
  while (c.endWord < kImageWords) {
    const int32_t end = NetworkEnd(c.endWord);
    if (end < 0 || end <= c.endWord) break;
    ++c.networks;
    c.endWord = end;
  }
  return c;
}

bool ProgramHasFlowInstructions(int32_t startWord) {
  // The main program up to its end mark, then the subprograms up to theirs.
  int32_t pos = startWord;
  for (int section = 0; section < 2; ++section) {
    while (pos < kImageWords) {
      if (DecodeInstr(pos++) != 0) break;  // the end mark of this section
      const DecodedInstr& d = gCurrent;
      const bool special = (d.flags & dfSpecial) != 0;
      if (d.cls == icFunction && !special && (d.kind == 65 || d.kind == 66 || d.kind == 67 || d.kind == 199))
        return true;
      pos += (d.wordCount > 0 ? d.wordCount : 1) - 1;
    }
  }
  return false;
}

void ApplyBit3Default(bool bit3) {
  static constexpr uint8_t kCodes[] = {0x40, 0x4F, 0x82, 0x83, 0xC4, 0xC5, 0xE4, 0xF6, 0xF7};
  for (uint8_t code : kCodes) {
    uint8_t& a = gTables.attr[code].flagsA;
    a = static_cast<uint8_t>(bit3 ? (a | aDefBit3) : (a & ~aDefBit3));
  }
}

}  // namespace quillcore
