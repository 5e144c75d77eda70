// SET, RST, TOGG, DIFU, DIFD, END, the end-of-code word and the codes without an
// implementation. The bit instructions write their bit directly: no disable-flag test
// and no edge-image update.

#include "HandlerSupport.h"

namespace simvane {
namespace {

// SET and RST: the register of word 0 (head bit 0x0100) or the bit numbered by word 0.
uint16_t SetOrReset(bool on) {
  if (!Input(0)) return 0;
  const bool wide = gEngine.headWord & 1;
  if (gEngine.headWord & 0x0100) {
    const int32_t cell = OperandCell(0, wide ? 2 : 1);
    if (cell == kNoCell) return 0;
    if (wide)
      Set32(uint32_t(cell), on ? 0xFFFFFFFFu : 0);
    else
      Set16(uint32_t(cell), on ? 0xFFFF : 0);
    return 0;
  }
  unsigned bit;
  if (BitOperand(0, bit)) SetBit(bit, on);
  return 0;
}

// The DIFD input memory in the interface record's private word: previous input in the
// low half, current input in the high half; shared by every DIFD.
uint16_t DifdPrevious() { return uint16_t(gInterface.PrivateWord); }
void SetDifdMemory(uint16_t previous, uint16_t current) {
  gInterface.PrivateWord = uint32_t(current) << 16 | previous;
}

}  // namespace

uint16_t UnsupportedFunction() { return 0; }

uint16_t UnsupportedVariable() {
  gEngine.abortScan = true;
  return 0;
}

uint16_t SetFunction() { return SetOrReset(true); }
uint16_t ResetFunction() { return SetOrReset(false); }

uint16_t ToggleFunction() {
  unsigned bit;
  if (Input(0) && BitOperand(0, bit)) SetBit(bit, !GetBit(bit));
  return 0;
}

uint16_t DifuFunction() {
  unsigned bit;
  if (BitOperand(0, bit)) SetBit(bit, Input(0));
  return 0;
}

uint16_t DifdFunction() {
  const uint16_t current = Input(0) ? 1 : 0;
  const uint16_t previous = DifdPrevious();
  unsigned bit;
  if (BitOperand(0, bit)) SetBit(bit, previous == 1 && current == 0);
  SetDifdMemory(current, current);
  return 0;
}

uint16_t EndFunction() {
  if (Input(0)) gEngine.runState = kEndScan;
  return 0;
}

uint16_t EndOfCode() {
  gEngine.runState = kEndScan;
  return 0;
}

}  // namespace simvane
