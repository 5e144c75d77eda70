#pragma once
// What the output and input pages of the later dialogs show for a stored
// byte and what a choice stores. Item indexes are those of the boxes; -1
// means no item selected (typed text in an editable box).
#include "platform/AnsiString.h"

namespace iocfg {

// Pulse-output pair: YDef byte <-> item of its box ("不使用" is item 4).
inline constexpr int kPsoNotUsedItem = 4;
inline constexpr unsigned char kYDefNotUsed = 255;
int PsoItemOfYDef(unsigned char ydef);
unsigned char YDefOfPsoItem(int item);

// Forced-run input: inputs items X0.. then "不使用".
int RunItemOfPoint(unsigned char point, int inputs);
unsigned char RunPointOfItem(int item, int inputs);

// A filter group as its controls show it.
struct FilterView {
  bool frequencyMode = false;
  AnsiString time;        // "%2d" of the time, empty in frequency mode
  int unitItem = 0;       // 0 = 0.1 ms, 1 = 1 ms
  int frequencyItem = 0;  // -1: none
};
// Group byte b with the first group's byte first; the form's frequency list
// starts at list entry listOffset (0: "1.8M", 2: "460K").
FilterView FilterOfByte(unsigned char b, unsigned char first, int listOffset);
// A typed filter time 1-15; a leading blank (the "%2d" form) is accepted.
enum class TimeText { Empty, Invalid, Valid };
TimeText ParseFilterTime(const char* text, int& time);
// The group byte for a time (1-15) or, with time 16, frequency mode; bits 4-6 kept.
unsigned char FilterByte(unsigned char old, int unitItem, int time);
// The first group's byte with the frequency of a frequency-list item in bits 4-6.
unsigned char FrequencyByte(unsigned char first, int frequencyItem, int listOffset);

}  // namespace iocfg
