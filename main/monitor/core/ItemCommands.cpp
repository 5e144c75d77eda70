/*
 * Turns a typed letter or an entered value into a small result struct that says what to change or
 * write; nothing is sent from here. Both results start as None and are filled in only once the
 * item's kind accepts the input, so What decides whether the other fields mean anything. The kind
 * tests, here and in StatusCells, choose the letter table and the width of the write.
 */
#include "monitor/core/ItemCommands.h"

#include <cstdlib>
#include <cstring>
#include <locale>
#include <sstream>

#include "monitor/core/StatusCells.h"
#include "tvutil/OperandRef.h"

namespace {

constexpr int kFloatFormat = 5;

bool IsWordWrite(uint8_t t) {
  return t == otTV || t == otCV || IsRType(t) || t == otD || t == otF || (t >= otWX && t <= otWS);
}

bool IsDWordWrite(uint8_t t) { return t == otC32 || OffersFloat(t) || (t >= otDWX && t <= otDWS); }

// The text as a float in the C locale; false unless it is all a number.
bool ParseFloat(const AnsiString& text, float& value) {
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  in >> value;
  // fail is tested before peek because peeking at an exhausted stream can itself set the fail bit.
  // Requiring the end rejects leftovers, as in "1.5x".
  return !in.fail() && in.peek() == std::char_traits<char>::eof();
}

}  // namespace

bool IsTimerCounterItem(uint8_t t) { return t == otTV || t == otCV || t == otC32 || t == otTC || t == otCC; }

KeyCommand KeyCommandFor(uint8_t refType, char letter) {
  KeyCommand c;
  // This test comes first because D means disable here but decimal for a register.
  if (IsBitItem(refType) || IsTimerCounterItem(refType)) {
    static constexpr struct {
      char letter, force;
    } kForces[] = {{'D', kForceDisable}, {'E', kForceEnable}, {'T', kForceOn}, {'F', kForceOff}};
    for (const auto& f : kForces)
      if (f.letter == letter) {
        c.What = KeyCommand::Force;
        c.ForceChar = f.force;
      }
    return c;
  }
  if (!IsFormatItem(refType)) return c;
  static constexpr struct {
    char letter;
    int format;
  } kFormats[] = {{'A', 3}, {'B', 1}, {'b', 1}, {'D', 0}, {'d', 0}, {'H', 2}, {'h', 2}, {'U', 4}, {'u', 4}};
  for (const auto& f : kFormats)
    if (f.letter == letter) {
      c.What = KeyCommand::Format;
      c.NewFormat = f.format;
    }
  return c;
}

ValueWrite ValueToWrite(uint8_t refType, int format, const AnsiString& text) {
  ValueWrite w;
  unsigned char type = 0;
  uint32_t number = 0;
  if (!StrToType(text.c_str(), type, number)) return w;
  uint32_t value = number;
  if (format == kFloatFormat && (type == otConst || type == otFloat)) {
    float f = 0;
    if (type == otFloat) {
      if (!ParseFloat(text, f)) return w;
    } else {
      // The signed cast keeps negatives: 0xFFFFFFFF becomes -1.0, not about 4.29 billion.
      f = float(int32_t(number));
    }
    // Copies the bits instead of converting: 1.0 is written as 0x3F800000.
    std::memcpy(&value, &f, sizeof value);
  } else if (type != otConst) {
    return w;
  }
  if (IsBitItem(refType)) {
    w.What = ValueWrite::Bit;
    w.ForceChar = value == 0 ? kForceOff : kForceOn;
  } else if (IsWordWrite(refType)) {
    w.What = ValueWrite::Word;
    w.Value = value & 0xFFFF;
  } else if (IsDWordWrite(refType)) {
    w.What = ValueWrite::DWord;
    w.Value = value;
  }
  return w;
}
