#pragma once
// The words of one network as the controller steps through them: where each instruction
// it runs begins and how many words it takes, by the lengths of its dispatch table
// rather than the decoder's. A network whose words the controller would step through
// otherwise than as whole instructions ending where the network ends cannot be compared.

#include <cstdint>

#include "frame/Buffers.h"

namespace quillcore {

inline constexpr int kMaxRunWords = 512;
inline constexpr int kMaxRunInstrs = 2 * kDecodedSlots;

struct RunInstr {
  int16_t word;   // first word, from the network's start
  int16_t words;  // words it takes
  int16_t index;  // the decoded instruction it starts in
  bool function;  // a function instruction (high byte 0xF_)
  bool foreign;   // a box whose code this OS's controller runs otherwise (below OS 0x400)
};

struct CodeLayout {
  uint16_t words[kMaxRunWords];
  int count = 0;  // words
  RunInstr instrs[kMaxRunInstrs];
  int instrCount = 0;
  // After a box that ends the scan whatever comes next, nothing of the network runs.
  bool endsEarly = false;
};

enum class LayoutResult { Laid, Misaligned };

// Lays out the network of `network` (decoded from image words [start, start + count)).
// Misaligned when an instruction would start inside another's words, run past the
// network's end, be one byte long, or hide a function word that a skip loop would run.
LayoutResult LayOut(const CodeImage& image, int32_t start, int32_t count, const DecodedNetwork& network,
                    CodeLayout& layout);

// Bytes the controller steps over for the function instruction whose head is at word `at`
// of the layout's words, the way its handler works it out (TO with its power off);
// 0 when the code has no known length.
int FunctionBytes(const CodeLayout& layout, int at);

}  // namespace quillcore
