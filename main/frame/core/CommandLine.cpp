/*
 * Sorts the arguments in one pass from left to right, with flags that tell whether -0 was met and
 * which of its places are filled. Options fill no place, and unknown ones are skipped. Nothing is
 * reported as an error: without -0, the last path given wins.
 */
#include "frame/core/CommandLine.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

AnsiString Upper(AnsiString s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

// The whole text as a decimal integer, else fallback.
int IntegerOr(const AnsiString& s, int fallback) {
  if (s.empty()) return fallback;
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  // "12x" stops at the x and gives the fallback; the INT limits matter where long is wider than
  // int.
  if (*end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX) return fallback;
  return int(v);
}

bool EndsWith(const AnsiString& s, const AnsiString& tail) {
  // The strict comparison keeps a bare ".qxl" from counting as a project.
  return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

TCommandLine ParseCommandLineArgs(const std::vector<AnsiString>& args, const AnsiString& projectExt) {
  TCommandLine cl;
  bool inGroup = false, groupProject = false, groupText = false;
  for (const AnsiString& arg : args) {
    if (arg.empty()) continue;
    if (arg[0] == '-') {
      AnsiString option = Upper(arg);
      if (option == "-DEBUG") {
        cl.DebugMode = true;
      } else if (option == "-0") {
        cl.AutoMode = true;
        inGroup = true;
        // A repeated -0 reopens both places but keeps the values already stored.
        groupProject = groupText = false;
      }
      continue;
    }
    if (!inGroup) {
      cl.ProjectToOpen = arg;
      cl.ProjectPending = true;
    } else if (!groupProject && EndsWith(arg, projectExt)) {
      cl.ProjectToOpen = arg;
      cl.ProjectPending = true;
      groupProject = true;
    } else if (!groupText) {
      cl.AutoLinkText = arg;
      cl.AutoLinkTextGiven = true;
      groupText = true;
    } else {
      cl.AutoLinkPort = groupProject ? 500 : IntegerOr(arg, 500);
    }
  }
  return cl;
}
