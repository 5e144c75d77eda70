/*
 * Checks how a message's code, text, unit name and network number become one display line, and how
 * that line is kept within 255 bytes. The expected texts are written in UTF-8, but composing and
 * cutting work on GBK, so the helper converts on the way in and again on the way out.
 */
#include "editor/core/MessageLines.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Gbk.h"

namespace {

AnsiString Line(uint16_t code, const std::string& text, const std::string& unit = "", int net = 0) {
  TTvMessage m;
  m.Code = code;
  m.SetText(Utf8ToGbk(text));
  return GbkToUtf8(ComposeMessageLine(m, Utf8ToGbk(unit), net));
}

// The top hex digit of the code picks the prefix, and where a number is shown it is the low byte
// in decimal: 0x1012 gives E18, and 0x6107 gives W7 because the 1 above the low byte is not
// printed.
TEST(MessageLines, EachKindHasItsFormat) {
  struct Case {
    uint16_t code;
    const char* want;
  };
  // clang-format off
  const Case cases[] = {
    {0x0000, "X0 found"},
    {0x0FFF, "X0 found"},
    {0x1012, "[网络错误] 主单元 (4): E18  X0 found"},
    {0x2001, "[系统错误] X0 found"},
    {0x3001, "[程序错误] X0 found"},
    {0x4005, "[Step错误] E5  X0 found"},
    {0x5003, "[程序警告] W3  X0 found"},
    {0x6107, "[程序警告] W7  X0 found"},
    // Kinds without a format show their text alone.
    {0x7001, "X0 found"},
    {0xF0FF, "X0 found"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(Line(c.code, "X0 found", "主单元", 4), c.want) << std::hex << c.code;
  EXPECT_EQ(Line(0x1001, "t"), "[网络错误]  (0): E1  t") << "an empty unit name prints as nothing";
  EXPECT_EQ(Line(0x2000, "100% %s %d"), "[系统错误] 100% %s %d") << "the text is never a format";
}

TEST(MessageLines, LongLinesAreCutAt255BytesOnACharacterBoundary) {
  EXPECT_EQ(Line(0, std::string(300, 'a')).size(), 255u);
  EXPECT_EQ(Line(0, std::string(255, 'a')).size(), 255u);
  // "中" is two bytes: one that would take bytes 254 and 255 goes whole.
  const std::string straddling = std::string(254, 'a') + "中b";
  EXPECT_EQ(Line(0, straddling), std::string(254, 'a'));
  const std::string fitting = std::string(253, 'a') + "中b";
  EXPECT_EQ(Line(0, fitting), std::string(253, 'a') + "中");
  // The prefix counts: "[程序警告] W3  " is 15 bytes of GBK.
  const AnsiString warning = Utf8ToGbk(Line(0x5003, std::string(250, 'x')));
  // 15 + 250 = 265 bytes are cut to 255, so 240 of the x's remain. The line goes back to GBK
  // before it is measured, as the prefix takes more bytes in UTF-8.
  EXPECT_EQ(warning.size(), 255u);
}

// The characters start at bytes 0, 1, 2 and 4, so a limit of 3 or 5 falls inside one and the
// result steps back to 2 or 4. A limit beyond the text gives the text's own length, 6.
TEST(MessageLines, FitLengthNeverSplitsACharacter) {
  const AnsiString text = Utf8ToGbk("ab中文");  // 2 + 2 + 2 bytes
  EXPECT_EQ(GbkFitLength(text, 0), 0u);
  EXPECT_EQ(GbkFitLength(text, 3), 2u);
  EXPECT_EQ(GbkFitLength(text, 4), 4u);
  EXPECT_EQ(GbkFitLength(text, 5), 4u);
  EXPECT_EQ(GbkFitLength(text, 100), 6u);
  // A lone lead byte at the end counts as one.
  EXPECT_EQ(GbkFitLength("a\xD6", 2), 2u);
}

TEST(MessageLines, NewMessageAndKinds) {
  const TTvMessage m;
  EXPECT_TRUE(m.Text.empty());
  EXPECT_EQ(m.Code, 0);
  EXPECT_EQ(m.Address, 0);
  EXPECT_EQ(m.FirstLine, -1);
  EXPECT_EQ(m.Position, 0xFFFF);
  EXPECT_TRUE(IsFindMessage(0x0FFF));
  EXPECT_FALSE(IsFindMessage(0x1000));
}

}  // namespace
