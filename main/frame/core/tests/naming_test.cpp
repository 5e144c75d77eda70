/*
 * Checks how product and module names are chosen, from built-in defaults to the names an OEM
 * configuration puts in their place. TIniFile parses the configuration, ReadOemKeys collects its
 * keys in the Oem part of TNamingTable, and ApplyOemNames then writes them over the defaults.
 * TTvModules loads the module list from a folder and applies the same kind of renaming.
 * ReadOemFiles deciphers a pair of files and accepts them only if their tags agree. The tests
 * share one sample configuration but no state, as each builds its own objects and folder.
 */
#include <gtest/gtest.h>

#include "frame/core/OemFiles.h"
#include "hardware/core/ModuleDatabase.h"
#include "model/CryptLib.h"
#include "model/NamingTable.h"
#include "model/tests/support/TempDir.h"
#include "platform/IniFile.h"

namespace {

TEST(NamingTable, Defaults) {
  TNamingTable n;
  n.SetDefaults();
  EXPECT_EQ(n.ProgramTitle.Get(), "Quillon");
  EXPECT_EQ(n.ProjectFileTitle.Get(), "Tovrin Quillon, File Format 1\x16");
  EXPECT_EQ(n.ResourceFileTitle.Get(), "Tovrin Resource File Format 1\x16");
  EXPECT_EQ(n.PlcName.Get(), "VK-PLC");
  EXPECT_EQ(n.ResourceName.Get(), "VK-RES");
  EXPECT_EQ(n.ProgramName.Get(), "Quillon");
  EXPECT_EQ(n.ProjectExt.Get(), ".qxl");
  // Without an OEM the backup extension is empty; applying OEM names later in these tests sets it
  // to .jsb.
  EXPECT_EQ(n.BackupExt.Get(), "");
  EXPECT_EQ(n.SeriesVK.Get() + n.SeriesVke.Get() + n.SeriesVks.Get() + n.SeriesJq.Get() + n.SeriesJqz.Get(),
            "VKVkeVksJqJqz");
  EXPECT_EQ(n.ModelVkeMC.Get(), "Vke-20MC");
  EXPECT_EQ(n.ModelJqM.Get(), "Jq-20M");
  EXPECT_EQ(n.SpecialModules[smVks6AD].Get(), "Vks-6AD");
  EXPECT_EQ(n.SpecialModules[smVks3SSI].Get(), "Vks-3SSI");
  EXPECT_EQ(n.SpecialModules[smJq6RTD].Get(), "Jq-6RTD");
  EXPECT_EQ(n.BoardVksB2A1D.Get(), "Vks-B2A1D");
  EXPECT_EQ(n.BoardJqL4NTC.Get(), "Jq-L4NTC");
  EXPECT_TRUE(n.PortEnabled[4]);
  EXPECT_FALSE(n.Oem.Active);
  EXPECT_EQ(n.HeaderOemNumber(), 0);
}

TEST(NamingTable, LongTextsAreCutOnCharacterBoundaries) {
  struct Row {
    const char* text;
    size_t max;
    const char* cut;
  };
  const Row kRows[] = {
      {"ABCDEFG", 5, "ABCDE"},         {"AB\xD6\xF7", 3, "AB"},  // the two-byte character does not fit
      {"AB\xD6\xF7", 4, "AB\xD6\xF7"}, {"\xD6\xF7\xB3\xCC", 3, "\xD6\xF7"},
      {"A\xD6", 5, "A\xD6"},  // a lone lead byte at the end stays
  };
  // The limit counts bytes but the cut keeps whole characters: two two-byte characters with a
  // limit of 3 come back as the first one alone, 2 bytes long.
  for (const Row& r : kRows) EXPECT_EQ(AnsiString(CutGbk(r.text, r.max)), r.cut) << r.text;
  // Six bytes of text do not fit a size of 6. The cut falls back to 4 bytes, since stopping at 5
  // would split the third character.
  TFixedText<6> series;
  series.Set("\xD6\xF7\xB3\xCC\xD0\xF2");  // three characters, six bytes: two fit
  EXPECT_EQ(series.Get(), "\xD6\xF7\xB3\xCC");
}

const char* const kOemModules =
    "[OEMNo]\nTag=7\n"
    "[WinTitle]\nProgStr=ACME Ladder Studio Professional Edition\n"
    "[OEMFile]\nFileTitle=ACME File\nFilePLCName=AC-PLC\nfFileDiff=1\nFileExtQXL=abc\n"
    "[OEMSer]\nVke=NONE\nVks=ACs\nOEMSeriesTMsg=Line:\n"
    "[OEMDefModule]\nOEMDefMAVks=AC-20MA\nOEMDefNew=AC-20MA\n"
    "[OEMModules]\nI0000=Vks-6AD\nJ0000=AC-6AD\nI0001=Vks-20MA\nJ0001=AC-20MA\n"
    "[OEMHelpDef]\nFunHelpEn=0\n";

TEST(NamingTable, OemKeysAndNames) {
  TNamingTable n;
  n.SetDefaults();
  TIniFile ini(kOemModules);
  // This fills only n.Oem and leaves the table's own names alone, so it has to run before
  // ApplyOemNames.
  n.ReadOemKeys(ini, 7);
  EXPECT_TRUE(n.Oem.Active);
  EXPECT_EQ(n.Oem.Number, 7);
  EXPECT_EQ(n.Oem.ProgramTitle.Get(), "ACME Ladder Studio Professional");  // 31 bytes
  EXPECT_EQ(n.Oem.ProjectExt, "abc");
  EXPECT_TRUE(n.Oem.RegHelp);  // missing: on
  EXPECT_FALSE(n.Oem.FunHelp);
  EXPECT_EQ(n.Oem.SeriesVke.Get(), "NONE");
  EXPECT_EQ(n.Oem.SeriesLabel, "Line:");
  // The header number is worked out from n.Oem alone, so it is already 7 before the names are
  // applied.
  EXPECT_EQ(n.HeaderOemNumber(), 7);
  // Still the defaults until the names are applied.
  EXPECT_EQ(n.ProgramTitle.Get(), "Quillon");

  // The callback hands back any name it doesn't know unchanged. Each returned entry keeps the
  // original name at its start and the shown name at kShownNameOffset.
  std::vector<TModuleEntry> entries =
      n.ApplyOemNames([](const AnsiString& name) { return name == "Vks-6AD" ? AnsiString("AC-6AD") : name; });
  EXPECT_EQ(n.ProgramTitle.Get(), "ACME Ladder Studio Professional");
  EXPECT_EQ(n.ProjectFileTitle.Get(), "ACME File");
  // The configuration gives no resource title, so the default stays.
  EXPECT_EQ(n.ResourceFileTitle.Get(), "Tovrin Resource File Format 1\x16");
  EXPECT_EQ(n.PlcName.Get(), "AC-PLC");
  // The key holds abc without a dot; the dot is added when the names are applied.
  EXPECT_EQ(n.ProjectExt.Get(), ".abc");
  EXPECT_EQ(n.BackupExt.Get(), ".jsb");
  EXPECT_EQ(n.SeriesVks.Get(), "ACs");
  EXPECT_EQ(n.SeriesVke.Get(), "NONE");
  EXPECT_EQ(n.ModelVksMA.Get(), "AC-20MA");
  // OEMDefMAVks renames the MA model alone; the MC model of the same series keeps its default.
  EXPECT_EQ(n.ModelVksMC.Get(), "Vks-20MC");
  ASSERT_EQ(entries.size(), 24u);
  EXPECT_EQ(ModuleEntryText(entries[0]), "Vks-6AD");
  EXPECT_EQ(ModuleEntryText(entries[0], kShownNameOffset), "AC-6AD");
  EXPECT_EQ(ModuleEntryText(entries[23]), "Vks-3SSI");
  EXPECT_EQ(n.SpecialModules[smVks6AD].Get(), "AC-6AD");
  EXPECT_EQ(n.SpecialModules[smVks2LCH].Get(), "Vks-2LCH");  // no entry, not renamed
}

TEST(NamingTable, HeaderOemNumber) {
  struct Row {
    bool active, fileDiff;
    int number;
    uint16_t header;
  };
  const Row kRows[] = {{false, true, 7, 0}, {true, false, 7, 0}, {true, true, 7, 7},
                       {true, true, 6, 6},  {true, true, 5, 1},  {true, true, 0, 1}};
  // The number reaches the header only with both flags set. Then 6 and 7 pass as they are, while 5
  // and 0 become 1.
  for (const Row& r : kRows) {
    TNamingTable n;
    n.Oem.Active = r.active;
    n.Oem.FileDiff = r.fileDiff;
    n.Oem.Number = r.number;
    EXPECT_EQ(n.HeaderOemNumber(), r.header) << r.number;
  }
}

TEST(IniFile, ReadsLikeTheConfigurationFiles) {
  TIniFile ini(
      "; comment\r\n[OEMNo]\r\n Tag = 12 \r\nTag=13\r\n[other]\r\nName=\"quoted "
      "text\"\r\nHex=0x1F\r\nBad=12x\r\n"
      "Empty=\r\n");
  EXPECT_EQ(ini.ReadInteger("oemno", "TAG", 0), 12);  // names ignore case; the first key wins
  EXPECT_EQ(ini.ReadString("Other", "name", ""), "quoted text");
  EXPECT_EQ(ini.ReadInteger("other", "Hex", 0), 31);
  // 12x is not an integer as a whole, so the default comes back and not 12. An empty value also
  // gives the default as an integer, but as a string it counts as present and gives the empty
  // text.
  EXPECT_EQ(ini.ReadInteger("other", "Bad", -1), -1);
  EXPECT_EQ(ini.ReadInteger("other", "Empty", 5), 5);
  EXPECT_EQ(ini.ReadString("other", "Empty", "x"), "");
  EXPECT_EQ(ini.ReadString("none", "Tag", "0"), "0");
  EXPECT_TRUE(ini.SectionExists("OTHER"));
  // A file that can't be found gives a result that tests false, not an empty configuration.
  EXPECT_FALSE(TIniFile::Load("/nonexistent/file.ini"));
}

TEST(IniFile, AValueWithAZeroByteIsNoInteger) {
  // A damaged file: the zero byte must not end the number early.
  constexpr char kText[] = "[s]\nNul=\0\nCut=5\0x\nNeg=-0\nHexCut=0x1F\0\n";
  // The length is passed because the text holds zero bytes: a view made from the bare pointer
  // would end after "Nul=". The minus 1 drops the literal's own terminator.
  TIniFile ini(std::string_view(kText, sizeof kText - 1));
  EXPECT_EQ(ini.ReadInteger("s", "Nul", 7), 7);
  EXPECT_EQ(ini.ReadInteger("s", "Cut", 7), 7);
  EXPECT_EQ(ini.ReadInteger("s", "HexCut", 7), 7);
  // -0 is a valid integer, so the result is 0 and not the default 7.
  EXPECT_EQ(ini.ReadInteger("s", "Neg", 7), 0);
}

TEST(ModuleDatabase, LoadsTypesModelsAndRenames) {
  TempDir dir;
  const char* modules =
      "[ModuleType]\nI0000=Main\nI0001=Boards\n"
      "[Main]\nType=PLC\nDefault=Vks-20MA\nI0000=Vks-20MA\nI0002=Vks-40MA\n"
      "[Boards]\nType=I/OB\nI0000=Vks-B2DA\n"
      "[Vks-20MA]\nMinOSVer=255\nMaxOSVer=0\nDI=12\nDO=8\nAuxType=C\n"
      "[Vks-B2DA]\nMinOSVer=256\nMaxOSVer=1360\n";
  // Load is given the folder and not the file, so the module list must lie there under this name.
  WriteBytes(dir.File("Modules.ini"), std::vector<uint8_t>(modules, modules + strlen(modules)));
  TTvModules db;
  TIniFile oem(
      "[OEMNo]\nTag=7\n[OEMModules]\nI0000=vks-20ma\nJ0000=AC-20MA\nI0001=X\nJ0001=\nI0002=Y\nJ0002=Z\n");
  // The rename pairs are read from 0000 upwards. J0001 is empty, so the pair Y and Z under 0002 is
  // never reached.
  ASSERT_TRUE(db.Load(dir.Path(), &oem));
  EXPECT_EQ(db.OemTag, "7");
  ASSERT_EQ(db.OemRenames.size(), 1u);  // the empty OEM name ends the list
  ASSERT_EQ(db.Types.size(), 2u);
  EXPECT_EQ(db.Types[0]->Name, "Boards");  // in section-name order
  const TModuleType& main = *db.Types[1];
  ASSERT_EQ(main.Modules.size(), 1u);  // I0001 missing hides I0002
  const TVarkoModule& m = *main.Modules[0];
  EXPECT_EQ(m.Name, "AC-20MA");  // renamed although the case differs
  EXPECT_EQ(m.ORGModule, "Vks-20MA");
  // A version below 256 moves up one hex digit, and the low digit becomes 0 for a minimum and F
  // for a maximum: 255 (0xFF) gives 0xFF0, and 0 gives 0x00F. From 256 on the number is taken as
  // it is, so 1360 stays 0x550.
  EXPECT_EQ(m.MinOS, 0xFF0);
  EXPECT_EQ(m.MaxOS, 0x00F);
  EXPECT_EQ(m.AuxType, 'C');
  EXPECT_EQ(db.Types[0]->Modules[0]->MinOS, 0x100);
  EXPECT_EQ(db.Types[0]->Modules[0]->MaxOS, 0x550);
  // The section has no AuxType key, which reads as an underscore.
  EXPECT_EQ(db.Types[0]->Modules[0]->AuxType, '_');
  // Searching by OEM name minds case and gives -1 without a match. OemNameOf ignores case and
  // returns an unknown name as it was passed.
  EXPECT_EQ(db.IndexOfOEMName("AC-20MA"), 0);
  EXPECT_EQ(db.IndexOfOEMName("ac-20ma"), -1);
  EXPECT_EQ(db.OemNameOf("VKS-20MA"), "AC-20MA");
  EXPECT_EQ(db.OemNameOf("Vks-6AD"), "Vks-6AD");

  TTvModules none;
  EXPECT_FALSE(none.Load(dir.File("missing"), nullptr));
}

// OEM file pairs enciphered as an OEM build ships them.
class OemFiles : public testing::Test {
 protected:
  // Writes the text to a scratch file, enciphers that under the wanted name and removes the
  // scratch file, so only enciphered files stay behind. The folder is created first because some
  // tests name subfolders that don't exist yet.
  void Seal(const std::string& folder, const char* name, const std::string& text, TCryptLib& cipher) {
    std::filesystem::create_directories(folder);
    WriteBytes(folder + "/plain", std::vector<uint8_t>(text.begin(), text.end()));
    cipher.Infile = folder + "/plain";
    cipher.Outfile = folder + "/" + name;
    cipher.EncryptFile();
    std::filesystem::remove(folder + "/plain");
  }
  TempDir dir;
  TCryptLib oem{"602958", 9271, 8294, true};
};

TEST_F(OemFiles, PairWithTheSameTagIsActive) {
  Seal(dir.Path(), "quillon.ciy", "[OEMNo]\r\nTag=7\r\n", oem);
  Seal(dir.Path(), "quillon7.ciy", kOemModules, oem);
  // The tag in the first file, 7, completes the name of the second, quillon7.ciy, whose own tag
  // must then be the same.
  TOemFiles f = ReadOemFiles(dir.Path(), oem);
  EXPECT_TRUE(f.Active);
  EXPECT_EQ(f.Tag, 7);
  EXPECT_EQ(f.TagText, "7");
  EXPECT_EQ(f.Modules.ReadString("WinTitle", "ProgStr", ""), "ACME Ladder Studio Professional Edition");
  // Nothing plain is left beside the program.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);
}

TEST_F(OemFiles, PairsThatDoNotBelongTogether) {
  TCryptLib other{"602959", 9271, 8294, true};
  struct Case {
    const char* name;
    std::string first;
    bool firstOtherKeys;
    const char* secondName;
    std::string second;
    bool secondOtherKeys;
  };
  const Case kCases[] = {
      {"TagsDiffer", "[OEMNo]\nTag=7\n", false, "quillon7.ciy", "[OEMNo]\nTag=8\n", false},
      {"SecondMissing", "[OEMNo]\nTag=7\n", false, "quillon8.ciy", "[OEMNo]\nTag=7\n", false},
      {"SecondNotDeciphered", "[OEMNo]\nTag=7\n", false, "quillon7.ciy", "[OEMNo]\nTag=7\n", true},
      {"TagLeavesTheFolder", "[OEMNo]\nTag=/../7\n", false, "quillon7.ciy", "[OEMNo]\nTag=7\n", false},
  };
  for (const Case& c : kCases) {
    // Each case gets its own folder. In a shared one, a quillon7.ciy left by an earlier case would
    // supply the file that SecondMissing must lack.
    std::string folder = dir.File(c.name);
    Seal(folder, "quillon.ciy", c.first, c.firstOtherKeys ? other : oem);
    Seal(folder, c.secondName, c.second, c.secondOtherKeys ? other : oem);
    EXPECT_FALSE(ReadOemFiles(folder, oem).Active) << c.name;
  }
}

TEST_F(OemFiles, AnUndecipherableFirstFileReadsAsTagZero) {
  TCryptLib other{"602959", 9271, 8294, true};
  Seal(dir.Path(), "quillon.ciy", "[OEMNo]\nTag=7\n", other);
  // With the wrong keys the first file yields no tag, which then reads as 0, so the second file is
  // looked for as quillon0.ciy.
  Seal(dir.Path(), "quillon0.ciy", "[OEMNo]\nTag=0\n[WinTitle]\nProgStr=Zero\n", oem);
  TOemFiles f = ReadOemFiles(dir.Path(), oem);
  EXPECT_TRUE(f.Active);
  EXPECT_EQ(f.TagText, "0");
  EXPECT_EQ(f.Modules.ReadString("WinTitle", "ProgStr", ""), "Zero");
  EXPECT_FALSE(ReadOemFiles(dir.File("none"), oem).Active);
}

}  // namespace
