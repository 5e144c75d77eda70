#pragma once
// What the dialogs of the early main units (MA2, MA3, MC2, MC3) store for a
// choice: the counting modes their lists offer, and the bytes their OK
// handlers build from the item indexes of their boxes. An item index of -1
// (no item) never sets a bit outside the field it belongs to.
#include <span>

#include "IoStrings.h"
#include "tviocfg/IoPoints.h"

namespace iocfg {

// What sets the four dialogs apart besides their handlers.
struct EarlyFormTraits {
  unsigned char generation;  // also what the signal lists are filled for
  const char* name;          // the form's name, which keys its saved size
  const char* caption;       // UTF-8
  int inputs;                // X0 .. inputs-1
  int firstCounter;          // the counter of the first tab
  int counters;              // tabs
};
// clang-format off
inline constexpr EarlyFormTraits kFormMA2 = {2,  "FormIOConfigMA2", "I/O组态 MA v2.x", 8,  2, 2};
inline constexpr EarlyFormTraits kFormMA3 = {3,  "FormIOConfigMA3", "I/O组态 MA v3.x", 8,  2, 2};
inline constexpr EarlyFormTraits kFormMC2 = {18, "FormIOConfigMC2", "I/O组态 MC v2.x", 8,  0, 8};
inline constexpr EarlyFormTraits kFormMC3 = {19, "FormIOConfigMC3", "I/O组态 MC v3.x", 16, 0, 8};
// clang-format on

// One item of a counting-mode list: its text and the kind of counter it makes.
struct ModeItem {
  int text;  // string id
  unsigned char kind;
};
using ModeList = std::span<const ModeItem>;

// clang-format off
inline constexpr ModeItem kModesUD[]      = {{str::kModeUD, ckUD}, {str::kNotUsed, ckNone}};
inline constexpr ModeItem kModesABUD[]    = {{str::kModeAB, ckAB}, {str::kModeUD, ckUD}, {str::kNotUsed, ckNone}};
inline constexpr ModeItem kModesABUDPR[]  = {{str::kModeAB, ckAB}, {str::kModeUD, ckUD}, {str::kModePR, ckPR},
                                             {str::kNotUsed, ckNone}};
// clang-format on

// The item showing a counter of kind (as GetHSCTMode finds it); the last
// item, "not used", for any kind the list lacks.
int ModeItemOfKind(ModeList list, int kind);
// The kind an item makes; none for no item or one past the list.
unsigned char KindOfItem(ModeList list, int item);
// The kind the dialogs show for counter n: that of its first count input
// (A/B, UP/DN, PLS/DIR), so a mask or clear input on a lower input doesn't
// make a U/D or P/R counter read as A/B; GetHSCTMode's answer when only a
// mask or clear input serves it.
unsigned char ShownCounterKind(unsigned char* block, int count, int n);
// The mode picture (ModePicture) of a kind: U/D 0, P/R 2, A/B 4; 0 for none.
int PictureOfKind(int kind);

// Polarity boxes: item 0 inverted (bit clear), item 1 normal (bit set).
int PolarityItem(unsigned char flags, int bit);

// MC3: HscFlags with bits 0-3 kept, bit 7 set, bits 5, 6, 4 from the mask,
// clear and A-B items.
unsigned char Mc3HscFlags(unsigned char flags, int maskItem, int clearItem, int abItem);
// MA3: 0x8F plus bits 5, 6, 4 where the mask, clear and A-B item is 1.
unsigned char Ma3HscFlags(int maskItem, int clearItem, int abItem);
// MC3: two bits per pulse output from the items of PSO0-PSO3.
unsigned char PsoModeByte(const int (&items)[4]);
// The item of pulse output k in a PsoMode byte.
int PsoItem(unsigned char psoMode, int k);
// MC3: 0xE0 with bits 0-3 from the pulse-output polarity items, bit 4 from Y8-Y15's.
unsigned char Mc3OutputFlags(const int (&items)[4], int y8Item);
// MA3: 0xEF plus bit 4 when the Y8-Y15 item is 1.
unsigned char Ma3OutputFlags(int y8Item);
// MC3 filter frequency: items 1-7 store themselves, item 0 (512K) and no item 255.
unsigned char FilterFreqByte(int item);
// The item showing a FilterFreq byte: 0 for 255, else the byte's low three bits.
int FilterItem(unsigned char filterFreq);

}  // namespace iocfg
