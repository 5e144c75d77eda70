#pragma once
// The rules the counter and output pages of the later dialogs apply when the
// user picks a type, a mode or a polarity: which code or byte a choice
// writes. Item indexes are those of the boxes; -1 means no item selected
// (typed text in an editable box).

namespace iocfg {

// Counter type chosen for a hardware counter (ComboBoxHSCType).
inline constexpr int kTypeCounter = 0;
inline constexpr int kTypeTimer = 1;
// The hardware mode list: eight counting modes, then "not used".
inline constexpr int kHardwareModes = 9;
inline constexpr int kHardwareNotUsed = 8;
// The software mode list: U/D, P/R, A/B, "not used".
inline constexpr int kSoftwareModes = 4;
inline constexpr int kSoftwareNotUsed = 3;

// The HSCT code a type choice leaves and the mode item it selects (-1: none).
struct TypeChoice {
  unsigned char code;
  int modeItem;
};
// From the counter's code before the choice; another type item keeps the code.
TypeChoice HsctCodeForType(unsigned char code, int typeItem);

// The HSCT code a mode choice writes: from the hardware list the mode with
// the counter flag (0x8F for "not used"), unchanged without a selection;
// 0x8F for a counter without the hardware list.
unsigned char HsctCodeForMode(unsigned char code, bool hardwareList, int modeItem);

// The counting kind (CounterKind) of a mode item, 0 for none.
int KindOfModeItem(bool hardwareList, int modeItem);
// The mode picture (0-7) of a mode item with a kind.
int PictureOfModeItem(bool hardwareList, int modeItem);
// The item of the software list that shows a kind.
int SoftwareModeItem(int kind);

// String ids of the first two signal labels of a kind (the others are MSK and CLR).
struct SignalLabels {
  int first, second;
};
SignalLabels SignalLabelsOfKind(int kind);

// HscPolarity of a counter from the items of its polarity boxes and the width bit.
unsigned char HscPolarityByte(int abItem, int maskItem, int clearItem, int widthBit);
// OutputFlags from the items of the four pulse-output polarity boxes; bits 4-7 set.
unsigned char OutputFlagsFromPolarity(const int (&items)[4]);

}  // namespace iocfg
