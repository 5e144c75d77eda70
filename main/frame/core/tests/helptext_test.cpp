/*
 * Checks how a help file, topic and window are joined into one command string and split apart
 * again, and checks the small text routines one by one. The first test feeds the joined string
 * straight into the split, so the two must agree on separators and tidying. Its wanted parts are
 * built with StrRepCA, StripLR and DosToUnix, which have tests of their own further down; when
 * those fail too, look there first. The text routines edit the string they are given, so each row
 * starts from a fresh copy.
 */
#include "frame/core/HelpText.h"

#include <gtest/gtest.h>

namespace {

struct FormatCase {
  const char *name, *file, *topic, *window;
  TPrefixType prefix;
  const char* path;
};

TEST(HelpText, FormatAndSplitBack) {
  const FormatCase kCases[] = {
      {"Full", "D:\\help\\a.chm", "pages\\intro.htm", "main", ptNone,
       "D:\\help\\a.chm::/pages/intro.htm>main"},
      {"IE3", "D:\\help\\a.chm", "pages\\intro.htm", "main", ptIE3,
       "mk:@MSITStore:D:\\help\\a.chm::/pages/intro.htm>main"},
      {"IE4", "a.chm", "x.htm", "", ptIE4, "ms-its:a.chm::/x.htm"},
      {"FileAlone", "D:\\help\\a.chm", "", "", ptNone, "D:\\help\\a.chm"},
      {"TopicAlone", "", "x.htm", "", ptNone, "/x.htm"},
      {"TopicKeepsSlash", "a.chm", "/x.htm", "", ptNone, "a.chm::/x.htm"},
      {"WindowOnFile", "a.chm", "", "w", ptNone, "a.chm>w"},
      {"Percent20", "my%20help.chm", "%20x%20y.htm", "w%20", ptNone, "my help.chm::/x y.htm>w"},
      {"BlanksStripped", "  a.chm ", " t.htm ", " w ", ptNone, "a.chm::/t.htm>w"},
      {"AllEmpty", "", "", "", ptNone, ""},
      {"AllEmptyPrefix", "", "", "", ptIE3, "mk:@MSITStore:"},
  };
  for (const FormatCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string path = HHFormat(c.file, c.topic, c.window, c.prefix);
    EXPECT_EQ(path, c.path);
    if (*c.file == '\0') continue;  // without "::" a bare topic reads as the help file
    // Splitting gives the tidied parts back, the topic with forward slashes.
    std::string file, topic, window;
    HHSplitCmdStr(path, file, topic, window);
    // The wanted file carries no prefix, so the IE3 and IE4 rows also check that splitting takes
    // the prefix off again.
    std::string wantFile = c.file, wantTopic = c.topic, wantWindow = c.window;
    for (std::string* s : {&wantFile, &wantTopic, &wantWindow}) {
      // Replacing comes before stripping: "w%20" becomes "w " and then "w". In the other order the
      // blank would stay at the end.
      StrRepCA(*s, "%20", " ");
      StripLR(*s, ' ');
    }
    DosToUnix(wantTopic);
    // Joining puts a slash before a bare topic, so "x.htm" comes back as "/x.htm". An empty topic
    // must stay empty, or the FileAlone row would want "/".
    if (!wantTopic.empty() && wantTopic[0] != '/') wantTopic = "/" + wantTopic;
    EXPECT_EQ(file, wantFile);
    EXPECT_EQ(topic, wantTopic);
    EXPECT_EQ(window, wantWindow);
  }
}

struct SplitCase {
  const char *name, *path, *file, *topic, *window;
};

TEST(HelpText, Split) {
  // Only the topic has its backslashes turned; the file keeps them. The window starts after the
  // first '>', so "w>v" stays whole.
  const SplitCase kCases[] = {
      {"ItsPrefix", "ms-its:D:\\help\\a.chm::/x.htm>w", "D:\\help\\a.chm", "/x.htm", "w"},
      {"StorePrefix", "mk:@MSITStore:a.chm::/x.htm", "a.chm", "/x.htm", ""},
      {"PrefixAnyCase", "MS-ITS:a.chm", "a.chm", "", ""},
      {"BackslashTopic", "a.chm::\\d\\x.htm", "a.chm", "/d/x.htm", ""},
      {"FirstWindowMark", "a.chm::/x.htm>w>v", "a.chm", "/x.htm", "w>v"},
      {"Percent20", "my%20a.chm::/x%20y.htm>%20w", "my a.chm", "/x y.htm", "w"},
      {"EmptyParts", "::>", "", "", ""},
      {"Empty", "", "", "", ""},
  };
  for (const SplitCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // The old contents make the rows with empty parts meaningful: a part that is not found must be
    // cleared, not left as it was.
    std::string file = "old", topic = "old", window = "old";
    HHSplitCmdStr(c.path, file, topic, window);
    EXPECT_EQ(file, c.file);
    EXPECT_EQ(topic, c.topic);
    EXPECT_EQ(window, c.window);
  }
}

// One row per routine and input: the text afterwards and the number returned.
struct TextCase {
  const char* name;
  // One signature serves searches and replacements, so the StrRep routines go into the table
  // directly.
  int (*op)(std::string&, const std::string&, const std::string&);
  const char *text, *part, *with, *after;
  int result;
};

// The searches take no replacement text, so these two wrappers drop the third argument to fit
// TextCase::op.
int PosC(std::string& t, const std::string& p, const std::string&) { return StrPosC(t, p); }
int PosI(std::string& t, const std::string& p, const std::string&) { return StrPosI(t, p); }

TEST(HelpText, SearchAndReplace) {
  // Positions count from 1 and 0 means not found: "BC" in "abcABC" is at 5 with case and at 2
  // without. StrRepC and StrRepI return the position of the one replacement, the StrRepCA and
  // StrRepIA forms a count. Matches made by a replacement count too, so "aaaa" shrinks through
  // "aaa" and "aa" to "a" in 3 steps. A replacement that holds the searched part must still come
  // to an end: "a.a" gives "aa.aa" after 2.
  const TextCase kCases[] = {
      {"PosCFound", PosC, "abcABC", "BC", "", "abcABC", 5},
      {"PosCAbsent", PosC, "abc", "x", "", "abc", 0},
      {"PosCEmptyPart", PosC, "abc", "", "", "abc", 0},
      {"PosIFound", PosI, "abcABC", "BC", "", "abcABC", 2},
      {"RepCFirstOnly", StrRepC, "a%20b%20", "%20", " ", "a b%20", 2},
      {"RepCAbsent", StrRepC, "ab", "x", "y", "ab", 0},
      {"RepIAnyCase", StrRepI, "xYz", "y", "-", "x-z", 2},
      {"RepCACount", StrRepCA, "a%20b%20c", "%20", " ", "a b c", 2},
      {"RepCANone", StrRepCA, "abc", "%20", " ", "abc", 0},
      {"RepCAMadeAnew", StrRepCA, "aaaa", "aa", "a", "a", 3},
      {"RepCAHoldsPart", StrRepCA, "a.a", "a", "aa", "aa.aa", 2},
      {"RepIACount", StrRepIA, "AbaB", "b", "", "Aa", 2},
      {"RepIAHoldsPart", StrRepIA, "x", "X", "xx", "xx", 1},
  };
  for (const TextCase& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string text = c.text;
    EXPECT_EQ(c.op(text, c.part, c.with), c.result);
    EXPECT_EQ(text, c.after);
  }
}

TEST(HelpText, SmallRoutines) {
  struct StripCase {
    const char* name;
    void (*op)(std::string&, char);
    const char *text, *after;
  };
  const StripCase kStrips[] = {
      {"L", StripL, "  a b  ", "a b  "},
      {"R", StripR, "  a b  ", "  a b"},
      {"LR", StripLR, "  a b  ", "a b"},
      {"AllOfIt", StripLR, "   ", ""},
      {"Empty", StripL, "", ""},
      {"OtherChar", StripR, "x//", "x"},
      {"NoneToStrip", StripLR, "ab", "ab"},
  };
  for (const StripCase& c : kStrips) {
    SCOPED_TRACE(c.name);
    std::string text = c.text;
    // The row's name selects the character to strip, so renaming "OtherChar" would make that row
    // strip blanks and fail. The std::string makes this a comparison of contents, not of pointers.
    c.op(text, c.name == std::string("OtherChar") ? '/' : ' ');
    EXPECT_EQ(text, c.after);
  }
  std::string dos = "a\\b\\\\c";
  DosToUnix(dos);
  EXPECT_EQ(dos, "a/b//c");
  EXPECT_EQ(MkStr('-', 0), "");
  // A negative length counts as zero and gives an empty string.
  EXPECT_EQ(MkStr('-', -3), "");
  EXPECT_EQ(MkStr('=', 3), "===");
  EXPECT_EQ(BoolToYN(true), "YES");
  EXPECT_EQ(BoolToYN(false), "NO");
}

}  // namespace
