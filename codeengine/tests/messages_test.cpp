// The message lists behind check and translation numbers, and the finding texts built
// from them.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <string>

#include "check/Findings.h"
#include "messages/MessageLists.h"

namespace quillcore {
namespace {

std::string ToGbk(const std::string& utf8) {
  iconv_t cd = iconv_open("GBK", "UTF-8");
  std::string out(utf8.size() * 2 + 4, '\0');
  char* ip = const_cast<char*>(utf8.data());
  size_t il = utf8.size();
  char* op = out.data();
  size_t ol = out.size();
  iconv(cd, &ip, &il, &op, &ol);
  iconv_close(cd);
  out.resize(out.size() - ol);
  return out;
}

using MessageFn = const char* (*)(int);

struct TextCase {
  const char* list;
  MessageFn fn;
  int number;
  const char* utf8;
};

// Each list's ends, entries with blanks and English texts, and the numbers without a text.
const TextCase kTexts[] = {
    {"program", ProgramMessage, 0, "NO ERROR"},
    {"program", ProgramMessage, 12, "Ladder-CheckSum Error"},
    {"program", ProgramMessage, 30, "此LBL名称重复存在"},
    {"program", ProgramMessage, 41, "此指令版本需为"},
    {"program", ProgramMessage, 76, "呼叫(CALL)子程序后,未执行跳跃(JMP)时,缺少 RTS 指令 "},
    {"program", ProgramMessage, 106, "无法辨别适用此程序之PLC机型,以VKS-系列为语法检查依据"},
    {"program", ProgramMessage, 21, " "},
    {"program", ProgramMessage, 96, " "},
    {"program", ProgramMessage, 69, ""},
    {"program", ProgramMessage, 107, ""},
    {"translation", TranslationMessage, 1, " 1.遗漏ORG"},
    {"translation", TranslationMessage, 21, "21.网络 > 16列"},
    {"translation", TranslationMessage, 81, "81.并进分歧内,水平超过16个分枝"},
    {"translation", TranslationMessage, 109, "109.并进合流时,其起始号码之STP地址,需为合流中最小者"},
    {"translation", TranslationMessage, 32, "32.组图写回会改变指令码"},
    {"translation", TranslationMessage, 33, "33.指令码无法辨识"},
    {"translation", TranslationMessage, 34, " "},
    {"translation", TranslationMessage, 96, " "},
    {"translation", TranslationMessage, -1, ""},
    {"run-edit", RunEditMessage, 0, "呼叫(CALL)子程序后,先碰到 RTI 指令"},
    {"run-edit", RunEditMessage, 5, "缺少配对 SKPE 指令"},
    {"run-edit", RunEditMessage, 6, ""},
    {"run-edit", RunEditMessage, 10, ""},
};

TEST(Messages, ListTextsAreTheGbkTexts) {
  for (const TextCase& t : kTexts)
    EXPECT_EQ(std::string(t.fn(t.number)), ToGbk(t.utf8)) << t.list << " " << t.number;
}

TEST(Messages, RunEditTextIsCopiedWithItsZeroByte) {
  char out[128];
  std::memset(out, '#', sizeof out);
  const std::string want = ToGbk("缺少配对 MCE 指令");
  EXPECT_EQ(CopyRunEditText(4, out), int(want.size()));
  EXPECT_EQ(std::string(out), want);
  EXPECT_EQ(CopyRunEditText(8, out), 0);
  EXPECT_EQ(out[0], '\0');
}

// A report of one finding with the given tail column, formatted through the lists.
std::string ReportText(FindingKind kind, int number, const char* tail = "") {
  CheckState check;
  ResetCheckState(check);
  const int i = RecordFinding(check, kind, 0, number, 0x0400);
  EXPECT_EQ(i, 0);
  std::memcpy(check.columns[0].mnemonic, "FUN   65.LBL      ", kFindingColumn);
  std::memcpy(check.columns[0].operand, "ABC               ", kFindingColumn);
  std::memcpy(check.columns[0].tail, tail, std::strlen(tail));
  int32_t codes[kMaxFindings] = {};
  int32_t cells[kMaxFindings] = {};
  char texts[kMaxFindings][kFindingTextBytes];
  std::memset(texts, '#', sizeof texts);
  CopyReport(check, codes, cells, texts[0], FindingMessage);
  EXPECT_EQ(uint32_t(codes[0]), MakeFinding(kind, 0, number, 0x0400));
  return std::string(texts[0]);
}

TEST(Messages, FindingTextsByKind) {
  const std::string columns = std::string("FUN   65.LBL      ") + "ABC               ";
  EXPECT_EQ(ReportText(FindingKind::InstructionError, 30), columns + ToGbk("此LBL名称重复存在"));
  EXPECT_EQ(ReportText(FindingKind::NetworkUntranslatable, 21), columns + ToGbk("21.网络 > 16列"));
  EXPECT_EQ(ReportText(FindingKind::InstructionWarning, 41, "V4.10"),
            columns + ToGbk("此指令版本需为") + "V4.10");
  EXPECT_EQ(ReportText(FindingKind::StepWarning, 107),
            columns + ToGbk("107.单一转接之FROM#与移转单一之TO#为同编号,程序将停留在此"));
  EXPECT_EQ(std::string(FindingMessage(MakeFinding(FindingKind(7), 0, 30, 0))), "");
}

// The message room with an 18-character tail is 73 bytes; a cut that falls inside a
// two-byte character moves one byte earlier, so the text never ends in half a character.
TEST(Messages, CutMessageKeepsWholeGbkCharacters) {
  CheckState check;
  ResetCheckState(check);
  RecordFinding(check, FindingKind::InstructionError, 0, 30, 0x0400);
  std::memset(&check.columns[0], ' ', sizeof(FindingColumns));
  std::memcpy(check.columns[0].tail, "TTTTTTTTTTTTTTTTTT", kFindingColumn);
  std::string forty;
  for (int i = 0; i < 40; ++i) forty += "中";
  const std::string chars = ToGbk(forty);
  ASSERT_EQ(chars.size(), 80u);
  struct Cut {
    std::string message;
    size_t kept;
  };
  const Cut kCuts[] = {
      {"a" + chars, 73},                 // 'a' and 36 characters fill the room exactly
      {"ab" + chars, 72},                // the 73rd byte would be a lead byte: cut before it
      {"ab" + chars.substr(0, 70), 72},  // fits whole
  };
  for (const Cut& c : kCuts) {
    char out[kFindingTextBytes];
    std::memset(out, '#', sizeof out);
    FormatFindingText(check, 0, c.message.c_str(), out);
    const std::string text(out);
    EXPECT_EQ(text.size(), 36 + c.kept + 18) << c.message.size();
    EXPECT_EQ(text.substr(36, c.kept), c.message.substr(0, c.kept));
    EXPECT_EQ(text.substr(36 + c.kept), "TTTTTTTTTTTTTTTTTT");
  }
}

}  // namespace
}  // namespace quillcore
