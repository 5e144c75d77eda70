/*
 * Checks the debug log's text: how a line is formed, what switches logging on, which folder is
 * used, and the header block. DebugHeaderTexts returns raw texts whose first character steers
 * DebugLine, so the header test runs both in sequence and compares the finished lines.
 */
#include "frame/core/HelpLog.h"

#include <gtest/gtest.h>

namespace {

TEST(HelpLog, Lines) {
  struct Case {
    const char *name, *text;
    std::string line;
  };
  // A lone "-" or "=" becomes a rule of 79 characters. A leading "!" or "-" before text is dropped
  // along with the time stamp; other texts, even an empty one, get the time and three spaces.
  const Case kCases[] = {
      {"Dashes", "-", std::string(79, '-')},
      {"Equals", "=", std::string(79, '=')},
      {"Bang", "!x", "x"},
      {"BangAlone", "!", ""},
      {"DashText", "-ab", "ab"},
      {"Empty", "", "12:34   "},
      {"Plain", "ShowContext(\"a\", 0)", "12:34   ShowContext(\"a\", 0)"},
      {"BangInside", "a!b", "12:34   a!b"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DebugLine(c.text, "12:34"), c.line);
  }
}

TEST(HelpLog, Switch) {
  struct Case {
    const char* name;
    bool file;
    std::vector<std::string> args;
    bool on;
  };
  // The file alone is enough. Otherwise an argument must be the whole word after "-" or "/", in
  // any letter case.
  const Case kCases[] = {
      {"Nothing", false, {}, false},
      {"File", true, {}, true},
      {"DashLower", false, {"a.qxl", "-debug"}, true},
      {"DashUpper", false, {"-DEBUG"}, true},
      {"Slash", false, {"/debug"}, true},
      {"SlashMixed", false, {"/DeBuG"}, true},
      {"Longer", false, {"-debugx"}, false},
      {"Shorter", false, {"-debu"}, false},
      {"Inside", false, {"x-debug"}, false},
      {"OtherOption", false, {"-0"}, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DebugSwitch(c.file, c.args), c.on);
  }
  EXPECT_EQ(DebugFolder("/p", true, "/tmp"), "/p");
  EXPECT_EQ(DebugFolder("/p", false, "/tmp"), "/tmp");
}

TEST(HelpLog, Header) {
  TDebugHeader h;
  h.LogPath = "/p/HHDebug.txt";
  h.DateTime = "2026-12-12 10:00:00";
  h.OsName = "Linux";
  h.OsMajor = 6;
  h.OsMinor = 1;
  h.OsBuild = 2;
  // The language parts agree with this id: sublanguage 2 shifted left by 10 bits is 0x800, plus
  // primary language 4.
  h.LocaleId = 0x804;
  h.PrimaryLanguage = 4;
  h.SubLanguage = 2;
  h.DecimalSeparator = ".";
  h.Args = {"/p/Quillon", "-debug", "a.qxl"};
  h.RunDir = h.ModuleDir = "/p";
  h.ModuleName = "Quillon";
  h.HHInstalled = true;
  h.HHVer = "6.4.2.0";
  h.HHFriendly = "> 1.33";
  std::vector<std::string> lines;
  // The stamp "T" would show at the start of a line whose text lacks a prefix, so the comparisons
  // below also prove these lines carry no time.
  for (const std::string& text : DebugHeaderTexts(h)) lines.push_back(DebugLine(text, "T"));
  ASSERT_EQ(lines.size(), 22u);
  EXPECT_EQ(lines[0], "Filename:             \t/p/HHDebug.txt");
  EXPECT_EQ(lines[2], "Operating System:      \tLinux 6.1.2");
  EXPECT_EQ(lines[3], "SysLocale.DefaultLCID: \t0x0804");
  EXPECT_EQ(lines[5], "SysLocale.SubLangID:   \t0x0002");
  EXPECT_EQ(lines[7], std::string(79, '-'));
  EXPECT_EQ(lines[8], "EXE Path =          \t/p/Quillon");
  // The first argument is the program's path and has its own line above; only the rest are joined
  // with " | ".
  EXPECT_EQ(lines[9], "Cmdline Param(s) =  \t-debug | a.qxl");
  EXPECT_EQ(lines[14], "_hhInstalled =      \tYES");
  EXPECT_EQ(lines[16], "_hhFriendlyVerStr = \t> 1.33");
  // Nothing was set for these two lines, so they show the defaults of TDebugHeader.
  EXPECT_EQ(lines[18], "_ieInstalled =      \tNO");
  EXPECT_EQ(lines[19], "_ieVerStr =         \t");
  EXPECT_EQ(lines[21], std::string(79, '='));
}

}  // namespace
