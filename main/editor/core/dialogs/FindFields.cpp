/*
 * Turns the dialogs' texts and box states into values and verdicts, changing no state. A
 * replacement passes two stages: CheckReplaceFields grades each field, then CheckReplaceOk adds
 * the length and password rules to those grades. Both operands go through ReplaceClassOf, where
 * class 0 means refused.
 */
#include "editor/core/dialogs/FindFields.h"

#include <algorithm>
#include <string>

#include "editor/core/dialogs/NumberText.h"
#include "model/TTvSection.h"
#include "tvutil/OperandRef.h"

namespace {

constexpr int kTextBadInput = 1120;      // "输入资料错误或超出范围,请重新输入!"
constexpr int kTextAllProtected = 1127;  // "主子程序已被密码保护!"
constexpr int kTextSubProtected = 1128;  // "子程序已被密码保护!"

bool IsReplaceable(std::string_view text) {
  unsigned char type = 0;
  uint32_t number = 0;
  return StrToType(std::string(text).c_str(), type, number) && ReplaceClassOf(type) != 0;
}

}  // namespace

uint16_t FindMaskOf(std::span<const bool, kFindKindCount> checked) {
  uint16_t mask = kFindAlways;
  // The test flips for the read-operands row: with every box clear the mask is 0xC000, and
  // checking that box alone gives 0x8000.
  for (size_t i = 0; i < kFindKindCount; ++i)
    if (checked[i] != (i == kFindReadOperandsRow)) mask |= kFindKindRows[i].mask;
  return mask;
}

int ReplaceClassOf(unsigned char type) {
  switch (type) {
    case otX:
    case otY:
    case otM:
    case otM2:
    case otS:
      return 1;
    case otTC:
    case otCC:
    case otTV:
    case otCV:
    case otC32:
      return 17;
    case otWX:
    case otWY:
    case otWM:
    case otWS:
    case otD:
    case otF:
      return 16;
    default:
      return IsRType(type) ? 16 : 0;  // R ranges, V and Z (R4164, R4165)
  }
}

TReplaceFields CheckReplaceFields(std::string_view find, std::string_view replace, std::string_view length) {
  TReplaceFields f;
  f.Length = IntOfText(length, -1) >= 0;
  f.Find = IsReplaceable(find);
  f.Replace = IsReplaceable(replace);
  return f;
}

TReplaceRefusal CheckReplaceOk(std::string_view find, std::string_view replace, std::string_view length,
                               bool wholeProject, int passwordLevel) {
  const TReplaceFields f = CheckReplaceFields(find, replace, length);
  if (!f.Ok()) return {f.Find ? TReplaceRefusal::Replace : TReplaceRefusal::Find, kTextBadInput};
  // Zero grades green as a number, yet OK refuses it; unreadable text becomes 0 here and is
  // refused too.
  if (IntOfText(length, 0) <= 0) return {TReplaceRefusal::Length, kTextBadInput};
  if (wholeProject && passwordLevel == 2) return {TReplaceRefusal::None, kTextSubProtected};
  if (wholeProject && passwordLevel == 3) return {TReplaceRefusal::None, kTextAllProtected};
  return {};
}

int GoToNetIndex(const TTvSection& unit, int n) {
  const int count = int(unit.Nets.size());
  // The inner max keeps clamp's bounds in order for an empty unit, which gives 0. With five
  // networks, the last two without code, n = 9 goes to 4 and then back to 2.
  int index = std::clamp(n, 0, std::max(count - 1, 0));
  // A network without code (a placeholder, or one emptied between two with
  // code) is passed over back to the nearest one with code.
  while (index > 0 && unit.Nets[size_t(index)]->Length == 0) --index;
  return index;
}
