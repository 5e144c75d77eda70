/*
 * Checks how an argument list becomes debug mode, auto mode, a project to open, and a text and
 * port for automatic linking. Each table row goes through ParseCommandLineArgs with ".qxl" as the
 * project extension, and every result field is compared, so a row also proves what its arguments
 * leave untouched.
 */
#include "frame/core/CommandLine.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char* name;
  std::vector<AnsiString> args;
  bool debug, autoMode;
  const char* project;  // null: none pending
  const char* text;     // null: none given
  int port;
};

TEST(CommandLine, Arguments) {
  // Without "-0" the last path is the project, whatever its extension. After it, only a name
  // ending in exactly ".qxl", with something before it, is one. A port is read after a leading
  // text, but not after project and text: there 700 leaves 500.
  const Case kCases[] = {
      {"Debug", {"-debug"}, true, false, nullptr, nullptr, 500},
      {"DebugUpper", {"-DEBUG"}, true, false, nullptr, nullptr, 500},
      {"UnknownOption", {"-x"}, false, false, nullptr, nullptr, 500},
      {"TextAndPort", {"-0", "10.0.0.5", "700"}, false, true, nullptr, "10.0.0.5", 700},
      {"ProjectTextPort", {"-0", "/p/a.qxl", "10.0.0.5", "700"}, false, true, "/p/a.qxl", "10.0.0.5", 500},
      {"ExtensionCaseMatters", {"-0", "a.QXL"}, false, true, nullptr, "a.QXL", 500},
      {"BareExtensionIsText", {"-0", ".qxl"}, false, true, nullptr, ".qxl", 500},
      {"PortNotANumber", {"-0", "host", "70x"}, false, true, nullptr, "host", 500},
      {"SecondPathWins", {"/p/one.qxl", "/p/two.qxl"}, false, false, "/p/two.qxl", nullptr, 500},
      {"AnyPathWithoutAuto", {"notes.txt"}, false, false, "notes.txt", nullptr, 500},
      {"DebugThenAuto", {"-Debug", "-0", "a.qxl"}, true, true, "a.qxl", nullptr, 500},
      {"EmptyIgnored", {"", "-0", "", "host", "", "600"}, false, true, nullptr, "host", 600},
      {"None", {}, false, false, nullptr, nullptr, 500},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TCommandLine cl = ParseCommandLineArgs(c.args, ".qxl");
    EXPECT_EQ(cl.DebugMode, c.debug);
    EXPECT_EQ(cl.AutoMode, c.autoMode);
    EXPECT_EQ(cl.ProjectPending, c.project != nullptr);
    EXPECT_EQ(cl.ProjectToOpen, c.project ? c.project : "");
    EXPECT_EQ(cl.AutoLinkTextGiven, c.text != nullptr);
    EXPECT_EQ(cl.AutoLinkText, c.text ? c.text : "");
    EXPECT_EQ(cl.AutoLinkPort, c.port);
  }
}

}  // namespace
