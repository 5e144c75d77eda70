#include "editor/core/dialogs/HintWrap.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Ten pixels per character; a 'W' is 100 wide.
int Measure(std::string_view piece) {
  int w = 0;
  for (unsigned char c : piece) {
    if ((c & 0xC0) == 0x80) continue;
    w += c == 'W' ? 100 : 10;
  }
  return w;
}

std::vector<std::string> Rows(const std::string& line, int width) {
  std::vector<std::string> out;
  for (const HintRow& r : WrapHintLine(line, width, Measure)) out.push_back(line.substr(r.start, r.length));
  return out;
}
using V = std::vector<std::string>;

TEST(HintWrap, BreaksAtTheLastBlankThatFits) {
  EXPECT_EQ(Rows("hello world foo", 60), (V{"hello", "world", "foo"}));
  EXPECT_EQ(Rows("a b c d", 35), (V{"a b", "c d"}));
  // A blank at the end of a full row belongs to no row.
  EXPECT_EQ(Rows("abc ", 30), (V{"abc"}));
  EXPECT_EQ(Rows("abc def", 70), (V{"abc def"}));
}

TEST(HintWrap, ALongWordBreaksBetweenCharactersWithoutLosingAny) {
  EXPECT_EQ(Rows("abcdefghij", 35), (V{"abc", "def", "ghi", "j"}));
  // The word after a blank starts its own row, then breaks.
  EXPECT_EQ(Rows("ab cdefghij", 45), (V{"ab", "cdef", "ghij"}));
}

TEST(HintWrap, ACharacterWiderThanTheRowStandsAlone) {
  EXPECT_EQ(Rows("aWb", 50), (V{"a", "W", "b"}));
  EXPECT_EQ(Rows("ab", 0), (V{"a", "b"}));
}

TEST(HintWrap, MultiByteCharactersStayWhole) {
  EXPECT_EQ(Rows("中文字符", 25), (V{"中文", "字符"}));
  EXPECT_EQ(Rows("值 0064H", 50), (V{"值", "0064H"}));
}

TEST(HintWrap, AnEmptyLineIsOneEmptyRow) { EXPECT_EQ(Rows("", 100), (V{""})); }

}  // namespace
