#pragma once
// The help kit's debug log "HHDebug.txt": what each line looks like, the
// header written at start while debugging, and where the log lives.
#include <optional>
#include <string>
#include <vector>

inline constexpr const char* kDebugFileName = "HHDebug.txt";

// The line a debug text becomes (without its line end): "-" and "=" become
// 79 of themselves, a text starting with '!', '-' or '=' loses that character
// and gets no time; any other text, the empty one too, is time + three blanks + text.
std::string DebugLine(const std::string& text, const std::string& time);

// Debugging is on when the file "debug.debug" lies beside the program, or when
// an argument (after the program's name) is "/debug" or "-debug" in any case.
bool DebugSwitch(bool debugFileExists, const std::vector<std::string>& args);

// The log's folder: the program's folder when it can be written, else the
// temporary folder.
std::string DebugFolder(const std::string& moduleDir, bool moduleDirWritable, const std::string& tempDir);

// What the header shows.
struct TDebugHeader {
  std::string LogPath, DateTime;
  std::string OsName;  // "Windows NT" or the system's name
  int OsMajor = 0, OsMinor = 0, OsBuild = 0;
  unsigned LocaleId = 0, PrimaryLanguage = 0, SubLanguage = 0;
  std::string DecimalSeparator;
  std::vector<std::string> Args;  // the program path first
  std::string RunDir, ModuleName, ModuleDir;
  bool HHInstalled = false;
  std::string HHVer, HHFriendly;
  bool IEInstalled = false;
  std::string IEVer, IEFriendly;
};
// The header's debug texts in order (each goes through DebugLine).
std::vector<std::string> DebugHeaderTexts(const TDebugHeader& h);
