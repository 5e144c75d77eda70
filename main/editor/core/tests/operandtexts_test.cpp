// Texts written beside the ladder's symbols: the monitored form of box
// operands, the hex hint of constants, the split of a long text definition and
// its pin label.
#include "editor/core/OperandTexts.h"

#include <gtest/gtest.h>

#include <string>

#include "quillcore/Quillcore18.h"

namespace {

TEST(OperandTexts, ElementAndHeaderTexts) {
  EXPECT_EQ(ElementOperandText(0), "X0");
  EXPECT_EQ(ElementOperandText(256), "Y0");
  EXPECT_EQ(ElementOperandText(4094), "FO2");
  EXPECT_EQ(ElementOperandText(4095), "");  // no operand
  EXPECT_EQ(NetHeaderText(4, false), "N004");
  EXPECT_EQ(NetHeaderText(12, true), "N012#");
}

TEST(OperandTexts, TwoWordRegistersAreValuedAsDoubleWords) {
  struct Case {
    const char* text;
    int words;
    const char* want;
  };
  const Case cases[] = {
      {"R100", 2, "DR100"}, {"D10", 2, "DD10"},  {"R100", 1, "R100"},
      {"R100", 0, "R100"},  {"C200", 2, "C200"}, {"C255", 2, "C255"},  // a 32-bit counter keeps its text
      {"C10", 2, "DC10"},   {"100", 2, "100"},   {"1.5", 2, "1.5"},    // constants keep theirs
      {"?", 2, "?"},        {"WX0", 2, "DWX0"},
  };
  for (const Case& c : cases) EXPECT_EQ(ValuedOperandText(c.text, c.words), c.want) << c.text;
}

TEST(OperandTexts, ConstantHints) {
  EXPECT_EQ(ConstantHintText(100, 1), "0064H");
  EXPECT_EQ(ConstantHintText(0x12345, 1), "2345H");
  EXPECT_EQ(ConstantHintText(0x12345, 2), "00012345H");
}

TEST(OperandTexts, DefinitionTextSplitsAfterItsHundredthCharacter) {
  AnsiString first, rest;
  EXPECT_FALSE(SplitDefinitionText(std::string(100, 'a'), first, rest));
  EXPECT_EQ(first.size(), 100u);
  EXPECT_TRUE(rest.empty());

  const std::string text = std::string(100, 'a') + "b";
  EXPECT_TRUE(SplitDefinitionText(text, first, rest));
  EXPECT_EQ(first, std::string(100, 'a'));
  EXPECT_EQ(rest, "b");

  // A double-byte character across the cut goes to the second line whole.
  const std::string gbk = std::string(99, 'a') + "\xD6\xD0" + "xyz";
  EXPECT_TRUE(SplitDefinitionText(gbk, first, rest));
  EXPECT_EQ(first, std::string(99, 'a'));
  EXPECT_EQ(rest, "\xD6\xD0xyz");
  // One that ends on the cut stays on the first line.
  const std::string whole = std::string(98, 'a') + "\xD6\xD0" + "z";
  EXPECT_TRUE(SplitDefinitionText(whole, first, rest));
  EXPECT_EQ(first.size(), 100u);
  EXPECT_EQ(rest, "z");
}

TEST(OperandTexts, DefinitionPinLabel) {
  EXPECT_EQ(DefinitionPinLabel(false, "CLOSE"), "");
  EXPECT_EQ(DefinitionPinLabel(true, ""), "C");
  EXPECT_EQ(DefinitionPinLabel(true, "CLOSE"), "CC");
  EXPECT_EQ(DefinitionPinLabel(true, "PASS12"), "CP");
}

}  // namespace
