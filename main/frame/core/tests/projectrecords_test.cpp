#include "frame/core/ProjectRecords.h"

#include <gtest/gtest.h>

#include "model/ByteCursor.h"

namespace {

TEST(ProjectRecords, OneTextReaderForCountedAndNodeTexts) {
  struct Row {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* text;
  };
  const Row kRows[] = {
      {"counted", {3, 0, 'a', 'b', 'c'}, "abc"},
      {"node", {4, 0, 'a', 'b', 'c', 0}, "abc"},
      {"zeroInside", {4, 0, 'a', 0, 'c', 'd'}, "a"},
      {"empty", {0, 0}, ""},
  };
  for (const Row& r : kRows) {
    TByteReader in(r.bytes);
    EXPECT_EQ(in.Text(), r.text) << r.name;
    EXPECT_TRUE(in.Ok()) << r.name;
    EXPECT_EQ(in.Remaining(), 0u) << r.name;
  }
  std::vector<uint8_t> cut{5, 0, 'a', 'b'};
  TByteReader in(cut);
  EXPECT_EQ(in.Text(), "");
  EXPECT_FALSE(in.Ok());
}

TEST(ProjectRecords, TextRecordsRoundTrip) {
  TTagRecord info = MakeProjectInfoRecord({true, "Name", "Vks-20MA", "line 1\r\nline 2"});
  auto i = ReadProjectInfoRecord(info.Payload.data(), info.Payload.size());
  ASSERT_TRUE(i);
  EXPECT_TRUE(i->Calendar);
  EXPECT_EQ(i->Description, "line 1\r\nline 2");
  EXPECT_FALSE(ReadProjectInfoRecord(info.Payload.data(), 9));

  TTagRecord section = MakeSectionRecord({0x200, "MAIN", "\xD6\xF7\xB3\xCC\xD0\xF2"});
  EXPECT_EQ(section.Payload.size(), 6 + 4 + 6u);
  EXPECT_EQ(section.Check, TTextSum()
                               .AddWord(0x200)
                               .AddWord(4)
                               .AddWord(6)
                               .AddText("MAIN")
                               .AddText("\xD6\xF7\xB3\xCC\xD0\xF2")
                               .Value());
  auto s = ReadSectionRecord(section.Payload.data(), section.Payload.size());
  ASSERT_TRUE(s);
  EXPECT_EQ(s->Start, 0x200);
  EXPECT_EQ(s->Comment, "\xD6\xF7\xB3\xCC\xD0\xF2");

  TTagRecord net = MakeNetCommentRecord({0x210, "start"});
  EXPECT_EQ(net.Payload.size(), 4 + 5u);
  EXPECT_EQ(ReadNetCommentRecord(net.Payload.data(), net.Payload.size())->Comment, "start");

  TTagRecord doc = MakeDocRecord({"X0", "Start", "button"}, true);
  EXPECT_EQ(doc.Tag, rtDocInProgram);
  EXPECT_EQ(MakeDocRecord({"X0", "", ""}, false).Tag, rtDoc);
  EXPECT_EQ(doc.Payload.size(), 6 + 2 + 5 + 6u);
  auto d = ReadDocRecord(doc.Payload.data(), doc.Payload.size());
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Description, "button");
}

TEST(ProjectRecords, ModulesAndConfigurationRecords) {
  TModuleEntry kept = MakeModuleEntry("Vks-8EX");
  kept[30] = 0x77;  // only the name is stored
  TTagRecord modules = MakeIOModulesRecord({kept, MakeModuleEntry("Vks-16EYR-LONGNAME")});
  EXPECT_EQ(modules.Payload.size(), 152u);
  EXPECT_EQ(modules.Payload[30], 0);
  EXPECT_EQ(MakeIOModulesRecord({}).Payload.size(), 0u);
  std::vector<TModuleEntry> read = ReadIOModulesRecord(modules.Payload.data(), modules.Payload.size() + 0);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(ModuleEntryText(read[1]), "Vks-16EYR-LONGNA");

  TConfigRecords cfg;
  cfg.First.fill(0x11);
  cfg.Second.fill(0x22);
  cfg.Third.fill(0x33);
  // Empty records carry reference 0xFFFF: only 0x1042 is written.
  cfg.First[0] = cfg.First[1] = 0xFF;
  cfg.Second[0] = cfg.Second[1] = 0xFF;
  cfg.Third[0] = cfg.Third[1] = 0xFF;
  std::vector<TTagRecord> records = MakeConfigRecords(cfg);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].Tag, rtConfig2);
  EXPECT_EQ(records[0].Payload.size(), 188u);
  EXPECT_EQ(records[0].Payload[0], 0x11);

  // A register reference (R0) in the first record: 0x1041 then 0x1042.
  cfg.First[0] = 0x00;
  cfg.First[1] = 0x00;
  records = MakeConfigRecords(cfg);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].Tag, rtConfig1);
  EXPECT_EQ(records[0].Payload.size(), 192u);

  TConfigRecords back;
  for (const TTagRecord& r : records) ReadConfigRecord(r.Tag, r.Payload.data(), r.Payload.size(), back);
  EXPECT_EQ(back.First, cfg.First);
  std::vector<uint8_t> tooLong(500, 0x44);
  ReadConfigRecord(rtConfig3, tooLong.data(), tooLong.size(), back);
  EXPECT_EQ(back.Second[187], 0x44);
}

}  // namespace
