#include "frame/core/ProjectRecords.h"

#include <gtest/gtest.h>

#include "frame/core/ByteCursor.h"

namespace {

TEST(ProjectRecords, StatusFormatHighBytes) {
  struct Row {
    uint8_t type, high;
  };
  const Row kRows[] = {
      {0, 0x20},   {32, 0x40},  {42, 0x40},  {33, 0x41},  {41, 0x49},  {48, 0x88},  {51, 0x8B},
      {63, 0x80},  {64, 0x80},  {65, 0x81},  {71, 0x87},  {78, 0x8C},  {79, 0x8D},  {96, 0xC0},
      {99, 0xC3},  {102, 0xC4}, {103, 0xC5}, {104, 0xC6},
      // Types without a code (F and 72 among them) get 0.
      {1, 0},      {43, 0},     {72, 0},     {100, 0},    {105, 0},
  };
  for (const Row& r : kRows) EXPECT_EQ(StatusFormatHighByte(r.type), r.high) << int(r.type);
}

TEST(ProjectRecords, OlderStatusPageItems) {
  TStatusPageRecord page{"Page1", 1, {{3, 4, 2, 33, "R1234567890123", ""}, {5, 6, 1, 102, "D12", ""}}};
  TTagRecord r = MakeStatusPageOldRecord(page);
  EXPECT_EQ(r.Tag, rtStatusPageOld);
  ASSERT_EQ(r.Payload.size(), 2 + 5 + 4 + 2 * 18u);
  TByteReader in(r.Payload);
  EXPECT_EQ(in.Text(), "Page1");
  EXPECT_EQ(in.Word(), 1);
  EXPECT_EQ(in.Word(), 2);
  EXPECT_EQ(in.Word(), 3);
  EXPECT_EQ(in.Word(), 4);
  EXPECT_EQ(in.Word(), 0x4102);  // type 33, format 2
  // A 13-character reference is cut to the 12 bytes of its field, unterminated.
  const uint8_t* ref = in.Take(12);
  EXPECT_EQ(AnsiString(reinterpret_cast<const char*>(ref), 12), "R12345678901");
  in.Word();
  in.Word();
  EXPECT_EQ(in.Word(), 0xC401);
  EXPECT_EQ(in.FixedText(12), "D12");
  EXPECT_EQ(r.Check, TTextSum().AddCountedText("Page1").Value());

  std::optional<TStatusPageRecord> back = ReadStatusPageOldRecord(r.Payload.data(), r.Payload.size());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Items[0].RefText, "R12345678901");
  EXPECT_EQ(back->Items[0].Format, 2);
  EXPECT_EQ(back->Items[1].Col, 5);
  EXPECT_FALSE(ReadStatusPageOldRecord(r.Payload.data(), r.Payload.size() - 1));
}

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
  EXPECT_EQ(section.Check, TTextSum().AddWord(0x200).AddWord(4).AddWord(6).AddText("MAIN").AddText("\xD6\xF7\xB3\xCC\xD0\xF2").Value());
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

TEST(ProjectRecords, MemoryStreamRecordsRoundTrip) {
  TStatusPageRecord page{"P", 1, {{1, 2, 3, 0, "R10", "123"}}};
  TTagRecord sp = MakeStatusPageRecord(page);
  EXPECT_EQ(sp.Check, 0);
  // Node texts: count = length + 1, then a zero byte.
  EXPECT_EQ(std::vector<uint8_t>(sp.Payload.begin(), sp.Payload.begin() + 10),
            (std::vector<uint8_t>{2, 0, 'P', 0, 0, 0, 1, 0, 1, 0}));
  auto p = ReadStatusPageRecord(sp.Payload.data(), sp.Payload.size());
  ASSERT_TRUE(p);
  EXPECT_EQ(p->Items[0].ValueText, "123");

  TTableRecord table{"T1", "c", "R1000", 3, 0x11, 10, 20, {1, 2, 3, 4}, {9}};
  TTagRecord t = MakeTableRecord(table);
  auto back = ReadTableRecord(t.Payload.data(), t.Payload.size());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->RefText, "R1000");
  EXPECT_EQ(back->MaxSize, 20);
  EXPECT_EQ(back->Data, table.Data);
  EXPECT_EQ(back->Source, table.Source);
  // A stream length that runs past the payload is refused.
  EXPECT_FALSE(ReadTableRecord(t.Payload.data(), t.Payload.size() - 1));

  TTagRecord old = MakeTableOldRecord({"T1", "c", 1, 1, 0x1234, 0, {0xAAAA, 0x5555}});
  EXPECT_EQ(old.Payload.size(), 10 + 2 + 1 + 4u + 4);
  auto o = ReadTableOldRecord(old.Payload.data(), old.Payload.size());
  ASSERT_TRUE(o);
  EXPECT_EQ(o->Words, (std::vector<uint16_t>{0xAAAA, 0x5555}));
  EXPECT_FALSE(ReadTableOldRecord(old.Payload.data(), old.Payload.size() - 2));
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
