#pragma once
// The help kit's text routines and the help path of a compiled help file:
// help file "::/" topic ">" window, optionally behind a browser prefix.
// Positions are 1-based with 0 for "not found", as the help routines use them.
#include <string>

// Prefix put before a help path.
enum TPrefixType { ptNone = 0, ptIE3 = 1, ptIE4 = 2 };

int StrPosC(const std::string& text, const std::string& part);  // case-sensitive
int StrPosI(const std::string& text, const std::string& part);  // ignoring ASCII case
// Replace the first occurrence; returns its position, 0 when none.
int StrRepC(std::string& text, const std::string& part, const std::string& replacement);
int StrRepI(std::string& text, const std::string& part, const std::string& replacement);
// Replace occurrences one after the other until none is left; returns how many.
// A replacement that holds the part itself replaces each occurrence once.
int StrRepCA(std::string& text, const std::string& part, const std::string& replacement);
int StrRepIA(std::string& text, const std::string& part, const std::string& replacement);
void DosToUnix(std::string& text);  // every '\' becomes '/'
void StripL(std::string& text, char c);
void StripR(std::string& text, char c);
void StripLR(std::string& text, char c);
std::string MkStr(char c, int count);  // empty for a count of 0 or less
std::string BoolToYN(bool value);      // "YES" or "NO"

// help file "::" "/" topic ">" window behind the prefix; "%20" become blanks.
std::string HHFormat(std::string helpFile, std::string topic, std::string window, TPrefixType prefix);
// The inverse of HHFormat; a prefix ending in "its:" or "store:" is dropped.
void HHSplitCmdStr(std::string path, std::string& helpFile, std::string& topic, std::string& window);
