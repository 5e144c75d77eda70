/*
 * Checks how a help path with a context number or topic leads to a page in the folder named like
 * the help file without its extension. The first test covers the "number=page" lines alone; the
 * second hands such text to the page lookup.
 */
#include "frame/core/HelpTopics.h"

#include <gtest/gtest.h>

namespace {

TEST(HelpTopics, ContextMap) {
  const auto map = ParseContextMap(
      "160=fun/index.htm\r\n"
      " 200 = reg.htm \n"
      "# 300=comment.htm\n"
      "\n"
      "abc=x.htm\n"
      "12x=y.htm\n"
      "400=\n"
      "99999999999=big.htm\n"
      "no equals sign\n"
      "160=later.htm\n"
      "-5=neg.htm");
  // The later line for 160 replaces the earlier one. 99999999999 does not fit an int32_t, so its
  // line is dropped like the malformed ones.
  const std::map<int32_t, std::string> want = {{160, "later.htm"}, {200, "reg.htm"}, {-5, "neg.htm"}};
  EXPECT_EQ(map, want);
}

TEST(HelpTopics, Pages) {
  const std::string map = "160=fun\\box.htm\n7=/top.htm\n8=../../etc/passwd\n";
  struct Case {
    const char* name;
    const char* path;
    int32_t context;
    const char* page;
  };
  // An unknown context falls back to index.htm, but a page that climbs out of the folder gives an
  // empty result.
  const Case kCases[] = {
      {"ContextInMap", "/p/Qlnd test.chm", 160, "/p/Qlnd test/fun/box.htm"},
      {"ContextLeadingSlash", "/p/a.chm", 7, "/p/a/top.htm"},
      {"ContextNotInMap", "/p/a.chm", 9, "/p/a/index.htm"},
      {"ContextClimbsOut", "/p/a.chm", 8, ""},
      {"Topic", "/p/a.chm::/d/x.htm>main", -1, "/p/a/d/x.htm"},
      {"TopicClimbsOut", "/p/a.chm::/../x.htm", -1, ""},
      {"NoTopic", "/p/a.chm", -1, "/p/a/index.htm"},
      {"Prefixed", "mk:@MSITStore:/p/a.chm::/x.htm", -1, "/p/a/x.htm"},
      {"Percent20", "/p/my%20a.chm::/x.htm", -1, "/p/my a/x.htm"},
      {"UpperExtension", "/p/A.CHM", -1, "/p/A/index.htm"},
      {"PageItself", "/p/Tech.htm", 160, "/p/Tech.htm"},
      {"HtmlPage", "/p/x.html::/ignored.htm", -1, "/p/x.html"},
      {"OtherFileIsFolder", "/p/docs", -1, "/p/docs/index.htm"},
      {"NoFile", "::/x.htm", -1, ""},
      {"Empty", "", 160, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ResolveHelpPage(c.path, c.context, map), c.page);
  }
}

}  // namespace
