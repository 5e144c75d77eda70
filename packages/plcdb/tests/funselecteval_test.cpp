/*
 * Checks the picker's rules without opening a dialog. EvaluateFunName turns a name, a model and a
 * version into an offer, a record, a reason and the memo text; FunNameOkWarning then takes that
 * result and the version and gives the number of the message shown on OK. The last test repeats
 * some evaluations after ResetFunParaDef has changed the shared table, so it runs under
 * TableGuard.
 */
#include "tvplcdb/FunSelectEval.h"

#include <gtest/gtest.h>

#include "platform/Gbk.h"
#include "platform/StringTable.h"
#include "support/TableGuard.h"
#include "tvplcdb/FunDB.h"

namespace {

// The literals here are UTF-8 while the evaluation returns GBK text, so expected strings are
// converted before they are compared.
AnsiString Gbk(const char* utf8) { return Utf8ToGbk(utf8); }

// A warning of 0 means that OK accepts the name. Upper version bounds are exclusive throughout:
// DIV48 is refused at 5.08 and offered at 5.10. Ranges can follow one another, as for ASCWR, which
// is refused at 5.4F by one range and at 5.50 by the next.
struct Case {
  const char* what;
  const char* name;
  uint8_t model;
  uint16_t os;
  TFunOffer offer;
  const char* reason;  // UTF-8; nullptr: none
  int warning;
};

// clang-format off
const Case kCases[] = {
  {"number", "8", 2, 0x0300, TFunOffer::Offered, nullptr, 0},
  {"lower case", "mov", 19, 0x0460, TFunOffer::Offered, nullptr, 0},
  {"unknown", "MOVX", 2, 0x0300, TFunOffer::Unknown, nullptr, 8950},
  {"empty name", "", 2, 0x0300, TFunOffer::Unknown, nullptr, 8950},
  {"number of an empty record", "38", 2, 0x0300, TFunOffer::Unknown, nullptr, 8950},
  {"offered from 3.30", "PID", 2, 0x0350, TFunOffer::Offered, nullptr, 0},
  {"needs 4.60", "RAMP2", 2, 0x0350, TFunOffer::NotOffered, "<<<PLC.OS版本[v4.60]以后才有提供>>>", 8951},
  {"withdrawn at 4.00", "TP4", 19, 0x0400, TFunOffer::NotOffered, "<<<PLC.OS版本[v4.00]以后取消提供>>>", 8955},
  {"before its withdrawal", "TP4", 19, 0x03FF, TFunOffer::Offered, nullptr, 0},
  {"not on MA", "HSCTR", 2, 0x0300, TFunOffer::NotOffered, "<<<输入应用指令名称目前设定MA机型未提供>>>", 8955},
  {"on MC", "HSCTR", 18, 0x0300, TFunOffer::Offered, nullptr, 0},
  {"model check before OS", "HSPSO", 4, 0x0200, TFunOffer::NotOffered, "<<<输入应用指令名称目前设定MA机型未提供>>>", 8951},
  {"generation 5 unchecked", "HSCTR", 5, 0x0300, TFunOffer::Offered, nullptr, 0},
  {"no model", "HSCTR", 255, 0x0300, TFunOffer::Offered, nullptr, 0},
  {"5.08 range", "DIV48", 5, 0x0508, TFunOffer::NotOffered, "<<<PLC.OS版本[v5.00]~[v5.10]取消提供>>>>", 8955},
  {"after the range", "23", 5, 0x0510, TFunOffer::Offered, nullptr, 0},
  {"5.4F range", "ASCWR", 5, 0x054F, TFunOffer::NotOffered, "<<<PLC.OS版本[v5.00]~[v5.50]取消提供>>>>", 8955},
  {"next generation's range", "ASCWR", 10, 0x0550, TFunOffer::NotOffered, "<<<PLC.OS版本[v5.50]~[v5.60]取消提供>>>>", 8955},
  {"after both ranges", "ASCWR", 10, 0x0560, TFunOffer::Offered, nullptr, 0},
  {"5.35 range", "TXTDF", 5, 0x0534, TFunOffer::NotOffered, "<<<PLC.OS版本[v5.00]~[v5.35]取消提供>>>>", 8955},
  {"5.35 range end", "TXTDF", 5, 0x0535, TFunOffer::Offered, nullptr, 0},
  {"5.50 range", "FATAN", 10, 0x055F, TFunOffer::NotOffered, "<<<PLC.OS版本[v5.50]~[v5.60]取消提供>>>>", 8955},
  {"5.52 range", "HSPWM", 10, 0x0551, TFunOffer::NotOffered, "<<<PLC.OS版本[v5.50]~[v5.52]取消提供>>>>", 8955},
  {"after 5.52", "HSPWM", 10, 0x0552, TFunOffer::Offered, nullptr, 0},
  {"5.68 range", "199", 10, 0x0567, TFunOffer::NotOffered, "<<<PLC.OS版本[v5.50]~[v5.68]取消提供>>>>", 8955},
  {"basic instruction", "END", 2, 0x0100, TFunOffer::Offered, nullptr, 0},
};
// clang-format on

}  // namespace

TEST(FunSelectEval, TypedNames) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    TFunNameEval e = EvaluateFunName(FunDB, c.name, c.model, c.os);
    EXPECT_EQ(e.offer, c.offer);
    // A name that is refused still yields its record, so its description can be shown; only an
    // unknown name has none.
    EXPECT_EQ(e.choice != nullptr, c.offer != TFunOffer::Unknown);
    EXPECT_EQ(e.reason, c.reason ? Gbk(c.reason) : "");
    // The warning does not simply follow the reason. HSPSO on model 4 at 2.00 reports the model as
    // its reason but gives 8951, the number for a version that is too old, while HSCTR at 3.00
    // gives 8955 for the same reason.
    EXPECT_EQ(FunNameOkWarning(e, c.os), c.warning);
  }
}

TEST(FunSelectEval, MemoShowsTheReasonAboveTheDescription) {
  TFunNameEval e = EvaluateFunName(FunDB, "8", 2, 0x0300);
  EXPECT_EQ(e.choice, FunDB.GetFunDataByName("MOV"));
  EXPECT_EQ(e.memo, Utf8ToGbk("FUN8 MOV 数据传送\n将S的数值传送到D。"));

  e = EvaluateFunName(FunDB, "RAMP2", 2, 0x0350);
  EXPECT_EQ(e.memo, Gbk("<<<PLC.OS版本[v4.60]以后才有提供>>>\n") +
                        Utf8ToGbk("FUN98 RAMP2 斜坡函数2\n使输出按加速与减速时间跟随目标值。"));

  // An unknown name has neither a reason nor a description, so the memo must be empty.
  e = EvaluateFunName(FunDB, "nothing", 2, 0x0350);
  EXPECT_EQ(e.memo, "");
}

using FunSelectEvalPatched = TableGuard;

TEST_F(FunSelectEvalPatched, OS4PatchOffersHighSpeedInstructionsOnMA) {
  // Passing version 4.00 is not enough, because the model mask is read from the table and that is
  // still unpatched.
  EXPECT_EQ(EvaluateFunName(FunDB, "HSCTR", 2, 0x0400).offer, TFunOffer::NotOffered);
  FunDB.ResetFunParaDef(0x0400);
  EXPECT_EQ(EvaluateFunName(FunDB, "HSCTR", 2, 0x0400).offer, TFunOffer::Offered);
  // Function 84 is found under its new name only, with its new description.
  TFunNameEval e = EvaluateFunName(FunDB, "84", 2, 0x0400);
  EXPECT_EQ(e.memo, Utf8ToGbk("FUN84 TDSP 七段显示输出\n依模式MD将S的数值以七段码显示输出。"));
  // The old name has left the lookup altogether, so it counts as unknown and not as withdrawn.
  EXPECT_EQ(EvaluateFunName(FunDB, "7SGMO", 2, 0x0400).offer, TFunOffer::Unknown);
}
