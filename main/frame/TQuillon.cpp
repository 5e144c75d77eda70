#include "frame/TQuillon.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QMdiArea>
#include <QScreen>
#include <QTimer>

#include "editor/LadderFonts.h"
#include "editor/ToolCursors.h"
#include "frame/Hh_funcs.h"
#include "frame/InstanceLock.h"
#include "frame/MainFormHost.h"
#include "frame/ModalFocus.h"
#include "frame/TFormDockProjView.h"
#include "frame/WinMain.h"
#include "frame/core/CommandLine.h"
#include "hardware/core/ModuleDatabase.h"
#include "model/TTvPLC.h"
#include "platform/Paths.h"
#include "tvutil/MsgBox.h"
#include "tvutil/RegFont.h"
#include "widgets/ActionUpdater.h"
#include "widgets/PlainMessage.h"

TQuillon* Quillon = nullptr;

namespace {

// Cipher components of the form, one per kind of protected data.
struct CipherKeys {
  const char* password;
  int32_t addKey, multKey;
  bool compression;
};
// clang-format off
constexpr CipherKeys kCryptLib1    = {"480317",       3547, 2683, true};   // system backups
constexpr CipherKeys kCryptLib2    = {"",             6182, 5816, true};   // backup key values
constexpr CipherKeys kCryptLibCmd  = {"480317",       4725, 3092, true};   // quillon.cmf
constexpr CipherKeys kCryptLibOEM  = {"602958",       9271, 8294, true};   // OEM .ciy files
constexpr CipherKeys kCryptLibFLB  = {"480317",       5931, 6457, false};  // program blocks
constexpr CipherKeys kCryptLibFLB1 = {"597430545285", 7364, 2683, false};  // program blocks
// clang-format on

TCryptLib MakeCipher(const CipherKeys& k) {
  return TCryptLib(k.password, k.addKey, k.multKey, k.compression);
}

// The project extension recognised after -0 on the command line.
constexpr const char* kCommandLineProjectExt = ".qxl";

}  // namespace

TQuillon::TQuillon(QWidget* parent)
    : QMainWindow(parent),
      CryptLib1(MakeCipher(kCryptLib1)),
      CryptLib2(MakeCipher(kCryptLib2)),
      CryptLibCmd(MakeCipher(kCryptLibCmd)),
      CryptLibOEM(MakeCipher(kCryptLibOEM)),
      CryptLibFLB(MakeCipher(kCryptLibFLB)),
      CryptLibFLB1(MakeCipher(kCryptLibFLB1)) {
  setObjectName("Quillon");
  host_ = std::make_unique<MainFormHost>(*this);
  formsHosts_ = std::make_unique<MainFormsHosts>(*this);
  MainFormsHosts::Install();
  if (QScreen* screen = QGuiApplication::primaryScreen()) DesktopRect = screen->virtualGeometry();
  CreateFormData();
  FormCreate();
}

TQuillon::~TQuillon() {
  if (!destroyed_) FormDestroy();
}

int TQuillon::IconFontSize() {
  QFont f = QApplication::font();
  if (f.pointSize() > 0) return f.pointSize();
  return f.pixelSize() > 0 ? f.pixelSize() * 72 / 96 : 9;
}

void TQuillon::FormCreate() {
  PLC->SetHost(host_->Host());
  if (!SetupUI()) close();
  StartUp();
}

bool TQuillon::SetupUI() {
  DebugMode = false;
  LinkState = 0;
  FontSize = IconFontSize();
  AutoSaveIndex = 0;
  ProjectToOpen = {};
  TempFile.clear();
  ProjectFile.clear();
  AutoMode = false;
  AutoLinkText = {};
  AutoLinkPort = 500;
  SyntaxCheck = 0;
  ErrorCnt = WarningCnt = 25;
  LinkTimeOut = 1;
  LinkRetry = 5;
  SetModified(false, 0xFF);
  PrintFont = std::make_unique<TFont>();
  PrintFont->Name = "Lucida Console";
  PrintFont->SetSize(8);
  PrintFont->Color = 0;

  // The editor measures its cells with the screen's fonts before any size applies.
  AttachQtMeasureCanvas(EditConfig);
  if (!ModemInit() || !LoadOptions()) return false;
  EditConfig.SetFontSize(FontSize);
  CheckFontAction();
  LoadLadderCursors();
  RefreshRecentMenus();
  KeptRecords = std::make_unique<std::vector<TTagRecord>>();
  IOModules = std::make_unique<std::vector<TModuleEntry>>();
  PLCIOModules = std::make_unique<std::vector<TModuleEntry>>();
  SpecialModuleNames = std::make_unique<std::vector<TModuleEntry>>();

  QString folder = QString::fromStdString(ProgramDir());
  MMTech->setVisible(QFile::exists(folder + "/Tech.htm") || QFile::exists(folder + "/Tech.txt"));

  UpdateProjectActions();
  PLC->TimeOut = LinkTimeOut;
  PLC->Retry = LinkRetry;
  TimerClock->setInterval(LinkTimeOut * 1000);
  return true;
}

void TQuillon::CheckFontAction() {
  QAction* bySize[] = {ActionFontSS, ActionFontSmall, ActionFontMid, ActionFontMax, ActionFontMaxMax};
  int step = FontSize - IconFontSize() + 2;
  for (int i = 0; i < 5; ++i) bySize[i]->setChecked(i == step);
}

void TQuillon::StartUp() {
  ParseCommandLine();
  SetDefaultNames();
  ReadOemConfig();
  if (!Naming.Oem.Active) LoadModuleDatabase(nullptr);
}

void TQuillon::LoadModuleDatabase(const TIniFile* oemModules) {
  if (Modules.Load(ProgramDir(), oemModules)) {
    host_->CatalogModules();
    return;
  }
  ShowPlainMessage(kModulesLoadFail);
  startFailed_ = true;
  TerminateApplication(1);
}

void TQuillon::ParseCommandLine() {
  std::vector<AnsiString> args;
  QStringList all = QCoreApplication::arguments();
  for (const QString& arg : all) args.push_back(arg.toLocal8Bit().toStdString());
  StartHelpDiagnostics(ProgramDir(), args);
  if (!args.empty()) args.erase(args.begin());
  ParseCommandLine(args);
}

void TQuillon::ParseCommandLine(const std::vector<AnsiString>& args) {
  TCommandLine cl = ParseCommandLineArgs(args, kCommandLineProjectExt);
  if (cl.DebugMode) DebugMode = true;
  if (ActionDebugLink) ActionDebugLink->setVisible(DebugMode);
  if (cl.AutoMode) AutoMode = true;
  if (cl.ProjectPending) ProjectToOpen = {cl.ProjectToOpen, true};
  if (cl.AutoLinkTextGiven) AutoLinkText = {cl.AutoLinkText, true};
  AutoLinkPort = cl.AutoLinkPort;
  // Only the first instance after an abnormal end reopens the auto-saved project.
  bool firstInstance = HoldInstanceLock();
  if (!ProjectToOpen.Flag && firstInstance) ProjectToOpen = {TempFile, !TempFile.empty()};
}

void TQuillon::FormActivate() {
  // An activation that a dialog's own loop delivers (the user started a
  // command meanwhile) leaves the start-up work for the next one.
  if (QApplication::activeModalWidget() != nullptr) return;
  if (AutoMode) {
    AutoMode = false;
    // Only a project that opened goes online, as from the menu: without one
    // the controller would be compared with an empty program.
    if (ProjectToOpen.Flag) {
      const bool opened = LoadProject(ProjectToOpen.Text);
      ProjectToOpen.Flag = false;
      if (opened) GoOnlineWithProject();
    } else if (MsgBox(4105, 4302, MB_YESNOCANCEL | MB_ICONQUESTION) == IDYES) {
      if (OpenProjectFromFile()) GoOnlineWithProject();
    } else {
      ReadProjectFromPLC(false);
    }
  } else if (ProjectToOpen.Flag) {
    ProjectToOpen.Flag = false;
    // A project the user opened before the first activation stays: loading on
    // top of it would merge both programs.
    if (LinkState == 0) LoadProject(ProjectToOpen.Text);
  }
}

void TQuillon::FormCloseQuery(bool& CanClose) {
  CanClose = CloseProject();
  if (CanClose) return;
  // Closing refused: back to the program, in the editors.
  SectionList().ReloadAll();
  SectionList().FocusFirstEdit(true);
}

void TQuillon::FormDestroy() {
  destroyed_ = true;
  TeardownUI();
  ShutDown();
  PLC->SetHost({});
}

void TQuillon::TeardownUI() {
  // Nothing is brought up to date while the form comes apart.
  updater_.reset();
  modalFocus_.reset();
  LinkTimeOut = PLC->TimeOut;
  LinkRetry = PLC->Retry;
  // A start that ended before the message loop changed no option, and keeps
  // the reopen request for the next start.
  if (!startFailed_) SaveOptions();
  // A unit name half typed into the project tree would be taken as the
  // window hides, when this form is gone.
  if (FormDockProjView) FormDockProjView->DropEdits();
  // The editors ask the form's editor host while they close.
  if (sectionList_) sectionList_->CloseAll();
  // The tool buttons follow the editor windows no more.
  if (MdiArea) MdiArea->disconnect(this);
  ModemShutdown();
  KeptRecords.reset();
  IOModules.reset();
  PLCIOModules.reset();
  SpecialModuleNames.reset();
  PrintFont.reset();
}

void TQuillon::ShutDown() {}

void TQuillon::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Run after the activation has been handled: what FormActivate opens may
  // show modal boxes, which need the window system's events.
  if (event->type() == QEvent::ActivationChange && isActiveWindow())
    QMetaObject::invokeMethod(this, &TQuillon::FormActivate, Qt::QueuedConnection);
}

void TQuillon::closeEvent(QCloseEvent* event) {
  bool canClose = true;
  FormCloseQuery(canClose);
  if (canClose)
    event->accept();
  else
    event->ignore();
}
