/*
 * Checks how connection profiles travel between Link.ini and LinkProfileSet, and the pieces around
 * that: number and index texts, detail rows, wizard input and the INI writer. The file tests each
 * work in their own TempDir, save a set or write raw text, then look at the bytes as well as at
 * what loading gives back. Serial and Net supply the sample profiles, and KeysOf shows which keys
 * a section got and in what order. The parsing tests hand their text straight to TIniFile and
 * touch no disk.
 */
#include "link/core/LinkProfiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "model/tests/support/TempDir.h"
#include "platform/Gbk.h"
#include "platform/IniFile.h"
#include "platform/IniWriter.h"

namespace {

// Returns the raw bytes without any conversion, so texts compared with it must already be in GBK
// and have the file's own line ends.
std::string Text(const std::string& path) {
  std::vector<uint8_t> b = ReadBytes(path);
  return std::string(b.begin(), b.end());
}

void WriteText(const std::string& path, const std::string& text) {
  WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// ValueB, DataBits and StopBits are indexes into text tables, not amounts: DataBits 2 stands for 7
// bits and StopBits 0 for 1 bit. For a serial line ValueA is the baud rate.
LinkIniInf Serial() {
  LinkIniInf p;
  p.Name = Utf8ToGbk("联机1");
  p.Type = "RS232";
  p.Address = "COM2";
  p.ValueA = 19200;
  p.ValueB = 2;
  p.DataBits = 2;
  p.StopBits = 0;
  p.Station = 1;
  return p;
}

// For a network profile ValueA is the port. The serial fields stay at their defaults, because the
// section has no keys that could bring other values back.
LinkIniInf Net() {
  LinkIniInf p;
  p.Name = "Net";
  p.Type = "TCP";
  p.Address = "192.168.1.5";
  p.ValueA = 500;
  p.Station = 1;
  return p;
}

// The key names of one section, in file order.
std::vector<std::string> KeysOf(const std::string& text, const std::string& section) {
  // Only splits at CR LF, so it suits files the writer made, not the LF-only texts some tests feed
  // in. A section that appears twice would give the keys of both.
  std::vector<std::string> keys;
  bool in = false;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t eol = text.find("\r\n", pos);
    // On a last line without a line end eol is npos; substr then simply takes the rest, and the
    // next line ends the loop.
    std::string line = text.substr(pos, eol - pos);
    pos = eol == std::string::npos ? text.size() : eol + 2;
    if (!line.empty() && line[0] == '[') {
      in = line == "[" + section + "]";
      continue;
    }
    if (in && line.find('=') != std::string::npos) keys.push_back(line.substr(0, line.find('=')));
  }
  return keys;
}

using Keys = std::vector<std::string>;

TEST(LinkIni, RoundTripWritesEverySectionInGbk) {
  TempDir dir;
  LinkProfileSet set;
  set.profiles = {Serial(), Net()};
  set.addresses = {"192.168.1.5"};
  set.dialBack = "123";
  // An index into profiles; the file stores the profile's name instead, so Default=Net is expected
  // below.
  set.selected = 1;
  ASSERT_TRUE(SaveLinkProfiles(dir.Path(), set));

  const std::string text = Text(dir.File("Link.ini"));
  const std::string serialName = Utf8ToGbk("联机1");
  EXPECT_EQ(KeysOf(text, "IP"), Keys{"I00"});
  EXPECT_EQ(KeysOf(text, "LINK"), (Keys{"L00", "L01", "BackDial", "Default"}));
  // The sections differ by type: a serial profile's PORT is the device name next to BAUD, while a
  // network profile's PORT is the number next to IP.
  EXPECT_EQ(KeysOf(text, serialName),
            (Keys{"NAME", "TYPE", "STATION", "Aux0", "Aux1", "PORT", "BAUD", "PARITY", "DATA", "STOP"}));
  EXPECT_EQ(KeysOf(text, "Net"), (Keys{"NAME", "TYPE", "STATION", "Aux0", "Aux1", "IP", "PORT"}));
  EXPECT_NE(text.find("L00=" + serialName + "\r\n"), std::string::npos);
  EXPECT_NE(text.find("Default=Net\r\n"), std::string::npos);
  EXPECT_NE(text.find("BAUD=19200\r\n"), std::string::npos);

  std::optional<LinkProfileSet> back = LoadLinkProfiles(dir.Path());
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, set);
}

TEST(LinkIni, ModemKeepsItsParametersAndNoBaud) {
  TempDir dir;
  LinkIniInf m;
  m.Name = "Dial";
  m.Type = "MODEM";
  m.Address = "Modem A";
  m.Aux0 = "555";
  m.Aux1 = "777";
  m.ValueA = 0;
  m.ValueB = 1;
  m.Station = 4;
  LinkProfileSet set;
  set.profiles = {m};
  ASSERT_TRUE(SaveLinkProfiles(dir.Path(), set));
  const std::string text = Text(dir.File("Link.ini"));
  // ValueA and ValueB go out as parameters here instead of as baud rate and parity.
  EXPECT_EQ(KeysOf(text, "Dial"),
            (Keys{"NAME", "TYPE", "STATION", "Aux0", "Aux1", "MODEM", "Para0", "Para1"}));
  EXPECT_EQ(KeysOf(text, "LINK"), (Keys{"L00", "BackDial"}));  // nothing selected: no Default
  EXPECT_EQ(LoadLinkProfiles(dir.Path())->profiles, std::vector<LinkIniInf>{m});
}

// With no Link.ini in the folder the load turns to LinkB.ini. Saving then creates Link.ini and
// must leave the spare byte for byte as it was.
TEST(LinkIni, FallsBackToTheSpareFileAndSavesIntoLinkIni) {
  TempDir dir;
  WriteText(dir.File("LinkB.ini"), "[LINK]\nL00=A\n[A]\nTYPE=TCP\nIP=10.0.0.1\nPORT=502\n");
  std::optional<LinkProfileSet> set = LoadLinkProfiles(dir.Path());
  ASSERT_TRUE(set);
  ASSERT_EQ(set->profiles.size(), 1u);
  EXPECT_EQ(set->profiles[0].Name, "A");  // no NAME: the section's
  EXPECT_EQ(set->profiles[0].ValueA, 502);
  ASSERT_TRUE(SaveLinkProfiles(dir.Path(), *set));
  EXPECT_TRUE(Exists(dir.File("Link.ini")));
  EXPECT_EQ(Text(dir.File("LinkB.ini")), "[LINK]\nL00=A\n[A]\nTYPE=TCP\nIP=10.0.0.1\nPORT=502\n");
  EXPECT_EQ(*LoadLinkProfiles(dir.Path()), *set);
}

// No file gives no set at all, unlike an empty file, which parses to a set without profiles.
TEST(LinkIni, NeitherFileIsNoSet) {
  TempDir dir;
  EXPECT_FALSE(LoadLinkProfiles(dir.Path()));
}

// L entries are read in number order up to the first missing one, so L04 is lost when there is no
// L03. An entry whose type is missing or not known exactly is dropped without ending the list:
// TCPS is not taken as TCP.
TEST(LinkIni, ReadingRules) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<std::string> names;  // profiles read, in order
    int selected;
  };
  const Case kCases[] = {
      {"GapEndsTheList",
       "[LINK]\nL00=a\nL01=b\nL02=c\nL04=e\n[a]\nTYPE=TCP\n[b]\nTYPE=UDP\n[c]\nTYPE=RS232\n[e]\nTYPE=TCP\n",
       {"a", "b", "c"},
       -1},
      {"UnknownOrMissingTypeDropped",
       "[LINK]\nL00=a\nL01=b\nL02=c\n[a]\nTYPE=TCPS\n[b]\nNAME=b\n[c]\nTYPE=MODEM\n",
       {"c"},
       -1},
      {"DefaultSelects", "[LINK]\nL00=a\nL01=b\nDefault=b\n[a]\nTYPE=TCP\n[b]\nTYPE=TCP\n", {"a", "b"}, 1},
      {"DefaultNamingNoProfile", "[LINK]\nL00=a\nDefault=zz\n[a]\nTYPE=TCP\n", {"a"}, -1},
      {"DefaultNamingADroppedProfile",
       "[LINK]\nL00=a\nL01=b\nDefault=b\n[a]\nTYPE=TCP\n[b]\nTYPE=X\n",
       {"a"},
       -1},
      {"NameDiffersFromSection", "[LINK]\nL00=sec\n[sec]\nNAME=shown\nTYPE=UDP\n", {"shown"}, -1},
      {"EmptyFile", "", {}, -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    LinkProfileSet set = ParseLinkProfiles(TIniFile(c.text));
    std::vector<std::string> names;
    for (const LinkIniInf& p : set.profiles) names.push_back(p.Name);
    EXPECT_EQ(names, c.names);
    // The index counts the profiles kept, not the L entries, so a Default that names a dropped
    // profile selects nothing.
    EXPECT_EQ(set.selected, c.selected);
  }
}

TEST(LinkIni, EthernetModuleProfileIsTcpAtStationOne) {
  // The section says UDP and station 7; for this one name both are overruled, while the address is
  // kept.
  LinkProfileSet set = ParseLinkProfiles(
      TIniFile("[LINK]\nL00=TCP-XKVM\n[TCP-XKVM]\nTYPE=UDP\nSTATION=7\nIP=1.2.3.4\nPORT=600\n"));
  ASSERT_EQ(set.profiles.size(), 1u);
  EXPECT_EQ(set.profiles[0].Type, "TCP");
  EXPECT_EQ(set.profiles[0].Station, 1);
  EXPECT_EQ(set.profiles[0].Address, "1.2.3.4");
  EXPECT_EQ(set.selected, -1);

  // Automatic mode: the command line's address and port, selected; made when missing.
  const LinkAutoNet autoNet{"10.1.1.1", 700};
  set = ParseLinkProfiles(
      TIniFile("[LINK]\nL00=a\nL01=TCP-XKVM\nDefault=a\n[a]\nTYPE=TCP\n[TCP-XKVM]\nTYPE=TCP\n"), &autoNet);
  // The automatic mode wins over Default=a.
  ASSERT_EQ(set.selected, 1);
  EXPECT_EQ(set.profiles[1].Address, "10.1.1.1");
  EXPECT_EQ(set.profiles[1].ValueA, 700);
  // Without a section of that name the profile is added behind the existing ones, here at index 1,
  // and selected.
  set = ParseLinkProfiles(TIniFile("[LINK]\nL00=a\n[a]\nTYPE=TCP\n"), &autoNet);
  ASSERT_EQ(set.profiles.size(), 2u);
  EXPECT_EQ(set.selected, 1);
  EXPECT_EQ(set.profiles[1], (LinkIniInf{"TCP-XKVM", "TCP", "10.1.1.1", "", "", "", 700, 0, 0, 0, 1}));
}

// Numbers are padded to two digits but grow beyond that, so entry 100 is L100. Reading has to go
// on past 99 for the profiles as well as the addresses.
TEST(LinkIni, MoreThanAHundredProfilesAndAddressesComeBack) {
  TempDir dir;
  LinkProfileSet set;
  for (int i = 0; i < 150; ++i) {
    LinkIniInf p = Net();
    p.Name = "P" + std::to_string(i);
    p.ValueA = i;
    set.profiles.push_back(p);
    set.addresses.push_back("10.0.0." + std::to_string(i));
  }
  // Selects the last profile, so the selection is lost too if the list is cut short.
  set.selected = 149;
  ASSERT_TRUE(SaveLinkProfiles(dir.Path(), set));
  const std::string text = Text(dir.File("Link.ini"));
  EXPECT_NE(text.find("L100=P100\r\n"), std::string::npos);
  EXPECT_NE(text.find("I149=10.0.0.149\r\n"), std::string::npos);
  EXPECT_EQ(*LoadLinkProfiles(dir.Path()), set);
}

TEST(LinkIni, SavingKeepsForeignSectionsAndReplacesOwnOnes) {
  TempDir dir;
  // The old file lists two profiles and an address that the new set doesn't have.
  WriteText(
      dir.File("Link.ini"),
      "; note\r\n[Old]\r\nNAME=Old\r\nTYPE=TCP\r\n[LINK]\r\nL00=Old\r\nL01=Gone\r\n[IP]\r\nI00=9.9.9.9\r\n");
  LinkProfileSet set;
  set.profiles = {Net()};
  ASSERT_TRUE(SaveLinkProfiles(dir.Path(), set));
  const std::string text = Text(dir.File("Link.ini"));
  // rfind with position 0 can only match at the very start, so this tests that the text begins
  // with these lines, comment included.
  EXPECT_EQ(text.rfind("; note\r\n[Old]\r\nNAME=Old\r\nTYPE=TCP\r\n", 0),
            0u);  // a deleted profile's section stays
  // The lists are replaced, not merged: an L01 or I00 left over would bring back entries the set
  // no longer has.
  EXPECT_EQ(KeysOf(text, "LINK"), (Keys{"L00", "BackDial"}));
  EXPECT_EQ(KeysOf(text, "IP"), Keys{});
  EXPECT_EQ(*LoadLinkProfiles(dir.Path()), set);
}

// Profile sections normally carry the profile's name, and LINK and IP are also the names of the
// list sections. Both profiles and both lists must survive the round trip, as must the selection
// of the profile called LINK.
TEST(LinkIni, ProfilesNamedLikeTheListsKeepTheLists) {
  TempDir dir;
  LinkProfileSet set;
  for (const char* name : {"LINK", "IP", "Net"}) {
    LinkIniInf p = Net();
    p.Name = name;
    set.profiles.push_back(p);
  }
  set.addresses = {"1.1.1.1"};
  set.selected = 0;
  ASSERT_TRUE(SaveLinkProfiles(dir.Path(), set));
  EXPECT_EQ(*LoadLinkProfiles(dir.Path()), set);
}

TEST(LinkIni, EmptyNameTakesTheSectionName) {
  // Written back empty, it would end the list for every profile after it.
  LinkProfileSet set =
      ParseLinkProfiles(TIniFile("[LINK]\nL00=a\nL01=b\n[a]\nNAME=\nTYPE=TCP\n[b]\nTYPE=TCP\n"));
  ASSERT_EQ(set.profiles.size(), 2u);
  EXPECT_EQ(set.profiles[0].Name, "a");
}

TEST(LinkIni, FailedSaveIsReportedAndLeavesNoTemporary) {
  // A folder in the file's place can't be replaced, even by root.
  TempDir dir;
  std::filesystem::create_directory(dir.File("Link.ini"));
  // The file inside keeps the folder from being empty, so it can't be swapped out or removed as an
  // empty one could.
  WriteText(dir.File("Link.ini") + "/keep", "x");
  LinkProfileSet set;
  set.profiles = {Net()};
  EXPECT_FALSE(SaveLinkProfiles(dir.Path(), set));
  EXPECT_EQ(Text(dir.File("Link.ini") + "/keep"), "x");
  // Counts the entries of the folder: only the blocked Link.ini may be there, so any leftover of
  // the failed save would make it 2.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(LinkIni, NumbersAndIndexTexts) {
  // The whole text must be a number that fits, or the fallback applies: 12a gives 9600, not 12,
  // and so does a value too large for an int.
  const std::pair<const char*, int> kNumbers[] = {
      {"19200", 19200},      {"-5", -5}, {"+7", 7}, {"", 9600}, {"12a", 9600}, {"abc", 9600},
      {"99999999999", 9600}, {"-", 9600}};
  for (const auto& [text, want] : kNumbers) EXPECT_EQ(LinkNumberOr(text, 9600), want) << text;
  EXPECT_EQ(ParityText(2), Utf8ToGbk("偶同位"));
  EXPECT_EQ(DataBitsText(2), Utf8ToGbk("7个位"));
  EXPECT_EQ(StopBitsText(0), Utf8ToGbk("1个位"));
  EXPECT_EQ(ParityText(3), "");  // never another table's text
  EXPECT_EQ(DataBitsText(-1), "");
}

// The rows are told apart by their caption ids, so the expected lists fix both which rows appear
// and their order.
TEST(LinkIni, DetailRowsByType) {
  auto captions = [](const LinkIniInf& p) {
    std::vector<int> ids;
    for (const LinkDetailRow& r : ProfileDetailRows(p)) ids.push_back(r.captionId);
    return ids;
  };
  EXPECT_EQ(captions(Serial()), (std::vector<int>{1130, 1131, 1133, 1134, 1135, 1136, 1137}));
  EXPECT_EQ(captions(Net()), (std::vector<int>{1130, 1131, 1143, 1144}));
  LinkIniInf m;
  m.Type = "MODEM";
  EXPECT_EQ(captions(m), (std::vector<int>{1130, 1131, 1139, 1140}));
  // The same profile is changed step by step. ValueB = 1 adds a dial-back row; ValueA = 1 then
  // puts the passive-mode row in place of both number rows, although ValueB is still set.
  m.ValueB = 1;
  EXPECT_EQ(captions(m), (std::vector<int>{1130, 1131, 1139, 1140, 1141}));
  m.ValueA = 1;
  EXPECT_EQ(captions(m), (std::vector<int>{1130, 1131, 1139, 1150}));
  EXPECT_EQ(ProfileDetailRows(m).back().value, Utf8ToGbk("使用被动模式"));
  m.Type = "UDP";
  // Row 1 is the connection type; the modem values still in the profile don't affect its text.
  EXPECT_EQ(ProfileDetailRows(m)[1].value, Utf8ToGbk("网际网络(UDP)"));
}

TEST(LinkIni, WizardFieldsMakeAProfile) {
  using M = LinkWizardFields::Medium;
  using P = LinkWizardFields::Protocol;
  LinkWizardFields f;
  f.name = "n";
  // A name alone is not enough: without a medium there is no profile.
  EXPECT_FALSE(ProfileFromWizard(f));
  f.medium = M::Serial;
  f.port = "COM3";
  f.baud = "x";
  f.station = "q";
  f.parity = 1;
  // Texts that aren't numbers don't stop the profile: baud x becomes 9600 and station q becomes 0.
  EXPECT_EQ(*ProfileFromWizard(f), (LinkIniInf{"n", "RS232", "COM3", "", "", "", 9600, 1, 0, 0, 0}));
  f.medium = M::Network;
  f.address = "1.1.1.1";
  f.netPort = "";
  f.station = "3";
  // It is the missing protocol that fails here, not the empty port: with UDP chosen the same
  // fields pass and the port becomes 500.
  EXPECT_FALSE(ProfileFromWizard(f));
  f.protocol = P::Udp;
  // The parity chosen for the serial line is still in the fields but must not reach a network
  // profile.
  EXPECT_EQ(*ProfileFromWizard(f), (LinkIniInf{"n", "UDP", "1.1.1.1", "", "", "", 500, 0, 0, 0, 3}));
  f.medium = M::Modem;
  f.modem = "m";
  f.phone = "1";
  f.dialBackNumber = "2";
  f.dialBack = true;
  // The address holds the modem's name; the network address and port left in the fields are
  // ignored.
  EXPECT_EQ(*ProfileFromWizard(f), (LinkIniInf{"n", "MODEM", "m", "", "1", "2", 0, 1, 0, 0, 3}));
}

// Section and key names match without regard to case, and a replaced key takes the new spelling,
// so x=1 becomes X=9. A new key goes in before the blank line that ends its section, a new section
// at the end of the text.
TEST(IniWriter, ReplacesKeysInPlaceAndAppendsNewOnes) {
  TIniWriter w("[a]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
  w.WriteString("A", "X", "9");
  w.WriteString("a", "z", "3");
  w.WriteInteger("c", "k", -4);
  w.EraseSection("b");
  EXPECT_EQ(w.Text(), "[a]\r\nX=9\r\nz=3\r\n\r\n[c]\r\nk=-4\r\n");
}

}  // namespace
