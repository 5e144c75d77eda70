#pragma once
// What changed in a project since the controller's Flash was last written:
// the areas a change marks, which preselect the items of the save-to-Flash
// dialog. A change names its area by a character: '0' everything, '1' the
// configuration, '2' configuration and program, '3' configuration and
// read-only registers, '4' configuration and element comments; 0xFF none.
#include <cstdint>

using TModifyKind = uint8_t;
inline constexpr TModifyKind kNoArea = 0xFF;
inline constexpr TModifyKind kConfigAndProgram = '2';
inline constexpr TModifyKind kConfigAndROR = '3';
inline constexpr TModifyKind kConfigAndComments = '4';

struct TChangedAreas {
  bool All = false, Config = false, Program = false, ReadOnlyRegs = false, Comments = false;
};

// Raises the flags of the area; false (nothing raised) for a character that
// names no area.
inline bool RaiseChangedAreas(TChangedAreas& a, TModifyKind area) {
  switch (area) {
    case '0':
      a.All = a.Config = a.Program = a.ReadOnlyRegs = a.Comments = true;
      return true;
    case '1':
      a.Config = true;
      return true;
    case '2':
      a.Config = a.Program = true;
      return true;
    case '3':
      a.Config = a.ReadOnlyRegs = true;
      return true;
    case '4':
      a.Config = a.Comments = true;
      return true;
    default:
      return false;
  }
}
