/*
 * Defines global buffers for images, rows, decoded instructions and emitted code, and reads or
 * writes the work image by word. A word outside 0 to 32,767 reads as 0xFFFF, and a write there is
 * dropped.
 */
#include "frame/Buffers.h"

#include "frame/WordBE.h"

namespace quillcore {

uint8_t gWorkImage[kImageBytes];
uint8_t gRefImage[kImageBytes];
NetNodeRow gRows[kMaxRows];
CellAddrTable gCellAddr;
DecodedInstr gDecoded[kDecodedSlots];
int32_t gPositions[kDecodedSlots];
int32_t gDecodedCount;
int32_t gDecodedCount2;
DecodedInstr gCurrent;
uint16_t gEmitted[kEmittedWords];
int32_t gEmittedCount;

uint16_t WorkWord(int32_t w) {
  if (w < 0 || w >= kImageWords) return 0xFFFF;
  // Words are big-endian at twice their index: word 5 is bytes 10 and 11.
  return ReadWordBE(gWorkImage + 2 * w);
}

void SetWorkWord(int32_t w, uint16_t value) {
  if (w < 0 || w >= kImageWords) return;
  WriteWordBE(gWorkImage + 2 * w, value);
}

}  // namespace quillcore
