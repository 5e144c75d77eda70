// Requests answered by the simulated controller: bit control, memory and
// register reads, register writes and RUN-mode edit blocks act on the
// simulator's memory; the waiting caller finds the data where a real reply
// leaves it.
#include <cstring>

#include "model/LinkFrame.h"
#include "model/OperandHelpers.h"
#include "model/SimvaneBinding.h"
#include "model/TTvPLC.h"
#include "tvutil/OperandRef.h"

namespace {

// Must stay equal to the limit SimuCopyProgram uses, as SimuReadMemory answers 0xFF from here on.
constexpr uint32_t kCopiedProgramEnd = 0xFE00;

// Where a type's elements lie in the register image: the area's first byte and
// what is added to an element number before indexing.
struct SimArea {
  // False in a default SimArea, which is how a type without a place in the image is told.
  bool ok = false;
  uint32_t area = 0;
  // For registers it takes the type's first number off again: R5010 becomes word 10 of its area.
  // For bits it is the type's first place among the disable flags; their values are indexed by the
  // plain element number.
  int32_t offset = 0;
};

// Bit areas are given in bytes from the start of the image: Y10 has its value in byte 32 + 1, bit
// 2, and its disable flag at bit kBitY0 + 10. The S area at byte 133 starts at bit 1064.
SimArea AreaOf(unsigned char type) {
  switch (type) {
    case otX:
    case otWX:
    case otDWX:
      return {true, 0, 0};
    case otY:
    case otWY:
    case otDWY:
      return {true, 32, int32_t(simvane::kBitY0)};
    case otTC:
    case otTW:
      return {true, 64, int32_t(simvane::kBitT0)};
    case otCC:
    case otCW:
      return {true, 96, int32_t(simvane::kBitC0)};
    case otS:
    case otWS:
    case otDWS:
      return {true, 133, int32_t(simvane::kBitS0)};
    case otM:
    case otM2:
    case otWM:
    case otDWM:
      return {true, 258, int32_t(simvane::kBitM0)};
    case otR:
    case otDR:
      return {true, simvane::kRegR0, 0};
    case otR3840:
    case otR3904:
    case otR3968:
      return {true, simvane::kRegR3840, -3840};
    case otR5000:
      return {true, simvane::kRegR5000, -5000};
    case otD:
    case otDD:
      return {true, simvane::kRegD0, 0};
    case otTV:
      return {true, simvane::kRegT0, 0};
    case otCV:
      return {true, simvane::kRegC0, 0};
    case otC32:
      return {true, simvane::kRegC200, -200};
    case otF:
    case otDF:
      return {true, simvane::kRegF0, 0};
    default:
      return {};
  }
}

// This test and the two below rely on the order of the ot values; a type inserted within a range
// would be taken for one of its kind.
bool IsBit(unsigned char t) { return t >= otX && t <= otCC && t != otTR; }
bool IsWordGroup(unsigned char t) { return t >= otWX && t <= otCW; }
bool IsDoubleGroup(unsigned char t) { return t >= otDWX && t <= otDWS; }
// otC32 is left out because its elements take four bytes; SimuWriteRegisters handles it in a
// branch of its own.
bool IsWordRegister(unsigned char t) {
  return IsRType(t) || t == otD || t == otTV || t == otCV || t == otF || t == otDR || t == otDD || t == otDF;
}
bool InRange(char c, char low, char high) { return c >= low && c <= high; }

void Put16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}

// Four hex digits, high byte first, or -1 if either byte cannot be read. Callers must test for a
// negative result before using it.
int Word(const uint8_t* frame, size_t end, size_t at) {
  const int hi = link_frame::HexByteAt(frame, end, at), lo = link_frame::HexByteAt(frame, end, at + 2);
  return hi < 0 || lo < 0 ? -1 : hi << 8 | lo;
}

AnsiString ElementText(unsigned char type, uint32_t number) {
  char text[16] = "?";
  TypeToStr(text, type, number);
  return text;
}

}  // namespace

// True means that the request raised no complaint, not that it was carried out: without a
// simulator, for short frames and for other commands nothing is done. False follows a message to
// the user. The length test also keeps the handlers' length - 3 from going below zero.
bool TTvPLC::SimuReply(const uint8_t* frame, int length) {
  if (sim_ == nullptr || length < 8) return true;
  switch (link_frame::FrameCommand(frame, size_t(length))) {
    case 0x10:
      return SimuBitControl(frame, length);
    case 0x11:
      return SimuReadMemory(frame, length);
    case 0x15:
      return SimuReadRegisters(frame, length);
    case 0x17:
      return SimuWriteRegisters(frame, length);
    case 0x1D:
      // Outside RUN the block is accepted without any effect.
      return IsRun() ? SimuRunEditBlock(frame, length) : true;
    default:
      return true;
  }
}

// The operation digit is 1 to disable, 2 to enable, 3 to set and 4 to reset. Value and disable
// flag are separate bits, so disabling keeps the value, and setting does not ask whether the
// element is disabled.
bool TTvPLC::SimuBitControl(const uint8_t* frame, int length) {
  char ref[6] = {};
  if (length >= 11) std::memcpy(ref, frame + 6, 5);
  unsigned char type = 0;
  uint32_t number = 0;
  const char operation = char(frame[5]);
  const SimArea a = StrToType(ref, type, number) && IsBit(type) ? AreaOf(type) : SimArea{};
  if (!a.ok || operation < '1' || operation > '4') {
    host_.notices->ShowMessage(Format("Monitting Error!!:%s", ref));
    return false;
  }
  uint8_t* img = SimImage();
  // Two positions for one element: this one, with the offset, finds the disable flag, while the
  // value is found by the number alone. For Y3 the value is bit 3 of byte 32.
  const uint32_t bit = number + uint32_t(a.offset);
  uint8_t& disabled = img[simvane::kDisableFlags + bit / 8];
  uint8_t& value = img[a.area + number / 8];
  const uint8_t dmask = uint8_t(1u << (bit % 8)), vmask = uint8_t(1u << (number % 8));
  switch (operation) {
    case '1':
      disabled |= dmask;
      break;
    case '2':
      disabled &= uint8_t(~dmask);
      break;
    case '3':
      value |= vmask;
      break;
    default:
      value &= uint8_t(~vmask);
  }
  return true;
}

// Answers from the project's image, not from the simulator's memory, by building a reply frame.
// For the body ReadSystemBlockHead sends, the count digits are 00 and the address digits 0000, so
// it gets 256 bytes from address 0.
bool TTvPLC::SimuReadMemory(const uint8_t* frame, int length) {
  const int count = link_frame::HexByteAt(frame, size_t(length), 10);
  const int high = link_frame::HexByteAt(frame, size_t(length), 13),
            low = link_frame::HexByteAt(frame, size_t(length), 15);
  if (count < 0 || high < 0 || low < 0) {
    host_.notices->ShowMessage("Monitting Error!!:memory read");
    return false;
  }
  const uint32_t address = uint32_t(high << 8 | low);
  // Two hex digits reach 255 at most, so 00 stands for a full 256.
  const uint32_t bytes = count == 0 ? 256 : uint32_t(count);
  static const char kHex[] = "0123456789ABCDEF";
  // The answer as the controller frames it: echoed command, error digit 0, data.
  AnsiString body = "110";
  // The copy holds the program area as far as it is copied; past 0xFFFF nothing.
  for (uint32_t n = 0; n < bytes && address + n < 0x10000; ++n) {
    const uint32_t at = address + n;
    const uint8_t b = at < kCopiedProgramEnd ? ProjectMem->Image[at] : 0xFF;
    body += kHex[b >> 4];
    body += kHex[b & 15];
  }
  RecvLen = int(
      link_frame::WriteFrame(StationNo, reinterpret_cast<const uint8_t*>(body.data()), body.size(), RecvBuf));
  // The waiting caller reads the last reply, as after a real one.
  std::memcpy(LastReply, RecvBuf, size_t(RecvLen));
  LastReplyLen = RecvLen;
  return true;
}

// After the group count each group takes seven characters: two digits for the number of items and
// five for the first element. The words go into ReplyWordBuffer rather than a reply frame. On
// failure the words already stored stay there.
bool TTvPLC::SimuReadRegisters(const uint8_t* frame, int length) {
  // The last three characters close the frame and are not data.
  const size_t end = size_t(length) - 3;
  const int groups = link_frame::HexByteAt(frame, end, 5);
  // Reset before the first check, so a request that fails at once does not leave the words of an
  // earlier one counted.
  ReplyWordCount = 0;
  const uint8_t* img = SimImage();
  AnsiString element = "?";
  const auto fail = [&] {
    host_.notices->ShowMessage(Format("Monitting Error!!:%s under simulator", element.c_str()));
    return false;
  };
  if (groups < 0) return fail();
  size_t at = 7;
  for (int g = 0; g < groups; ++g, at += 7) {
    const int items = link_frame::HexByteAt(frame, end, at);
    // Checked before the copy below, which would otherwise read the element's text past the data.
    if (items < 0 || at + 7 > end) return fail();
    char ref[6] = {};
    std::memcpy(ref, frame + at + 2, 5);
    element = ref;
    unsigned char type = 0;
    uint32_t number = 0;
    bool doubleWord = false;
    if (!LinkStrToTypeByOS(ref, type, number, doubleWord, cpuType_)) return fail();
    for (int i = 0; i < items; ++i, ++number) {
      // Renewed for each item so that the message names the element that failed, not the first of
      // its group.
      element = ElementText(type, number);
      uint16_t cell = 0;
      const SimArea a = AreaOf(type);
      if (!a.ok || !TypeToElementAddr(cell, type, number)) return fail();
      // Bits, word groups and double-word items are checked but add no word, so the buffer can
      // hold fewer words than the request had items.
      if (doubleWord || !IsWordRegister(type) || type == otDR || type == otDD || type == otDF) continue;
      if (ReplyWordCount >= int(kReplyWords)) return fail();
      // A negative offset works through unsigned wrap-round: for R3850, 3850 - 3840 gives word 10,
      // at byte 20 of the area.
      const uint8_t* p = img + a.area + 2 * (number + uint32_t(a.offset));
      ReplyWordBuffer[size_t(ReplyWordCount++)] = uint16_t(p[0] | p[1] << 8);
    }
  }
  return true;
}

// Unlike in a read, each group's element is followed by its data, so groups differ in length and
// the position is moved on piece by piece. Items are written as they are parsed: if a later one
// fails, the earlier ones stay changed.
bool TTvPLC::SimuWriteRegisters(const uint8_t* frame, int length) {
  const size_t end = size_t(length) - 3;
  const int groups = link_frame::HexByteAt(frame, end, 5);
  uint8_t* img = SimImage();
  AnsiString element = "?";
  const auto fail = [&] {
    host_.notices->ShowMessage(Format("Monitting Error!!:%s", element.c_str()));
    return false;
  };
  if (groups < 0) return fail();
  size_t at = 7;
  for (int g = 0; g < groups; ++g) {
    const int items = link_frame::HexByteAt(frame, end, at);
    if (items < 0 || at + 7 > end) return fail();
    char ref[6] = {};
    std::memcpy(ref, frame + at + 2, 5);
    element = ref;
    at += 7;
    unsigned char type = 0;
    uint32_t number = 0;
    bool doubleWord = false;
    if (!LinkStrToTypeByOS(ref, type, number, doubleWord, cpuType_)) return fail();
    // The first character decides between values and disable flags for word and double-word
    // groups, which the type alone does not tell.
    const char form = ref[0];
    const SimArea a = AreaOf(type);
    const bool wide = doubleWord || type == otC32 || IsDoubleGroup(type);
    for (int i = 0; i < items; ++i) {
      element = ElementText(type, number);
      uint16_t cell = 0;
      const size_t digits = wide ? 8 : 4;
      if (at + digits > end || !a.ok || !TypeToElementAddr(cell, type, number)) return fail();
      // A wide value comes with its high word first: digits 00012345 give w0 = 0x0001 and w1 =
      // 0x2345. The image wants the low word first, hence the crossed writes below.
      const int w0 = Word(frame, end, at), w1 = wide ? Word(frame, end, at + 4) : 0;
      if (w0 < 0 || w1 < 0) return fail();
      // Moved on before the type is looked at, so items that write nothing still use up their
      // digits and the next one is read from the right place.
      at += digits;
      const uint32_t disabledAt = simvane::kDisableFlags + (number + uint32_t(a.offset)) / 8;
      if (IsWordGroup(type)) {
        // The request has a 1 for enabled while the image has a 1 for disabled, hence the
        // inversion: 0xFFFE is stored as 0x0001 and disables the first element only.
        if (InRange(form, '4', '7'))
          Put16(img + disabledAt, uint16_t(~w0));
        else
          Put16(img + a.area + number / 8, uint16_t(w0));
        number += 8;
      } else if (IsDoubleGroup(type)) {
        if (InRange(form, 't', 'w')) {
          Put16(img + disabledAt + 2, uint16_t(~w0));
          Put16(img + disabledAt, uint16_t(~w1));
        } else {
          Put16(img + a.area + number / 8 + 2, uint16_t(w0));
          Put16(img + a.area + number / 8, uint16_t(w1));
        }
        number += 16;
      } else if (type == otC32) {
        // Four bytes per counter, counted from C200: C201 starts at byte 4.
        uint8_t* p = img + a.area + 4 * (number + uint32_t(a.offset));
        Put16(p, uint16_t(w1));
        Put16(p + 2, uint16_t(w0));
        ++number;
      } else if (IsWordRegister(type)) {
        const bool d = type == otD || type == otDD;
        // The D area ends at D4095. A wide value also takes the next register, so it may start at
        // D4094 at the latest.
        if (d && number >= (wide ? 4095u : 4096u)) return fail();
        uint8_t* p = img + a.area + 2 * (number + uint32_t(a.offset));
        if (wide) {
          Put16(p + 2, uint16_t(w0));
          Put16(p, uint16_t(w1));
        } else {
          Put16(p, uint16_t(w0));
        }
        ++number;
      } else if (IsBit(type)) {
        ++number;  // single bits are not written through this request
      } else {
        return fail();
      }
    }
  }
  return true;
}

// Moves the engine's power history along with the code that an edit in RUN shifts, so that
// instructions behind the edit keep their own history bits. A block with no words, or with its
// addresses reversed, moves nothing but still renews the program copy.
bool TTvPLC::SimuRunEditBlock(const uint8_t* frame, int length) {
  const size_t end = size_t(length) - 3;
  const int words = link_frame::HexByteAt(frame, end, 11);
  const int first = Word(frame, end, 14), second = Word(frame, end, 18);
  if (words < 0 || first < 0 || second < 0) {
    host_.notices->ShowMessage("Monitting Error!!:run edit block");
    return false;
  }
  if (words != 0 && second >= first) {
    // The addresses are program byte addresses; history bit w is the code word at
    // program byte 0x200 + 2w.
    const int from = (first - int(simvane::kProgramStart)) / 2, count = (second - first) / 2;
    // Digit 1 moves the history down, others move it up. With first 20 and second 40 bytes behind
    // the program start and 3 words, from and count are both 10, and to is 7 or 13.
    const int to = frame[13] == '1' ? from - words : from + words;
    if (const auto* e = simvane_binding::Current(); e != nullptr && from >= 0 && to >= 0)
      e->PlcMovePowerHistory(uint16_t(from), uint16_t(to), uint16_t(count));
  }
  // The code comes from the project's image, not from the frame, so that image must already hold
  // the edited program when the request is answered.
  SimuCopyProgram();
  return true;
}
