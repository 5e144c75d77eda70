// The main form's options in the settings store, the two settings files
// beside the program and the start of the function help.
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QUrl>
#include <algorithm>

#include "editor/core/EditConfig.h"
#include "frame/HelpCommands.h"
#include "frame/TQuillon.h"
#include "frame/core/HelpTopics.h"
#include "model/TTvPLC.h"
#include "platform/Paths.h"
#include "platform/QtGbk.h"
#include "tvutil/RecentList.h"
#include "tvutil/Reg.h"
#include "tvutil/RegFont.h"
#include "widgets/PlainMessage.h"

namespace {

constexpr const char* kBaseKey = TQuillon::kOptionsKey;
constexpr const char* kRecentSection = "\\RecentProject";
constexpr unsigned short kPositionAndSize = 3;
// The slots run from 0 to 9.
constexpr int kAutoSaveSlots = 10;

// An integer option and its range; a stored value outside it counts as missing.
struct IntOption {
  const char* name;
  // A pointer to member lets one load and one save function serve all the options.
  int TQuillon::*member;
  // Both limits are allowed values: with 0 and 99, a stored 99 is taken and 100 is not.
  int low, high;
};
// clang-format off
constexpr IntOption kSyntaxCheck = {"SyntaxCheck", &TQuillon::SyntaxCheck, INT32_MIN, INT32_MAX};
constexpr IntOption kErrorCnt    = {"ErrorCnt",    &TQuillon::ErrorCnt,    0, 99};
constexpr IntOption kWarningCnt  = {"WarningCnt",  &TQuillon::WarningCnt,  0, 99};
constexpr IntOption kFontSize    = {"FontSize",    &TQuillon::FontSize,    1, 72};
constexpr IntOption kLinkTimeOut = {"LinkTimeOut", &TQuillon::LinkTimeOut, 1, 30};
constexpr IntOption kLinkRetry   = {"LinkRetry",   &TQuillon::LinkRetry,   1, 7};
// clang-format on

// The editor's view switches under their stored names.
struct ViewOption {
  const char* name;
  // Saving reads the flag directly, while loading goes through the setter below, so a change made
  // by loading takes the setter's path.
  uint8_t TTvEditConfig::*flag;
  void (TTvEditConfig::*set)(bool);
};
// clang-format off
constexpr ViewOption kViewOptions[] = {
  {"ViewSectionQ", &TTvEditConfig::ViewSectionQ, &TTvEditConfig::SetViewSectionComment},
  {"ViewNetQ",     &TTvEditConfig::ViewNetQ,     &TTvEditConfig::SetViewNetComment},
  {"ViewDeviceQ",  &TTvEditConfig::ViewDeviceQ,  &TTvEditConfig::SetViewDeviceComment},
  {"ViewRegData",  &TTvEditConfig::ViewRegData,  &TTvEditConfig::SetViewRegData},
};
// clang-format on

bool LoadInRange(const char* name, int low, int high, int& value) {
  // Read into a local, so that value stays untouched when the entry is missing or out of range. A
  // stored LinkRetry of 9 exceeds 7 and gives false.
  int v = 0;
  if (!Reg.LoadInteger("", name, v) || v < low || v > high) return false;
  value = v;
  return true;
}

void LoadIntOption(TQuillon* form, const IntOption& o) {
  // The result is dropped on purpose of the default: on failure the member keeps the value it had.
  LoadInRange(o.name, o.low, o.high, form->*o.member);
}

// Writes without a range test; a value outside the range is ignored at the next load.
void SaveIntOption(TQuillon* form, const IntOption& o) { Reg.SaveInteger("", o.name, form->*o.member); }

AnsiString BesideProgram(const char* name) { return ProgramDir() + "/" + name; }

// The tool bars under the names of their stored values. A bar without
// buttons stays hidden and keeps its stored values as they are.
struct NamedBar {
  const char* name;
  QToolBar* bar;
};

// Loading, placing and saving all go through this list, which is why a bar without buttons is left
// out of each of them.
std::vector<NamedBar> ToolBars(TQuillon* f) {
  std::vector<NamedBar> bars;
  for (NamedBar b : {NamedBar{"ToolBarFile", f->ToolBarFile}, NamedBar{"ToolBarLadder", f->ToolBarLadder},
                     NamedBar{"ToolBarProject", f->ToolBarProject}, NamedBar{"ToolBarView", f->ToolBarView}})
    if (!b.bar->actions().isEmpty()) bars.push_back(b);
  return bars;
}

// Tool bars placed by their stored Top and Left: rows by Top, each row
// ordered by Left; bars without stored values keep their place.
void PlaceToolBars(TQuillon* f) {
  struct Placed {
    int top, left;
    QToolBar* bar;
  };
  std::vector<Placed> placed;
  for (const NamedBar& b : ToolBars(f)) {
    // One stored value is enough to place a bar; the missing one counts as 0.
    int top = 0, left = 0;
    bool haveTop = Reg.LoadInteger("", Format("%sTop", b.name), top);
    bool haveLeft = Reg.LoadInteger("", Format("%sLeft", b.name), left);
    if (haveTop || haveLeft) placed.push_back({top, left, b.bar});
  }
  // A single bar has no order to restore.
  if (placed.size() < 2) return;
  // The stable sort keeps bars with equal Top and Left in the order of ToolBars.
  std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
    return a.top != b.top ? a.top < b.top : a.left < b.left;
  });
  // Adding a bar the window already has moves it to the end, so adding them in sorted order
  // rebuilds the rows. Bars at (Top 0, Left 200), (0, 0) and (26, 0) give the second, the first, a
  // break, then the third.
  for (size_t i = 0; i < placed.size(); ++i) {
    if (i > 0 && placed[i].top != placed[i - 1].top) f->addToolBarBreak();
    f->addToolBar(placed[i].bar);
  }
}

// Without a stored placement the window takes most of the screen, centred:
// the designed size leaves the editor a few cells.
void PlaceForFirstStart(QWidget* form) {
  int width = 0;
  // Only the presence of Width matters here; its value is not used.
  if (Reg.LoadInteger("\\Form\\" + ToGbk(form->objectName()), "Width", width)) return;
  const QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect free = screen->availableGeometry();
  // The upper bound comes last, so the window never exceeds the free area. With 1920x1040 free and
  // a form of 800x600 the size is 1632x884.
  const QSize size = (free.size() * 0.85).expandedTo(form->size()).boundedTo(free.size());
  form->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, free));
}

}  // namespace

bool TQuillon::LoadOptions() {
  // Set before the first access, because the calls below name only sections and values relative to
  // it.
  Reg.BaseKey = kBaseKey;
  // Comes before LoadForm, so that a stored placement has the last word.
  PlaceForFirstStart(this);
  Reg.LoadForm(this, kPositionAndSize);
  RecentList.Clear();
  Reg.LoadStrings(kRecentSection, &RecentList.List);
  LoadIntOption(this, kSyntaxCheck);
  LoadIntOption(this, kErrorCnt);
  LoadIntOption(this, kWarningCnt);
  for (const ViewOption& v : kViewOptions) {
    bool on = false;
    // The setter runs only for a value that was found; otherwise the editor keeps its present
    // switch.
    if (Reg.LoadBoolean("", v.name, on)) (EditConfig.*v.set)(on);
  }
  LoadIntOption(this, kFontSize);
  Reg.LoadStringA("", "TempFile", TempFile);
  Reg.LoadFont("", "PrintFont", PrintFont.get());

  // Every start uses the next of the auto-save slots.
  int slot = 0;
  // A stored 3 gives 4, a stored 9 wraps to 0, and a missing or out-of-range value such as 12
  // starts at 0. The result is stored at once, so the next start moves on even if this run never
  // gets to SaveOptions.
  AutoSaveIndex = LoadInRange("AutoSaveIndex", 0, kAutoSaveSlots - 1, slot) ? (slot + 1) % kAutoSaveSlots : 0;
  Reg.SaveInteger("", "AutoSaveIndex", AutoSaveIndex);

  LoadIntOption(this, kLinkTimeOut);
  LoadIntOption(this, kLinkRetry);
  PlaceToolBars(this);
  for (const NamedBar& b : ToolBars(this)) {
    bool visible = true;  // as designed
    Reg.LoadBoolean("", Format("%sVisible", b.name), visible);
    b.bar->setVisible(visible);
  }
  LoadTraceFile();
  LoadSimSettings();
  return true;
}

bool TQuillon::SaveOptions() {
  Reg.SaveForm(this, kPositionAndSize);
  Reg.SaveStrings(kRecentSection, &RecentList.List);
  SaveIntOption(this, kSyntaxCheck);
  SaveIntOption(this, kErrorCnt);
  SaveIntOption(this, kWarningCnt);
  for (const ViewOption& v : kViewOptions) Reg.SaveBoolean("", v.name, EditConfig.*v.flag != 0);
  SaveIntOption(this, kFontSize);
  // Stores an empty text, not the member's current value, so the name does not carry over to the
  // next LoadOptions.
  Reg.SaveString("", "TempFile", "");
  Reg.SaveFont("", "PrintFont", PrintFont.get());
  Reg.SaveString("", "NewProjectModelDef", NewProjectModel);
  SaveIntOption(this, kLinkTimeOut);
  SaveIntOption(this, kLinkRetry);
  for (const NamedBar& b : ToolBars(this)) {
    // The bar's position in the window becomes the Top and Left by which PlaceToolBars sorts.
    Reg.SaveInteger("", Format("%sTop", b.name), b.bar->y());
    Reg.SaveInteger("", Format("%sLeft", b.name), b.bar->x());
    // isHidden tells whether the bar itself was hidden; isVisible would also be false while the
    // main window is not shown.
    Reg.SaveBoolean("", Format("%sVisible", b.name), !b.bar->isHidden());
  }
  StopHelp();
  SaveTraceFile();
  SaveSimSettings();
  return true;
}

bool TQuillon::LoadTraceFile() {
  // The leading :: is needed, as the member of the same name would otherwise hide the free
  // function. File, key and the three PLC fields must match those in SaveTraceFile.
  return ::LoadTraceFile(BesideProgram("quillon.cmf"), CryptLibCmd, PLC->TraceRing, PLC->TracePos,
                         PLC->SeqNo);
}

bool TQuillon::SaveTraceFile() {
  return ::SaveTraceFile(BesideProgram("quillon.cmf"), CryptLibCmd, PLC->TraceRing, PLC->TracePos,
                         PLC->SeqNo);
}

bool TQuillon::LoadSimSettings() { return LoadSimSettingsFile(BesideProgram("tovrin.smf"), SimSettings); }

bool TQuillon::SaveSimSettings() { return SaveSimSettingsFile(BesideProgram("tovrin.smf"), SimSettings); }

bool TQuillon::StartHelp() {
  if (helpStarted_) return false;
  // Set before the file is looked for, so a missing file is reported once and further calls return
  // false until StopHelp clears the flag.
  helpStarted_ = true;
  QString path = QDir(QString::fromStdString(ProgramDir())).absoluteFilePath(LabelHelpFun->text());
  helpFile_ = path.toLocal8Bit().toStdString();
  // A compiled help file is a folder of pages here (frame/Hh.h).
  const QString pages = QString::fromLocal8Bit(HelpFolder(helpFile_).c_str());
  // Either the file itself or its folder of pages is enough to go on.
  if (!QFileInfo::exists(path) && !QFileInfo(pages).isDir()) {
    ShowPlainMessage("Help file not found\n" + helpFile_);
    return false;
  }
  return StartHelpHook(helpFile_, DebugMode);
}

bool TQuillon::StopHelp() {
  // With nothing started this counts as success, so SaveOptions can call it unconditionally.
  if (!helpStarted_) return true;
  helpStarted_ = false;
  StopHelpHook();
  return true;
}

void TQuillon::MMTechClick() {
  QString folder = QString::fromLocal8Bit(ProgramDir().c_str());
  // The order is the preference: Tech.htm is opened if it exists, else Tech.txt, and with neither
  // the command does nothing.
  for (const char* name : {"/Tech.htm", "/Tech.txt"})
    if (QFile::exists(folder + name)) {
      QDesktopServices::openUrl(QUrl::fromLocalFile(folder + name));
      return;
    }
}
