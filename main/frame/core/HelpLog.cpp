/*
 * Builds the debug log's texts and decides whether and where to log, from values the caller has
 * already gathered; no file is opened here. DebugHeaderTexts returns raw texts whose first
 * character is a mark, and these need DebugLine to remove the mark and draw the rules.
 */
#include "frame/core/HelpLog.h"

#include <cstdio>

#include "frame/core/HelpText.h"

namespace {

constexpr int kRuleLength = 80;

std::string Hex4(unsigned value) {
  char text[16];
  // The mask keeps the low 16 bits, so 0x10409 prints as 0x0409.
  std::snprintf(text, sizeof text, "\t0x%04X", value & 0xFFFFu);
  return text;
}

}  // namespace

std::string DebugLine(const std::string& text, const std::string& time) {
  std::string line = text;
  // The rule is built one character too long because the next step cuts its first character off
  // like any other mark: 80 become 79.
  if (line == "-" || line == "=") line = MkStr(line[0], kRuleLength);
  if (!line.empty() && (line[0] == '!' || line[0] == '-' || line[0] == '=')) return line.substr(1);
  return time + "   " + line;
}

bool DebugSwitch(bool debugFileExists, const std::vector<std::string>& args) {
  if (debugFileExists) return true;
  // With the length fixed at 6, a match at position 1 means the whole argument is the switch;
  // "/debugger" doesn't count.
  for (const std::string& arg : args)
    if (arg.size() == 6 && (StrPosI(arg, "/debug") == 1 || StrPosI(arg, "-debug") == 1)) return true;
  return false;
}

std::string DebugFolder(const std::string& moduleDir, bool moduleDirWritable, const std::string& tempDir) {
  return moduleDirWritable ? moduleDir : tempDir;
}

std::vector<std::string> DebugHeaderTexts(const TDebugHeader& h) {
  std::string params;
  // The program path at index 0 is left out: {"p", "a", "b"} gives "a | b".
  for (size_t i = 1; i < h.Args.size(); ++i) params += (i > 1 ? " | " : "") + h.Args[i];
  char os[160];
  // A very long system name is cut to fit the buffer, which can also lose the version numbers
  // behind it.
  std::snprintf(os, sizeof os, "!Operating System:      \t%s %d.%d.%d", h.OsName.c_str(), h.OsMajor,
                h.OsMinor, h.OsBuild);
  return {
      "!Filename:             \t" + h.LogPath,
      "!Date:                 \t" + h.DateTime,
      os,
      "!SysLocale.DefaultLCID: " + Hex4(h.LocaleId),
      "!SysLocale.PriLangID:   " + Hex4(h.PrimaryLanguage),
      "!SysLocale.SubLangID:   " + Hex4(h.SubLanguage),
      "!DecimalSeparator:      \t" + h.DecimalSeparator,
      "-",
      "!EXE Path =          \t" + (h.Args.empty() ? std::string() : h.Args[0]),
      "!Cmdline Param(s) =  \t" + params,
      "!_RunDir =           \t" + h.RunDir,
      "!_ModuleName =       \t" + h.ModuleName,
      "!_ModuleDir =        \t" + h.ModuleDir,
      "-",
      "!_hhInstalled =      \t" + BoolToYN(h.HHInstalled),
      "!_hhVerStr =         \t" + h.HHVer,
      "!_hhFriendlyVerStr = \t" + h.HHFriendly,
      "-",
      "!_ieInstalled =      \t" + BoolToYN(h.IEInstalled),
      "!_ieVerStr =         \t" + h.IEVer,
      "!_ieFriendlyVerStr = \t" + h.IEFriendly,
      "=",
  };
}
