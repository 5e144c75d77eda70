// Expansion modules: looked up in a small catalog, numbered with the element
// ranges they take, for the controller's list (reply to "3D") and the project's.
#include <gtest/gtest.h>

#include "platform/Gbk.h"
#include "platform/StringTable.h"
#include "support/ModelFixture.h"

namespace {

using model_test::ModelFixture;

// Splits a packed text at its NULs. Each line must end in one, the last included, since the loop
// steps to the next line from the NUL it finds: "a\0b\0" gives "a" and "b".
std::vector<std::string> Lines(const AnsiString& packed) {
  std::vector<std::string> lines;
  size_t from = 0;
  while (from < packed.size()) {
    const size_t end = packed.find('\0', from);
    lines.push_back(packed.substr(from, end - from));
    from = end + 1;
  }
  return lines;
}

// A module-list reply from station 1 carrying these codes.
AnsiString Reply(const std::string& codes, const std::string& command = "3D") {
  constexpr char kSTX = '\x02', kETX = '\x03';
  // The first literal is wrapped in std::string because a char plus a plain literal would be
  // pointer arithmetic. Without codes the frame is 13 characters long.
  return kSTX + std::string("01") + command + "00000" + codes + "5A" + kETX;
}

class ModulesTest : public ModelFixture {
 protected:
  void SetUp() override {
    ModelFixture::SetUp();
    // AuxChMap holds the code by which a reply names a module. Code 0x11 occurs twice, with the OS
    // ranges 0x400 to 0x4FF and 0x500 to 0x5FF, so a lookup by code needs the controller's OS too.
    // The group decides what an entry can be found as: a main unit stands under "PLC".
    host.modules.Groups = {
        {"PLC", {{.Name = "Vks-20MA", .MinOS = 0x400, .MaxOS = 0x4FF, .DI = 12, .DO = 8, .UnExpB = true}}},
        {"I/O",
         {{.Name = "Vks-8X8Y", .MinOS = 0x400, .MaxOS = 0x4FF, .DI = 8, .DO = 8, .AuxChMap = 0x11},
          {.Name = "Jq-8X8Y", .MinOS = 0x500, .MaxOS = 0x5FF, .DI = 8, .DO = 8, .AuxChMap = 0x11},
          {.Name = "Vks-1DA", .MinOS = 0x400, .MaxOS = 0x4FF, .AO = 1, .AuxChMap = 0x22},
          {.Name = "Jq-L2DA", .MinOS = 0x550, .MaxOS = 0x5FF, .AO = 2, .AuxChMap = 0x44, .AuxAO = 2}}},
        {"I/OB", {{.Name = "Vks-BD2", .MinOS = 0x400, .MaxOS = 0x4FF, .DI = 2, .AuxChMap = 0x33}}},
        {"I/OP",
         {{.Name = "Vks-8XP", .AI = 0, .DO = 4, .V5DC = -50, .DV24SUM = true, .Tout = true, .UnExp = true}}},
    };
    // Modules named here are listed with their ranges but take no number.
    host.boardModules = {"Vks-BD2"};
    host.cpuType = 0x460;
    host.ioSizeCode = '2';  // 12 inputs, 8 outputs
  }
};

TEST_F(ModulesTest, RangesFollowOneAnother) {
  ModuleIONumbers numbers;
  numbers.X = 12;
  numbers.Y = 8;
  AnsiString text;
  // The counts move the shared numbers on: 8 inputs from X12 end at X19, and the next input is
  // X20. The later calls in this test rely on that, so their order matters.
  TTvPLC::FormatModuleIO(text, numbers, {.DI = 8, .DO = 8});
  EXPECT_EQ(text, "DI:X12~X19,DO:Y8~Y15");
  text.clear();
  TTvPLC::FormatModuleIO(text, numbers, {.OR = 1});
  EXPECT_EQ(text, "OR:R3904");
  text.clear();
  // Analog channels have separate counters for R and D registers, though both print under the
  // labels IR and OR. The ID and OD counts give the D registers, here D4072 and D4076~D4077.
  TTvPLC::FormatModuleIO(text, numbers, {.DI = 1, .IR = 4, .OR = 2, .ID = 1, .OD = 2});
  EXPECT_EQ(text, "DI:X20,IR:R3840~R3843,OR:R3905~R3906,IR:D4072,OR:D4076~D4077")
      << "the next one starts at R3905";
  text.clear();
  TTvPLC::FormatModuleIO(text, numbers, {});
  EXPECT_EQ(text, "");
}

TEST_F(ModulesTest, ControllersModulesAreNumberedAndStored) {
  // Two hex digits per module: 11, 33, 22 and 99. The last is not in the catalog.
  host.replyFrame = Reply("11332299");
  host.ioModules = {"old entry"};
  AnsiString text;
  // The ranges start after the main unit's own 12 inputs and 8 outputs, so the first module begins
  // at X12 and Y8. The board then takes X20~X21 without using up a number, which leaves 2 for
  // Vks-1DA.
  ASSERT_TRUE(plc->ReadIOModulesText(text, 1, true, true));
  EXPECT_EQ(host.linkCalls, std::vector<std::string>{"send 3D"});
  EXPECT_EQ(Lines(text), (std::vector<std::string>{"1.Vks-8X8Y : DI:X12~X19,DO:Y8~Y15",
                                                   "Vks-BD2 : DI:X20~X21", "2.Vks-1DA : OR:R3904"}))
      << "a board takes no number; an unknown code is left out";
  EXPECT_EQ(host.ioModules, (std::vector<AnsiString>{"Vks-8X8Y", "Vks-BD2", "Vks-1DA"}));
  EXPECT_EQ(host.plcIOModules, host.ioModules);

  // Called with 0 and false, the lines carry neither numbers nor ranges, just each name and a
  // blank.
  ASSERT_TRUE(plc->ReadIOModulesText(text, 0, false, true));
  EXPECT_EQ(Lines(text), (std::vector<std::string>{"Vks-8X8Y ", "Vks-BD2 ", "Vks-1DA "}));
  EXPECT_EQ(host.ioModules.size(), 3u) << "the project list stays without replace";
}

TEST_F(ModulesTest, BadRepliesChangeNothing) {
  struct Case {
    const char* name;
    AnsiString frame;
    bool answered;
    bool box;
  };
  // The frame in the first case is well formed but never arrives, and that failure opens no box.
  // Cutting the 13-character empty reply to 12 makes it one character shorter than the smallest
  // valid one.
  const Case cases[] = {
      {"no reply", Reply("11"), false, false},
      {"another command", Reply("11", "3E"), true, true},
      {"too short", Reply("").substr(0, 12), true, true},
      {"not hexadecimal", Reply("1G"), true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.boxes.clear();
    host.replies = c.answered;
    host.replyFrame = c.frame;
    // Both lists are filled anew for each case, so that a partial update before the error is found
    // would show.
    host.ioModules = {"kept"};
    host.plcIOModules = {"kept too"};
    AnsiString text = "old";
    EXPECT_FALSE(plc->ReadIOModulesText(text, 1, true, true));
    EXPECT_EQ(host.ioModules, std::vector<AnsiString>{"kept"});
    EXPECT_EQ(host.plcIOModules, std::vector<AnsiString>{"kept too"});
    ASSERT_EQ(host.boxes.size(), c.box ? 1u : 0u);
    if (c.box) {
      EXPECT_EQ(host.boxes[0].text, Utf8ToGbk("Reading I/O Unit imformation is Not_OK"));
      EXPECT_EQ(host.boxes[0].caption, 4339);
    }
  }
  host.replies = true;
  // An empty module list is a valid answer, unlike the cut frame above: the call succeeds and
  // replaces the stored list with an empty one.
  host.replyFrame = Reply("");
  AnsiString text;
  EXPECT_TRUE(plc->ReadIOModulesText(text, 1, true, true)) << "a reply without modules";
  EXPECT_TRUE(text.empty());
  EXPECT_TRUE(host.ioModules.empty());
  host.cpuType = 0x3F0;
  // Earlier reads are recorded here too; without clearing them the check below could not show that
  // the OS is tested before anything is sent.
  host.linkCalls.clear();
  EXPECT_FALSE(plc->ReadIOModulesText(text, 1, true, true));
  EXPECT_TRUE(host.linkCalls.empty()) << "older controllers are not asked";
}

TEST_F(ModulesTest, ProjectModulesUseTheSameLines) {
  NewProject(0x460);
  host.modelName = "Vks-20MA";
  host.ioModules = {"Vks-8X8Y", "Mystery", "Vks-BD2", "Vks-1DA"};
  AnsiString text;
  ASSERT_TRUE(plc->GetIOModulesText(text));
  // The unknown name shows "?" yet uses up number 2, so Vks-1DA is 3 here. In a controller's reply
  // an unknown code is dropped and the same module gets 2.
  EXPECT_EQ(Lines(text), (std::vector<std::string>{"1.Vks-8X8Y : DI:X12~X19,DO:Y8~Y15", "?.Mystery : ",
                                                   "Vks-BD2 : DI:X20~X21", "3.Vks-1DA : OR:R3904"}))
      << "an unknown module still counts";
  host.modelName = "Unknown";
  EXPECT_FALSE(plc->GetIOModulesText(text));
  // The known main unit is put back first, so that the refusal below comes from the OS alone.
  host.modelName = "Vks-20MA";
  NewProject(0x3F0);
  EXPECT_FALSE(plc->GetIOModulesText(text));
}

TEST_F(ModulesTest, LookupsByCodeNameAndKind) {
  ModuleIOCounts counts;
  AnsiString name;
  ASSERT_TRUE(plc->FindModuleByCode(0x460, 0x11, counts, name));
  EXPECT_EQ(name, "Vks-8X8Y");
  ASSERT_TRUE(plc->FindModuleByCode(0x520, 0x11, counts, name));
  EXPECT_EQ(name, "Jq-8X8Y") << "the module of the controller's OS range";
  EXPECT_FALSE(plc->FindModuleByCode(0x460, 0x99, counts, name));
  uint8_t code = 0;
  ASSERT_TRUE(plc->FindModuleByName("Jq-L2DA", code, counts));
  EXPECT_EQ(code, 0x44);
  // The catalog's AO count arrives as OR and its AuxAO count as OD.
  EXPECT_EQ(counts.OR, 2);
  EXPECT_EQ(counts.OD, 2);
  EXPECT_FALSE(plc->FindModuleByName("Vks-20MA", code, counts)) << "main units are no expansion modules";
  int inputs = 0, outputs = 0;
  uint16_t maxOS = 0, minOS = 0;
  // The maximum OS comes before the minimum in the argument list. Both are uint16_t, so the
  // compiler would not notice a swap.
  ASSERT_TRUE(plc->FindMainUnit("Vks-20MA", inputs, maxOS, minOS, outputs));
  EXPECT_EQ(inputs, 12);
  EXPECT_EQ(outputs, 8);
  EXPECT_EQ(minOS, 0x400);
  EXPECT_EQ(maxOS, 0x4FF);
  EXPECT_TRUE(plc->IsModuleUnExpB("Vks-20MA"));
  EXPECT_FALSE(plc->IsModuleUnExp("Vks-20MA"));
  EXPECT_TRUE(plc->IsModuleUnExp("Vks-8XP"));
  EXPECT_FALSE(plc->IsModuleUnExp("nobody"));
  ModulePower power;
  ASSERT_TRUE(plc->GetModulePower("Vks-8XP", power));
  EXPECT_TRUE(power.PowerModule);
  EXPECT_TRUE(power.OwnSupply);
  EXPECT_EQ(power.DO, 4);
  EXPECT_TRUE(power.Tout);
  EXPECT_EQ(power.V5DC, -50);
  EXPECT_TRUE(power.DV24SUM);
  // The same struct still holds the data of Vks-8XP, so this shows that a failed lookup resets it
  // and leaves no stale values.
  EXPECT_FALSE(plc->GetModulePower("nobody", power));
  EXPECT_FALSE(power.PowerModule);
}

TEST_F(ModulesTest, AnalogModuleOfTheProject) {
  EXPECT_EQ(TTvPLC::GetAnalogModuleCode("Jq-L2DA"), 0x5A03);
  // This name is not in the test's catalog: the static lookup works without it, and it matches
  // case exactly, as the zero for the lowercase name shows.
  EXPECT_EQ(TTvPLC::GetAnalogModuleCode("Jq-XKV"), 0x5A01);
  EXPECT_EQ(TTvPLC::GetAnalogModuleCode("jq-l2da"), 0);
  NewProject(0x550);
  // The main unit is renamed so that the project's model is found in the catalog.
  host.modules.Groups[0].Modules[0].Name = "Jq-20M";
  host.modelName = "Jq-20M";
  // The analog module comes second, so the search has to go on past a module that has no analog
  // code.
  host.ioModules = {"Vks-8X8Y", "Jq-L2DA"};
  EXPECT_EQ(plc->FindProjectAnalogModule(), 0x5A03);
  NewProject(0x520);
  EXPECT_EQ(plc->FindProjectAnalogModule(), 0) << "below OS 0x550";
}

}  // namespace
