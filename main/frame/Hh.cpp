/*
 * Shows help pages through the desktop's opener, with HHCtrlHandle as the gate: LoadHtmlHelp sets
 * it when the opener is found, UnloadHtmlHelp clears it, and HtmlHelp returns 0 while it is zero.
 * Topic and context commands both end in OpenPage, which resolves the path to one local file and
 * opens that.
 */
#include "frame/Hh.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include "frame/core/HelpRules.h"
#include "frame/core/HelpText.h"
#include "frame/core/HelpTopics.h"

intptr_t HHCtrlHandle = 0;
bool AutoLoadAPI = true;

namespace {

constexpr intptr_t kLoaded = 1;
constexpr intptr_t kCookie = 1;

std::string ReadContextMap(const std::string& path) {
  std::string file, topic, window;
  HHSplitCmdStr(path, file, topic, window);
  const std::string folder = HelpFolder(file);
  if (folder.empty()) return "";
  QFile map(QString::fromLocal8Bit((folder + "/" + kContextMapName).c_str()));
  // A map is a short text; anything past 1 MB is not one.
  if (!map.open(QIODevice::ReadOnly) || map.size() > (1 << 20)) return "";
  return map.readAll().toStdString();
}

intptr_t OpenPage(const std::string& path, int32_t context) {
  // A negative context means a plain topic, so the context map is read only for 0 and above.
  const std::string page = ResolveHelpPage(path, context, context >= 0 ? ReadContextMap(path) : "");
  const QString name = QString::fromLocal8Bit(page.c_str());
  if (page.empty() || !QFileInfo(name).isFile()) return 0;
  return QDesktopServices::openUrl(QUrl::fromLocalFile(name)) ? kLoaded : 0;
}

}  // namespace

std::string GetPathToHHCtrlOCX() {
  return QStandardPaths::findExecutable("xdg-open").toLocal8Bit().toStdString();
}

void LoadHtmlHelp() {
  if (HHCtrlHandle != 0) return;
  const std::string path = GetPathToHHCtrlOCX();
  if (!path.empty() && QFileInfo::exists(QString::fromLocal8Bit(path.c_str()))) HHCtrlHandle = kLoaded;
}

void UnloadHtmlHelp() { HHCtrlHandle = 0; }

intptr_t HtmlHelp(QWidget*, const std::string& path, int command, intptr_t data) {
  if (HHCtrlHandle == 0) return 0;
  switch (command) {
    case HH_DISPLAY_TOPIC:
      return OpenPage(path, -1);
    case HH_HELP_CONTEXT:
      // Data outside 0 to INT32_MAX becomes context 0; a negative value such as -5 would otherwise
      // make OpenPage treat the request as a topic.
      return OpenPage(path, data < 0 || data > INT32_MAX ? 0 : int32_t(data));
    case HH_INITIALIZE:
      return kCookie;
    default:
      return 0;  // no windows of its own to close; nothing to uninitialise
  }
}
