#pragma once
// Where a help path leads on this platform. A compiled help file "name.chm"
// is a folder "name" of HTML pages beside it; a help file ending in ".htm" or
// ".html" is the page itself. A topic "/a/b.htm" is that page of the folder;
// a context number is looked up in the folder's "context.map" ("number=topic"
// lines), and a number it does not name, like a path without a topic, opens
// "index.htm".
#include <cstdint>
#include <map>
#include <string>

inline constexpr const char* kContextMapName = "context.map";
inline constexpr const char* kIndexPage = "index.htm";

// "number=topic" lines; blanks around both, '#' comment lines, empty lines and
// lines without a number are skipped; a later line of a number wins.
std::map<int32_t, std::string> ParseContextMap(const std::string& text);

// The folder of a help file's pages ("" for a single page).
std::string HelpFolder(const std::string& helpFile);

// The page to open for a help path (HHFormat's form, any prefix); context < 0:
// the path's own topic. contextMap is the folder's map text. Empty when the
// path names no help file. A topic that climbs out of the folder ("..") is
// refused (empty).
std::string ResolveHelpPage(const std::string& path, int32_t context, const std::string& contextMap);
