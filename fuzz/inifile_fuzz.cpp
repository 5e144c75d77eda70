// The plain ini texts of the configuration files (TIniFile, main/frame/core):
// the OEM files, the module database and the naming table are read with it.
//
// Input: a text length (16-bit) and the text; then look-ups, each a section
// and a key (a length byte and its bytes each). The names of the text's own
// lines are looked up too.
//
// Contracts: the text is read only inside its bytes; names ignore ASCII
// letter case; a missing key gives the default; a value that is a plain
// decimal number, or "0x" and hexadecimal digits, within int reads as that
// integer, and a value that is not a number gives the default.
#include <charconv>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/IniFile.h"
#include "support/Contract.h"
#include "support/Exact.h"
#include "support/FuzzInput.h"

namespace {

constexpr int kDefault = -12345;

std::string Flip(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z')
      c = char(c - 'a' + 'A');
    else if (c >= 'A' && c <= 'Z')
      c = char(c - 'A' + 'a');
  return s;
}

// The integer of a plain decimal or "0x" hexadecimal text within int; nothing otherwise.
bool PlainInteger(const std::string& v, long long& out) {
  std::string_view s = v;
  int base = 10;
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
    if (s.empty() || s[0] == '-') return false;
  }
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out, base);
  return ec == std::errc() && end == s.data() + s.size() && out >= INT_MIN && out <= INT_MAX;
}

// Whether the text holds a digit that a decimal or hexadecimal reading could take.
bool LooksNumeric(const std::string& v) {
  for (char c : v)
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')) return true;
  return false;
}

void Look(const TIniFile& ini, const std::string& section, const std::string& key) {
  const AnsiString value = ini.ReadString(section, key, "\x01missing");
  if (ini.ReadString(Flip(section), Flip(key), "\x01missing") != value)
    fuzz::Fail("names compare with letter case", section + " / " + key);
  if (ini.SectionExists(section) != ini.SectionExists(Flip(section)))
    fuzz::Fail("section names compare with letter case", section);
  const int n = ini.ReadInteger(section, key, kDefault);
  if (value == "\x01missing") {
    if (n != kDefault) fuzz::Fail("a missing key reads as an integer", section + " / " + key);
    return;
  }
  long long plain = 0;
  if (PlainInteger(value, plain) && n != plain)
    fuzz::Fail("a plain integer reads otherwise", value + " -> " + std::to_string(n));
  if (!LooksNumeric(value) && n != kDefault) fuzz::Fail("a text without digits reads as an integer", value);
}

void Run(const uint8_t* data, size_t size) {
  fuzz::FuzzInput in(data, size);
  const std::string text = in.Text(in.U16());
  const std::unique_ptr<char[]> exact = fuzz::ExactCopy(text.data(), text.size());
  const TIniFile ini(std::string_view(exact.get(), text.size()));

  while (!in.Empty()) {
    const std::string section = in.Text(in.U8());
    const std::string key = in.Text(in.U8());
    Look(ini, section, key);
  }
  // The names as the text's own lines spell them.
  std::string section;
  size_t from = 0;
  while (from < text.size()) {
    size_t eol = text.find('\n', from);
    if (eol == std::string::npos) eol = text.size();
    const std::string line = text.substr(from, eol - from);
    from = eol + 1;
    if (!line.empty() && line[0] == '[') {
      section = line.substr(1, line.find(']') == std::string::npos ? std::string::npos : line.find(']') - 1);
      continue;
    }
    const size_t eq = line.find('=');
    if (eq != std::string::npos) Look(ini, section, line.substr(0, eq));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}
