#pragma once
// Pieces shared by the report texts.
#include "IoStrings.h"
#include "platform/StringList.h"
#include "platform/StringTable.h"

namespace iocfg {

inline void AddSeparator(TStringList* list) { list->Add(LoadStr(str::kListingSeparator)); }

// "正相" for a set polarity bit, "倒相" for a clear one.
inline AnsiString PolarityText(int byte, int bit) {
  return LoadStr((byte >> bit) & 1 ? str::kNormal : str::kInverted);
}

// A string-table format filled in with the arguments.
template <typename... Args>
AnsiString FormatId(int id, Args... args) {
  return Format(LoadStr(id).c_str(), args...);
}

}  // namespace iocfg
