#pragma once
// The main unit's I/O configuration as the configuration dialog edits it: the
// two 256-byte blocks of the program image and the 128 register words built
// from the image's configuration register records; taking them back into the
// image, the test whether a running controller must be asked first, and the
// register writes that bring a connected controller up to date.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/AnsiString.h"

class TPLCMem;

inline constexpr int kIOBlockSize = 256;
inline constexpr int kIORegWords = 128;

// Word positions of the register array.
namespace ioregs {
inline constexpr int kR4009 = 0;
inline constexpr int kR4015 = 1;
inline constexpr int kBlock1 = 2;   // 16 words; the module-code block
inline constexpr int kAnalog = 20;  // 37 words, D4006-D4042
inline constexpr int kAnalogWords = 37;
inline constexpr int kD4071 = 59;   // 5 words, only the dialog fills them
inline constexpr int kBlock2 = 64;  // 20 words
inline constexpr int kBlock3 = 96;  // 7 words
}  // namespace ioregs

// Word positions of the first configuration register record.
namespace iorecord {
inline constexpr int kR4009 = 64;
inline constexpr int kR4015 = 65;
inline constexpr int kAnalog = 94;
inline constexpr int kFirstWords = kAnalog + ioregs::kAnalogWords;
}  // namespace iorecord

struct TIOConfigSet {
  std::array<uint8_t, kIOBlockSize> Block1{};
  std::array<uint8_t, kIOBlockSize> Block2{};
  std::array<uint16_t, kIORegWords> Regs{};
};

// The dialog generation and the naming table's OEM title key (null: no
// title) of a model class and OS version; nothing for another class.
struct TIOConfigGeneration {
  uint8_t Generation;
  const char* TitleKey;
};
std::optional<TIOConfigGeneration> IOConfigGenerationOf(uint8_t modelClass, uint16_t osVersion);

// A register reference the reference printer cannot print (0xFFFF among them).
bool IsNoneRef(uint16_t ref);
// "R5000" of a reference; empty for none.
AnsiString RefText(uint16_t ref);
// The reference of register block 1-3 that the second block holds.
uint16_t IOBlockRef(const TIOConfigSet& set, int block);

// The blocks and words of the image: from OS 0x400 the first block is image
// bytes 256-511 and the second bytes 0-255, earlier the first 0x6700-0x67FF
// and the second all zero; the words from the configuration records.
TIOConfigSet ReadIOConfig(const TPLCMem& image);
// Takes the set back into the image and its records; of the second block only
// the three references (bytes 250-255). A record whose reference is none gets
// reference 0xFFFF and count 0. The sums are recomputed.
void WriteIOConfig(const TIOConfigSet& set, TPLCMem& image);

// Whether the dialog changed what a running controller must be asked about:
// the 0x500-0x54F family always; otherwise a byte of the first block but 169,
// 238-242 and 244-249, any byte of the second block, word 2, 4 or 5, or one
// of the module-code entries counted by word 3 (1-8).
bool IOConfigChanged(const TIOConfigSet& before, const TIOConfigSet& after, bool family500);

// D4042 becomes 0 when D4006-D4041 are all 0 and no analog module is listed.
void ApplyAnalogRule(TIOConfigSet& set, bool analogModuleListed);

// One register write to a connected controller.
struct TIORegisterWrite {
  AnsiString Ref;
  int First;  // word of the array
  int Count;
};
// The writes that follow a changed configuration, in order.
std::vector<TIORegisterWrite> IOConfigRegisterWrites(const TIOConfigSet& set);
// The writes of the three register blocks (16, 20 and 7 words) with a reference.
std::vector<TIORegisterWrite> IOConfigBlockWrites(const TIOConfigSet& set);

// The pieces of the configuration segment from image byte 250: two of 128
// bytes over a TCP link, else one of 256.
struct TIOSegment {
  uint16_t Offset, Count;
};
std::vector<TIOSegment> IOConfigSegments(bool tcpLink);
