#pragma once
// The syntax check's option word: one bit per warning or check that the
// check leaves out, each with the box that edits it, and the limits after
// how many errors and warnings the check stops.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

struct CheckOptionRow {
  uint32_t mask;
  const char* box;      // name of the check box
  const char* caption;  // UTF-8
  bool check;           // false: a warning to leave out; true: a check to leave out
  bool hidden;          // the box exists but isn't shown
};

// clang-format off
inline constexpr CheckOptionRow kCheckOptionRows[] = {
  {0x1,       "CheckBox1",  "线圈重复使用",            false, false},
  {0x2,       "CheckBox2",  "SET/RST重复使用",         false, false},
  {0x4,       "CheckBox3",  "定时器重复使用",          false, false},
  {0x8,       "CheckBox4",  "计数器重复使用",          false, false},
  {0x10,      "CheckBox5",  "DSW 指令多次使用",        false, false},
  {0x20,      "CheckBox6",  "PLSO 指令多次使用",       false, false},
  {0x40,      "CheckBox7",  "PWM 指令多次使用",        false, false},
  {0x80,      "CheckBox8",  "缺少配对 MC 指令",        false, false},
  {0x100,     "CheckBox9",  "缺少配对 MCE 指令",       false, false},
  {0x200,     "CheckBox10", "缺少配对 SKP 指令",       false, false},
  {0x400,     "CheckBox11", "缺少配对 SKPE 指令",      false, false},
  {0x800,     "CheckBox12", "MCE 在配对之 MC 前",      false, false},
  {0x1000,    "CheckBox13", "SKPE 在配对之 SKP 前",    false, false},
  {0x2000,    "CheckBox14", "CALL,JMP 目标不存在",     false, false},
  {0x4000,    "CheckBox15", "子程序缺少 RTS 指令",     false, false},
  {0x8000,    "CheckBox16", "中断子程序缺少 RTI 指令", false, false},
  {0x10000,   "CheckBox17", "接点未编号",              false, false},
  {0x20000,   "CheckBox18", "开路接点",                false, false},
  {0x40000,   "CheckBox19", "FUN 未完成",              false, false},
  {0x80000,   "CheckBox20", "STEP[警告]",              false, false},
  {0x100000,  "CheckBox21", "其它",                    false, false},
  {0x1000000, "CheckBox31", "STEP指令",                true,  false},
  {0x2000000, "CheckBox32", "LBL与CALL,JMP,RTS,RTI",   true,  true},
};
// clang-format on
inline constexpr size_t kCheckOptionCount = std::size(kCheckOptionRows);

// No two rows share a bit.
consteval bool CheckOptionBitsDistinct() {
  uint32_t seen = 0;
  for (const CheckOptionRow& r : kCheckOptionRows) {
    if ((r.mask & (r.mask - 1)) != 0 || (seen & r.mask) != 0) return false;
    seen |= r.mask;
  }
  return true;
}
static_assert(CheckOptionBitsDistinct());

// The stop limit when the text is no number or out of range.
inline constexpr int kDefaultCheckLimit = 25;
inline constexpr int kMaxCheckLimit = 50;

// The option word of the checked boxes, one flag per row of the table; the
// bits of no row are 0.
uint32_t CheckOptionsOf(std::span<const bool, kCheckOptionCount> checked);

// A stop limit typed as text: a decimal integer (blanks around it allowed)
// from 0 to 50; anything else gives 25.
int CheckLimitOf(std::string_view text);
