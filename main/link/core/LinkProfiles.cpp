/*
 * Moves connection profiles between ini text, LinkProfileSet records, wizard input and rows for
 * display. Loading goes from file to TIniFile to ParseLinkProfiles, which reads the section of
 * each listed profile; saving runs StoreLinkProfiles over the old text and replaces the file in
 * one step. The Type string decides throughout which keys are used and what Address, ValueA and
 * ValueB mean, so a new type has to be added to the reader, the writer and the detail rows alike.
 */
#include "link/core/LinkProfiles.h"

#include <climits>
#include <cstdio>

#include "platform/AtomicFile.h"
#include "platform/IniFile.h"
#include "platform/IniWriter.h"
#include "platform/StringTable.h"

namespace {

constexpr const char* kIpSection = "IP";
constexpr const char* kLinkSection = "LINK";

// "I%02d" / "L%02d": two digits, three and more from 100 on.
AnsiString ListKey(char letter, int n) {
  char key[16];
  std::snprintf(key, sizeof key, "%c%02d", letter, n);
  return key;
}

// "TCPS" is not included: ReadProfile drops such a profile, and ProfileDetailRows names the type
// itself.
bool IsNetType(const AnsiString& type) { return type == kLinkTypeTcp || type == kLinkTypeUdp; }

// The profile in section; nullopt for a type the program doesn't know.
std::optional<LinkIniInf> ReadProfile(const TIniFile& ini, const AnsiString& section) {
  LinkIniInf p;
  // An empty name would end the profile list when written back.
  p.Name = ini.ReadString(section, "NAME", "");
  if (p.Name.empty()) p.Name = section;
  p.Type = ini.ReadString(section, "TYPE", "");
  p.Station = ini.ReadInteger(section, "STATION", 0);
  p.Aux0 = ini.ReadString(section, "Aux0", "");
  p.Aux1 = ini.ReadString(section, "Aux1", "");
  // The type must be known before the keys are read, because "PORT" is a port name in a serial
  // profile and a number in a network one.
  if (p.Type == kLinkTypeSerial) {
    p.Address = ini.ReadString(section, "PORT", "");
    p.ValueA = ini.ReadInteger(section, "BAUD", 0);
    p.ValueB = ini.ReadInteger(section, "PARITY", 0);
    p.DataBits = ini.ReadInteger(section, "DATA", 0);
    p.StopBits = ini.ReadInteger(section, "STOP", 0);
  } else if (p.Type == kLinkTypeModem) {
    p.Address = ini.ReadString(section, "MODEM", "");
    p.ValueA = ini.ReadInteger(section, "Para0", 0);
    p.ValueB = ini.ReadInteger(section, "Para1", 0);
  } else if (IsNetType(p.Type)) {
    p.Address = ini.ReadString(section, "IP", "");
    p.ValueA = ini.ReadInteger(section, "PORT", 0);
    // Overrides whatever the file says, so a module profile stored as UDP or with another station
    // is corrected here and written back that way by the next save.
    if (p.Name == kNetModuleProfile) {
      p.Type = kLinkTypeTcp;
      p.Station = 1;
    }
  } else {
    return std::nullopt;
  }
  return p;
}

void WriteProfile(const LinkIniInf& p, TIniWriter& ini) {
  const AnsiString& s = p.Name;
  ini.WriteString(s, "NAME", p.Name);
  ini.WriteString(s, "TYPE", p.Type);
  ini.WriteInteger(s, "STATION", p.Station);
  ini.WriteString(s, "Aux0", p.Aux0);
  ini.WriteString(s, "Aux1", p.Aux1);
  if (p.Type == kLinkTypeSerial) {
    ini.WriteString(s, "PORT", p.Address);
    ini.WriteInteger(s, "BAUD", p.ValueA);
    ini.WriteInteger(s, "PARITY", p.ValueB);
    ini.WriteInteger(s, "DATA", p.DataBits);
    ini.WriteInteger(s, "STOP", p.StopBits);
  } else if (p.Type == kLinkTypeModem) {
    ini.WriteString(s, "MODEM", p.Address);
    ini.WriteInteger(s, "Para0", p.ValueA);
    ini.WriteInteger(s, "Para1", p.ValueB);
  } else if (IsNetType(p.Type)) {
    ini.WriteString(s, "IP", p.Address);
    ini.WriteInteger(s, "PORT", p.ValueA);
  }
}

// With duplicate names the first one wins.
int IndexOfName(const std::vector<LinkIniInf>& profiles, const AnsiString& name) {
  for (size_t i = 0; i < profiles.size(); ++i)
    if (profiles[i].Name == name) return int(i);
  return -1;
}

// The texts have consecutive ids from first on, so ParityText(2) loads 4342, and an index of 3
// gives an empty text there.
AnsiString IndexText(int first, int count, int index) {
  return index >= 0 && index < count ? LoadStr(first + index) : AnsiString();
}

}  // namespace

LinkProfileSet ParseLinkProfiles(const TIniFile& ini, const LinkAutoNet* autoNet) {
  LinkProfileSet set;
  for (int n = 0;; ++n) {
    AnsiString address = ini.ReadString(kIpSection, ListKey('I', n), "");
    if (address.empty()) break;
    set.addresses.push_back(std::move(address));
  }
  for (int n = 0;; ++n) {
    const AnsiString section = ini.ReadString(kLinkSection, ListKey('L', n), "");
    if (section.empty()) break;
    std::optional<LinkIniInf> p = ReadProfile(ini, section);
    // An unknown type is skipped without ending the list. Positions in set.profiles can therefore
    // differ from the L numbers, which is why the default is kept and looked up by name.
    if (!p) continue;
    if (autoNet && p->Name == kNetModuleProfile) {
      p->Address = autoNet->address;
      p->ValueA = autoNet->port;
    }
    set.profiles.push_back(std::move(*p));
  }
  set.dialBack = ini.ReadString(kLinkSection, "BackDial", "");
  const AnsiString def = ini.ReadString(kLinkSection, "Default", "");
  // A default that names a dropped or absent profile also ends as -1.
  set.selected = def.empty() ? -1 : IndexOfName(set.profiles, def);
  if (autoNet) {
    // Automatic mode overrides the default read from the file. The search comes after the whole
    // list is read, so the module's profile is made only when no entry has its name.
    set.selected = IndexOfName(set.profiles, kNetModuleProfile);
    if (set.selected < 0) {
      LinkIniInf p;
      p.Name = kNetModuleProfile;
      p.Type = kLinkTypeTcp;
      p.Station = 1;
      p.Address = autoNet->address;
      p.ValueA = autoNet->port;
      set.profiles.push_back(std::move(p));
      set.selected = int(set.profiles.size()) - 1;
    }
  }
  return set;
}

void StoreLinkProfiles(const LinkProfileSet& set, TIniWriter& ini) {
  // Every section is cleared before anything is written, so a profile named
  // like one of the lists ("LINK", "IP") adds its keys instead of wiping them.
  ini.EraseSection(kIpSection);
  ini.EraseSection(kLinkSection);
  for (const LinkIniInf& p : set.profiles) ini.EraseSection(p.Name);
  for (size_t n = 0; n < set.addresses.size(); ++n)
    ini.WriteString(kIpSection, ListKey('I', int(n)), set.addresses[n]);
  for (size_t n = 0; n < set.profiles.size(); ++n)
    ini.WriteString(kLinkSection, ListKey('L', int(n)), set.profiles[n].Name);
  ini.WriteString(kLinkSection, "BackDial", set.dialBack);
  // Without a valid selection no "Default" key is written. As [LINK] was erased above, the next
  // load then gives -1 rather than an earlier choice.
  if (set.selected >= 0 && size_t(set.selected) < set.profiles.size())
    ini.WriteString(kLinkSection, "Default", set.profiles[size_t(set.selected)].Name);
  for (const LinkIniInf& p : set.profiles) WriteProfile(p, ini);
}

std::optional<LinkProfileSet> LoadLinkProfiles(const std::string& dir, const LinkAutoNet* autoNet) {
  std::optional<TIniFile> ini = TIniFile::Load(dir + "/" + kLinkIniName);
  if (!ini) ini = TIniFile::Load(dir + "/" + kLinkIniFallback);
  if (!ini) return std::nullopt;
  return ParseLinkProfiles(*ini, autoNet);
}

bool SaveLinkProfiles(const std::string& dir, const LinkProfileSet& set) {
  const std::string path = dir + "/" + kLinkIniName;
  // The present text is the starting point for the writer; this is how sections outside the set
  // survive. When there is no file yet it stays empty and the result holds the set alone.
  AnsiString old;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) old.append(buf, n);
    std::fclose(f);
  }
  TIniWriter ini(old);
  StoreLinkProfiles(set, ini);
  const AnsiString text = ini.Text();
  return WriteFileAtomic(path, text.data(), text.size());
}

int LinkNumberOr(const AnsiString& text, int def) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Reached by an empty text and by a sign alone.
  if (i == text.size()) return def;
  long long v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return def;
    v = v * 10 + (text[i] - '0');
    // Lets 2147483648 through because its negative is a valid int; the last line turns it down
    // when there was no minus. Checking at each digit also keeps v from overflowing on long input.
    if (v > INT_MAX + 1LL) return def;
  }
  v = negative ? -v : v;
  return v > INT_MAX ? def : int(v);
}

AnsiString ParityText(int index) { return IndexText(4340, 3, index); }
AnsiString DataBitsText(int index) { return IndexText(4343, 4, index); }
AnsiString StopBitsText(int index) { return IndexText(4347, 3, index); }

std::vector<LinkDetailRow> ProfileDetailRows(const LinkIniInf& p) {
  // The station row comes first for every type; an unknown type gets no other row.
  std::vector<LinkDetailRow> rows{{1130, std::to_string(p.Station)}};
  if (p.Type == kLinkTypeSerial) {
    rows.insert(rows.end(), {{1131, LoadStr(1132)},
                             {1133, p.Address},
                             {1134, std::to_string(p.ValueA)},
                             {1135, ParityText(p.ValueB)},
                             {1136, DataBitsText(p.DataBits)},
                             {1137, StopBitsText(p.StopBits)}});
  } else if (p.Type == kLinkTypeModem) {
    rows.insert(rows.end(), {{1131, LoadStr(1138)}, {1139, p.Address}});
    // A passive modem gets one fixed text instead of the telephone number, and its dial-back
    // number is not shown even when ValueB is 1.
    if (p.ValueA == 1) {
      rows.push_back({1150, LoadStr(1149)});
    } else {
      rows.push_back({1140, p.Aux0});
      if (p.ValueB == 1) rows.push_back({1141, p.Aux1});
    }
  } else if (IsNetType(p.Type) || p.Type == kLinkTypeTcpServer) {
    rows.insert(rows.end(), {{1131, LoadStr(p.Type == kLinkTypeUdp ? 1145 : 1142)},
                             {1143, p.Address},
                             {1144, std::to_string(p.ValueA)}});
  }
  return rows;
}

std::optional<LinkIniInf> ProfileFromWizard(const LinkWizardFields& f) {
  using Medium = LinkWizardFields::Medium;
  using Protocol = LinkWizardFields::Protocol;
  LinkIniInf p;
  p.Name = f.name;
  // Typed numbers never make the wizard fail: text that is not a number becomes station 0, 9600
  // baud or port 500. The parity, data and stop values are list indexes and are copied as given.
  p.Station = LinkNumberOr(f.station, 0);
  switch (f.medium) {
    case Medium::Serial:
      p.Type = kLinkTypeSerial;
      p.Address = f.port;
      p.ValueA = LinkNumberOr(f.baud, 9600);
      p.ValueB = f.parity;
      p.DataBits = f.dataBits;
      p.StopBits = f.stopBits;
      return p;
    case Medium::Modem:
      p.Type = kLinkTypeModem;
      p.Address = f.modem;
      p.Aux0 = f.phone;
      p.Aux1 = f.dialBackNumber;
      // These flags share fields with the baud rate and parity index of a serial profile, so they
      // mean this only together with the modem type.
      p.ValueA = f.passive ? 1 : 0;
      p.ValueB = f.dialBack ? 1 : 0;
      return p;
    case Medium::Network:
      if (f.protocol == Protocol::None) return std::nullopt;
      p.Type = f.protocol == Protocol::Udp ? kLinkTypeUdp : kLinkTypeTcp;
      p.Address = f.address;
      p.ValueA = LinkNumberOr(f.netPort, 500);
      return p;
    case Medium::None:
      break;
  }
  return std::nullopt;
}
