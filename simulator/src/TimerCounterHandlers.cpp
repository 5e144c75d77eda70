// Timers, counters and the shift register.

#include "HandlerSupport.h"

namespace simvane {
namespace {

// Ticks of the current scan for a timer code: 10 ms, 100 ms or 1 s.
uint16_t TicksFor(uint8_t code) {
  // Codes not listed fall to the 1 s ticks, so a new code for a faster base needs its own case.
  switch (code) {
    case 0x80:
    case 0x41:
      return Get16(kTicks);
    case 0x81:
    case 0x42:
      return Get16(kTicks + 2);
    default:
      return Get16(kTicks + 4);
  }
}

// A T or C contact and its edge bits show the done state on every execution.
void ShowContact(unsigned bit, bool done) {
  SetBit(bit, done);
  SetEdges(bit, done, !done);
}

uint8_t Code() { return uint8_t(gEngine.headWord); }

}  // namespace

// With the enable input off the value returns to 0 and the contact goes off, even for a preset of
// 0.
uint16_t ContactTimer() {
  const uint16_t preset = GetWordOperand(0, 1);
  const int32_t cell = OperandCell(1, 1);
  if (cell == kNoCell) return 0;
  // Read straight after OperandCell for word 1, because they must describe the timer's operand and
  // not another one.
  const uint16_t region = Get16(kLastRegion), number = Get16(kLastRegIndex);
  const bool enable = Input(0);
  uint16_t v = enable ? uint16_t(Get16(uint32_t(cell)) + TicksFor(Code())) : 0;
  const bool done = enable && preset <= v;
  // With M1957 on the value stops at the preset: preset 100, value 98 and 5 ticks give 103, stored
  // as 100. With it off the value runs on to 0x7FFF.
  if (done && GetBit(kM1957)) v = preset;
  if (v > 0x7FFF) v = 0x7FFF;
  Set16(uint32_t(cell), v);
  if (region == kRegionT) ShowContact(kBitT0 + number, done);
  return done ? 1 : 0;
}

// Input 0 off resets the value; input 1 off only holds it, so time adds up over several runs.
uint16_t RegisterTimer() {
  const bool wide = gEngine.headWord & 0x0200;
  SetVarLength(wide ? 8 : 6);
  const uint32_t preset = wide ? GetDWordOperand(0, 1) : GetWordOperand(0, 1);
  const int32_t cell = OperandCell(wide ? 2 : 1, wide ? 2 : 1);
  if (cell == kNoCell) return 0;
  uint32_t v = wide ? Get32(uint32_t(cell)) : Get16(uint32_t(cell));
  const uint32_t cap = wide ? 0x7FFFFFFFu : 0x7FFFu;
  if (!Input(0))
    v = 0;
  else if (Input(1))
    v = wide ? v + TicksFor(Code()) : uint16_t(v + TicksFor(Code()));
  if (preset <= v && GetBit(kM1957)) v = preset;
  if (v > cap) v = cap;
  if (wide)
    Set32(uint32_t(cell), v);
  else
    Set16(uint32_t(cell), uint16_t(v));
  // The test uses the value after the cap, so a preset above the cap is not reached. A preset of 0
  // gives 1 even during reset.
  return preset <= v ? 1 : 2;
}

namespace {

// C16 (value ref in word 1) and C32 (preset in words 0-1, value ref in word 2).
uint16_t Counter(bool wide) {
  const uint32_t preset = wide ? GetDWordOperand(0, 1) : GetWordOperand(0, 1);
  const int32_t cell = OperandCell(wide ? 2 : 1, wide ? 2 : 1);
  if (cell == kNoCell) return 0;
  const uint16_t region = Get16(kLastRegion), number = Get16(kLastRegIndex);
  const uint32_t mask = wide ? 0xFFFFFFFFu : 0xFFFFu;
  uint32_t v = wide ? Get32(uint32_t(cell)) : Get16(uint32_t(cell));
  // Reset wins over counting. Each execution with input 1 on adds one, and the mask wraps a 16-bit
  // 65535 to 0.
  if (Input(0))
    v = 0;
  else if (Input(1))
    v = (v + 1) & mask;
  const bool done = preset <= v;
  // With M1973 on, a count of 11 against a preset of 10 is stored as 10; with it off, counting
  // goes on past the preset.
  if (done && GetBit(kM1973)) v = preset;
  if (wide)
    Set32(uint32_t(cell), v);
  else
    Set16(uint32_t(cell), uint16_t(v));
  // Contacts of the 32-bit counters follow 200 bits after the first C contact, so number 3 shows
  // at kBitC0 + 203.
  if (region == (wide ? kRegionC32 : kRegionC)) ShowContact(kBitC0 + (wide ? 200u : 0u) + number, done);
  return done ? 1 : 0;
}

}  // namespace

uint16_t Counter16() { return Counter(false); }
uint16_t Counter32() { return Counter(true); }

uint16_t UpDownCounter() {
  const bool wide = Code() == 0x01;
  const uint32_t preset = wide ? GetDWordOperand(0, 1) : GetWordOperand(0, 1);
  const int32_t cell = OperandCell(wide ? 2 : 1, wide ? 2 : 1);
  if (cell == kNoCell) return 0;
  const uint32_t mask = wide ? 0xFFFFFFFFu : 0xFFFFu;
  uint32_t v = wide ? Get32(uint32_t(cell)) : Get16(uint32_t(cell));
  uint16_t result = 0;
  if (Input(0)) {
    v = 0;
  } else {
    // Input 2 counts and input 1 chooses up or down. Counting down from 0 wraps to the largest
    // value of the width.
    if (Input(2)) v = (Input(1) ? v + 1 : v - 1) & mask;
    // Unlike Counter, the result is on only while the value equals the preset, and it is off
    // during reset.
    result = v == preset ? 1 : 0;
  }
  if (wide)
    Set32(uint32_t(cell), v);
  else
    Set16(uint32_t(cell), uint16_t(v));
  return result;
}

uint16_t ShiftRegister() {
  const bool wide = Code() == 0x29;
  const int32_t cell = OperandCell(0, wide ? 2 : 1);
  if (cell == kNoCell) return 0;
  const unsigned top = wide ? 31 : 15;
  // Clearing comes before the enable test, so it works with input 3 off too.
  if (Input(0)) {
    if (wide)
      Set32(uint32_t(cell), 0);
    else
      Set16(uint32_t(cell), 0);
    return 0;
  }
  if (!Input(3)) return kNotExecuted;
  uint32_t v = wide ? Get32(uint32_t(cell)) : Get16(uint32_t(cell));
  const uint32_t data = Input(2) ? 1 : 0;
  uint32_t out;
  if (Input(1)) {
    out = (v >> top) & 1;
    // In the 16-bit form the bit pushed past bit 15 is dropped by the cast at the store: 0x8001
    // with data 1 gives 0x0003 and out 1.
    v = v << 1 | data;
  } else {
    out = v & 1;
    // The data bit enters at the top: 16-bit 0x8001 with data 1 gives 0xC000 and out 1.
    v = v >> 1 | data << top;
  }
  if (wide)
    Set32(uint32_t(cell), v);
  else
    Set16(uint32_t(cell), uint16_t(v));
  return uint16_t(out);
}

}  // namespace simvane
