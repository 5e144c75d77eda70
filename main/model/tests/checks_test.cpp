// Checks of the project image and the small services of the central object:
// protection level, unused areas, auto-save, header check, RUN-mode edit state,
// the modules' lowest OS and the data table of a function box.
#include <gtest/gtest.h>

#include "platform/Gbk.h"
#include "platform/StringTable.h"
#include "quillcore/NodeRow.h"
#include "support/ModelFixture.h"
#include "tvutil/OperandRef.h"
#include "tvutil/RefCodes.h"

namespace {

using model_test::ModelFixture;
using quillcore::NetNodeRow;

class ChecksTest : public ModelFixture {};

// At 0x400 the program flag outranks the others: all three set give 3, kind1 with sub gives 2,
// kind1 alone gives 1. At 0x3F0 the program flag gives 2 while the byte at 0x67AD is 0xA5, and 3
// when it is 0.
TEST_F(ChecksTest, PasswordLevel) {
  struct Case {
    uint16_t os;
    bool program, kind1, sub;
    uint8_t byte67AD;
    int want;
  };
  const Case cases[] = {
      {0x3F0, false, false, false, 0xA5, 0}, {0x3F0, true, false, false, 0xA5, 2},
      {0x3F0, true, false, false, 0x00, 3},  {0x400, true, true, true, 0, 3},
      {0x400, false, true, true, 0, 2},      {0x400, false, true, false, 0, 1},
      {0x400, false, false, false, 0, 0},
  };
  for (const Case& c : cases) {
    NewProject(c.os);
    plc->PasswordFlags[0] = c.program;
    plc->PasswordFlags[1] = c.kind1;
    plc->PasswordFlags[2] = c.sub;
    // Only the older images get the byte; the 0x400 rows must reach their level from the flags
    // alone.
    if (c.os < 0x400) plc->ProjectMem->Image[0x67AD] = c.byte67AD;
    EXPECT_EQ(plc->GetPasswordLevel(), c.want) << std::hex << c.os << " " << c.program << c.kind1 << c.sub;
  }
}

TEST_F(ChecksTest, AutoSaveWantsOfflineEditingOrAnOpenReadAndOneSeries) {
  NewProject(0x400);
  host.linkState = 1;
  EXPECT_TRUE(plc->CanAutoSave());
  host.linkState = 2;
  EXPECT_FALSE(plc->CanAutoSave());
  host.connected = true;
  // Link state 2 was just refused; connected with transfer mode 4 it is accepted, and mode 0
  // refuses it again.
  host.transferMode = 4;
  EXPECT_TRUE(plc->CanAutoSave());
  host.transferMode = 0;
  EXPECT_FALSE(plc->CanAutoSave());
  // Mode 4 is put back first, so that the refusal below can come only from the image's conversion
  // to the other layout.
  host.transferMode = 4;
  plc->ProjectMem->ConvertToLayout500();
  EXPECT_FALSE(plc->CanAutoSave()) << "program and controller of different series";
  EXPECT_TRUE(host.boxes.empty()) << "silently";
}

TEST_F(ChecksTest, HeaderCheckOfTheEngine) {
  NewProject(0x400);
  EXPECT_EQ(plc->CheckHeadSyntax(), 0);
  plc->ProjectMem->SetLadderHead(100);  // a program start inside the system block
  EXPECT_NE(plc->CheckHeadSyntax(), 0);
}

// TypeToLinkStr is given no version, so its text is compared with that of TypeToLinkStrVer, which
// is told the controller's version outright.
TEST_F(ChecksTest, LinkTextsUseTheConnectedControllersVersion) {
  for (uint16_t cpu : {0x360, 0x460}) {
    host.cpuType = cpu;
    char mine[16] = {}, package[16] = {};
    ASSERT_TRUE(plc->TypeToLinkStr(mine, otR, 100));
    ASSERT_TRUE(TypeToLinkStrVer(package, otR, 100, cpu));
    EXPECT_STREQ(mine, package);
  }
}

TEST_F(ChecksTest, RunEditState) {
  EXPECT_FALSE(plc->IsRunEditMode());
  host.running = true;
  host.runEditOption = true;
  // A running controller and the option are not enough; the mode also has to have been entered,
  // and it ends as soon as the option goes off.
  EXPECT_FALSE(plc->IsRunEditMode());
  plc->RunEditEntered = true;
  EXPECT_TRUE(plc->IsRunEditMode());
  host.runEditOption = false;
  EXPECT_FALSE(plc->IsRunEditMode());
  EXPECT_FALSE(plc->IsRunEditOpen());
  // The open state does not hang on the option, which is still off here: a pending edit opens it,
  // and a write under way closes it although the edit is still pending.
  plc->RunEditPending = true;
  EXPECT_TRUE(plc->IsRunEditOpen());
  plc->RunEditWriting = true;
  EXPECT_FALSE(plc->IsRunEditOpen());
}

TEST_F(ChecksTest, StrayBytesInTheUnusedAreas) {
  struct Case {
    uint16_t os;
    uint32_t at;  // 0: none
  };
  const Case cases[] = {
      {0x400, 0}, {0x400, 0x2000}, {0x400, 0xA100}, {0x400, 0xC010}, {0x3F0, 0}, {0x3F0, 0x5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.os << " " << c.at);
    NewProject(c.os, {{0x4000, 0xC100}});
    // The host lives through the whole loop, so a box left by an earlier case would spoil the
    // count below.
    host.boxes.clear();
    if (c.at != 0) plc->ProjectMem->Image[c.at] = 0x12;
    // Copied after the stray byte went in, so the comparison shows what the check itself did to
    // the image.
    const std::vector<uint8_t> before = ImageCopy();
    EXPECT_EQ(plc->IsFreeAreaDirty(), c.at != 0);
    EXPECT_EQ(std::memcmp(before.data(), plc->ProjectMem->Image, before.size()), 0) << "nothing is changed";
    if (c.at == 0) {
      EXPECT_TRUE(host.boxes.empty());
    } else {
      ASSERT_EQ(host.boxes.size(), 1u);
      EXPECT_EQ(
          host.boxes[0].text,
          Utf8ToGbk("程序未使用区有乱码存在(不影响程序运转结果);\n尝试执行[另存项目]再[开启项目]来校正"));
      EXPECT_EQ(host.boxes[0].caption, 4143);
    }
  }
}

TEST_F(ChecksTest, LowestOSOfTheExpansionModules) {
  host.modules.Groups = {
      {"PLC", {{.Name = "Vks-20MA", .MinOS = 0x700}}},
      {"I/O", {{.Name = "Vks-8X", .MinOS = 0x400}, {.Name = "Vks-16X", .MinOS = 0x460}}},
      {"I/OB", {{.Name = "Vks-2DA", .MinOS = 0x520}}},
      {"POW", {{.Name = "Vks-PS", .MinOS = 0x600}}},
  };
  EXPECT_EQ(plc->GetModuleMinOS("Vks-16X"), 0x460);
  EXPECT_EQ(plc->GetModuleMinOS("Vks-2DA"), 0x520);
  EXPECT_EQ(plc->GetModuleMinOS("Vks-PS"), 0) << "power modules do not count";
  EXPECT_EQ(plc->GetModuleMinOS("vks-16x"), 0) << "names match exactly";
  EXPECT_EQ(plc->GetModulesMinOS(), 0) << "no project modules";
  // The highest of the modules' numbers wins, wherever it stands in the list: 0x400, 0x520 and
  // 0x460 give 0x520, and a name found in no group adds nothing.
  host.ioModules = {"Vks-8X", "Unknown", "Vks-2DA", "Vks-16X"};
  EXPECT_EQ(plc->GetModulesMinOS(), 0x520);
  // The 0x700 of a module in the PLC group does not count, so the result stays 0.
  host.ioModules = {"Unknown", "Vks-20MA"};
  EXPECT_EQ(plc->GetModulesMinOS(), 0);
}

// With a first argument of 0, both ends of the range 170 to 175 are compare functions and 176 is
// not; a first argument of 1 refuses even 170.
TEST_F(ChecksTest, CompareContacts) {
  EXPECT_TRUE(TTvPLC::IsCompareFunc(0, 170));
  EXPECT_TRUE(TTvPLC::IsCompareFunc(0, 175));
  EXPECT_FALSE(TTvPLC::IsCompareFunc(1, 170));
  EXPECT_FALSE(TTvPLC::IsCompareFunc(0, 176));
}

// A network drawn by hand: a function box at row 0, column 5, with its operand
// cells below and right of it.
class NodeTableTest : public ModelFixture {
 protected:
  // Rebuilds all three rows from blank cells, so nothing of an earlier case remains. The mode sits
  // right of the box, belowB and belowA in the row under it, thirdB in the last row.
  void Box(uint8_t function, int16_t mode, int16_t belowB, int16_t belowA, int16_t thirdB = 0) {
    net.Rows.assign(3, NetNodeRow{});
    net.RowCount = 3;
    net.Rows[0].cells[5].flags = quillcore::cfBox;
    net.Rows[0].cells[5].kind = function;
    net.Rows[0].cells[6].slotA = mode;
    net.Rows[1].cells[6].slotB = belowB;
    net.Rows[1].cells[6].slotA = belowA;
    net.Rows[2].cells[6].slotB = thirdB;
  }
  // EXPECT rather than ASSERT, because a gtest ASSERT can only return from a void function. The
  // cast keeps the reference's bits for the signed cell slots.
  static int16_t Ref(const char* text) {
    unsigned short ref = 0;
    EXPECT_TRUE(StrToRRef(text, ref)) << text;
    return int16_t(ref);
  }
  TTvNet net;
};

TEST_F(NodeTableTest, FunctionBoxesNameTheirTables) {
  const int16_t r100 = Ref("R100"), r200 = Ref("R200");
  struct Case {
    const char* name;
    uint8_t function;
    int16_t mode, belowB, belowA, thirdB;
    uint32_t type;  // 0: refused
    const char* first;
    const char* second;
  };
  // For functions 96 and 97 the mode picks the table type. For 151 belowB picks it (0, 1 or 3
  // here) and the registers move one cell on: the first comes from belowA, the second from thirdB.
  const Case cases[] = {
      {"ASCWR", 94, 0, r100, 0, 0, 1, "R100", ""},
      {"ASCWR with a port word", 94, 1, r100, 0, 0, 0, "", ""},
      {"MPARA", 141, 0, r100, 0, 0, 0x10000008, "R100", ""},
      {"LINK2 link table", 96, 0, r100, r200, 0, 0x20000002, "R100", "R200"},
      {"LINK2 U-link", 96, 2, r100, r200, 0, 0x20000020, "R100", "R200"},
      {"LINK2 high speed", 96, 3, r100, r200, 0, 0x20000004, "R100", "R200"},
      {"LINK1 high speed", 97, 3, r100, r200, 0, 0, "", ""},
      {"LINK1 other mode", 97, 4, r100, r200, 0, 0, "", ""},
      {"HSPSO", 140, 0, r100, r200, 0, 0x20000010, "R100", "R200"},
      {"MHSPO", 147, 0, r100, r200, 0, 0x20000100, "R100", "R200"},
      {"M-BUS", 150, 0, r100, r200, 0, 0xA0000080, "R100", "R200"},
      {"CLINK link table", 151, 1, 0, r100, r200, 0x20000002, "R100", "R200"},
      {"CLINK high speed on port 2", 151, 2, 3, r100, r200, 0x20000004, "R100", "R200"},
      {"CLINK U-link", 151, 2, 1, r100, r200, 0x20000020, "R100", "R200"},
      {"no register", 141, 0, -1, 0, 0, 0, "", ""},
      {"another box", 60, 0, r100, r200, 0, 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Box(c.function, c.mode, c.belowB, c.belowA, c.thirdB);
    // Marker values, so that an output the call left alone can be told from one it wrote.
    AnsiString first = "-", second = "-";
    uint32_t type = 7;
    // The second register's text is passed before the first one's; both are AnsiString, so
    // swapping them would still compile.
    ASSERT_EQ(plc->GetNodeTable(false, net, second, first, type, 5, 0), c.type != 0);
    if (c.type == 0) {
      EXPECT_EQ(type, 7u) << "nothing written";
      continue;
    }
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(first, c.first);
    // A box with a single register, such as function 141, leaves the second text untouched instead
    // of emptying it.
    EXPECT_EQ(second, *c.second ? c.second : "-");
  }
  EXPECT_TRUE(host.boxes.empty());
}

TEST_F(NodeTableTest, HighSpeedCLinkOnlyOnPort2) {
  // Function 151 with a mode of 1 and the selector 3, which the table above accepts with a mode of
  // 2.
  Box(151, 1, 3, Ref("R100"), Ref("R200"));
  AnsiString first, second;
  uint32_t type = 0;
  EXPECT_FALSE(plc->GetNodeTable(false, net, second, first, type, 5, 0));
  EXPECT_TRUE(host.boxes.empty());
  // The first argument decides whether the refusal is shown: the same box is refused silently with
  // false and with one message box with true.
  EXPECT_FALSE(plc->GetNodeTable(true, net, second, first, type, 5, 0));
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, Utf8ToGbk("只有Port2才能执行高速联机"));
  EXPECT_EQ(host.boxes[0].caption, 4232);
}

TEST_F(NodeTableTest, CellsOutsideTheDrawingAreRefused) {
  Box(141, 0, Ref("R100"), 0);
  AnsiString first, second;
  uint32_t type = 0;
  // Row 2 is the last of the three rows drawn, so the operand row under it does not exist.
  EXPECT_FALSE(plc->GetNodeTable(false, net, second, first, type, 5, 2)) << "no row below";
  EXPECT_FALSE(plc->GetNodeTable(false, net, second, first, type, 21, 0)) << "no column to the right";
  EXPECT_FALSE(plc->GetNodeTable(false, net, second, first, type, 4, 0)) << "not a box";
  Box(151, 2, 0, Ref("R100"));
  // RowCount still says 3 after the resize, so the refusal has to go by the rows really held.
  net.Rows.resize(2);
  EXPECT_FALSE(plc->GetNodeTable(false, net, second, first, type, 5, 0)) << "CLINK without its third row";
}

}  // namespace
