#pragma once
// The help hook, the help viewer calls and the help kit's diagnostics: the
// debug log "HHDebug.txt", the version readings, the folder routines and the
// shell's "open". The pure rules are in frame/core (HelpRules, HelpText,
// HelpLog, HelpVersions).
#include <cstdarg>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "frame/ApplicationHelp.h"
#include "frame/core/HelpRules.h"
#include "frame/core/HelpText.h"
#include "frame/core/HelpVersions.h"

// What the help kit found at its start.
struct THhDiagnostics {
  std::string ModulePath, ModuleDir, ModuleName, RunDir;
  std::vector<std::string> Args;  // the program path first
  bool DebugMode = false;
  std::string DebugDir;  // the folder of the log
  std::string HHVerStr, HHFriendlyVerStr;
  TFileVersion HHVer;
  bool HHInstalled = false;
  std::string IEVerStr, IEFriendlyVerStr;
  TFileVersion IEVer;
  bool IEInstalled = false;
};
extern THhDiagnostics HhDiag;

// Sets HhDiag for the program in moduleDir started with args (argument 0 the
// program's path), loads the viewer when AutoLoadAPI is set, and deletes the
// log of the previous run (writing the header while debugging).
void StartHelpDiagnostics(const std::string& moduleDir, const std::vector<std::string>& args);

// Debug log.
std::string DebugLogPath();
void DebugOut(const char* format, ...) __attribute__((format(printf, 1, 2)));
void DebugOut2(const char* format, ...) __attribute__((format(printf, 1, 2)));  // only while debugging
void ResetDebugFile();
void ShowDebugFile();

// Versions. Files here carry no version record: empty text, zero parts.
std::string GetFileVer(const std::string& file, uint16_t& major, uint16_t& minor, uint16_t& build,
                       uint16_t& subBuild);
std::string GetFileVerStr(const std::string& file);
std::string GetIEVer(uint16_t& major, uint16_t& minor, uint16_t& build, uint16_t& subBuild);
std::string GetHHFriendlyVer();
std::string GetIEFriendlyVer();
int Check_HH_Version(uint16_t major, uint16_t minor, uint16_t build, uint16_t subBuild);
int Check_IE_Version(uint16_t major, uint16_t minor, uint16_t build, uint16_t subBuild);
int Check_WMP_Version(uint16_t major, uint16_t minor, uint16_t build, uint16_t subBuild);

// Folders: the viewer's folder, the temporary folder ("/tmp" when it is missing).
std::string GetWinDir();
std::string GetWinSysDir();
std::string GetWinTempDir();
// Creates and removes a probe file in folder.
bool IsDirWritable(std::string folder);

// Viewer calls; results are THHResult codes.
int HHDisplayTopic(const std::string& helpFile, const std::string& topic, const std::string& window,
                   THostType host);
int HHHelpContext(const std::string& helpFile, int32_t context, const std::string& window, THostType host);
int HHTopic(const std::string& path, THostType host);
int HHContext(const std::string& path, int32_t context, THostType host);
void HHShowError(int result);
void HHCloseAll();
// Opens file (an executable starts detached with params split at blanks);
// a failure is reported and gives false.
bool ShellExec(const std::string& file, const std::string& params);
// "[Error:n] text" of the last system error (errno).
std::string GetLastErrorStr();
void ReportError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Owns the application's help requests while it lives.
class THookHelpSystem {
 public:
  using THelpProcCallback1 = std::function<void(int32_t context)>;
  using THelpProcCallback2 = std::function<void(int32_t context, int32_t x, int32_t y)>;

  THookHelpSystem(const std::string& helpFile, const std::string& window, THostType host);
  ~THookHelpSystem();
  THookHelpSystem(const THookHelpSystem&) = delete;
  THookHelpSystem& operator=(const THookHelpSystem&) = delete;

  // Always true; callHelp true when the command is not one of the hook's.
  bool HelpHook(uint16_t command, int32_t data, bool& callHelp);
  int HelpContext(int32_t context);
  int HelpTopic(const std::string& topic);
  int HelpTopic2(const std::string& helpFile, const std::string& topic, const std::string& window);
  int HelpTopic3(const std::string& path);

  const std::string& HelpFile() const { return helpFile_; }
  int32_t PopupX() const { return popupX_; }
  int32_t PopupY() const { return popupY_; }

  THelpProcCallback1 Callback1;
  THelpProcCallback2 Callback2;

 private:
  THelpEvent previous_;
  std::string helpFile_, window_;
  THostType host_;
  int32_t popupX_ = 0, popupY_ = 0;
};
