// Facts of the loaded program image: vector table, configuration block,
// high-speed counter modes, interrupt inputs and the required-OS accumulators.

#include <cstring>

#include "frame/EngineParams.h"
#include "frame/WordBE.h"
#include "frame/Workspace.h"
#include "image/ImageHeader.h"
#include "vocab/Vocabulary.h"

namespace quillcore {

namespace {

struct Facts {
  // All of these are byte offsets into the image, the last one that of the word holding the lower
  // limit of the vector search.
  int vectorBase, vectorEnd, generationByte, hscModeByte, configBlock, vectorLimitWord;
};
constexpr Facts kV4Facts{304, 43008, 256, 420, 384, kV4VectorHead};
// Base and end are equal here: FindVectorWord searches downward below the address where the slots
// of the reserved names begin.
constexpr Facts kOldFacts{26416, 26416, 26535, 26532, 26496, 26588};

// The layout follows the engine parameters, not the image bytes, so ladVersion must match the
// loaded image.
const Facts& FactsOfImage() { return gEngineParams.ladVersion == 3 ? kV4Facts : kOldFacts; }

constexpr int kBlockBytes = 128;
constexpr uint8_t kSignature[4] = {0x55, 0xAA, 0x00, 0xFF};

}  // namespace

int VectorTableBase() { return FactsOfImage().vectorBase; }
int VectorSearchEnd() { return FactsOfImage().vectorEnd; }

int ImageGeneration(const CodeImage& image) {
  if (gEngineParams.ladVersion == 3) return 1024;
  const uint8_t g = image.bytes[kOldFacts.generationByte];
  return (g == 'S' || g == 'T' || g == 'U' || g == 'V') ? 768 : 512;
}

// These two offsets go by osVersion, while FactsOfImage goes by ladVersion.
int InputConfigHighOffset() { return gEngineParams.osVersion >= 0x400 ? 412 : 26524; }
int InputConfigLowOffset() { return gEngineParams.osVersion >= 0x400 ? 464 : 26576; }

void SaveConfigBlock(Workspace& ws) {
  ImageFactsState& f = ws.facts;
  f.configOffset = FactsOfImage().configBlock;
  std::memcpy(f.configBlock, ws.refImage.bytes + f.configOffset, kBlockBytes);
}

bool RestoreConfigBlock(Workspace& ws) {
  const ImageFactsState& f = ws.facts;
  // The saved block must end in the signature; otherwise refImage stays unchanged and the caller
  // gets false.
  if (std::memcmp(f.configBlock + kBlockBytes - 4, kSignature, 4) != 0) return false;
  std::memcpy(ws.refImage.bytes + f.configOffset, f.configBlock, kBlockBytes);
  return true;
}

bool IsTimerSlot(Workspace& ws, int slot) {
  // Asking about a slot also writes the saved configuration block back into refImage.
  if (slot < 0 || slot > 3 || !RestoreConfigBlock(ws)) return false;
  const uint8_t mode = ws.refImage.bytes[FactsOfImage().hscModeByte];
  // A cleared bit means timer: with 0xFB slot 2 is a timer and slot 1 a counter. 0xFF means no
  // slot is one.
  return mode != 0xFF && ((mode >> slot) & 1) == 0;
}

bool InterruptInputEnabled(const CodeImage& image, int index) {
  if (index < 2 || index > 33) return false;
  const bool falling = index % 2 == 0;  // a "-I" name
  const bool low = index >= 18;
  // Two neighbouring indexes share a byte, one for each edge: 18 and 19 both read the first low
  // byte, 20 and 21 the second.
  const int offset =
      (low ? InputConfigLowOffset() : InputConfigHighOffset()) + ((index - (low ? 18 : 2)) / 2);
  const uint8_t b = image.bytes[offset];
  // 0x82 enables both edges, 0x81 only the falling and 0x80 only the rising one.
  if (b == 0x82 || b == (falling ? 0x81 : 0x80)) return true;
  return low && (b & 0x87) == (falling ? 6 : 5);
}

void RaiseRequiredOS(ImageFactsState& facts, uint16_t v) {
  if (v > facts.requiredOS) facts.requiredOS = v;
  // Without the new coding the result is held below 0x300: a request for 0x300 is stored as 0x290.
  if (!gEngineParams.newCoding && facts.requiredOS >= 0x300) facts.requiredOS = 0x290;
}

void RaiseInstructionOS(ImageFactsState& facts, uint16_t v) {
  if (v > facts.instructionOS) facts.instructionOS = v;
}

bool FindVectorWord(const CodeImage& image, uint16_t value, int* slot) {
  const Facts& f = FactsOfImage();
  const int limit = ReadLE16(image.bytes, f.vectorLimitWord);
  // The search runs from the end down in steps of one word, so with duplicates the highest address
  // wins. slot is written only on a match.
  for (int a = f.vectorEnd - 2; a >= limit && a >= 0; a -= 2) {
    if (ReadWordBE(image.bytes + a) == value) {
      *slot = a;
      return true;
    }
  }
  return false;
}

}  // namespace quillcore
