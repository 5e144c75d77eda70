// The connection profiles file "Link.ini" (ParseLinkProfiles and
// StoreLinkProfiles, main/frame/core): the whole input is the file's text.
//
// Contracts: reading stays inside the text; every profile read has a type the
// program knows and a name; the selection is none or a profile. A set whose
// texts an ini line can carry unchanged (no line breaks, no blanks or quotes
// at either end, names without ']' that no two profiles share in any letter
// case) is read back equal after it is written, both into the text it came
// from and into an empty one.
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "link/core/LinkProfiles.h"
#include "platform/IniFile.h"
#include "platform/IniWriter.h"
#include "support/Contract.h"
#include "support/Exact.h"
#include "support/FuzzInput.h"

namespace {

bool Carried(const AnsiString& s) {
  if (s.find_first_of("\r\n") != AnsiString::npos) return false;
  if (s.empty()) return true;
  const auto blankOrQuote = [](char c) { return c == ' ' || c == '\t' || c == '"'; };
  return !blankOrQuote(s.front()) && !blankOrQuote(s.back());
}

AnsiString Upper(AnsiString s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

bool RoundTrips(const LinkProfileSet& set) {
  std::set<AnsiString> names;
  for (const LinkIniInf& p : set.profiles) {
    if (p.Name.find(']') != AnsiString::npos || p.Name[0] == '[' || p.Name[0] == ';') return false;
    if (!names.insert(Upper(p.Name)).second) return false;
    for (const AnsiString* s : {&p.Name, &p.Address, &p.Aux0, &p.Aux1})
      if (!Carried(*s)) return false;
  }
  for (const AnsiString& a : set.addresses)
    if (!Carried(a)) return false;
  return Carried(set.dialBack);
}

void CheckWritten(const LinkProfileSet& set, std::string_view base, const char* where) {
  TIniWriter w(base);
  StoreLinkProfiles(set, w);
  const AnsiString text = w.Text();
  if (!(ParseLinkProfiles(TIniFile(text)) == set)) fuzz::Fail(where, text);
}

void Run(const uint8_t* data, size_t size) {
  const std::unique_ptr<char[]> exact = fuzz::ExactCopy(reinterpret_cast<const char*>(data), size);
  const std::string_view text(exact.get(), size);
  const LinkProfileSet set = ParseLinkProfiles(TIniFile(text));
  for (const LinkIniInf& p : set.profiles) {
    if (p.Type != "RS232" && p.Type != "MODEM" && p.Type != "TCP" && p.Type != "UDP")
      fuzz::Fail("a profile of an unknown type was kept", p.Type);
    if (p.Name.empty()) fuzz::Fail("a profile without a name", std::string(text));
  }
  if (set.selected < -1 || set.selected >= int(set.profiles.size()))
    fuzz::Fail("the selection is no profile", std::to_string(set.selected));
  if (!RoundTrips(set)) return;
  CheckWritten(set, "", "written alone, the set reads back otherwise");
  CheckWritten(set, text, "written into its own text, the set reads back otherwise");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}
