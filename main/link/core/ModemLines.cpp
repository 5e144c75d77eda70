/*
 * Stores the modem line list as numbered keys in one section of the settings store and reads it
 * back. One table ties each integer key to its field and valid range, and both directions walk it,
 * so a new integer setting needs one more row. Loading starts from default-made lines and replaces
 * a value only after its checks pass.
 */
#include "link/core/ModemLines.h"

#include <algorithm>

#include "tvutil/Reg.h"

namespace {

const char kSection[] = "\\Modem";
// Limits the stored count before it sizes the vector: a stored 100000 gives 64 lines.
constexpr int kMaxLines = 64;

struct IntKey {
  const char* name;
  int ModemLine::*member;
  int low, high;
};
// clang-format off
constexpr IntKey kIntKeys[] = {
    {"Baud",     &ModemLine::Baud,     50, 4000000},
    {"DataBits", &ModemLine::DataBits, 5,  8},
    {"Parity",   &ModemLine::Parity,   0,  2},
    {"StopBits", &ModemLine::StopBits, 1,  2},
};
// clang-format on

std::string Key(const char* name, size_t i) { return name + std::to_string(i); }

}  // namespace

std::vector<ModemLine> LoadModemLines(TReg& reg) {
  int count = 0;
  if (!reg.LoadInteger(kSection, "Lines", count) || count < 0) return {};
  std::vector<ModemLine> lines(size_t(std::min(count, kMaxLines)));
  for (size_t i = 0; i < lines.size(); ++i) {
    ModemLine& l = lines[i];
    reg.LoadStringA(kSection, Key("Name", i), l.Name);
    reg.LoadStringA(kSection, Key("Device", i), l.Device);
    std::string init;
    // An empty stored init string counts as missing, so the line keeps its default command.
    if (reg.LoadStringA(kSection, Key("Init", i), init) && !init.empty()) l.Init = init;
    for (const IntKey& k : kIntKeys) {
      int v = 0;
      // The value goes through a temporary, so a failed read or a stored DataBits of 9 leaves the
      // default 8 in place.
      if (reg.LoadInteger(kSection, Key(k.name, i), v) && v >= k.low && v <= k.high) l.*k.member = v;
    }
  }
  return lines;
}

void SaveModemLines(TReg& reg, const std::vector<ModemLine>& lines) {
  reg.SaveInteger(kSection, "Lines", int(lines.size()));
  for (size_t i = 0; i < lines.size(); ++i) {
    const ModemLine& l = lines[i];
    reg.SaveString(kSection, Key("Name", i), l.Name);
    reg.SaveString(kSection, Key("Device", i), l.Device);
    reg.SaveString(kSection, Key("Init", i), l.Init);
    for (const IntKey& k : kIntKeys) reg.SaveInteger(kSection, Key(k.name, i), l.*k.member);
  }
}

std::vector<std::string> ModemDeviceNames(const std::vector<ModemLine>& lines,
                                          const std::function<bool(const std::string& device)>& present) {
  std::vector<std::string> names;
  for (const ModemLine& l : lines) names.push_back(present(l.Device) ? l.Name : std::string());
  return names;
}
