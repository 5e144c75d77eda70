// Operand kind and range checks through the check exports.
#include "check/OperandCheck.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <string>

#include "frame/Workspace.h"
#include "quillcore/Quillcore18.h"
#include "tables/OperandOrder.h"
#include "tables/Tables.h"

namespace quillcore {
namespace {

// Feeds operand texts to the check functions and compares the refusal code, where 0 means
// accepted. The checks read model, OS version and flags from shared settings, so SetLadSysPara has
// to run before the plain forms, while the Ex forms bring their own settings. The path under test
// goes from function code and parameter index to an operand kind, and from the kind to the rules
// the text must meet. The last tests cover the message texts behind the codes and the kind tables
// themselves.
struct FunCase {
  const char* name;
  const char* text;
  uint8_t special, d32;
  int32_t code;
  uint8_t index;
  uint16_t os;
  int kind;  // the OperandKind the row exercises; 0 where no kind is looked up
  int want;
};

// Function operands by the position the box shows them at; OS words with the OS check off
// unless named.
const FunCase kFunctionCases[] = {
    {"TimerNumberAlwaysAccepted", "junk!", 1, 0, 1, 0, 0x400, 0, 0},
    {"CounterNumberAlwaysAccepted", "", 1, 0, 4, 0, 0x400, 0, 0},
    {"TimerPresetNegative", "-5", 1, 0, 1, 1, 0x400, 2, 610},
    {"TimerPresetConstant", "100", 1, 0, 1, 1, 0x400, 2, 0},
    {"IndexedR3840AsDestination", "R3840V", 0, 0, 8, 1, 0x400, 42, 619},
    {"IndexedR3840AsSource", "R3840V", 0, 0, 8, 0, 0x400, 1, 0},
    {"Kind7Over255", "256", 0, 0, 139, 3, 0x400, 7, 634},
    {"Kind7At255", "255", 0, 0, 139, 3, 0x400, 7, 0},
    {"Kind3Over", "117964800", 0, 0, 62, 0, 0x400, 3, 605},
    {"Kind3Top", "117964799", 0, 0, 62, 0, 0x400, 3, 0},
    {"Kind132StepRelay", "S10", 1, 0, 8, 0, 0x400, 132, 613},
    {"Kind132Allowed", "S20", 1, 0, 8, 0, 0x400, 132, 0},
    {"Kind133NotMultipleOf4", "Y6", 0, 0, 84, 1, 0x300, 133, 608},
    {"Kind133Step", "Y8", 0, 0, 84, 1, 0x300, 133, 0},
    {"SetDFormSinglePoint", "M5", 1, 1, 5, 0, 0x400, 147, 622},
    {"SetDFormRegister", "R100", 1, 1, 5, 0, 0x400, 147, 0},
    {"SetSinglePoint", "M5", 1, 0, 5, 0, 0x400, 147, 0},
    {"SetFixedRelay", "M1920", 1, 0, 5, 0, 0x400, 147, 623},
    {"LeadingZerosRemoved", "007", 0, 0, 8, 0, 0x400, 1, 0},
    {"SixteenCharacters", "1234567890123456", 0, 0, 8, 0, 0x400, 1, 601},
    {"SpaceInside", "R 1", 0, 0, 8, 0, 0x400, 1, 603},
    {"LabelAccepted", "START", 0, 0, 65, 0, 0x400, 149, 0},
    {"LabelBadCharacter", "AB_C", 0, 0, 65, 0, 0x400, 149, 603},
    {"LabelTooLong", "ABCDEFG", 0, 0, 65, 0, 0x400, 149, 600},
    {"JumpLabelWithSign", "X1+", 0, 0, 66, 0, 0x400, 149, 0},
    {"AsciiTextTooLong", "ABCDEFGHIJKLM", 0, 0, 60, 0, 0x400, 150, 601},
    {"AsciiTextLowerCase", "abc", 0, 0, 60, 0, 0x400, 150, 603},
    {"IndexOnNonIndexable", "R100V", 0, 0, 30, 0, 0x400, 19, 617},
    {"PointerWhereIndexable", "DP1", 0, 0, 8, 0, 0x400, 1, 0},
    {"PointerWhereNot", "DP1", 0, 0, 30, 0, 0x400, 19, 617},
    {"WordGroupSource", "WX8", 0, 0, 8, 0, 0x400, 1, 0},
    {"BitToRegisterKind", "X5", 0, 0, 8, 0, 0x400, 1, 606},
    {"ConstantToDestination", "5", 0, 0, 8, 1, 0x400, 42, 606},
    {"SymbolicCounterValue", "PV", 0, 0, 93, 2, 0x400, 142, 0},
    {"SymbolicInterrupt", "X0+I", 0, 0, 145, 0, 0x400, 143, 0},
    {"InterruptOutOfRange", "37", 0, 0, 145, 0, 0x400, 143, 634},
    {"PortThreeOnMaUnit", "3", 0, 0, 150, 0, 0x550, 103, 634},
    {"PortTwo", "2", 0, 0, 150, 0, 0x550, 103, 0},
    {"BlockLeavesItsArea", "R3830", 0, 0, 141, 1, 0x400, 54, 616},
    {"BlockInsideItsArea", "R100", 0, 0, 141, 1, 0x400, 54, 0},
    {"D32OnLastRegister", "R3839", 0, 1, 8, 0, 0x400, 1, 615},
    // "Any value": the whole signed 32-bit range of a two-word constant.
    {"AnyValueLowest", "-2147483648", 0, 1, 8, 0, 0x400, 1, 0},
    {"AnyValueLowestInHex", "H80000000", 0, 1, 8, 0, 0x400, 1, 0},
    {"AnyValueHighest", "2147483647", 0, 1, 8, 0, 0x400, 1, 0},
};

// Checks a row in two steps, first the kind lookup and then the text, so that a failure shows
// whether the wrong rule set was chosen or the right one misapplied.
TEST(OperandCheck, FunctionOperandTable) {
  for (const FunCase& c : kFunctionCases) {
    // Set anew for each row because the OS word differs between rows, for example 0x300 for the
    // step check on Y6 and 0x550 for the port numbers.
    SetLadSysPara(0, 5, c.os, 0);
    if (c.kind != 0) {
      // For special codes below 5, index 0 is the timer or counter number, which the box does not
      // count among its shown positions. The preset with index 1 is therefore looked up at
      // position 0, where kind 2 is expected.
      const bool timerOrCounter = c.special && c.code < 5;
      const int shown = c.index - (timerOrCounter ? 1 : 0);
      EXPECT_EQ(GetOperandKind(c.special, c.code, CodePosition(c.special, c.code, shown)), c.kind) << c.name;
    }
    EXPECT_EQ(CheckFunParaCR(c.text, c.special, c.d32, c.code, c.index, 0, 0), c.want) << c.name;
    // The short form returns true for a refusal, not for an accepted text.
    EXPECT_EQ(CheckFunPara(c.text, c.special, c.d32, c.code, c.index, 0), c.want != 0) << c.name;
  }
}

// Three results around the length limits: 257 digits give 602, while a text for code 199 may have
// 200 characters and gets 636 at 201.
TEST(OperandCheck, LongTexts) {
  SetLadSysPara(0, 5, 0x400, 0);
  const std::string t257(257, '1');
  EXPECT_EQ(CheckFunParaCR(t257.c_str(), 0, 0, 8, 0, 0, 0), 602);
  const std::string text201(201, 'A');
  EXPECT_EQ(CheckOperandText(EngineWorkspace(), text201, true, false, false, 199, 0).code, 636);
  EXPECT_EQ(CheckOperandText(EngineWorkspace(), std::string(200, 'A'), true, false, false, 199, 0).code, 0);
}

// Leading zeros go before the length is judged: sixteen characters ending in 7 read as 7, whereas
// sixteen significant digits are refused with 601 in the table above. ParseOperandText called
// directly does not do this and answers 620 for "000007".
TEST(OperandCheck, LeadingZerosReadAsTheNumber) {
  SetLadSysPara(0, 5, 0x400, 0);
  const OperandCheckResult r = CheckOperandText(EngineWorkspace(), "007", true, false, false, 8, 0);
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.word, 7);
  EXPECT_EQ(CheckOperandText(EngineWorkspace(), "0000000000000007", true, false, false, 8, 0).word, 7);
}

// The same text can pass for one node kind and fail for another: M1920 is accepted for 3 and
// refused for 5, and Y5 passes for 9 where M5 does not. An empty text is accepted.
TEST(OperandCheck, ElementOperands) {
  SetLadSysPara(0, 5, 0x400, 0);
  const struct {
    const char* text;
    int32_t nodeKind;
    int want;
  } kCases[] = {
      {"M1920", 5, 623},  // kind 152: a fixed special relay
      {"M1920", 3, 0},    // kind 151
      {"X5", 3, 0},      {"T5", 3, 0}, {"C200", 3, 0}, {"R100", 3, 606}, {"X5", 7, 606}, {"Y5", 7, 0},
      {"M5", 7, 0},      {"Y5", 9, 0}, {"M5", 9, 606}, {"X5V", 3, 617},  {"", 3, 0},     {"X256", 3, 613},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(CheckNodeParaCR(c.text, c.nodeKind), c.want) << c.text << " " << c.nodeKind;
    EXPECT_EQ(CheckNodePara(c.text, c.nodeKind), c.want != 0) << c.text;
  }
}

// The tests with the plain forms call SetLadSysPara themselves, so they do not depend on the
// settings that the Ex calls here leave behind. The order of the rules matters as well: D0 gives
// 612 under OS 0x200 and 606 under 0x400, because the version test comes before the class test.
TEST(OperandCheck, OsVersionAndModelRefusals) {
  // The Ex forms set model, OS and flags first; bit 7 switches the OS check on.
  EXPECT_EQ(CheckFunParaCREx("R100", 0, 0, 98, 2, 0, 0, 5, 0x400, 0x80), 632);  // RAMP2 from 0x460
  EXPECT_EQ(CheckFunParaCREx("R100", 0, 0, 98, 2, 0, 0, 5, 0x460, 0x80), 0);
  EXPECT_EQ(CheckFunParaCREx("R100", 0, 0, 150, 2, 0, 0, 5, 0x520, 0x80), 633);  // MC only there
  EXPECT_TRUE(CheckFunParaEx("R100", 0, 0, 150, 2, 0, 5, 0x520, 0x80));
  EXPECT_EQ(CheckNodeParaCREx("D0", 3, 0, 2, 0x200, 0x80), 612);  // D needs V3.00 before any class rule
  EXPECT_EQ(CheckNodeParaCREx("D0", 3, 0, 5, 0x400, 0x80), 606);  // kind 151 takes no register
  EXPECT_EQ(CheckFunParaCREx("D0", 0, 0, 8, 0, 0, 0, 2, 0x200, 0x80), 612);
  EXPECT_EQ(CheckFunParaCREx("F10", 0, 0, 8, 0, 0, 0, 3, 0x300, 0x80), 1024);
  // With the flags at 0 the OS check is off, and the false result means that X5 is accepted.
  EXPECT_FALSE(CheckNodeParaEx("X5", 3, 5, 0x550, 0));
}

// A position the function does not have yields no kind and therefore no rule, so even "junk"
// passes. A result of 0 does not prove that the parameter exists; the caller has to know that from
// elsewhere.
TEST(OperandCheck, MissingParameterIsNoRefusal) {
  SetLadSysPara(0, 5, 0x400, 0);
  EXPECT_FALSE(CheckFunPara("junk", 0, 0, 8, 5, 0));
  EXPECT_EQ(CheckFunParaCR("junk", 0, 0, 8, 5, 0, 0), 0);
  EXPECT_FALSE(CheckFunPara("junk", 0, 0, 22, 0, 0));  // BREAK has no operand
}

TEST(OperandCheck, ReadOnlyLengthIsStored) {
  SetLadSysPara(0, 5, 0x400, 0);
  // R5003 as the 32-bit pair R5003/R5004 straddles a read-only area of 4.
  EXPECT_EQ(CheckFunParaCR("R5003", 0, 1, 8, 0, 0, 4), 625);
  // With a length of 10 the area runs from R5000 to R5009, so both registers of the pair lie
  // inside it and may be read as a source.
  EXPECT_EQ(CheckFunParaCR("R5003", 0, 1, 8, 0, 0, 10), 0);
}

// The expected texts are written in UTF-8 here but the engine delivers GBK bytes. iconv lowers ol
// by the bytes it writes, so out.size() - ol is the length of the result: one Chinese character of
// 3 bytes gets a buffer of 10 and leaves 2 bytes in use.
std::string ToGbk(const std::string& utf8) {
  iconv_t cd = iconv_open("GBK", "UTF-8");
  std::string in = utf8, out(utf8.size() * 2 + 4, '\0');
  char* ip = in.data();
  char* op = out.data();
  size_t il = in.size(), ol = out.size();
  iconv(cd, &ip, &il, &op, &ol);
  iconv_close(cd);
  out.resize(out.size() - ol);
  return out;
}

TEST(OperandCheck, MessageTextsAreTheGbkTexts) {
  const struct {
    int code;
    const char* utf8;
  } kTexts[] = {
      {600, "输入之有效位数超过6个"},
      {603, "字符串中有不合法字符或空格"},
      {606, "类别不对(Ex:-( )之编号为X0)"},
      {609, "W?(?需为8的倍数)"},
      {619, "目的缓存器时,参数(R3840~R4067)不允许V,Z"},
      {622, "SET(D),RST(D):无法设定单点(Y,M,S)"},
      {634, "BELL"},
      {635, "PLC之OS需为V4.0以上"},
  };
  for (const auto& t : kTexts) EXPECT_EQ(OperandErrorMessage(t.code), ToGbk(t.utf8)) << t.code;
  char out[128];
  // The marker shows which codes write to the buffer: 1024 and 500 leave it untouched, while 12
  // stores an empty string. A caller that passes an unset buffer must therefore not print it
  // blindly.
  std::strcpy(out, "keep");
  ErrorCodeText(1024, out);
  EXPECT_STREQ(out, "keep");
  ErrorCodeText(500, out);
  EXPECT_STREQ(out, "keep");
  ErrorCodeText(12, out);
  EXPECT_STREQ(out, "");
  // The number is the code less 600, and 19 is the length in GBK bytes of the text for 635 listed
  // above. Number 36 has no text and returns 0.
  EXPECT_EQ(OperandErrorText(35, out), 19);
  EXPECT_EQ(OperandErrorText(36, out), 0);
}

TEST(OperandCheck, KindMasksAndDestinations) {
  // Kind 42 is the one behind the table rows that refuse a constant (606) and an indexed R3840
  // (619) as a destination.
  EXPECT_TRUE(IsDestinationKind(42));
  EXPECT_FALSE(IsDestinationKind(41));
  EXPECT_TRUE(IsDestinationKind(147));
  EXPECT_FALSE(IsDestinationKind(151));
  EXPECT_EQ(KindWordMask(21), 0x7FC0);
  EXPECT_EQ(KindBitMask(129), 0x26);
  EXPECT_EQ(OperandHintRange(31), 1);
  EXPECT_EQ(OperandHintRange(3), 0);
}

}  // namespace
}  // namespace quillcore
