/*
 * Checks how communication commands and free-form messages travel between dialog texts, items and
 * the words in a table's Data and Source records. Most tests keep their cases in a local array and
 * loop over it, printing the input when one fails. Tests of stored tables share a fixture with a
 * fresh table and set tfSourceValid themselves where Source should win over Data. For the dialogs,
 * a check function names the first failing field, and an apply function turns the texts into an
 * item. Expected Chinese texts pass through Utf8ToGbk, because the code under test returns GBK
 * bytes.
 */
#include "tables/core/CommTables.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/TableType.h"
#include "platform/Gbk.h"
#include "platform/StringTable.h"
#include "tables/core/CommResults.h"
#include "tables/core/RecordFields.h"
#include "tables/core/TTableInfs.h"
#include "tables/core/ULinkTable.h"
#include "tvmnode/MemoryNode.h"

namespace {

using Words = std::vector<uint16_t>;
using Texts = std::vector<AnsiString>;

// Builds an item from its stored word order: station, command, length, then mode and number of the
// master, then mode and number of the slave. The list must hold at least seven words, as the
// indexing isn't checked.
LinkCommandItem Item(Words w) { return {w[0], w[1], w[2], w[3], w[4], w[5], w[6]}; }

// list is declared before t, so it is built before t gets its address and is destroyed after t.
class CommTable : public ::testing::Test {
 protected:
  TTableInfs list;
  TTableInf t{&list};
};

// A link table is one count word followed by seven words per command, so two commands take 1 + 2 *
// 7 = 15 words. Both streams must receive the same words, and an empty table still stores its zero
// count.
TEST_F(CommTable, LinkTablesStoreCountAndCommandsInBothStreams) {
  StoreLinkTable(t, {});
  EXPECT_EQ(RecordWords(t.Data), (Words{0}));
  EXPECT_EQ(LinkTableWords(0), 1);
  const std::vector<LinkCommandItem> items = {Item({3, 2, 8, 12, 100, 13, 7}), DefaultLinkItem(false)};
  StoreLinkTable(t, items);
  EXPECT_EQ(RecordWords(t.Data), (Words{2, 3, 2, 8, 12, 100, 13, 7, 1, 1, 1, 0, 0, 0, 0}));
  EXPECT_EQ(RecordWords(t.Source), RecordWords(t.Data));
  EXPECT_EQ(LoadLinkTable(t), items);
  EXPECT_EQ(LinkTableWords(2), 15);
}

// The station number tells which stream was read: Data holds station 1 and Source station 5. The
// steps build on each other, since the flag stays set while Source and then Data are emptied.
TEST_F(CommTable, LinkTablesLoadOnlyWholeCommandsFromTheChosenStream) {
  // Ten words follow the count, which is one command of seven and three words of a second. The
  // loader has to stop at what is there, not at the claimed 3.
  StoreRecordWords(t.Data, {3, 1, 1, 1, 0, 0, 0, 0, 2, 2, 2});  // claims 3, holds 1 whole
  EXPECT_EQ(LoadLinkTable(t), (std::vector<LinkCommandItem>{Item({1, 1, 1, 0, 0, 0, 0})}));
  StoreRecordWords(t.Source, {1, 5, 2, 1, 12, 0, 13, 0});
  EXPECT_EQ(LoadLinkTable(t).size(), 1u) << "Source is not valid yet: Data holds";
  EXPECT_EQ(LoadLinkTable(t)[0].Station, 1);
  t.Flags |= tfSourceValid;
  EXPECT_EQ(LoadLinkTable(t)[0].Station, 5);
  StoreRecordWords(t.Source, {});
  EXPECT_EQ(LoadLinkTable(t)[0].Station, 1) << "an empty Source falls back to Data";
  // With both streams empty there is nothing left to fall back to, and the result is an empty
  // list.
  t.Data.Clear();
  EXPECT_TRUE(LoadLinkTable(t).empty());
}

// One more command must fit both the limit of 255 commands and the words of maxSize. A link table
// with n + 1 commands needs 1 + 7 * (n + 1) words and a Modbus table two more. So with one command
// present and 15 words of room, a second link command fits exactly, while a second Modbus command
// would need 17.
TEST(CommRoom, AddStopsAtTheCountAndTheRoom) {
  struct Case {
    int n;
    uint16_t maxSize;
    bool link, modbus;
  };
  const Case cases[] = {
      {0, 15, true, true},     {1, 15, true, false},      {2, 15, false, false},
      {254, 8000, true, true}, {255, 8000, false, false}, {0, 0, false, false},
      {0, 7, false, false},    {0, 8, true, false},       {0, 10, true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CanAddLinkCommand(c.n, c.maxSize), c.link) << c.n << " in " << c.maxSize;
    EXPECT_EQ(CanAddModbusCommand(c.n, c.maxSize), c.modbus) << c.n << " in " << c.maxSize;
  }
}

// The arrow follows the command: 1 is a read and points to the master, the others here point to
// the slave. Modes 0, 6, 12 and 13 show as X, WX, R and D. In the last case command 9 and mode 20
// have no text, so the row shows the bare number and the pair "20:5".
TEST(CommRows, LinkRowsShowCommandStationElementsAndLength) {
  struct Case {
    Words item;
    int index;
    bool highSpeed;
    Texts row;
  };
  const Case cases[] = {
      {{1, 1, 1, 0, 0, 0, 0}, 0, false, {"0", Utf8ToGbk("读取(Read)"), "1", "X0", "<-", "X0", "1"}},
      {{7, 2, 64, 6, 16, 12, 100},
       3,
       false,
       {"3", Utf8ToGbk("写入(write)"), "7", "WX16", "->", "R100", "64"}},
      {{2, 4, 32, 13, 5, 13, 5}, 1, true, {"1", Utf8ToGbk("高速联机(H_Link)"), "2", "D5", "->", "D5", "32"}},
      // What the dialogs never store shows its numbers.
      {{1, 9, 1, 20, 5, 12, 0}, 0, false, {"0", "9", "1", "20:5", "->", "R0", "1"}},
  };
  for (const Case& c : cases) EXPECT_EQ(LinkRowTexts(Item(c.item), c.index, c.highSpeed), c.row) << c.row[3];
}

// A Modbus table is a marker word, a word with 7 in its high byte and the count in its low byte,
// the commands and a closing checksum. The default command's words 1, 1, 1, 1, 0, 0, 1 add up to
// the stored 5, and an empty table closes with 0. One command therefore takes 2 + 7 + 1 = 10
// words.
TEST_F(CommTable, ModbusTablesCarryHeaderAndChecksum) {
  StoreModbusTable(t, {});
  EXPECT_EQ(RecordWords(t.Data), (Words{0xA550, 0x0700, 0x0000}));
  StoreModbusTable(t, {DefaultModbusItem()});
  EXPECT_EQ(RecordWords(t.Data), (Words{0xA550, 0x0701, 1, 1, 1, 1, 0, 0, 1, 5}));
  EXPECT_EQ(RecordWords(t.Source), RecordWords(t.Data));
  EXPECT_EQ(LoadModbusTable(t), (std::vector<LinkCommandItem>{DefaultModbusItem()}));
  // 0xFFFF + 2 is 65,537, of which the 16-bit sum keeps 1.
  EXPECT_EQ(ModbusChecksum({Item({0xFFFF, 2, 0, 0, 0, 0, 0})}), 1) << "modulo 65,536";
  EXPECT_EQ(ModbusTableWords(1), 10);
}

// Either header word can refuse the table: a different marker, or a high byte other than 7. A
// count of 2 over a single command is no refusal and loads the one that is whole. These bodies end
// without a checksum word, so loading must not depend on one.
TEST_F(CommTable, ModbusTablesWithoutTheirHeaderLoadNoCommands) {
  const Words command = {1, 1, 1, 1, 0, 0, 1};
  struct Case {
    Words head;
    size_t commands;
  };
  const Case cases[] = {
      {{0xA550, 0x0701}, 1},
      {{0xA551, 0x0701}, 0},
      {{0xA550, 0x0801}, 0},
      {{0xA550, 0x0702}, 1},
  };
  for (const Case& c : cases) {
    Words w = c.head;
    w.insert(w.end(), command.begin(), command.end());
    StoreRecordWords(t.Data, w);
    EXPECT_EQ(LoadModbusTable(t).size(), c.commands) << std::hex << c.head[0] << " " << c.head[1];
  }
  StoreRecordWords(t.Data, {0xA550, 0x0701});
  EXPECT_TRUE(LoadModbusTable(t).empty()) << "4 bytes are no table";
}

// Five digits are an area and a four-digit address, six digits an area and a five-digit one, so
// "40001" and "400001" mean the same register. Address 0 is refused, and so is 65536, which
// doesn't fit 16 bits. "65535" fails although it looks like a plain number, because its first
// digit is read as area 6. The text shown back has six digits in these cases.
TEST(ModbusSlave, ReferencesReadAsAreaAndAddress) {
  struct Case {
    const char* text;
    bool valid;
    uint16_t area, address;
    const char* shown;
  };
  const Case cases[] = {
      {"40001", true, 4, 1, "400001"},
      {"400001", true, 4, 1, "400001"},
      {"065535", true, 0, 65535, "065535"},
      {"00001", true, 0, 1, "000001"},
      {"100001", true, 1, 1, "100001"},
      {"39999", true, 3, 9999, "309999"},
      {"465535", true, 4, 65535, "465535"},
      {"40000", false, 0, 0, ""},
      {"50000", false, 0, 0, ""},
      {"65535", false, 0, 0, ""},
      {"465536", false, 0, 0, ""},
      {"000000", false, 0, 0, ""},
      {"4001", false, 0, 0, ""},
      {"4000001", false, 0, 0, ""},
      {"R100", false, 0, 0, ""},
      {"", false, 0, 0, ""},
      {"2000AH", false, 0, 0, ""},
  };
  for (const Case& c : cases) {
    const auto ref = ParseModbusSlaveRef(c.text);
    ASSERT_EQ(ref.has_value(), c.valid) << c.text;
    // The assertion above has already confirmed that this text was meant to fail, and an empty ref
    // must not be dereferenced.
    if (!ref) continue;
    EXPECT_EQ(ref->Area, c.area) << c.text;
    EXPECT_EQ(ref->Address, c.address) << c.text;
    EXPECT_EQ(ModbusSlaveRefText(ref->Area, ref->Address), c.shown);
  }
  EXPECT_EQ(ModbusSlaveRefText(2, 7), "2:7") << "an area the dialog never stores";
}

// entry is the index of the chosen command, not the command number: below, entry 1 is stored as
// link command 2 and entry 2 as Modbus command 3.
LinkItemTexts Texts4(int entry, const char* station, const char* length, const char* master,
                     const char* slave) {
  return {entry, station, length, master, slave};
}

// Message 7132 stands apart from 7089: it comes when both operands are acceptable alone but don't
// go together, such as X0 with R0. WX0 with R0 passes. The high-speed form has tighter limits:
// length 33 fails where the normal form fails at 65, station 0 is refused, and X0 is no valid
// master. It also accepts an empty slave text.
TEST(LinkItemChecks, TheFirstFailingFieldNamesItsWarning) {
  struct Case {
    LinkItemTexts texts;
    bool highSpeed;
    ItemField field;
    int message, caption;
  };
  const Case cases[] = {
      {Texts4(0, "1", "1", "X0", "X0"), false, ItemField::None, 0, 0},
      {Texts4(0, "0", "1", "X0", "X0"), false, ItemField::None, 0, 0},  // the dialog turns it into a write
      {Texts4(-1, "0", "1", "R0", "R0"), false, ItemField::Station, 7089, 7128},
      {Texts4(0, "256", "1", "X0", "X0"), false, ItemField::Station, 7089, 7128},
      {Texts4(0, "1", "65", "X0", "X0"), false, ItemField::Length, 7089, 7131},
      {Texts4(0, "1", "1", "R5000", "R0"), false, ItemField::Master, 7089, 7129},
      {Texts4(0, "1", "1", "R0", "Q1"), false, ItemField::Slave, 7089, 7129},
      {Texts4(0, "1", "1", "X0", "R0"), false, ItemField::Master, 7132, 7133},
      {Texts4(1, "1", "1", "WX0", "R0"), false, ItemField::None, 0, 0},
      {Texts4(0, "0", "1", "R0", ""), true, ItemField::Station, 7089, 7128},
      {Texts4(0, "1", "33", "R0", ""), true, ItemField::Length, 7089, 7131},
      {Texts4(0, "1", "32", "X0", ""), true, ItemField::Master, 7089, 7129},
      {Texts4(0, "255", "32", "D0", ""), true, ItemField::None, 0, 0},
  };
  for (const Case& c : cases) {
    const ItemFault f = CheckLinkItem(c.texts, c.highSpeed);
    EXPECT_EQ(f.field, c.field) << c.texts.station << " " << c.texts.master << " " << c.texts.slave;
    EXPECT_EQ(f.message, c.message) << c.texts.master;
    EXPECT_EQ(f.caption, c.caption) << c.texts.master;
  }
}

// In the high-speed form the slave text is ignored: X7 is typed, yet the slave words repeat D20 as
// 13, 20. The same item is then reused for a normal write, which must replace every word, so
// nothing of the high-speed command may remain. Reading the fields back turns command 2 into entry
// 1 again.
TEST(LinkItemChecks, HighSpeedCommandsStoreCommand4AndTheMasterTwice) {
  LinkCommandItem item = DefaultLinkItem(true);
  EXPECT_EQ(item.MasterMode, 12);
  ApplyLinkItem(Texts4(0, "9", "4", "D20", "X7"), true, item);
  EXPECT_EQ(item, Item({9, 4, 4, 13, 20, 13, 20}));
  ApplyLinkItem(Texts4(1, "0", "2", "WY8", "R70"), false, item);
  EXPECT_EQ(item, Item({0, 2, 2, 7, 8, 12, 70}));
  const LinkItemTexts back = LinkItemFields(item, false);
  EXPECT_EQ(back.entry, 1);
  EXPECT_EQ(back.master, "WY8");
  EXPECT_EQ(back.slave, "R70");
}

// Station 0 is a broadcast in Modbus and brings no reply, so the read of entry 0 refuses it while
// entries 1 and 2 accept it. Entry 2 writes a single element and refuses length 2. Registers stop
// at 125 per command and single points at 255. A master and slave of different kinds, such as D0
// with 000001, give message 7132 on the slave field, as does a read area that doesn't suit Y0.
TEST(ModbusItemChecks, StationLengthMasterSlaveAndKinds) {
  struct Case {
    LinkItemTexts texts;
    ItemField field;
    int message, caption;
  };
  const Case cases[] = {
      {Texts4(0, "1", "1", "Y0", "000001"), ItemField::None, 0, 0},
      {Texts4(1, "0", "1", "Y0", "000001"), ItemField::None, 0, 0},
      {Texts4(0, "0", "1", "Y0", "000001"), ItemField::Station, 7089, 7128},
      {Texts4(1, "248", "1", "Y0", "000001"), ItemField::Station, 7089, 7128},
      {Texts4(2, "0", "1", "R0", "400001"), ItemField::None, 0, 0},
      {Texts4(2, "248", "1", "R0", "400001"), ItemField::Station, 7089, 7128},
      {Texts4(2, "1", "2", "R0", "400001"), ItemField::Length, 7089, 7131},
      {Texts4(0, "1", "256", "M0", "000001"), ItemField::Length, 7089, 7131},
      {Texts4(0, "1", "1", "X0", "100001"), ItemField::Master, 7089, 7129},
      {Texts4(0, "1", "1", "M1912", "000001"), ItemField::Master, 7089, 7129},
      {Texts4(0, "1", "1", "R3840", "400001"), ItemField::Master, 7089, 7129},
      {Texts4(0, "1", "1", "M0", "40000"), ItemField::Slave, 7089, 7129},
      {Texts4(0, "1", "1", "D0", "000001"), ItemField::Slave, 7132, 7129},
      {Texts4(0, "1", "1", "Y0", "300001"), ItemField::Slave, 7132, 7129},
      {Texts4(0, "1", "1", "M0", "100001"), ItemField::None, 0, 0},
      {Texts4(0, "1", "126", "R0", "400001"), ItemField::Length, 7089, 7131},
      {Texts4(0, "1", "125", "D0", "300001"), ItemField::None, 0, 0},
      {Texts4(0, "1", "255", "M0", "000001"), ItemField::None, 0, 0},
  };
  for (const Case& c : cases) {
    const ItemFault f = CheckModbusItem(c.texts);
    EXPECT_EQ(f.field, c.field) << c.texts.entry << " " << c.texts.station << " " << c.texts.master << " "
                                << c.texts.slave << " " << c.texts.length;
    EXPECT_EQ(f.message, c.message) << c.texts.master << " " << c.texts.slave;
    EXPECT_EQ(f.caption, c.caption) << c.texts.master << " " << c.texts.slave;
  }
  LinkCommandItem item;
  // The station text "x" is no number, and the item ends up with station 1. The slave words hold
  // area 4 and address 1, so the five-digit "40001" comes back in the row as "400001".
  ApplyModbusItem(Texts4(2, "x", "1", "D4", "40001"), item);
  EXPECT_EQ(item, Item({1, 3, 1, 13, 4, 4, 1}));
  EXPECT_EQ(ModbusRowTexts(item, 2),
            (Texts{"2", Utf8ToGbk("单个写入(write)"), "1", "D4", "->", "400001", "1"}));
}

// The high byte of the first word is the result code, and its text depends on the kind: code 2
// names a limit of 64 for Link, 32 for HighSpeedLink and 511 for General. Link and Modbus results
// add rows for the other bytes, where the low byte of the second word is looked up per kind: 0x44
// has a text for Link and none for Modbus. A code without a text leaves the description empty.
TEST(CommResultView, ResultTextsByKindAndCode) {
  struct Case {
    CommKind kind;
    Words words;
    Texts descriptions;  // one per row
  };
  const Case cases[] = {
      {CommKind::Link,
       {0x0200, 0x0144},
       {Utf8ToGbk("资料长度错误(值为0,或一次交易量大于64)"), "", "",
        Utf8ToGbk("读取仆站连续多个单点之状态")}},
      {CommKind::Link, {0x0C00, 0x0199}, {"", "", "", ""}},
      {CommKind::Link, {0x0100, 0x0140}, {"", "", "", Utf8ToGbk("读取仆站系统状态")}},
      {CommKind::HighSpeedLink, {0x0200, 0}, {Utf8ToGbk("资料长度错误(值为0,或一次交易量大于32)")}},
      {CommKind::HighSpeedLink, {0x0600, 0}, {""}},
      {CommKind::Modbus,
       {0x0B00, 0x0110},
       {Utf8ToGbk("通讯异常(接收到错误资料或仆站响应错误讯息)"), "", "",
        Utf8ToGbk("写入仆站连续多个缓存器之状态")}},
      {CommKind::Modbus, {0x0900, 0x0144}, {"", "", "", ""}},
      {CommKind::General, {0x0200, 0}, {Utf8ToGbk("资料长度错误(值为0,或一次交易量大于511)")}},
      {CommKind::General, {0x0100, 0}, {""}},
      {CommKind::General, {0x0C00, 0}, {""}},
  };
  for (const Case& c : cases) {
    Words w = c.words;
    // CommResultRows gets a bare pointer and can't see the length, so the two words of a case are
    // padded with zeros to the largest result size, 8.
    w.resize(8);
    const auto rows = CommResultRows(c.kind, w.data());
    ASSERT_EQ(rows.size(), c.descriptions.size()) << int(c.kind);
    for (size_t i = 0; i < rows.size(); ++i)
      EXPECT_EQ(rows[i].description, c.descriptions[i]) << int(c.kind) << i;
  }
  // The words are split high byte first, and the hex digits come out in lower case. The 0xAB
  // beside the result code must not disturb the lookup of code 2.
  const Words w = {0x02AB, 0x0C44, 0, 0, 0, 0, 0, 0};
  const auto rows = CommResultRows(CommKind::Link, w.data());
  EXPECT_EQ(rows[0].caption, Utf8ToGbk("结果码"));
  EXPECT_EQ(rows[0].value, "02H");
  EXPECT_EQ(rows[1].value, "abH");
  EXPECT_EQ(rows[2].value, "0cH");
  EXPECT_EQ(rows[3].value, "44H");
  EXPECT_EQ(rows[0].description, Utf8ToGbk("资料长度错误(值为0,或一次交易量大于64)"));
  EXPECT_EQ(CommResultWords(CommKind::Link), 8);
  EXPECT_EQ(CommResultWords(CommKind::HighSpeedLink), 8);
  EXPECT_EQ(CommResultWords(CommKind::Modbus), 7);
  EXPECT_EQ(CommResultWords(CommKind::General), 7);
}

// Start and end share one word, start in the high byte: "2" and "3" give 0x0203. Only the low byte
// of a number counts there, so 258 becomes 2. A part that doesn't parse is flagged and stored as
// zero without spoiling the others, and an invalid message stores count 0. Commas and line breaks
// separate bytes, and a doubled quote inside quotes stands for one quote.
TEST(ULinkWordsFromFields, CodesAndMessageBecomeWords) {
  struct Case {
    ULinkFields fields;
    Words words;
    bool start, end, message;
  };
  const Case cases[] = {
      {{0, "0", "0", ""}, {0, 0, 0}, true, true, false},
      {{0, "2", "3", "'AB'"}, {0, 0x0203, 2, 0x41, 0x42}, true, true, true},
      {{1, "258", "0DH", "1,2\r\n3"}, {1, 0x020D, 3, 1, 2, 3}, true, true, true},
      {{0, "Q", "3", "1,GG"}, {0, 0x0003, 0}, false, true, false},
      {{0, "1", "2", "99,AAh,'AB''C'"}, {0, 0x0102, 6, 99, 0xAA, 'A', 'B', '\'', 'C'}, true, true, true},
      {{0, "1", "2", "1234"}, {0, 0x0102, 0}, true, true, false},
  };
  for (const Case& c : cases) {
    const ULinkWords r = BuildULinkWords(c.fields);
    EXPECT_EQ(r.words, c.words) << c.fields.message;
    EXPECT_EQ(r.startValid, c.start) << c.fields.start;
    EXPECT_EQ(r.endValid, c.end) << c.fields.end;
    EXPECT_EQ(r.messageValid, c.message) << c.fields.message;
  }
}

// Data holds words alone, so its message is rebuilt as decimal bytes with a comma after each.
// Source keeps the typed text, which is why "2H" and "'AB'" come back unchanged once the flag is
// set.
TEST_F(CommTable, ULinkFieldsComeFromSourceOrData) {
  EXPECT_EQ(LoadULinkFields(t), ULinkFields{}) << "a new table";
  StoreRecordWords(t.Data, {1, 0x0203, 3, 65, 66, 67});
  const ULinkFields fromData = LoadULinkFields(t);
  EXPECT_EQ(fromData, (ULinkFields{1, "2", "3", "65,66,67,"}));
  EXPECT_EQ(BuildULinkWords(fromData).words, (Words{1, 0x0203, 3, 65, 66, 67}));
  StoreRecordWords(t.Data, {0, 0x0203, 9, 65});  // a count past the words
  EXPECT_EQ(LoadULinkFields(t).message, "65,");

  const ULinkFields typed{0, "2H", "3", "'AB'"};
  StoreULinkTable(t, typed, BuildULinkWords(typed).words);
  t.Flags |= tfSourceValid;
  EXPECT_EQ(LoadULinkFields(t), typed);
  EXPECT_EQ(RecordWords(t.Data), (Words{0, 0x0203, 2, 0x41, 0x42}));
  // A Source cut short falls back to Data.
  TMemoryNode node;
  // The length is given explicitly because the bytes contain zeros.
  node.Stream->Write("\x01\x00\x02\x00", 4);
  node.PutData(&t.Source, true);
  EXPECT_EQ(LoadULinkFields(t), (ULinkFields{0, "2", "3", "65,66,"}));
}

// Message words the text can only show as their low byte stay whole while
// the message is left as loaded; a message that says other bytes is built
// from its text.
TEST_F(CommTable, ULinkStoredWordsSurviveAnUneditedMessage) {
  // The text shows low bytes: 1000 is 0x3E8 and shows 232, 0x1234 shows 52, and 300 is 0x12C and
  // shows 44.
  const Words stored = {65, 1000, 0x1234, 300, 0xFF};
  StoreRecordWords(t.Data, {1, 0x0D0A, 5, 65, 1000, 0x1234, 300, 0xFF});
  const ULinkFields loaded = LoadULinkFields(t);
  EXPECT_EQ(loaded.message, "65,232,52,44,255,");
  EXPECT_EQ(StoredULinkMessage(t), stored);

  struct Case {
    const char* message;
    Words words;
  };
  // The comparison is by byte values, not by spelling, so the hexadecimal form of the same five
  // bytes keeps the stored words. In the second case 44H is 68, not 44, and one different byte
  // makes the whole message come from the text, turning 1000 into 232.
  const Case cases[] = {
      {"65,232,52,44,255,", {1, 0x0D0A, 5, 65, 1000, 0x1234, 300, 0xFF}},
      {"65 E8H 52\n44H 'A'", {1, 0x0D0A, 5, 65, 232, 52, 68, 65}},  // other bytes
      {"41H,E8H,34H,2CH,FFH", {1, 0x0D0A, 5, 65, 1000, 0x1234, 300, 0xFF}},
      {"65,232,52,44,", {1, 0x0D0A, 4, 65, 232, 52, 44}},  // one byte less
      {"", {1, 0x0D0A, 0}},
  };
  for (const Case& c : cases) {
    ULinkFields fields = loaded;
    fields.message = c.message;
    const ULinkWords built = BuildULinkWords(fields, StoredULinkMessage(t));
    EXPECT_EQ(built.words, c.words) << c.message;
  }

  // The stored words as far as the count, the record and the editor's room reach.
  StoreRecordWords(t.Data, {0, 0, 9, 1000, 2});
  EXPECT_EQ(StoredULinkMessage(t), (Words{1000, 2}));
  StoreRecordWords(t.Data, {0, 0, 1, 1000, 2});
  EXPECT_EQ(StoredULinkMessage(t), (Words{1000}));
  StoreRecordWords(t.Data, {0, 0});
  EXPECT_EQ(StoredULinkMessage(t), Words{});
}

// The count word claims 65,535 and the record holds 5000 words, yet at most kULinkMaxBytes may
// reach the text. What was loaded must be storable again.
TEST_F(CommTable, ULinkRecordsLongerThanTheEditorHoldsAreCut) {
  Words w = {0, 0, 0xFFFF};
  w.resize(3 + 5000, 1);
  StoreRecordWords(t.Data, w);
  const ULinkFields fields = LoadULinkFields(t);
  EXPECT_EQ(BuildULinkWords(fields).words.size(), size_t(3 + kULinkMaxBytes));
  EXPECT_TRUE(StoreULinkTable(t, fields, BuildULinkWords(fields).words));

  // A full message of three-digit bytes loads whole, its text over several lines.
  Words wide = {0, 0, uint16_t(kULinkMaxBytes)};
  wide.resize(3 + kULinkMaxBytes, 0xFF);
  StoreRecordWords(t.Data, wide);
  // The store above also wrote a Source record. With the flag off, the load has to take the new
  // words from Data.
  t.Flags &= uint16_t(~tfSourceValid);
  EXPECT_EQ(BuildULinkWords(LoadULinkFields(t)).words, wide);

  // A text too long for its record field stores nothing.
  const std::vector<uint8_t> data = StreamBytes(t.Data), source = StreamBytes(t.Source);
  ULinkFields huge;
  huge.message = AnsiString(70000, '1');
  EXPECT_FALSE(StoreULinkTable(t, huge, {0, 0, 0}));
  EXPECT_EQ(StreamBytes(t.Data), data);
  EXPECT_EQ(StreamBytes(t.Source), source);
}

// The six bytes are a Modbus read request whose CRC is sent as 84 0A, low byte first, so the
// number is 0x0A84. The sum keeps its low byte: 0xFF + 0x02 is 0x101 and gives 0x01.
TEST(ULinkSelection, CountSumAndCrc) {
  const SelectionSummary s = SummariseBytes({0x01, 0x03, 0x00, 0x00, 0x00, 0x01});
  EXPECT_EQ(s.count, 6);
  EXPECT_EQ(s.sum, 0x05);
  EXPECT_EQ(s.crc & 0xFF, 0x84);
  EXPECT_EQ(s.crc >> 8, 0x0A);
  EXPECT_EQ(SummariseBytes({0xFF, 0x02}).sum, 0x01);
  EXPECT_EQ(SummariseBytes({}).count, 0);
}

}  // namespace
