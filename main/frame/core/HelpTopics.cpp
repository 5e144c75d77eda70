/*
 * Turns a help path and an optional context number into the page to open, working on strings
 * alone, without checking that the page exists. ResolveHelpPage splits the path, finds the folder,
 * picks the topic from the path or the context map, and refuses climbing topics last, once the
 * topic is final.
 */
#include "frame/core/HelpTopics.h"

#include <cstdlib>
#include <sstream>

#include "frame/core/HelpText.h"

namespace {

bool EndsWithI(const std::string& text, const std::string& tail) {
  // The cut-off end is as long as tail, so a match at position 1 means they are equal; the size
  // test keeps substr in range.
  return text.size() >= tail.size() && StrPosI(text.substr(text.size() - tail.size()), tail) == 1;
}

bool ClimbsOut(const std::string& topic) {
  std::stringstream parts(topic);
  // Only a whole ".." part counts: "a/../b" is refused, "a..b/c" passes.
  for (std::string part; std::getline(parts, part, '/');)
    if (part == "..") return true;
  return false;
}

}  // namespace

std::map<int32_t, std::string> ParseContextMap(const std::string& text) {
  std::map<int32_t, std::string> map;
  std::stringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    StripR(line, '\r');
    const size_t eq = line.find('=');
    // A found '=' proves the line isn't empty, so line[0] can be read.
    if (eq == std::string::npos || line[0] == '#') continue;
    std::string number = line.substr(0, eq), topic = line.substr(eq + 1);
    StripLR(number, ' ');
    StripLR(topic, ' ');
    char* end = nullptr;
    const long value = std::strtol(number.c_str(), &end, 10);
    // The empty test is needed because strtol reads "" as 0 with nothing left over; "12x" fails on
    // the leftover.
    if (number.empty() || *end != '\0' || value < INT32_MIN || value > INT32_MAX || topic.empty()) continue;
    map[int32_t(value)] = topic;
  }
  return map;
}

std::string HelpFolder(const std::string& helpFile) {
  if (EndsWithI(helpFile, ".htm") || EndsWithI(helpFile, ".html")) return "";
  if (EndsWithI(helpFile, ".chm")) return helpFile.substr(0, helpFile.size() - 4);
  return helpFile;
}

std::string ResolveHelpPage(const std::string& path, int32_t context, const std::string& contextMap) {
  std::string helpFile, topic, window;
  HHSplitCmdStr(path, helpFile, topic, window);
  DosToUnix(helpFile);
  if (helpFile.empty()) return "";
  const std::string folder = HelpFolder(helpFile);
  // A single page has no topics, so both topic and context are ignored.
  if (folder.empty()) return helpFile;
  if (context >= 0) {
    const auto map = ParseContextMap(contextMap);
    const auto it = map.find(context);
    // A known context replaces the path's topic; an unknown one clears it, which leads to the
    // index page.
    topic = it != map.end() ? it->second : "";
    // Backslashes must be turned before the check below, which splits at '/' only.
    DosToUnix(topic);
  }
  StripL(topic, '/');
  if (topic.empty()) topic = kIndexPage;
  if (ClimbsOut(topic)) return "";
  return folder + "/" + topic;
}
