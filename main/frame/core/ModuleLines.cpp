/*
 * Cuts an I/O list line into its caption and one text per range key found, and takes the bare
 * module name out of a caption.
 */
#include "frame/core/ModuleLines.h"

namespace {

constexpr const char* kRangeKeys[] = {"DI", "DO", "IR", "OR"};

}  // namespace

TModuleLine ParseModuleLine(const AnsiString& line) {
  TModuleLine out;
  const size_t colon = line.find(':');
  const AnsiString rest = colon == AnsiString::npos ? line : line.substr(colon + 1);
  if (colon != AnsiString::npos) out.Caption = line.substr(0, colon + 1);
  size_t at[4];
  // Each key is looked up only behind the first ':', so letters such as "DI" inside a module name
  // don't count as a key.
  for (int k = 0; k < 4; ++k) at[k] = rest.find(kRangeKeys[k]);
  for (int k = 0; k < 4; ++k) {
    if (at[k] == AnsiString::npos) continue;
    size_t end = rest.size();
    // The segment ends at the next key in table order that was found: in " DI:X0~X11,DO:Y0~Y7" DI
    // is at 1 and DO at 11, which gives "DI:X0~X11," and then, without the comma, "DI:X0~X11".
    for (int next = k + 1; next < 4; ++next)
      if (at[next] != AnsiString::npos) {
        end = at[next];
        break;
      }
    AnsiString text = end > at[k] ? rest.substr(at[k], end - at[k]) : AnsiString();
    if (!text.empty() && text.back() == ',') text.pop_back();
    // The cast needs kRangeKeys and TModuleRangeKind to keep the same order.
    out.Ranges.push_back({TModuleRangeKind(k), text});
  }
  return out;
}

AnsiString ModuleNameOf(const AnsiString& caption, char end) {
  const size_t dot = caption.find('.');
  const size_t from = dot == AnsiString::npos ? 0 : dot + 1;
  size_t to = caption.find(end, from);
  if (to == AnsiString::npos) to = caption.size();
  AnsiString name = caption.substr(from, to - from);
  while (!name.empty() && (name.back() == ' ' || name.back() == ':')) name.pop_back();
  return name;
}
