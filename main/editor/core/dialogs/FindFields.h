#pragma once
// The fields of the find, replace and go-to dialogs: the find dialog's kind
// boxes and the kind mask the engine's network search takes, the operand
// classes a replacement accepts with the replace dialog's checks, and the
// network a go-to lands on.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

class TTvSection;

// --- find ---

struct FindKindRow {
  uint16_t mask;        // set while the box is checked
  const char* box;      // name of the check box
  const char* caption;  // UTF-8
  bool checked;         // state when the dialog is made
};
// clang-format off
inline constexpr FindKindRow kFindKindRows[] = {
  {0x0001, "CheckBoxGateA",     "A 接點",           true},
  {0x0002, "CheckBoxGateB",     "B 接点",           true},
  {0x0004, "CheckBoxGateTU",    "上微分接点",       true},
  {0x0008, "CheckBoxGateTD",    "下微分接点",       true},
  {0x0010, "CheckBoxOut",       "线圈输出",         true},
  {0x0020, "CheckBoxNotOut",    "线圈反相输出",     true},
  {0x0100, "CheckBoxFunName",   "功能指令名称",     true},
  {0x0200, "CheckBoxFunLab",    "位置卷标",         true},
  {0x0400, "CheckBoxFunPara",   "功能指令参数",     true},
  {0x0800, "CheckBoxFunParaIn", "功能指令内部参数", true},
  // Checked, only the operands an instruction's execution changes are
  // searched: the bit for the operands it only reads is then clear.
  {0x4000, "CheckBoxFunParaWr", "仅受执行影响参数", false},
};
// clang-format on
inline constexpr size_t kFindKindCount = std::size(kFindKindRows);
// The row whose bit is set while its box is clear.
inline constexpr size_t kFindReadOperandsRow = kFindKindCount - 1;
// Set in every mask.
inline constexpr uint16_t kFindAlways = 0x8000;

// A switch that sets the boxes of its rows [first, first + count) to its own state.
struct FindGroupRow {
  const char* box;
  const char* caption;
  size_t first, count;
};
// clang-format off
inline constexpr FindGroupRow kFindGroupRows[] = {
  {"CheckBoxGate", "接点",     0, 4},
  {"CheckBoxCoil", "线圈",     4, 2},
  {"CheckBoxFun",  "功能指令", 6, 4},
};
// clang-format on

// The kind mask of the boxes' states, one per row of kFindKindRows.
uint16_t FindMaskOf(std::span<const bool, kFindKindCount> checked);

// --- replace ---

// What a reference of that operand type can be replaced as: 1 bit elements
// (X, Y, M, S), 17 timers and counters, 16 word registers (WX, WY, WM, WS,
// R, D, F, V, Z); 0 for every other type, which cannot be replaced.
int ReplaceClassOf(unsigned char type);

// The replace dialog's fields, each green (true) or red.
struct TReplaceFields {
  bool Length = false;  // a number of 0 or more; its colour only
  bool Find = false;    // a reference of a replaceable class
  bool Replace = false;
  bool Ok() const { return Find && Replace; }
};
TReplaceFields CheckReplaceFields(std::string_view find, std::string_view replace, std::string_view length);

// Why OK of the replace dialog keeps it open, with the message (text id) and
// the field to focus; Text 0 and Focus None when it closes.
struct TReplaceRefusal {
  enum Field { None, Find, Replace, Length } Focus = None;
  int Text = 0;
};
// wholeProject: the range is the whole project; passwordLevel as
// TTvPLC::GetPasswordLevel (2 subprograms, 3 all protected).
TReplaceRefusal CheckReplaceOk(std::string_view find, std::string_view replace, std::string_view length,
                               bool wholeProject, int passwordLevel);

// --- go to ---

// The network a go-to of number n lands on: n (0 below 0), at most the unit's
// last, then back over networks without code to one with code or to index 0.
int GoToNetIndex(const TTvSection& unit, int n);
