#pragma once
// Use marks of registers that data tables and the I/O configuration occupy,
// added to the element use table after the program's own use check, so that
// such registers don't look unused.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/AnsiString.h"

class TTableInf;
class TTableInfs;
struct IOConfigRegRecord;

// clang-format off
inline constexpr uint32_t kUseTableFirst   = 0x40000000;
inline constexpr uint32_t kUseTableFurther = 0x80000000;
inline constexpr uint32_t kUseConfigFirst  = 0x10000000;
inline constexpr uint32_t kUseConfigFurther= 0x20000000;
inline constexpr uint32_t kUseConfigByCode = 0x08000000;  // the program uses it too
inline constexpr uint32_t kUseEngineWord   = 0x00020000;  // the engine's use bits
inline constexpr uint32_t kUseEngineDWord  = 0x00080000;
// clang-format on

// The use-table cell of an R or D register reference (R0 is 4096, D0 12168);
// false for any other text.
bool RegisterUseCell(const AnsiString& ref, size_t& cell);
// The registers a table occupies, by its kind and content.
size_t TableRegisterCount(const TTableInf& table);
// Marks every table's registers, never past the end of use.
void MarkTableRegisters(std::vector<uint32_t>& use, const TTableInfs& tables);
// Marks the three configuration areas the record names. False when the third
// area would pass the end of use: marking stopped there.
bool MarkConfigAreas(std::vector<uint32_t>& use, const IOConfigRegRecord& record);
