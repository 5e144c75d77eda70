// Reading and writing project files: the main window's side of the project
// file core, with its messages, cursor and the steps that show a loaded
// project.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include "frame/TQuillon.h"
#include "frame/core/ProjectFile.h"
#include "model/TTvPLC.h"
#include "monitor/TFormDockComQ.h"
#include "monitor/TFormDockStatusPage.h"
#include "platform/Paths.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "tvutil/MsgBox.h"
#include "tvutil/RecentList.h"
#include "widgets/PlainMessage.h"
#include "wrenutil/Wrenutil.h"

namespace {

constexpr int kOpenCaption = 4093;        // "开启档案"
constexpr int kOpenCaptionHeader = 1020;  // "开启档案"
constexpr int kBadFormat = 4094;          // "档案格式有错误,无法开启档案!"
constexpr int kVerifyCaption = 4323;      // "重开确认档案"
constexpr int kDamagedImage = 4283;       // the program image's check word is wrong

// Paths are the file system's bytes; messages show them as text.
QString QPath(const AnsiString& path) { return QString::fromLocal8Bit(path.c_str()); }
AnsiString PathText(const AnsiString& path) { return ToGbk(QPath(path)); }

// The extension with its dot, in upper case; empty without one.
QString UpperExt(const AnsiString& path) {
  const QString suffix = QFileInfo(QPath(path)).suffix();
  return suffix.isEmpty() ? QString() : "." + suffix.toUpper();
}

bool ReadWholeFile(const AnsiString& path, std::vector<uint8_t>& bytes) {
  QFile f(QPath(path));
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray all = f.readAll();
  if (f.error() != QFileDevice::NoError) return false;
  bytes.assign(all.begin(), all.end());
  return true;
}

class BusyCursor {
 public:
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

AnsiString VersionText(int textId, uint16_t version) {
  return Format(LoadStr(textId).c_str(), version / 100, version % 100);
}

// Puts the tables' words into the element table, where the monitor shows them.
void ShowTableValues(const TTableInfs& tables) {
  for (int i = 0; i < tables.Count(); ++i) {
    const TTableInf& t = *tables.Items(i);
    const int64_t size = StreamSize(t.Data);
    if (size > 4) PLC->SetValueBlock(t.Ref, t.Data.Memory() + 4, int32_t(size - 4));
  }
}

}  // namespace

TProjectStores TQuillon::ProjectStores() {
  TFormDockStatusPage& pages = StatusPageForm();
  return {ProjectName, ModelName,   ProjectDescription, CalendarOption, *PLC,
          Tables,      pages.Pages, pages.ViewComment,  *IOModules,     *KeptRecords};
}

bool TQuillon::WriteProjectFile(const AnsiString& path, bool verify) {
  if (!WriteProjectFileAtomic(path, Naming, ProjectStores())) return false;
  if (verify) VerifyProjectFile(path);
  return true;
}

bool TQuillon::VerifyProjectFile(const AnsiString& path) {
  auto refuse = [&path](int textId) {
    MsgBoxStr(Format(LoadStr(textId).c_str(), PathText(path).c_str()), kVerifyCaption, MB_OK);
    return false;
  };
  const QString ext = UpperExt(path);
  if (!QFileInfo::exists(QPath(path))) return refuse(4324);
  if (ext != FromGbk(Naming.ProjectExt.Get()).toUpper() && ext != ".QXM") return refuse(4324);
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) return refuse(4325);
  switch (CheckProjectImage(bytes.data(), bytes.size(), PLC->ProjectMem->Image)) {
    case TImageCheck::Same:
      return true;
    case TImageCheck::NoImage:
      return refuse(4326);
    case TImageCheck::Differs:
      return refuse(4327);
    case TImageCheck::Unreadable:
      break;
  }
  return refuse(4325);
}

bool TQuillon::LoadProject(const AnsiString& path) {
  const QString ext = UpperExt(path);
  if (!QFileInfo::exists(QPath(path))) {
    MsgBox(4362, kOpenCaption, MB_OK | MB_ICONSTOP);
    return false;
  }
  // Whatever a failed load has stored goes again.
  auto fail = [this] {
    ResetProject();
    return false;
  };
  TProjectStores stores = ProjectStores();
  TProjectFileContents contents;
  uint16_t version = 325;
  if (ext == ".ZRD") {
    BusyCursor busy;
    std::vector<uint8_t> image(wrenutil::kImageSize, 0xFF);
    int error = 0;
    if (!ProcReadZRD(path.c_str(), image.data(), &error)) {
      WarningBox(kBadFormat, kOpenCaption);
      return fail();
    }
    if (!ApplyLegacyImage(image.data(), Naming, stores)) {
      WarningBox(4506, kOpenCaption);
      return fail();
    }
    contents.Images.push_back({});  // the image counts as read
  } else {
    if (ext != FromGbk(Naming.ProjectExt.Get()).toUpper() && ext != ".QXM") return false;
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) {
      WarningBox(kBadFormat, kOpenCaption);
      return false;
    }
    BusyCursor busy;
    std::optional<TProjectHeader> header = ReadProjectHeader(bytes.data(), bytes.size());
    if (!header || !CheckFileTitle(bytes.data(), bytes.size(), Naming)) {
      MsgBoxStr(BadTitleText(), kOpenCaption, MB_OK);
      return fail();
    }
    version = header->Version;
    DocInProgramMode = true;
    if (header->OemNumber != Naming.HeaderOemNumber() || header->Refuse204 || header->Refuse206) {
      MsgBoxStr(VersionText(1096, version), kOpenCaptionHeader, MB_OK);
      return fail();
    }
    if ((header->Ask198 || header->Ask200) &&
        MsgBoxStr(VersionText(1097, version), kOpenCaptionHeader, MB_YESNO | MB_ICONINFORMATION) == IDNO)
      return fail();
    StartProjectLoad(*header, ToGbk(QFileInfo(QPath(path)).fileName()), Naming, stores);
    if (!IsKnownModel()) {
      AnsiString text = Format(LoadStr(1094).c_str(), ModelName.c_str(), version / 100, version % 100);
      if (MsgBoxStr(text, kOpenCaptionHeader, MB_YESNO | MB_ICONINFORMATION) == IDNO) return fail();
    }
    // Tables read from the file are sized by the project's ROR size, as in its own list.
    contents.Tables.RORSize = Tables.RORSize;
    if (!ParseProjectRecords(bytes.data(), bytes.size(), contents)) {
      WarningBox(kBadFormat, kOpenCaption);
      return fail();
    }
    ApplyProjectContents(contents, stores);
    // A damaged program opens as it is stored, but not unnoticed on its way to a controller.
    if (contents.ImageCheckFailed) WarningBox(kDamagedImage, kOpenCaption);
  }

  // The common ending of both kinds of file.
  if (contents.Images.empty()) {
    MsgBoxStr(VersionText(1098, version), kOpenCaptionHeader, MB_OK);
    return fail();
  }
  if (contents.UnknownTag &&
      MsgBoxStr(VersionText(1102, version), kOpenCaptionHeader, MB_YESNO | MB_ICONINFORMATION) == IDNO)
    return fail();
  TTvPLC& plc = *PLC;
  plc.ProjectMem->SnapshotIDBlock();
  if (!plc.ImageToSections(&contents.Sections, &contents.NetComments) || CheckProgramState()) return fail();
  const TPLCMem& m = *plc.ProjectMem;
  ShowProjectRoot();
  ActionViewProjectExecute();
  plc.LockMainBlocks(m.GetProgramStart(), true, true);
  plc.LockSubBlocks(m.GetSubRoutineStart(), true, true);
  ActionViewLadderExecute();
  RefreshMainSections();
  RefreshSubSections();
  RefreshStatusPages();
  if (Tables.Count() > 0) RefreshTables();
  TFormDockStatusPage& pages = StatusPageForm();
  if (pages.Pages.Count() > 0) pages.Pages.Select(0);
  pages.PagesLoaded();
  Tables.RORSize = m.GetRORSize();
  SetProjectCaption(path);
  SetLinkState(1);
  SetModified(false, kNoArea);
  if (ext == ".QXM") {
    // A working copy: the next save asks for a name.
    SetProjectCaption("");
    SetModified(true, kNoArea);
  }
  if (!ProjectFile.empty()) RecentList.AddItem(ProjectFile, -1);
  RefreshRecentMenus();
  TimerAutoSaveTimer();
  // A comment page in view shows the project just opened, not the last one.
  if (FormDockComQ && FormDockComQ->isVisible()) FormDockComQ->ActionRefresh->trigger();
  if (plc.RORHasDataBeyondSize() && MsgBox(4375, 4374, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES) {
    plc.ClearUnusedROR();
    SetModified(true, '3');
  }
  ShowTableValues(Tables);
  // Tables whose editor form no longer matches their PLC words.
  for (int i = 0; i < Tables.Count(); ++i) {
    const TTableInf& t = *Tables.Items(i);
    const bool reconfirmed =
        TableTypeInMask(t.Type, ttLinkTable | ttHSLinkTable | ttMotionP | ttMBus | ttMotionC | ttMotionM);
    if (reconfirmed && StreamSize(t.Source) != StreamSize(t.Data))
      ShowPlainMessage(Format("The Table Name : %s need reconfirm before [Save To PLC]", t.Name.c_str()));
  }
  plc.CheckProgramSeries(1);
  return true;
}
