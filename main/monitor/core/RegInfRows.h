#pragma once
// The rows of the register information dialog: every element area of the
// controller the project is written for, with its number range and count.
// Areas the memory allocation divides into a retentive and a non-retentive
// part give two rows. The rows follow from the project image's OS version
// word and allocation counts and, for the 0x500 family, from the CPU type of
// the connected controller.
#include <cstdint>
#include <string>
#include <vector>

#include "model/TTvPLC.h"

struct RegInfSource {
  uint16_t OSVersion = 0;
  MemAllocInf Counts;  // as stored in the image; counts beyond their area are clamped
  bool Connected = false;
  uint16_t CPUType = 0;
};

struct RegInfRow {
  char Letter = 0;
  int ItemId = 0;     // the area name's string
  int SuffixId = 0;   // 0, or the retentive or non-retentive suffix's string
  std::string Range;  // "M512 - M767"; empty for a part without elements
  uint32_t Count = 0;
  int Icon = 0;
};

constexpr int kRegInfRetentive = 6048;     // " 保持型"
constexpr int kRegInfNonRetentive = 6049;  // " 非保持型"

enum class RegInfCase { Alloc, Small, Full };

RegInfCase SelectRegInfCase(const RegInfSource& source);
std::vector<RegInfRow> BuildRegInfRows(const RegInfSource& source);
