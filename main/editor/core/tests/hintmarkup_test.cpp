/*
 * Checks how raw hint text with tags becomes display lines, and how style tags within a line
 * become runs. ParseHintLine splits at break and alignment tags but leaves style tags in the text,
 * where HintStyleRuns later turns them into style bits. The parse cases run from a table, each
 * with a fresh output vector. The run checks instead share one style variable, so their order
 * matters.
 */
#include "editor/core/dialogs/HintMarkup.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<HintDisplayLine>;

}  // namespace

// Stands outside the unnamed namespace because GoogleTest finds PrintTo by argument-dependent
// lookup, which searches the namespace of HintDisplayLine. The cast prints the alignment as a
// number.
void PrintTo(const HintDisplayLine& l, std::ostream* os) { *os << '"' << l.text << "\"/" << int(l.align); }

namespace {

struct ParseCase {
  const char* name;
  // One raw line can give several entries in want: "pre<RIGHT>r</RIGHT>" gives "pre" left and "r"
  // right, with no empty line after the closing tag.
  const char* raw;
  Lines want;
};
// clang-format off
const ParseCase kParseCases[] = {
  {"CenteredTitleThenBody",  "<CENTER>Title</CENTER>Body", {{"Title", haCenter}, {"Body", haLeft}}},
  {"BreakKeepsAlignment",    "a<BR>b",                     {{"a", haLeft}, {"b", haLeft}}},
  {"BreakInsideCentre",      "<center>x<br>y</center>",    {{"x", haCenter}, {"y", haCenter}}},
  {"EmptyLine",              "",                           {{"", haLeft}}},
  {"StyleTagsStay",          "Hello <B>bold</B>",          {{"Hello <B>bold</B>", haLeft}}},
  {"RightToTheEnd",          "<RIGHT>r",                   {{"r", haRight}}},
  {"TextBeforeRight",        "pre<RIGHT>r</RIGHT>",        {{"pre", haLeft}, {"r", haRight}}},
  {"BreakAtTheEnd",          "a<BR>",                      {{"a", haLeft}, {"", haLeft}}},
  {"BlanksBehindTagDropped", "a <BR>   b",                 {{"a ", haLeft}, {"b", haLeft}}},
  {"CloseAtFirstPosition",   "</CENTER>tail",              {{"", haLeft}, {"tail", haLeft}}},
  {"CloseBeforeOpenSkipped", "a>b<BR>c",                   {{"a>b", haLeft}, {"c", haLeft}}},
  {"OpenWithoutClose",       "a<b",                        {{"a<b", haLeft}}},
  {"TagInsideUnknownTag",    "<x<BR>y",                    {{"<x", haLeft}, {"y", haLeft}}},
  {"BlankInBodyIsNoTag",     "<b >x<br >y",                {{"<b >x<br >y", haLeft}}},
  {"UnknownTagIsText",       "<X>text",                    {{"<X>text", haLeft}}},
  {"NestedBlocks",           "<CENTER>a<RIGHT>b</RIGHT>c", {{"a", haCenter}, {"b", haRight}, {"c", haLeft}}},
};
// clang-format on

class HintParse : public testing::TestWithParam<ParseCase> {};

TEST_P(HintParse, SplitsIntoDisplayLines) {
  Lines out;
  ParseHintLine(GetParam().raw, out);
  EXPECT_EQ(out, GetParam().want);
}

// The name becomes part of the test name, so each must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Lines, HintParse, testing::ValuesIn(kParseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HintParse, AppendsBehindEarlierLines) {
  Lines out{{"kept", haRight}};
  ParseHintLine("x", out);
  EXPECT_EQ(out, (Lines{{"kept", haRight}, {"x", haLeft}}));
}

TEST(HintTags, AreMatchedExactlyWithoutRegardToCase) {
  EXPECT_EQ(HintTagOf("b"), HintTag::Bold);
  EXPECT_EQ(HintTagOf("strike"), HintTag::Strike);
  EXPECT_EQ(HintTagOf("/Center"), HintTag::CenterOff);
  // A blank on either side makes the name unknown, as nothing is trimmed before the comparison.
  EXPECT_EQ(HintTagOf("b "), HintTag::Other);
  EXPECT_EQ(HintTagOf(" B"), HintTag::Other);
  EXPECT_EQ(HintTagOf(""), HintTag::Other);
  EXPECT_EQ(HintTagOf("STRIKEOUT"), HintTag::Other);
  EXPECT_TRUE(IsHintStyleTag(HintTag::UnderlineOff));
  EXPECT_FALSE(IsHintStyleTag(HintTag::Break));
}

TEST(HintTags, FindNextCountsFromOne) {
  EXPECT_EQ(HintFindNext("abcabc", "bc", 1), 2);
  // The result counts from the start of the text, not from the search position: searching from 3
  // finds the second "bc" at 5. A result of 0 means not found.
  EXPECT_EQ(HintFindNext("abcabc", "bc", 3), 5);
  EXPECT_EQ(HintFindNext("abcabc", "bc", 6), 0);
  EXPECT_EQ(HintFindNext("abc", "a", 0), 1);
  EXPECT_EQ(HintFindNext("abc", "", 1), 0);
  EXPECT_EQ(HintFindNext("abc", "c", 99), 0);
}

// Other tags may stand beside the style tag, as in "<I><X>", but a single blank outside the tags
// makes the result false.
TEST(HintTags, OnlyTagsNeedsAStyleTag) {
  struct Case {
    const char* line;
    bool want;
  };
  const Case cases[] = {
      {"<I>", true},   {"<B></B>", true}, {"<I><X>", true}, {"<BR>", false}, {"<X>", false},
      {"<I>x", false}, {" <I>", false},   {"", false},      {"<I", false},
  };
  for (const Case& c : cases) EXPECT_EQ(HintOnlyTags(c.line), c.want) << c.line;
}

TEST(HintStyle, RunsFollowTheStyleTags) {
  struct Run {
    std::string text;
    uint8_t style;
    bool operator==(const Run&) const = default;
  };
  // The style is both input and output: it holds the bits in force before the line and,
  // afterwards, those for the next one.
  auto runs = [](const char* line, uint8_t& style) {
    std::vector<Run> out;
    for (const HintRun& r : HintStyleRuns(line, style)) out.push_back({std::string(r.text), r.style});
    return out;
  };
  uint8_t style = 0;
  EXPECT_EQ(runs("a<B>b</B>c", style), (std::vector<Run>{{"a", 0}, {"b", hsBold}, {"c", 0}}));
  EXPECT_EQ(style, 0);
  // An unknown tag stays with its text; a lower-case tag switches all the same.
  EXPECT_EQ(runs("<X>y<i>z", style), (std::vector<Run>{{"<X>y", 0}, {"z", hsItalic}}));
  // The style carries into the next line until a closing tag.
  EXPECT_EQ(runs("<u><strike>q", style),
            (std::vector<Run>{
                {"", hsItalic}, {"", hsItalic | hsUnderline}, {"q", hsItalic | hsUnderline | hsStrike}}));
  // The closing tag clears only the italic bit, and the empty run after it carries the remaining
  // two.
  EXPECT_EQ(runs("r</I>", style),
            (std::vector<Run>{{"r", hsItalic | hsUnderline | hsStrike}, {"", hsUnderline | hsStrike}}));
  EXPECT_EQ(style, hsUnderline | hsStrike);
}

}  // namespace
