/*
 * Carries help requests from the application to the viewer and keeps the kit's diagnostics and
 * log. StartHelpDiagnostics fills the global HhDiag, which the log, the version checks and the
 * viewer calls read afterwards, so it has to run first. A request caught by THookHelpSystem goes
 * through HHHelpContext or HHDisplayTopic, which build a path, to ShowThrough, which plans the
 * call and uses either HtmlHelp or ShellExec. Result codes travel back the same way, and
 * HHShowError turns those other than hhDone into a warning.
 */
#include "frame/Hh_funcs.h"

#include <sys/utsname.h>

#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QUrl>
#include <cerrno>
#include <cstdio>

#include "frame/Hh.h"
#include "frame/core/HelpLog.h"
#include "widgets/PlainMessage.h"

THhDiagnostics HhDiag;

namespace {

QString Local(const std::string& s) { return QString::fromLocal8Bit(s.c_str()); }

// Formats in two passes: the first only measures, the second writes. Measuring uses up an argument
// list, hence the copy. The extra byte holds the terminator and is cut off again; an empty or
// failed format gives "".
std::string VFormat(const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  const int size = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (size <= 0) return "";
  std::string text(size_t(size) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), format, args);
  text.resize(size_t(size));
  return text;
}

void WriteDebugText(const std::string& text) {
  const std::string time =
      QLocale::system().toString(QTime::currentTime(), QLocale::ShortFormat).toStdString();
  QFile log(Local(DebugLogPath()));
  // A log that cannot be opened drops the line silently, so logging does not disturb the help call
  // that caused it.
  if (!log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) return;
  log.write((DebugLine(text, time) + "\n").c_str());
  log.close();
}

// The viewer's own version: the running Qt's, when the opener is there.
void ReadViewerVersion() {
  HhDiag.HHVer = {};
  HhDiag.HHVerStr.clear();
  if (!GetPathToHHCtrlOCX().empty()) {
    // A Qt version "6.5.3" becomes {6, 5, 3, 0}; a missing part counts as 0.
    const QStringList parts = QString(qVersion()).split('.');
    HhDiag.HHVer = {uint16_t(parts.value(0).toUInt()), uint16_t(parts.value(1).toUInt()),
                    uint16_t(parts.value(2).toUInt()), 0};
    HhDiag.HHVerStr = VersionText(HhDiag.HHVer);
  }
  HhDiag.HHInstalled = !HhDiag.HHVerStr.empty();
  // GetHHFriendlyVer reads HHVerStr and HHVer from HhDiag, so both must be set by now.
  HhDiag.HHFriendlyVerStr = GetHHFriendlyVer();
}

TDebugHeader Header() {
  TDebugHeader h;
  h.LogPath = DebugLogPath();
  h.DateTime = QDateTime::currentDateTime().toString(Qt::ISODate).toStdString();
  utsname os{};
  if (uname(&os) == 0) {
    h.OsName = os.sysname;
    // Reading stops at the first character that does not fit: "5.15.0-91-generic" gives 5, 15 and
    // 0.
    std::sscanf(os.release, "%d.%d.%d", &h.OsMajor, &h.OsMinor, &h.OsBuild);
  }
  const QLocale locale = QLocale::system();
  // These are Qt's own enum numbers for language and territory, not the system's locale codes.
  h.LocaleId = unsigned(locale.language());
  h.PrimaryLanguage = unsigned(locale.language());
  h.SubLanguage = unsigned(locale.territory());
  h.DecimalSeparator = locale.decimalPoint().toStdString();
  h.Args = HhDiag.Args;
  h.RunDir = HhDiag.RunDir;
  h.ModuleName = HhDiag.ModuleName;
  h.ModuleDir = HhDiag.ModuleDir;
  h.HHInstalled = HhDiag.HHInstalled;
  h.HHVer = HhDiag.HHVerStr;
  h.HHFriendly = HhDiag.HHFriendlyVerStr;
  h.IEInstalled = HhDiag.IEInstalled;
  h.IEVer = HhDiag.IEVerStr;
  h.IEFriendly = HhDiag.IEFriendlyVerStr;
  return h;
}

// A negative context asks for the topic in path, any other for that context's page. PlanViewerCall
// decides whether and how to show it; the code returned is the plan's, and nothing is started
// unless that is hhDone.
int ShowThrough(const std::string& path, int32_t context, THostType host) {
  const std::string winDir = GetWinDir();
  const std::string program = winDir + (host == htKeyHHexe ? "/KeyHH.EXE" : "/HH.EXE");
  const TViewerCall call =
      PlanViewerCall(HhDiag.HHInstalled, host, path, context, winDir, QFileInfo::exists(Local(program)));
  if (call.Result == hhDone) {
    if (call.UseApi)
      HtmlHelp(nullptr, path, context < 0 ? HH_DISPLAY_TOPIC : HH_HELP_CONTEXT, context < 0 ? 0 : context);
    else
      ShellExec(call.Program, call.Params);
  }
  DebugOut2("  returned - %d", call.Result);
  return call.Result;
}

}  // namespace

void StartHelpDiagnostics(const std::string& moduleDir, const std::vector<std::string>& args) {
  HhDiag = {};
  HhDiag.Args = args;
  const std::string program = args.empty() ? std::string() : args[0];
  HhDiag.ModuleDir = moduleDir;
  HhDiag.ModuleName = QFileInfo(Local(program)).fileName().toStdString();
  HhDiag.ModulePath = moduleDir + "/" + HhDiag.ModuleName;
  HhDiag.RunDir = QFileInfo(Local(program)).absolutePath().toStdString();
  // The log folder and the debug mode are settled before anything below can write to the log.
  HhDiag.DebugDir = DebugFolder(moduleDir, IsDirWritable(moduleDir), GetWinTempDir());
  // The parameters leave out the program path; with no arguments at all the range is empty.
  const std::vector<std::string> params(args.size() > 1 ? args.begin() + 1 : args.end(), args.end());
  HhDiag.DebugMode = DebugSwitch(QFileInfo::exists(Local(moduleDir + "/debug.debug")), params);
  if (AutoLoadAPI) LoadHtmlHelp();
  ReadViewerVersion();
  HhDiag.IEVerStr =
      GetIEVer(HhDiag.IEVer.Major, HhDiag.IEVer.Minor, HhDiag.IEVer.Build, HhDiag.IEVer.SubBuild);
  HhDiag.IEInstalled = !HhDiag.IEVerStr.empty();
  HhDiag.IEFriendlyVerStr = GetIEFriendlyVer();
  // Comes last because the log's header copies the fields filled above.
  ResetDebugFile();
}

std::string DebugLogPath() { return HhDiag.DebugDir + "/" + kDebugFileName; }

// Writes whatever the debug mode is; DebugOut2 is the one that checks it.
void DebugOut(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = VFormat(format, args);
  va_end(args);
  WriteDebugText(text);
}

void DebugOut2(const char* format, ...) {
  // Tested before formatting, so a call costs almost nothing while debugging is off.
  if (!HhDiag.DebugMode) return;
  va_list args;
  va_start(args, format);
  const std::string text = VFormat(format, args);
  va_end(args);
  WriteDebugText(text);
}

void ResetDebugFile() {
  // Before StartHelpDiagnostics has run the folder is empty, and the log path would point into the
  // root directory.
  if (HhDiag.DebugDir.empty()) return;
  // The old log is removed even when debugging is off, so none is left from an earlier run.
  QFile::remove(Local(DebugLogPath()));
  if (!HhDiag.DebugMode) return;
  for (const std::string& text : DebugHeaderTexts(Header())) WriteDebugText(text);
}

void ShowDebugFile() {
  if (QFileInfo::exists(Local(DebugLogPath()))) {
    ShellExec(DebugLogPath(), "");
    return;
  }
  ShowPlainMessage("File not found\n" + DebugLogPath() +
                   "\nDebug Enabled = " + (HhDiag.DebugMode ? "1" : "0"));
}

std::string GetFileVer(const std::string&, uint16_t& major, uint16_t& minor, uint16_t& build,
                       uint16_t& subBuild) {
  major = minor = build = subBuild = 0;
  return "";
}

std::string GetFileVerStr(const std::string& file) {
  uint16_t a, b, c, d;
  return GetFileVer(file, a, b, c, d);
}

// GetFileVer gives no text for any file here, so the result is empty with zero parts, and
// IEInstalled stays false.
std::string GetIEVer(uint16_t& major, uint16_t& minor, uint16_t& build, uint16_t& subBuild) {
  const std::string text = GetFileVer(GetWinSysDir() + "/Shdocvw.dll", major, minor, build, subBuild);
  if (text.empty()) return text;
  const TFileVersion v = AdjustIEVersion({major, minor, build, subBuild});
  major = v.Major, minor = v.Minor, build = v.Build, subBuild = v.SubBuild;
  return VersionText(v);
}

std::string GetHHFriendlyVer() { return HHFriendlyVer(HhDiag.HHVerStr, HhDiag.HHVer); }

std::string GetIEFriendlyVer() {
  TFileVersion v;
  const std::string text = GetIEVer(v.Major, v.Minor, v.Build, v.SubBuild);
  return IEFriendlyVer(text, v);
}

// Gives -1 when the viewer has no version text, otherwise what VerCompare makes of the two
// versions.
int Check_HH_Version(uint16_t major, uint16_t minor, uint16_t build, uint16_t subBuild) {
  if (HhDiag.HHVerStr.empty()) return -1;
  return VerCompare(HhDiag.HHVer, {major, minor, build, subBuild});
}

int Check_IE_Version(uint16_t major, uint16_t minor, uint16_t build, uint16_t subBuild) {
  TFileVersion v;
  if (GetIEVer(v.Major, v.Minor, v.Build, v.SubBuild).empty()) return -1;
  return VerCompare(v, {major, minor, build, subBuild});
}

int Check_WMP_Version(uint16_t major, uint16_t minor, uint16_t build, uint16_t subBuild) {
  if (major < 6) return -1;
  TFileVersion v;
  // Major 6 looks at msdxm.ocx, 7 and above at wmp.ocx; lower numbers have already returned -1.
  const std::string file = GetWinSysDir() + (major == 6 ? "/msdxm.ocx" : "/wmp.ocx");
  if (GetFileVer(file, v.Major, v.Minor, v.Build, v.SubBuild).empty()) return -1;
  return VerCompare(v, {major, minor, build, subBuild});
}

// The folder holding the opener: "/usr/bin/xdg-open" gives "/usr/bin". Empty when there is no
// opener.
std::string GetWinDir() {
  const std::string opener = GetPathToHHCtrlOCX();
  return opener.empty() ? std::string() : QFileInfo(Local(opener)).absolutePath().toStdString();
}

std::string GetWinSysDir() { return GetWinDir(); }

std::string GetWinTempDir() {
  std::string dir = QDir::tempPath().toLocal8Bit().toStdString();
  if (!QFileInfo(Local(dir)).isDir()) return "/tmp";
  StripR(dir, '/');
  return dir;
}

// Tries a real write, since permission bits alone would not reveal a read-only mount. The folder
// is taken by value because its end is stripped.
bool IsDirWritable(std::string folder) {
  StripR(folder, '/');
  QFile probe(Local(folder + "/$_Temp_$.$$$"));
  if (!probe.open(QIODevice::WriteOnly)) return false;
  probe.close();
  probe.remove();
  return true;
}

int HHDisplayTopic(const std::string& helpFile, const std::string& topic, const std::string& window,
                   THostType host) {
  DebugOut2("HHHelpContext(\"%s\", %s, \"%s\", %d)", helpFile.c_str(), topic.c_str(), window.c_str(),
            int(host));
  // Only the htHHexe host gets the ptIE3 prefix; the others take the path without one.
  return HHTopic(HHFormat(helpFile, topic, window, host == htHHexe ? ptIE3 : ptNone), host);
}

int HHHelpContext(const std::string& helpFile, int32_t context, const std::string& window, THostType host) {
  DebugOut2("HHHelpContext(\"%s\", %d, \"%s\", %d)", helpFile.c_str(), context, window.c_str(), int(host));
  return HHContext(HHFormat(helpFile, "", window, host == htHHexe ? ptIE3 : ptNone), context, host);
}

int HHTopic(const std::string& path, THostType host) {
  DebugOut2("ShowTopic(\"%s\", %d)", path.c_str(), int(host));
  return ShowThrough(path, -1, host);
}

int HHContext(const std::string& path, int32_t context, THostType host) {
  DebugOut2("ShowContext(\"%s\", %d)", path.c_str(), int(host));
  // A negative context becomes 0, as ShowThrough would read it as a topic request.
  return ShowThrough(path, context < 0 ? 0 : context, host);
}

void HHShowError(int result) {
  if (result == hhDone) return;
  const std::string text = HHErrorText(result);
  DebugOut2("HHShowError(%d), \"%s\"", result, text.c_str());
  ShowWarningMessage(text);
}

void HHCloseAll() { HtmlHelp(nullptr, "", HH_CLOSE_ALL, 0); }

// Executable files start as their own process, and other existing paths, folders included, go to
// the desktop's opener. Quotes in params do not hold words together: "a b" in quotes still becomes
// two arguments.
bool ShellExec(const std::string& file, const std::string& params) {
  const QString name = Local(file);
  const QFileInfo info(name);
  bool done = false;
  // The reason is inferred from the branch taken: ENOENT when nothing exists at the path, EACCES
  // when something does but would not start or open.
  int error = ENOENT;
  if (info.isFile() && info.isExecutable()) {
    qint64 pid = 0;
    done = QProcess::startDetached(name, Local(params).split(' ', Qt::SkipEmptyParts), QString(), &pid);
    error = EACCES;
  } else if (info.exists()) {
    done = QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
    error = EACCES;
  }
  if (done) return true;
  errno = error;
  ReportError("Function ShellExecute(%s)\nReturned: %s", (file + ", " + params).c_str(),
              ErrnoErrorText(error).c_str());
  return false;
}

std::string GetLastErrorStr() { return ErrnoErrorText(errno); }

void ReportError(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = VFormat(format, args);
  va_end(args);
  ShowWarningMessage(text);
  // The text goes in as an argument, so a percent sign in it is not read as a format.
  DebugOut2("%s", text.c_str());
}

// Saves the current handler before installing its own. The handler captures this, so the object
// must stay where it is, which the deleted copying ensures.
THookHelpSystem::THookHelpSystem(const std::string& helpFile, const std::string& window, THostType host)
    : previous_(ApplicationHelp.OnHelp), helpFile_(helpFile), window_(window), host_(host) {
  ApplicationHelp.OnHelp = [this](uint16_t command, int32_t data, bool& callHelp) {
    return HelpHook(command, data, callHelp);
  };
  DebugOut2("THookHelpSystem.Create(\"%s\",\"%s\", %d)", helpFile.c_str(), window.c_str(), int(host));
}

THookHelpSystem::~THookHelpSystem() {
  if (host_ == htHHAPI) HHCloseAll();
  // Puts back the saved handler without looking at the current one, so hooks must end in the
  // reverse order of their making; an older one destroyed late would cut off a newer one.
  ApplicationHelp.OnHelp = previous_;
  DebugOut2("THookHelpSystem.Destroy");
}

// Context and popup requests go to the matching callback when one is set, otherwise to the viewer
// through HelpContext, where the popup position plays no part.
bool THookHelpSystem::HelpHook(uint16_t command, int32_t data, bool& callHelp) {
  DebugOut2("THookHelpSystem.HelpHook(%s, %d)", HelpCommandText(command).c_str(), data);
  callHelp = false;
  switch (HookActionFor(command)) {
    case THookAction::ShowContext:
      if (Callback1)
        Callback1(data);
      else
        HelpContext(data);
      break;
    case THookAction::ShowPopup:
      if (Callback2)
        Callback2(data, popupX_, popupY_);
      else
        HelpContext(data);
      break;
    case THookAction::SetPopupPos:
      // Only remembers the position, which a later ShowPopup hands to Callback2; until then it is
      // 0, 0.
      UnpackPopupPos(uint32_t(data), popupX_, popupY_);
      break;
    case THookAction::PassOn:
      callHelp = true;
      break;
  }
  return true;
}

// Shows a failure to the user as well as returning its code, as HelpTopic does.
int THookHelpSystem::HelpContext(int32_t context) {
  const int result = HHHelpContext(helpFile_, context, window_, host_);
  HHShowError(result);
  return result;
}

int THookHelpSystem::HelpTopic(const std::string& topic) {
  const int result = HHDisplayTopic(helpFile_, topic, window_, host_);
  HHShowError(result);
  return result;
}

// Takes its own file and window in place of the hook's but keeps the host. A failure is only
// returned, so the caller must pass the code to HHShowError if the user should see it; HelpTopic3
// works the same way.
int THookHelpSystem::HelpTopic2(const std::string& helpFile, const std::string& topic,
                                const std::string& window) {
  return HHDisplayTopic(helpFile, topic, window, host_);
}

int THookHelpSystem::HelpTopic3(const std::string& path) { return HHTopic(path, host_); }
