#pragma once
// What differs between the four dialogs of the later main units, as data.

namespace iocfg {

// How the polarity boxes of the counter page write bit 3 (counter width).
enum class WidthBit { Never, Always, FromBox };

struct LaterFormTraits {
  unsigned char generation;
  const char* caption;  // UTF-8
  int pages;            // the first pages of the full list
  bool counterWidthBox;
  WidthBit widthBit;
  unsigned char setHscGeneration;
  int inputs;  // capture boxes and forced-run list
  int filterGroups;
  int frequencies;
  bool retentiveList;
  int regWords;  // register words copied and written back
  int firstModuleSlot, moduleSlots;
  bool checkBeforeOk;
  // Boxes that take typed text beside the pick-only ones.
  bool editableCounterSignals;  // ComboBoxPara2, ComboBoxPara3, ComboBoxMask, ComboBoxClear
  int firstEditableEdge;        // ComboBoxInt from this one on (16: none)
  bool editablePulsePairs;      // ComboBoxPSO2, ComboBoxPSO3, ComboBoxPSOP2, ComboBoxPSOP3
};

// clang-format off
inline constexpr LaterFormTraits kFormMA4  = {4,  "I/O组态 MA v4.x",  8, false, WidthBit::Always,  4,  36, 6, 8, true,  128, 0,  25, true,  false, 8,  false};
inline constexpr LaterFormTraits kFormMC4  = {20, "I/O组态 MC v4.x",  8, true,  WidthBit::FromBox, 20, 36, 6, 8, true,  128, 0,  25, true,  false, 16, false};
inline constexpr LaterFormTraits kFormMA5  = {5,  "I/O组态 MA v5.x",  4, false, WidthBit::Never,   5,  24, 5, 6, false, 64,  0,  0,  false, true,  2,  true};
inline constexpr LaterFormTraits kFormMA55 = {10, "I/O组态 MA v5.5x", 6, false, WidthBit::Always,  5,  24, 5, 6, true,  64,  25, 3,  false, true,  2,  true};
// clang-format on

// The pages in tab order: object name and caption (UTF-8).
struct PageName {
  const char* name;
  const char* caption;
};
// clang-format off
inline constexpr PageName kPages[8] = {
  {"TabSheetHHSC", "计数器"},   {"TabSheetINT", "中断设定"}, {"TabSheetOut", "输出设定"}, {"TabSheetSetIn", "输入设定"},
  {"TabSheetTher", "温度模块"}, {"TabSheetAD", "A/D模块"},   {"TabSheetLC", "LC模块"},    {"TabSheetSI", "3SSI模块"},
};
// clang-format on

}  // namespace iocfg
