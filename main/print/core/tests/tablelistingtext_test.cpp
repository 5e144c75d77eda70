// The body lines of the data-table listings, byte for byte, from table
// bodies and source forms built as the table editors store them.
#include "print/core/TableListingText.h"

#include <gtest/gtest.h>

#include "model/TableType.h"
#include "platform/Gbk.h"
#include "platform/StringTable.h"
#include "tvmnode/MemoryNode.h"
#include "tvutil/OperandRef.h"

namespace {

using Lines = std::vector<AnsiString>;
using Words = std::vector<uint16_t>;

// Second line of the table headings, which is why the tests below skip two lines to reach the
// rows.
const AnsiString kRule =
    Utf8ToGbk("================================================================================");

// Low byte first, whatever the host: 0x0302 becomes 02 03.
std::vector<uint8_t> Bytes(const Words& words) {
  std::vector<uint8_t> out;
  for (uint16_t w : words) {
    out.push_back(uint8_t(w));
    out.push_back(uint8_t(w >> 8));
  }
  return out;
}

// Builds a table that has a body only; Source::Into adds a source form where a test needs one.
TableContent Table(uint32_t type, const Words& body, uint16_t code = 0) {
  TableContent t;
  t.type = type;
  t.code = code;
  t.body = Bytes(body);
  return t;
}

// A source form written field by field with the memory node's writers.
class Source {
 public:
  Source& Word(uint16_t w) { return Put(&w, 2); }
  Source& Byte(uint8_t b) { return Put(&b, 1); }
  Source& DWord(uint32_t d) { return Put(&d, 4); }
  // The node writes the length ahead of the characters, so a text can be cut by ending the bytes
  // early.
  Source& Text(const AnsiString& text) {
    node_.WriteAnsiString(text);
    return *this;
  }
  // Copies everything written so far and marks the source as present. The cast is there because
  // GetSize is not a const method.
  void Into(TableContent& t) const {
    t.hasSource = true;
    const TMemoryStream& s = *node_.Stream;
    t.source.assign(s.Memory(), s.Memory() + const_cast<TMemoryStream&>(s).GetSize());
  }

 private:
  Source& Put(const void* p, int n) {
    node_.Stream->Write(p, n);  // little-endian host, as the editors write
    return *this;
  }
  TMemoryNode node_;
};

Lines Listed(TableBodyLister lister, const TableContent& t) {
  Lines out;
  lister(t, out);
  return out;
}

// The lines after the heading; all must hold at least head lines, or the first iterator lies past
// the end.
Lines Body(const Lines& all, size_t head) { return Lines(all.begin() + long(head), all.end()); }

TEST(TableListingText, RecordPayloadTakesTheAnnouncedBytesOnly) {
  TMemoryStream s;
  // The first four bytes are the payload length, low byte first, here 3.
  const uint8_t whole[] = {3, 0, 0, 0, 'a', 'b', 'c'};
  s.Write(whole, 7);
  EXPECT_EQ(RecordPayloadBytes(s), (std::vector<uint8_t>{'a', 'b', 'c'}));
  TMemoryStream shortStream;
  // Announces 9 bytes but holds one, so the result is empty rather than the part that exists.
  const uint8_t cut[] = {9, 0, 0, 0, 'a'};
  shortStream.Write(cut, 5);
  EXPECT_TRUE(RecordPayloadBytes(shortStream).empty());
  TMemoryStream tiny;
  // Three bytes cannot even hold the length.
  tiny.Write(cut, 3);
  EXPECT_TRUE(RecordPayloadBytes(tiny).empty());
  // The index counts words, not bytes: index 1 starts at byte 2, where only 0x99 is left.
  EXPECT_EQ(BodyWord({0x34, 0x12, 0x99}, 0), 0x1234);
  EXPECT_EQ(BodyWord({0x34, 0x12, 0x99}, 1), 0);  // half a word is no word
}

TEST(TableListingText, TextTablesSplitTheirSourceOrTheirBodyUpToTheFirstZero) {
  TableContent body = Table(ttASCII, {});
  // The zero ends the text, so E and F are not listed.
  body.body = {'A', 'B', '\r', '\n', 'C', 'D', 0, 'E', 'F'};
  EXPECT_EQ(Listed(AddTextTableLines, body), (Lines{"AB", "CD"}));
  // A single carriage return or line feed also ends a line, and the one at the end adds no empty
  // line.
  body.body = {'x', '\r', 'y', '\n'};
  EXPECT_EQ(Listed(AddTextTableLines, body), (Lines{"x", "y"}));
  // The body's Z must not appear: a source form takes precedence over the body.
  TableContent source = Table(ttASCII, {'Z'});
  Source().Text("one\r\ntwo").Into(source);
  EXPECT_EQ(Listed(AddTextTableLines, source), (Lines{"one", "two"}));
  EXPECT_EQ(Listed(AddTextTableLines, Table(ttASCII, {})), Lines{});
  // A source form cut inside its text lists nothing rather than reading on.
  TableContent cut = Table(ttASCII, {});
  cut.hasSource = true;
  // The length says 9, but a single character follows.
  cut.source = {9, 0, 'a'};
  EXPECT_EQ(Listed(AddTextTableLines, cut), Lines{});
}

TEST(TableListingText, LinkTablesListWholeRecordsFromRowZero) {
  const auto general = [](const Words& body) {
    return Listed(AddLinkTableLines, Table(ttLinkTable, body, 0x2001));
  };
  // Titles are converted before formatting because the widths count bytes: a Chinese character
  // takes two in GBK but three in UTF-8, which would shift the columns.
  const AnsiString heading =
      Format("%6s     %-14s %-10s %-10s         %-10s   %-10s", Utf8ToGbk("笔数").c_str(),
             Utf8ToGbk("命令").c_str(), Utf8ToGbk("仆站").c_str(), Utf8ToGbk("主站资料").c_str(),
             Utf8ToGbk("仆站资料").c_str(), Utf8ToGbk("长度").c_str());
  EXPECT_EQ(general({}), (Lines{heading, kRule}));
  auto row = [](int i, const char* command, const char* station, const char* master, const char* dir,
                const char* slave, const char* length) {
    return Format("%4d     %-14s %3s          %-6s     %-4s       %-6s   %4s", i, Utf8ToGbk(command).c_str(),
                  station, master, dir, slave, length);
  };
  struct Case {
    const char* name;
    Words body;
    Lines rows;
  };
  // The low byte of the first word is the record count. A record is seven words: station, command,
  // length, then area and number for master and slave. So 5, 1, 4, 12, 100, 13, 200 reads 4 items
  // from D200 of station 5 into R100. If count and size disagree, no row is listed at all, while
  // an unknown command or area only puts ? in its own columns.
  const Case cases[] = {
      {"read and write",
       {0x0302, 5, 1, 4, 12, 100, 13, 200, 7, 2, 1, 0, 8, 13, 3},
       {row(0, "读取(Read)", "5", "R100", "<-", "D200", "4"),
        row(1, "写入(write)", "7", "X8", "->", "D3", "1")}},
      {"count 3 with 2 records", {0x0003, 5, 1, 4, 12, 100, 13, 200, 7, 2, 1, 0, 8, 13, 3}, {}},
      {"a half record", {0x0001, 5, 1, 4, 12, 100, 13}, {}},
      {"unknown mode and command", {1, 5, 9, 4, 77, 100, 12, 1}, {row(0, "?", "5", "?", "?", "R1", "4")}},
  };
  for (const Case& c : cases) EXPECT_EQ(Body(general(c.body), 2), c.rows) << c.name;

  // The record has the same seven words, but its slave pair 0, 0 is not shown: the master element
  // R500 appears on both sides.
  const Lines hs = Listed(AddLinkTableLines, Table(ttHSLinkTable, {1, 3, 2, 16, 12, 500, 0, 0}, 0x2002));
  ASSERT_EQ(hs.size(), 3u);
  EXPECT_EQ(hs[0], Format("%6s     %-14s %-10s %-10s         %-10s   %-10s", Utf8ToGbk("笔数").c_str(),
                          Utf8ToGbk("命令").c_str(), Utf8ToGbk("发出站号").c_str(), Utf8ToGbk("资料").c_str(),
                          Utf8ToGbk("所有站号").c_str(), Utf8ToGbk("长度").c_str()));
  EXPECT_EQ(hs[2], Format("%4d     %-14s   %3s      %-6s     %-4s       %-6s   %4s", 0,
                          Utf8ToGbk("高速联机(H_Link)").c_str(), "3", "R500", "->", "R500", "16"));
}

TEST(TableListingText, ModbusRowsCarryTheAreaBeforeTheAddress) {
  auto row = [](const char* command, const char* dir, const char* modbus) {
    return Format("%4d     %-14s   %3s          %-8s   %-4s   %-6s    %6s", 0, Utf8ToGbk(command).c_str(),
                  "1", "R10", dir, modbus, "2");
  };
  struct Case {
    const char* name;
    Words body;
    Lines rows;
  };
  // The body is a signature word, a word with 7 above the record count, seven words per record and
  // a closing check word. The check word must be present, though 0xBEEF and 0 both pass. The slave
  // column joins the area digit and a five-digit address, so area 3 and address 12 give 300012; a
  // failed frame gives no rows.
  const Case cases[] = {
      {"read area 3", {0xA550, 0x0701, 1, 1, 2, 12, 10, 3, 12, 0xBEEF}, {row("读取(Read)", "<-", "300012")}},
      {"single write", {0xA550, 0x0701, 1, 3, 2, 12, 10, 4, 7, 0}, {row("单个写入(write)", "->", "400007")}},
      {"area 2 unknown", {0xA550, 0x0701, 1, 2, 2, 12, 10, 2, 7, 0}, {row("写入(write)", "->", "?")}},
      {"no check word", {0xA550, 0x0701, 1, 1, 2, 12, 10, 3, 12}, {}},
      {"wrong signature", {0xA551, 0x0701, 1, 1, 2, 12, 10, 3, 12, 0}, {}},
      {"wrong count byte", {0xA550, 0x0601, 1, 1, 2, 12, 10, 3, 12, 0}, {}},
      {"two words", {0xA550, 0x0700}, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Body(Listed(AddModbusTableLines, Table(ttMBus, c.body)), 2), c.rows) << c.name;
}

TEST(TableListingText, RegisterTablesNumberWordsAndDoubleWordsFromTheStart) {
  // These three body words must not be listed, since the source form below wins.
  TableContent t = Table(ttUReg, {1, 2, 3});
  ASSERT_TRUE(StrToType("R1000", t.refType, t.refNumber));
  const Lines head{Format("%-10s %-20s %-20s %-10s", Utf8ToGbk("编号").c_str(), Utf8ToGbk("资料宽度").c_str(),
                          Utf8ToGbk("资料").c_str(), Utf8ToGbk("资料说明").c_str()),
                   kRule};
  const AnsiString word = Utf8ToGbk("字组(16Bits)"), dword = Utf8ToGbk("双字组(32Bits)");
  auto row = [](const char* ref, const AnsiString& width, const char* value) {
    return Format("%-10s %-20s %-20s", ref, width.c_str(), value);
  };
  // The entry count comes first, then for each entry its comment, a width byte, a display byte and
  // a 32-bit value. Width 0x40 is a word and 0x60 a double word; display 2 shows hex and 0 signed
  // decimal.
  Source()
      .Word(4)
      .Text("speed")
      .Byte(0x40)
      .Byte(2)
      .DWord(0xFFFF)
      .Text("a\r\nb\r\nc")
      .Byte(0x60)
      .Byte(0)
      .DWord(70000)
      .Text("")
      .Byte(0x40)
      .Byte(0)
      .DWord(0x18000)
      .Text("")
      .Byte(0x50)
      .Byte(0)
      .DWord(5)
      .Into(t);
  Lines want = head;
  want.push_back(row("R1000", word, "FFFFH") + " speed");
  want.push_back(row("DR1001", dword, "70000") + " a");
  // The three columns and the blank after each take 10 + 20 + 20 + 3 = 53 characters, so further
  // comment lines stand below the first.
  want.push_back(AnsiString(53, ' ') + "b");
  want.push_back(AnsiString(53, ' ') + "c");
  // The double word used R1001 and R1002, hence 1003. Only the low 16 bits of 0x18000 count for a
  // word, and 0x8000 is -32768.
  want.push_back(row("R1003", word, "-32768"));
  // Width 0x50 is unknown: the width shows ? and the entry still takes one register.
  want.push_back(row("R1004", "?", "5"));
  EXPECT_EQ(Listed(AddRegisterTableLines, t), want);

  // Without a source form every body word is a decimal word entry.
  TableContent words = Table(ttUReg, {0xFFFF, 7});
  ASSERT_TRUE(StrToType("D10", words.refType, words.refNumber));
  want = head;
  want.push_back(row("D10", word, "-1"));
  want.push_back(row("D11", word, "7"));
  EXPECT_EQ(Listed(AddRegisterTableLines, words), want);

  // A count beyond the stored items lists the whole items only.
  TableContent cut = Table(ttUReg, {});
  ASSERT_TRUE(StrToType("R0", cut.refType, cut.refNumber));
  // Three entries are announced, but the second ends after its width byte, so it and the third are
  // dropped.
  Source().Word(3).Text("x").Byte(0x40).Byte(0).DWord(1).Text("y").Byte(0x40).Into(cut);
  want = head;
  want.push_back(row("R0", word, "1") + " x");
  EXPECT_EQ(Listed(AddRegisterTableLines, cut), want);
}

TEST(TableListingText, GeneralCommunicationFromSourceBodyOrNothing) {
  auto head = [](const char* mode, const char* start, const char* end) {
    return Lines{Format(Utf8ToGbk("通讯模式: %-40s  起始码: %-6s  结束码: %-6s").c_str(),
                        Utf8ToGbk(mode).c_str(), start, end),
                 kRule};
  };
  struct Case {
    const char* name;
    Words body;
    Lines want;
  };
  auto with = [](Lines l, Lines more) {
    l.insert(l.end(), more.begin(), more.end());
    return l;
  };
  // Word 0 is the mode, word 1 holds the start code in its high byte and the end code in its low
  // byte, and word 2 counts the message words that follow. 0x0A0D gives 10 and 13. Missing words
  // read as 0, a mode of 2 shows the text of mode 1, and a count of 9 with one word stored lists
  // that one.
  const Case cases[] = {
      {"never edited", {}, head("0:只有传出讯息 或 只有接受讯息", "0", "0")},
      {"two message words",
       {1, 0x0203, 2, 65, 66},
       with(head("1:传出后接收讯息 或 接收后传出讯息", "2", "3"), {"65,", "66,"})},
      {"count beyond the body",
       {0, 0x0A0D, 9, 65},
       with(head("0:只有传出讯息 或 只有接受讯息", "10", "13"), {"65,"})},
      {"only the mode", {2}, head("1:传出后接收讯息 或 接收后传出讯息", "0", "0")},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Listed(AddGeneralCommLines, Table(ttULink, c.body)), c.want) << c.name;
  // The body says mode 1 with codes 2 and 3; the source form says mode 0 with 2 and 13, and it is
  // the source that must be listed. Its message is split at line ends, not at commas.
  TableContent source = Table(ttULink, {1, 0x0203, 0});
  Source().Word(0).Text("2").Text("13").Text("65,66,\r\n67,").Into(source);
  EXPECT_EQ(Listed(AddGeneralCommLines, source),
            with(head("0:只有传出讯息 或 只有接受讯息", "2", "13"), {"65,66,", "67,"}));
}

}  // namespace
