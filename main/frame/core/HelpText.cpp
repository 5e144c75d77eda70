/*
 * Searches, replaces and trims strings for the help code, and joins or splits help paths with
 * those routines. Find is the base of all searching and replacing, and its 1-based result explains
 * the at - 1 wherever a position goes back into std::string. HHFormat cleans its parts before
 * joining them; HHSplitCmdStr cuts a path from its right end inwards.
 */
#include "frame/core/HelpText.h"

#include <cctype>

namespace {

std::string Upper(std::string s) {
  // The unsigned cast is needed because std::toupper is undefined for negative char values.
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Position (1-based) of part in text searched from 0-based index from; 0 when absent.
int Find(const std::string& text, const std::string& part, bool ignoreCase, size_t from = 0) {
  // An empty part counts as absent; std::string would find it everywhere, and ReplaceAll would not
  // end.
  if (part.empty()) return 0;
  // Upper changes no lengths, so a position found in the upper-case copy also holds in the
  // original text.
  const size_t at = ignoreCase ? Upper(text).find(Upper(part), from) : text.find(part, from);
  return at == std::string::npos ? 0 : int(at) + 1;
}

int Replace(std::string& text, const std::string& part, const std::string& replacement, bool ignoreCase) {
  const int at = Find(text, part, ignoreCase);
  if (at != 0) text.replace(size_t(at - 1), part.size(), replacement);
  return at;
}

// Each search starts again at the front, so a part that a replacement makes
// anew is replaced too; a replacement that holds the part itself would never
// end that way, and then the search goes on after the replacement instead.
int ReplaceAll(std::string& text, const std::string& part, const std::string& replacement, bool ignoreCase) {
  // Replacing "a" by "aa" in "aba" feeds itself, so the search moves on and gives "aabaa" with
  // count 2. Replacing "ab" by "b" in "aaab" starts over each time and gives "b" with count 3.
  const bool feedsItself = Find(replacement, part, ignoreCase) != 0;
  int count = 0;
  size_t from = 0;
  for (int at; (at = Find(text, part, ignoreCase, from)) != 0; ++count) {
    text.replace(size_t(at - 1), part.size(), replacement);
    if (feedsItself) from = size_t(at - 1) + replacement.size();
  }
  return count;
}

void Tidy(std::string& text) {
  // Decoding comes before trimming so that an encoded blank at either end is stripped too.
  StrRepCA(text, "%20", " ");
  StripLR(text, ' ');
}

// The text after the first occurrence of part (case-insensitive); false when absent.
bool After(const std::string& text, const std::string& part, std::string& rest) {
  const int at = StrPosI(text, part);
  if (at == 0) return false;
  // For "mk:@MSITStore:a.chm" and "store:", at is 9 and the rest starts at index 8 + 6 = 14,
  // giving "a.chm".
  rest = text.substr(size_t(at - 1) + part.size());
  return true;
}

}  // namespace

int StrPosC(const std::string& text, const std::string& part) { return Find(text, part, false); }
int StrPosI(const std::string& text, const std::string& part) { return Find(text, part, true); }

int StrRepC(std::string& text, const std::string& part, const std::string& replacement) {
  return Replace(text, part, replacement, false);
}
int StrRepI(std::string& text, const std::string& part, const std::string& replacement) {
  return Replace(text, part, replacement, true);
}
int StrRepCA(std::string& text, const std::string& part, const std::string& replacement) {
  return ReplaceAll(text, part, replacement, false);
}
int StrRepIA(std::string& text, const std::string& part, const std::string& replacement) {
  return ReplaceAll(text, part, replacement, true);
}

void DosToUnix(std::string& text) {
  for (char& c : text)
    if (c == '\\') c = '/';
}

// A text made only of c finds no other character, and erasing up to npos then empties it.
void StripL(std::string& text, char c) { text.erase(0, text.find_first_not_of(c)); }

void StripR(std::string& text, char c) {
  const size_t last = text.find_last_not_of(c);
  text.erase(last == std::string::npos ? 0 : last + 1);
}

void StripLR(std::string& text, char c) {
  StripR(text, c);
  StripL(text, c);
}

std::string MkStr(char c, int count) { return count > 0 ? std::string(size_t(count), c) : std::string(); }

std::string BoolToYN(bool value) { return value ? "YES" : "NO"; }

std::string HHFormat(std::string helpFile, std::string topic, std::string window, TPrefixType prefix) {
  Tidy(helpFile);
  Tidy(topic);
  Tidy(window);
  std::string path = helpFile;
  if (!topic.empty()) {
    DosToUnix(topic);
    // "a.chm", "b\c.htm", "main" and ptIE4 join to "ms-its:a.chm::/b/c.htm>main". A topic without
    // a help file keeps just its leading slash.
    if (topic[0] != '/') topic = "/" + topic;
    path = helpFile.empty() ? topic : helpFile + "::" + topic;
  }
  if (!window.empty()) path += ">" + window;
  switch (prefix) {
    case ptIE3:
      return "mk:@MSITStore:" + path;
    case ptIE4:
      return "ms-its:" + path;
    case ptNone:
      break;
  }
  return path;
}

// path is taken by value, so clearing the outputs first does no harm even when the caller passes
// one of them as path.
void HHSplitCmdStr(std::string path, std::string& helpFile, std::string& topic, std::string& window) {
  helpFile.clear();
  topic.clear();
  window.clear();
  StrRepCA(path, "%20", " ");
  if (const int at = StrPosC(path, ">"); at != 0) {
    // at is 1-based, so used as an index it already points just behind the '>'. The window is cut
    // off first, or it would end up in the topic.
    window = path.substr(size_t(at));
    path.erase(size_t(at - 1));
  }
  if (const int at = StrPosC(path, "::"); at != 0) {
    // In "a.chm::/b.htm" at is 6; index 7 skips both colons, and erasing from index 5 leaves
    // "a.chm".
    topic = path.substr(size_t(at + 1));
    DosToUnix(topic);
    path.erase(size_t(at - 1));
  }
  // The search ignores case and isn't tied to the start, so "ms-its:" and "mk:@MSITStore:" are
  // both dropped without being listed in full.
  if (!After(path, "its:", helpFile) && !After(path, "store:", helpFile)) helpFile = path;
  StripLR(helpFile, ' ');
  StripLR(topic, ' ');
  StripLR(window, ' ');
}
