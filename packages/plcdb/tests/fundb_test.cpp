/*
 * Checks the instruction database in two states. The first tests read the global FunDB with the
 * table as stored: record layout, groups, and lookups by name, number, node code and code byte.
 * The patch tests call ResetFunParaDef, which rewrites the shared records in place and rebuilds
 * the lookups, so they run under TableGuard. Codes, counts and names expected by the first tests
 * hold only while no patch is in force.
 */
#include "tvplcdb/FunDB.h"

#include <gtest/gtest.h>

#include <cstring>

#include "FunTables.h"
#include "platform/Gbk.h"
#include "platform/StringList.h"
#include "platform/StringTable.h"
#include "support/TableGuard.h"

namespace {

// A missing record becomes a printable word, so a failed lookup shows up as a mismatch and not as
// a null access.
AnsiString NameOf(const TFunData* d) { return d ? AnsiString(d->mnemonic) : "(none)"; }

std::vector<AnsiString> MemberNames(int group) {
  std::vector<AnsiString> out;
  // These are the names as filed in the group, which for an alias differ from the record's
  // mnemonic.
  for (const TFunDB::TGroupMember& m : FunDB.groups.at(size_t(group)).members) out.push_back(m.name);
  return out;
}

using Names = std::vector<AnsiString>;

}  // namespace

TEST(FunDB, TableHoldsNamedAndEmptyRecordsInOrder) {
  int named = 0, empty = 0;
  for (int i = 0; i < kFunRecordCount; ++i) {
    const TFunData& d = FunDataTable[i];
    const bool basic = i >= kFirstBasicRecord;
    // Numbering starts again at the basic instructions: record 221 has number 0 and record 224 has
    // number 3. The same number can therefore mean two records, and the ffBasic flag tells them
    // apart.
    EXPECT_EQ(d.funcNo, basic ? i - kFirstBasicRecord : i) << i;
    EXPECT_EQ(bool(d.flags & ffBasic), basic) << i;
    // Unused numbers keep an empty record, so a function's number remains its index in the table.
    if (d.mnemonic[0] == 0) {
      ++empty;
      EXPECT_EQ(d.minOSVersion, kNoOSVersion) << i;
      EXPECT_EQ(d.code, kFunNone) << i;
    } else {
      ++named;
      EXPECT_LE(d.inputCount, 4) << i;
      EXPECT_LE(d.outputCount, 4) << i;
      EXPECT_LE(d.paramCount, 16) << i;
    }
  }
  // 166 of the 221 function slots and all 13 basic instructions are named; with the 55 empty slots
  // that makes 234.
  EXPECT_EQ(named, 166 + 13);
  EXPECT_EQ(empty, 55);
}

TEST(FunDB, GroupsAreFiledFromRecordsAliasesAndExtras) {
  ASSERT_EQ(FunDB.groups.size(), 26u);
  EXPECT_EQ(FunDB.groups[0].name, Utf8ToGbk("常用指令"));
  Names common = {"MC",  "MCE", "SKP", "SKPE", "DIFU", "DIFD", "BSHF", "UDCTR", "MOV",   "MOV/",  "TOGG",
                  "(+)", "(-)", "(*)", "(/)",  "(+1)", "(-1)", "CMP",  "AND",   "OR",    "->BCD", "->BIN",
                  "T",   "C",   "SET", "RST",  "END",  "STP",  "FROM", "TO",    "STPEND"};
  // Compares the order as well as the contents, since the picker addresses items by row.
  EXPECT_EQ(MemberNames(0), common);
  EXPECT_EQ(MemberNames(1), (Names{"T", "C"}));
  EXPECT_EQ(FunDB.groups[1].members[0].record, FunDB.GetFunDataByName(".01S"));
  EXPECT_EQ(MemberNames(4), (Names{"STP", "STPEND", "TO", "FROM"}));
  EXPECT_EQ(MemberNames(12), (Names{"TP4", "TSTC", "TPSNS", "TPCTL", "PID"}));
  // ADCNV files under its second group too; the float instructions under both of theirs.
  Names arithmetic = MemberNames(5);
  EXPECT_NE(std::find(arithmetic.begin(), arithmetic.end(), "PID"), arithmetic.end());
  EXPECT_NE(std::find(arithmetic.begin(), arithmetic.end(), "FATAN"), arithmetic.end());
  Names conversion = MemberNames(10);
  EXPECT_NE(std::find(conversion.begin(), conversion.end(), "ADCNV"), conversion.end());
  EXPECT_EQ(MemberNames(24).size(), 21u);
  // The counts add up to 230, more than the 179 named records, because aliases and extra groups
  // file a record more than once.
  const size_t kMembers[26] = {31, 2, 3, 2, 4, 39, 4, 8,  16, 5, 15, 14, 5,
                               11, 3, 2, 2, 1, 2,  4, 15, 11, 7, 2,  21, 1};
  for (int g = 0; g < 26; ++g) EXPECT_EQ(FunDB.groups[size_t(g)].members.size(), kMembers[g]) << g;
}

TEST(FunDB, LookupsByNameNumberAndCode) {
  struct Case {
    const char* name;
    const char* want;  // mnemonic, or nullptr for no record
  };
  // Covers numbers, mnemonics, aliases and lower case. TDSP is not found here because function 84
  // is still called 7SGMO until a patch for OS 4.00 renames it.
  const Case cases[] = {
      {"8", "MOV"},      {"MOV", "MOV"},     {"mov", "MOV"},    {"ADD", "(+)"},     {"+", "(+)"},
      {"T", ".01S"},     {"c", "C16"},       {"LINK", "LINK1"}, {"LINK2", "LINK2"}, {"220", "FATAN"},
      {"0", "MC"},       {"stpe", "STPEND"}, {"38", nullptr},   {"", nullptr},      {"12", "(-)"},
      {"MOVX", nullptr}, {"7SGMO", "7SGMO"}, {"TDSP", nullptr},
  };
  for (const Case& c : cases) {
    const TFunData* d = FunDB.GetFunDataByName(c.name);
    EXPECT_EQ(NameOf(d), c.want ? c.want : "(none)") << c.name;
  }
  EXPECT_EQ(FunDB.GetFunDataByName("8"), FunDB.GetFunDataByName("mov"));
  EXPECT_EQ(FunDB.GetFunDataByUserID(38), nullptr);
  EXPECT_EQ(NameOf(FunDB.GetFunDataByUserID(97)), "LINK1");
  // Node codes of basic instructions never answer as function numbers and back.
  EXPECT_EQ(NameOf(FunDB.GetFunDataByNodeCode(true, 3)), "C16");
  // Code 3 means C16 among the basic instructions and SKPE among the functions; the first argument
  // picks the range.
  EXPECT_EQ(NameOf(FunDB.GetFunDataByNodeCode(false, 3)), "SKPE");
  // The basic node codes end at 12, so 13 is the first one that has to be refused.
  EXPECT_EQ(FunDB.GetFunDataByNodeCode(true, 13), nullptr);
  EXPECT_EQ(FunDB.GetFunDataByNodeCode(true, 200), nullptr);
  // Of the records sharing 0x7F the last in the table wins; 0x72 is STAT's over TPSNS's.
  EXPECT_EQ(NameOf(FunDB.GetFunDataByID(0x7F)), "FATAN");
  EXPECT_EQ(NameOf(FunDB.GetFunDataByID(0x72)), "STAT");
  // C32 has only a 32-bit code byte, so this passes only if those bytes are indexed as well.
  EXPECT_EQ(NameOf(FunDB.GetFunDataByID(0x4F)), "C32");
  // Zero is a real code byte, that of function 7, and must not be taken for a missing code.
  EXPECT_EQ(FunDB.GetFunDataByID(0x00)->funcNo, 7);
  // Nothing has this code yet; the patch for OS 4.00 gives it to (+).
  EXPECT_EQ(FunDB.GetFunDataByID(0x62), nullptr);
}

TEST(FunDB, NoAliasLeadsToLink2) {
  const TFunData* link2 = FunDB.GetFunDataByName("LINK2");
  ASSERT_NE(link2, nullptr);
  Names leading;
  // Walks the whole name map backwards, from record to key, to collect every spelling that reaches
  // LINK2.
  for (const auto& [name, record] : FunDB.names)
    if (record == link2) leading.push_back(name);
  EXPECT_EQ(leading, (Names{"96", "LINK2"}));
}

TEST(FunDB, GroupItemsPlainAndNumbered) {
  TStringList items;
  ASSERT_TRUE(FunDB.GetFunGroupItem(Utf8ToGbk("常用指令"), &items, true));
  ASSERT_EQ(items.Count(), 31);
  EXPECT_EQ(items[8], "MOV       [8]");
  EXPECT_EQ(items[0], "MC        [0]");
  EXPECT_EQ(items[22], "T");  // an alias of a basic instruction keeps its filed name
  // The caller gets the record from the item's object, as the text T is not the record's mnemonic.
  EXPECT_EQ(items.Objects(22), FunDB.GetFunDataByName(".01S"));
  // Basic instructions get no number in brackets even when numbers are asked for.
  EXPECT_EQ(items[24], "SET");

  ASSERT_TRUE(FunDB.GetFunGroupItem(Utf8ToGbk("计时器/计数器"), &items, false));
  // The same list held 31 items before, so filling it replaces the contents and does not append.
  ASSERT_EQ(items.Count(), 2);
  EXPECT_EQ(items[1], "C");

  // A name that is no group leaves the list alone.
  EXPECT_FALSE(FunDB.GetFunGroupItem("no such group", &items, true));
  EXPECT_EQ(items.Count(), 2);
  EXPECT_FALSE(FunDB.GetFunGroupItem(Utf8ToGbk("常用指令"), nullptr, true));
}

using FunDBPatch = TableGuard;

TEST_F(FunDBPatch, OSVersionSwitchesCodesCountsAndNames) {
  // Both pointers are taken before the patch and stay valid, since records are changed in place.
  // Function 84 is fetched by number because its name is about to change.
  TFunData* add = FunDB.GetFunDataByName("(+)");
  TFunData* display = FunDB.GetFunDataByUserID(84);
  FunDB.ResetFunParaDef(0x0400);
  // The two code bytes of (+) lead to one record, and its old code 0xDE must be free again, which
  // requires the index to be rebuilt.
  EXPECT_EQ(FunDB.GetFunDataByID(0x62), add);
  EXPECT_EQ(FunDB.GetFunDataByID(0x63), add);
  EXPECT_EQ(FunDB.GetFunDataByID(0xDE), nullptr);
  EXPECT_EQ(add->inputCount, 2);  // an earlier pointer shows the patch
  EXPECT_EQ(FunDB.GetFunInTagStr(add, 1), "U/S");
  // DIV48 moves from 0x74 to 0x6C at 4.00 and goes back below it.
  EXPECT_EQ(NameOf(FunDB.GetFunDataByID(0x6C)), "DIV48");
  EXPECT_EQ(NameOf(FunDB.GetFunDataByName("TDSP")), "TDSP");
  EXPECT_EQ(FunDB.GetFunDataByName("7SGMO"), nullptr);
  EXPECT_EQ(FunDB.GetFunInTagStr(display, 1), "OFF");
  EXPECT_EQ(FunDB.GetFunParaTagStr(display, 0), "MD:");
  EXPECT_EQ(FunDB.GetFunDataByName("TPCTL")->paramCount, 11);
  EXPECT_EQ(FunDB.GetFunParaTagStr(FunDB.GetFunDataByName("TPCTL"), 10), "WR:");
  EXPECT_EQ(FunDB.GetFunDataByName("HSCTW")->paramCount, 3);
  EXPECT_EQ(FunDB.GetFunParaTagStr(FunDB.GetFunDataByName("HSCTW"), 0), "S :");
  EXPECT_EQ(FunDB.GetFunDataByName("T1S")->flags & ffDouble, ffDouble);
  EXPECT_EQ(FunDB.GetFunDataByName("HSCTR")->modelMask, 0xFF);
  EXPECT_EQ(FunDB.GetFunDataByName("HKEY")->paramCount, 5);
  EXPECT_EQ(FunDB.GetFunDataByName("DSW")->boxSize, 0x33);

  // 0x03FF is the last value under the 4.00 threshold, so the older set has to be restored in
  // full.
  FunDB.ResetFunParaDef(0x03FF);
  EXPECT_EQ(FunDB.GetFunDataByID(0x62), nullptr);
  EXPECT_EQ(FunDB.GetFunDataByID(0xDE), add);
  EXPECT_EQ(add->inputCount, 1);
  EXPECT_EQ(NameOf(FunDB.GetFunDataByID(0x74)), "DIV48");
  EXPECT_EQ(FunDB.GetFunDataByID(0x6C), nullptr);
  EXPECT_EQ(NameOf(display), "7SGMO");
  EXPECT_EQ(FunDB.GetFunDataByName("TDSP"), nullptr);
  EXPECT_EQ(FunDB.GetFunInTagStr(display, 1), "N/D");
  EXPECT_EQ(FunDB.GetFunParaTagStr(display, 0), "S :");
  const TFunData* tpctl = FunDB.GetFunDataByName("TPCTL");
  EXPECT_EQ(tpctl->paramCount, 10);
  EXPECT_EQ(FunDB.GetFunParaTagStr(tpctl, 0), "Yn:");
  // The older set has ten parameters and leaves the eleventh tag as it was. paramCount, not the
  // array's contents, tells which tags are in use.
  EXPECT_EQ(tpctl->paramTags[10], 57);  // left from the OS 4.00 set
  EXPECT_EQ(FunDB.GetFunDataByName("HSCTW")->paramCount, 2);
  EXPECT_EQ(FunDB.GetFunParaTagStr(FunDB.GetFunDataByName("HSCTW"), 0), "CN:");
  // Compares the whole flag byte this time, to show that ffDouble was removed and nothing else was
  // left set.
  EXPECT_EQ(FunDB.GetFunDataByName("T1S")->flags, 0x01);
  EXPECT_EQ(FunDB.GetFunDataByName("MHSPO")->modelMask, 0xFE);
  EXPECT_EQ(FunDB.GetFunDataByName("MUXI")->paramCount, 4);

  // Back again: the same as the first call, lists rebuilt once each time.
  FunDB.ResetFunParaDef(0x0460);
  EXPECT_EQ(FunDB.GetFunDataByID(0x62), add);
  EXPECT_EQ(NameOf(display), "TDSP");
  // A rebuild that appended to the old lists would give more than 26 groups or repeat their
  // members.
  EXPECT_EQ(FunDB.groups.size(), 26u);
  EXPECT_EQ(MemberNames(1), (Names{"T", "C"}));
}

TEST_F(FunDBPatch, RepeatedPatchesGiveTheSameTable) {
  FunDB.ResetFunParaDef(0x0400);
  // Takes a copy by value, because the table itself is overwritten by the next two calls.
  std::vector<TFunData> once(std::begin(FunDataTable), std::end(FunDataTable));
  FunDB.ResetFunParaDef(0x0300);
  FunDB.ResetFunParaDef(0x0400);
  // Compares raw bytes, so leftovers in unused tag slots count too. The copy was made after a 4.00
  // patch and therefore has the same leftovers.
  EXPECT_EQ(std::memcmp(once.data(), FunDataTable, sizeof FunDataTable), 0);
}
