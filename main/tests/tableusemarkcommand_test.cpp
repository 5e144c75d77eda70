// The main window's use marks after the program's use check: table registers
// and configuration areas in the element use table of the real program model.
#include <gtest/gtest.h>

#include "frame/core/TableUseMarks.h"
#include "model/TableType.h"
#include "support/CommandFixture.h"
#include "tables/core/TTableInf.h"
#include "tvmnode/MemoryNode.h"
#include "tvutil/RefCodes.h"

namespace {

using namespace command_test;

class TableUseMarkCommand : public CommandTest {};

TEST_F(TableUseMarkCommand, TablesAndConfigurationAreasAreMarkedAfterTheUseCheck) {
  NewProject(0x500);
  TTableInf* text = form->Tables.NewTable(tfNoDialog, ttASCII, "Text", "R100");
  TMemoryNode node;
  node.WriteAnsiString("ABCDE");
  node.PutData(&text->Source, true);
  unsigned short d4090 = 0;
  ASSERT_TRUE(StrToRRef("D4090", d4090));
  Image().ConfigRecords[0].Words = {0, 1, 0xFFFF, d4090, 21};

  // A general message of two lines, as its editor keeps it: 3 + 3 registers.
  TTableInf* general = form->Tables.NewTable(tfNoDialog, ttULink, "General", "R200");
  TMemoryNode message;
  WriteWordLE(*message.Stream, 0);
  message.WriteAnsiString("2");
  message.WriteAnsiString("3");
  message.WriteAnsiString("65,66\n67");
  message.PutData(&general->Source, true);

  PLC->RunUseCheck();
  ASSERT_TRUE(form->MarkTableRegistersUsed());
  const std::vector<uint32_t>& use = PLC->ElementUseTable[0];
  EXPECT_EQ(use[4096 + 100] & kUseTableFirst, kUseTableFirst);
  EXPECT_EQ(use[4096 + 102] & kUseTableFurther, kUseTableFurther);
  EXPECT_EQ(use[4096 + 103] & (kUseTableFirst | kUseTableFurther), 0u);
  EXPECT_EQ(use[4096 + 205] & kUseTableFurther, kUseTableFurther) << "the second line's byte";
  EXPECT_EQ(use[4096 + 206] & (kUseTableFirst | kUseTableFurther), 0u);
  EXPECT_EQ(use.back() & kUseConfigFurther, kUseConfigFurther);
  EXPECT_EQ(BoxTexts(), std::vector<QString>{"This ladder's used check range is error"}) << "shown once";

  // Before OS 0x400 there are no configuration areas.
  boxes.clear();
  Image().OSVersion = 0x3F0;
  PLC->RunUseCheck();
  form->MarkTableRegistersUsed();
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(PLC->ElementUseTable[0].back() & kUseConfigFurther, 0u);
}

}  // namespace
