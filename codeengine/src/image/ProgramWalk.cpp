// Walks over the program in the working image, network by network.

#include "image/ProgramWalk.h"

#include "decode/Decoder.h"
#include "decode/ScanNetwork.h"
#include "instr/Predicates.h"
#include "tables/Patching.h"

namespace quillcore {

ProgramCount CountNetworks(const CodeImage& image, int32_t startWord, DecodedNetwork& scratch) {
  ProgramCount c{0, startWord};
  while (c.endWord < kImageWords) {
    const int32_t end = NetworkEnd(image, c.endWord, scratch);
    if (end < 0 || end <= c.endWord) break;
    ++c.networks;
    c.endWord = end;
  }
  return c;
}

bool ProgramHasFlowInstructions(const CodeImage& image, int32_t startWord) {
  // The main program up to its end mark, then the subprograms up to theirs.
  int32_t pos = startWord;
  for (int section = 0; section < 2; ++section) {
    while (pos < kImageWords) {
      const std::optional<DecodedInstr> next = DecodeInstr(image, pos++);
      if (!next) break;  // the end mark of this section
      const DecodedInstr& d = *next;
      if (IsFunction(d, fnLbl) || IsFunction(d, fnJmp) || IsFunction(d, fnCall) || IsFunction(d, fnTextDef))
        return true;
      pos += (d.wordCount > 0 ? d.wordCount : 1) - 1;
    }
  }
  return false;
}

}  // namespace quillcore
