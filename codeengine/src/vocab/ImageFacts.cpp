// Facts of the loaded program image: vector table, configuration block,
// high-speed counter modes, interrupt inputs and the required-OS accumulators.

#include <cstring>

#include "frame/Buffers.h"
#include "frame/EngineParams.h"
#include "frame/WordBE.h"
#include "image/ImageHeader.h"
#include "vocab/Vocabulary.h"

namespace quillcore {

uint16_t gRequiredOS;
uint16_t gInstructionOS;

namespace {

struct Facts {
  int vectorBase, vectorEnd, generationByte, hscModeByte, configBlock, vectorLimitWord;
};
constexpr Facts kV4Facts{304, 43008, 256, 420, 384, kV4VectorHead};
constexpr Facts kOldFacts{26416, 26416, 26535, 26532, 26496, 26588};

const Facts& FactsOfImage() { return gEngineParams.ladVersion == 3 ? kV4Facts : kOldFacts; }

constexpr int kBlockBytes = 128;
constexpr uint8_t kSignature[4] = {0x55, 0xAA, 0x00, 0xFF};

struct SavedBlock {
  uint8_t bytes[kBlockBytes];
  int offset;
};
SavedBlock gSavedBlock;

}  // namespace

int VectorTableBase() { return FactsOfImage().vectorBase; }
int VectorSearchEnd() { return FactsOfImage().vectorEnd; }

int ImageGeneration() {
  if (gEngineParams.ladVersion == 3) return 1024;
  const uint8_t g = gWorkImage[kOldFacts.generationByte];
  return (g == 'S' || g == 'T' || g == 'U' || g == 'V') ? 768 : 512;
}

int InputConfigHighOffset() { return gEngineParams.osVersion >= 0x400 ? 412 : 26524; }
int InputConfigLowOffset() { return gEngineParams.osVersion >= 0x400 ? 464 : 26576; }

void SaveConfigBlock() {
  gSavedBlock.offset = FactsOfImage().configBlock;
  std::memcpy(gSavedBlock.bytes, gRefImage + gSavedBlock.offset, kBlockBytes);
}

bool RestoreConfigBlock() {
  if (std::memcmp(gSavedBlock.bytes + kBlockBytes - 4, kSignature, 4) != 0) return false;
  std::memcpy(gRefImage + gSavedBlock.offset, gSavedBlock.bytes, kBlockBytes);
  return true;
}

bool IsTimerSlot(int slot) {
  if (slot < 0 || slot > 3 || !RestoreConfigBlock()) return false;
  const uint8_t mode = gRefImage[FactsOfImage().hscModeByte];
  return mode != 0xFF && ((mode >> slot) & 1) == 0;
}

bool InterruptInputEnabled(int index) {
  if (index < 2 || index > 33) return false;
  const bool falling = index % 2 == 0;  // a "-I" name
  const bool low = index >= 18;
  const int offset = (low ? InputConfigLowOffset() : InputConfigHighOffset()) + ((index - (low ? 18 : 2)) / 2);
  const uint8_t b = gWorkImage[offset];
  if (b == 0x82 || b == (falling ? 0x81 : 0x80)) return true;
  return low && (b & 0x87) == (falling ? 6 : 5);
}

void RaiseRequiredOS(uint16_t v) {
  if (v > gRequiredOS) gRequiredOS = v;
  if (!gEngineParams.newCoding && gRequiredOS >= 0x300) gRequiredOS = 0x290;
}

void RaiseInstructionOS(uint16_t v) {
  if (v > gInstructionOS) gInstructionOS = v;
}

bool FindVectorWord(uint16_t value, int* slot) {
  const Facts& f = FactsOfImage();
  const int limit = ReadLE16(gWorkImage, f.vectorLimitWord);
  for (int a = f.vectorEnd - 2; a >= limit && a >= 0; a -= 2) {
    if (ReadWordBE(gWorkImage + a) == value) {
      *slot = a;
      return true;
    }
  }
  return false;
}

}  // namespace quillcore
