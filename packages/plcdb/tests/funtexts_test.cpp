/*
 * Checks the texts the function database gives for its records: captions, descriptions, and the
 * labels of pins and operands. Records are found by name or user id, or taken straight from
 * FunDataTable, then handed back to FunDB, whose answer is compared with the exact text. Chinese
 * texts are written here in UTF-8 and converted to GBK, the encoding the database answers in.
 */
#include <gtest/gtest.h>

#include "FunTables.h"
#include "platform/Gbk.h"
#include "platform/StringTable.h"
#include "tvplcdb/FunDB.h"

namespace {

// An unknown name is recorded as a failure that doesn't stop the test, so the null pointer still
// reaches the caller. A fatal ASSERT can't be used in a function that returns a value.
const TFunData* Rec(const char* name) {
  const TFunData* d = FunDB.GetFunDataByName(name);
  EXPECT_NE(d, nullptr) << name;
  return d;
}

}  // namespace

TEST(FunTexts, Captions) {
  struct Case {
    const char* name;
    bool d32, pulse;
    const char* want;
  };
  // The flags only ask for D and P; the record decides. MOV follows both (08, 08P, 08DP), UDCTR
  // keeps its P with pulse false, and LINK1 drops the D it is asked for.
  const Case cases[] = {
      {"MOV", true, true, "08DP.MOV"},
      {"MOV", false, false, "08.MOV"},
      {"MOV", false, true, "08P.MOV"},
      {"UDCTR", false, false, "07P.UDCTR"},
      {"UDCTR", true, false, "07DP.UDCTR"},
      {"HSCTW", false, false, "93D.HSCTW"},
      {"HSCTW", false, true, "93DP.HSCTW"},
      {"LINK1", true, false, "97P.LINK1"},
      {"CLINK", false, false, "151P.CLINK"},
      {"MC", false, false, "00"},
      {"DIFU", true, true, "04DP"},
      {"BREAK", false, true, "22P"},
      {".01S", true, true, ".01S"},
      {"SET", true, false, "D"},
      {"RST", false, false, ""},
      {"C16", true, true, ""},
      {"END", false, false,
       "07P.END"},  // node code 7 takes function 7's form         {"STP", false, false, ""},
      {"=", true, false, "170D.="},
      {"TXTDF", false, false, "199.TXTDF"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FunDB.GetFunCaptionByDB(Rec(c.name), c.d32, c.pulse), c.want) << c.name << c.d32 << c.pulse;
  EXPECT_EQ(FunDB.GetFunCaptionByDB(nullptr, true, true), "");
}

TEST(FunTexts, DescriptionsByKindAndOSVersion) {
  const TFunData* display = FunDB.GetFunDataByUserID(84);
  EXPECT_EQ(FunDB.GetFunDescriptionByDB(0x03FF, display),
            Utf8ToGbk("FUN84 7SGMO 七段显示输出\n以扫描方式输出七段显示数据。"));
  // The text switches exactly at 0x0400: one version lower, the same record is still named 7SGMO.
  EXPECT_EQ(FunDB.GetFunDescriptionByDB(0x0400, display),
            Utf8ToGbk("FUN84 TDSP 七段显示输出\n依模式MD将S的数值以七段码显示输出。"));
  EXPECT_EQ(FunDB.GetFunDescriptionByDB(0x0400, Rec("TPCTL")),
            Utf8ToGbk("FUN86 TPCTL 温度PID控制\n依模式MD与设定参数进行多路温度PID控制。"));
  EXPECT_EQ(FunDB.GetFunDescriptionByDB(0x0400, Rec("MOV")),
            Utf8ToGbk("FUN8 MOV 数据传送\n将S的数值传送到D。"));
  // A counter has no function number, so its text starts with the name instead of FUN and a
  // number.
  EXPECT_EQ(
      FunDB.GetFunDescriptionByDB(0x0100, Rec("C16")),
      Utf8ToGbk("C16 16位计数器\nPLS每个脉冲加一，计数值达到设定值PV时计数器接点为ON；CLR为ON时清除。"));
  EXPECT_EQ(FunDB.GetFunDescriptionByDB(0x0100, nullptr), "");
  // Guards the comparisons above: if the conversion gave the same result for both texts, such as
  // an empty one, they couldn't tell the versions apart.
  EXPECT_NE(Utf8ToGbk("FUN84 TDSP 七段显示输出\n依模式MD将S的数值以七段码显示输出。"),
            Utf8ToGbk("FUN84 7SGMO 七段显示输出\n以扫描方式输出七段显示数据。"));
  // Every named record has a text.
  for (const TFunData& d : FunDataTable) {
    if (!d.mnemonic[0]) continue;
    EXPECT_NE(FunDB.GetFunDescriptionByDB(0x0460, &d), "") << d.mnemonic;
  }
}

TEST(FunTexts, PinAndOperandLabelsStopAtTheCounts) {
  // BSHF has four inputs, one output and one operand, so indexes 4, 1 and 1 are the first past
  // each count.
  const TFunData* bshf = Rec("BSHF");
  EXPECT_EQ(FunDB.GetFunInTagStr(bshf, 0), "EN");
  EXPECT_EQ(FunDB.GetFunInTagStr(bshf, 3), "CLR");
  EXPECT_EQ(FunDB.GetFunInTagStr(bshf, 4), "");
  EXPECT_EQ(FunDB.GetFunInTagStr(bshf, -1), "");
  EXPECT_EQ(FunDB.GetFunOutTagStr(bshf, 0), "OTB");
  EXPECT_EQ(FunDB.GetFunOutTagStr(bshf, 1), "");
  EXPECT_EQ(FunDB.GetFunParaTagStr(bshf, 0), "D :");
  EXPECT_EQ(FunDB.GetFunParaTagStr(bshf, 1), "");

  // The stored (+) carries U/S behind its one pin; only the OS 4.00 count shows it.
  const TFunData* add = Rec("(+)");
  EXPECT_EQ(FunDB.GetFunInTagStr(add, 1), "");
  EXPECT_EQ(FunDB.GetFunOutTagStr(add, 2), "BR");

  // By basic flag and code.
  EXPECT_EQ(FunDB.GetFunInTagStr(true, 3, 1), "CLR");
  EXPECT_EQ(FunDB.GetFunOutTagStr(true, 0, 0), "TUP");
  EXPECT_EQ(FunDB.GetFunParaTagStr(false, 30, 4), "WR:");
  EXPECT_EQ(FunDB.GetFunParaTagStr(false, 38, 0), "");  // an empty record
  EXPECT_EQ(FunDB.GetFunParaTagStr(true, 15, 0), "");

  // The vocabularies by id.
  EXPECT_EQ(FunDB.GetFunInOutTagStr(67), "U/S");
  EXPECT_EQ(FunDB.GetFunInOutTagStr(74), "DEC");
  EXPECT_EQ(FunDB.GetFunInOutTagStr(75), "");
  EXPECT_EQ(FunDB.GetFunInOutTagStr(-1), "");
  EXPECT_EQ(FunDB.GetFunParaTagStr(23), "TI:");
  EXPECT_EQ(FunDB.GetFunParaTagStr(45), "HO:");
  EXPECT_EQ(FunDB.GetFunParaTagStr(94), "Rc:");
  EXPECT_EQ(FunDB.GetFunParaTagStr(95), "");
}

// Only slots below the counts are checked, since those beyond may hold labels that aren't shown. A
// tag is an id into its vocabulary and must stay below that vocabulary's size.
TEST(FunTexts, EveryLabelOfANamedRecordIsInItsVocabulary) {
  for (const TFunData& d : FunDataTable) {
    for (int i = 0; i < d.inputCount; ++i) EXPECT_LT(d.inputTags[i], kPinTagCount) << d.mnemonic;
    for (int i = 0; i < d.outputCount; ++i) EXPECT_LT(d.outputTags[i], kPinTagCount) << d.mnemonic;
    for (int i = 0; i < d.paramCount; ++i) EXPECT_LT(d.paramTags[i], kOperandTagCount) << d.mnemonic;
  }
}
