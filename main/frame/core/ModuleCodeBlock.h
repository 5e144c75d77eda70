#pragma once
// The special (temperature, RTD, NTC, load-cell, SSI, analog) expansion
// modules and the module-code block that lists them for the controller: the
// first 16 words of the first I/O configuration register record. Word 1 is the
// number of entries (0-8), the entries are words 4-11, one per module that
// holds one, in the order of the project's module list.
#include <cstdint>
#include <vector>

#include "platform/AnsiString.h"

struct TNamingTable;

inline constexpr int kModuleCodeWords = 16;
inline constexpr int kModuleCodeCount = 1;  // word of the entry count
inline constexpr int kModuleCodeFirst = 4;  // word of the first entry
inline constexpr int kModuleCodeMax = 8;

// The kind (0-16) of a module whose name begins with one of the naming
// table's special-module names, the first kind that matches ("Vks-2LC" only
// when neither "Vks-2LCH" nor "Vks-2LCHH" matches); -1 for any other module.
int ClassifySpecialModule(const AnsiString& name, const TNamingTable& naming);

// Kinds 0-9 but 7 hold an entry in the block.
bool KindHoldsModuleCode(int kind);
// The entry of a kind: kind + 21, with 0x800 for kinds 1, 3, 6, 8 and 9.
uint16_t ModuleCodeOf(int kind);

// Appends the kind's entry when the kind holds one and the block has room;
// true when it was stored.
bool AddModuleCode(uint16_t* block, int kind);
// Removes entry number position (1 for the first); nothing when the block
// holds fewer entries.
void RemoveModuleCode(uint16_t* block, int position);
// The entries in a new order: order lists, row by row, the entry number
// each row's module held (0 for a module without one).
void ReorderModuleCodes(uint16_t* block, const std::vector<int>& order);

// The entry numbers of a module list by kind (0 for a module without an
// entry); numbers past the block's count are 0 too.
std::vector<int> ModuleCodePositions(const std::vector<int>& kinds, const uint16_t* block);
