#pragma once
// The main form: owner of the project state, the options, the naming table
// and the link state; its creation, first activation, close query and
// tear-down. Menus and tool bars are the form's data (MainFormData.cpp), the
// options and settings files Options.cpp, the OEM look OemLook.cpp.
#include <cstdint>
#include <memory>
#include <vector>

#include <QMainWindow>
#include <QRect>

#include "frame/CommandViews.h"
#include "frame/FormTableUI.h"
#include "frame/core/CryptLib.h"
#include "frame/core/FrameLink.h"
#include "frame/core/ModuleEntry.h"
#include "frame/core/NamingTable.h"
#include "frame/core/SettingsFiles.h"
#include "frame/core/TagFile.h"
#include "platform/AnsiString.h"
#include "tables/core/TTableInfs.h"

class QAction;
class QFileDialog;
class QLabel;
class QMdiArea;
class QMenu;
class QProgressBar;
class QSplitter;
class QTcpServer;
class QTimer;
class TIniFile;
class QToolBar;
class TComm;
class TFont;
class TTvSection;

// 0 none (no project), 1 offline editing, 2 RS232, 3 MODEM, 4 UDP, 5 TCP, 6 TCP server.
using TLinkState = uint8_t;

// A text with the flag that says whether it is in force.
struct TFlaggedText {
  AnsiString Text;
  bool Flag = false;
};

class TQuillon : public QMainWindow {
  Q_OBJECT
 public:
  // Builds the form and runs FormCreate.
  explicit TQuillon(QWidget* parent = nullptr);
  // Runs FormDestroy first.
  ~TQuillon() override;

  // --- State ---
  bool DebugMode = false;
  bool Modified = false;
  TLinkState LinkState = 0;
  int FontSize = 0;  // ladder font size in points
  int AutoSaveIndex = 0;
  TFlaggedText ProjectToOpen;  // flag: pending
  AnsiString TempFile;
  AnsiString ProjectFile;
  bool AutoMode = false;
  TFlaggedText AutoLinkText;  // flag: given
  int AutoLinkPort = 500;
  AnsiString ProjectName, ModelName;
  AnsiString NewProjectModel;
  int SyntaxCheck = 0;
  int ErrorCnt = 25, WarningCnt = 25;
  int LinkTimeOut = 1;  // seconds
  int LinkRetry = 5;
  std::unique_ptr<TFont> PrintFont;
  TSimSettings SimSettings;
  TNamingTable Naming;
  std::unique_ptr<std::vector<TTagRecord>> KeptRecords;
  std::unique_ptr<std::vector<TModuleEntry>> IOModules;
  std::unique_ptr<std::vector<TModuleEntry>> PLCIOModules;
  std::unique_ptr<std::vector<TModuleEntry>> SpecialModuleNames;
  AnsiString LinkText;
  QRect DesktopRect;
  AnsiString MessageText;
  // The link's time-out and retry settings and trace area, held here until
  // the central PLC object takes them over.
  int PlcLinkTimeOut = 1, PlcLinkRetry = 5;
  TLinkTrace LinkTraceBuffer;

  // --- Components ---
  QMdiArea* MdiArea = nullptr;
  QToolBar *ToolBarFile = nullptr, *ToolBarLadder = nullptr, *ToolBarProject = nullptr, *ToolBarView = nullptr;
  QWidget *PanelLeft = nullptr, *PanelBottom = nullptr;
  QSplitter *SplitterLeft = nullptr, *SplitterBottom = nullptr;
  QLabel *Image1 = nullptr, *Image2 = nullptr, *Image3 = nullptr;
  QProgressBar* Gauge = nullptr;
  std::vector<QIcon> ImageListMain, ImageListStatus;
  QTimer *TimerClock = nullptr, *TimerAutoSave = nullptr, *TimerCheckRunFlag = nullptr, *TimerClockSimu = nullptr;
  TComm* Comm = nullptr;
  QTcpServer* ServerSocket1 = nullptr;
  TCryptLib CryptLib1, CryptLib2, CryptLibCmd, CryptLibOEM, CryptLibFLB, CryptLibFLB1;
  QFileDialog *OpenDialog = nullptr, *SaveDialog = nullptr, *OpenDialogJSB = nullptr, *SaveDialogJSB = nullptr;
  QLabel *LabelHlp = nullptr, *LabelHelpFun = nullptr, *LabelHelpReg = nullptr;
  QMenu *MMFile = nullptr, *MMView = nullptr, *MMFont = nullptr, *MMProject = nullptr, *MMHelp = nullptr;
  QMenu* MMCodeSize = nullptr;
  QAction *MMRecentFile = nullptr, *N8K13K1 = nullptr, *N13K8K1 = nullptr, *N13K20K1 = nullptr;
  QAction *MMTech = nullptr, *MMRegHelp = nullptr, *MMFunHelp = nullptr, *MMAbout = nullptr;
  QAction *ActionFontMaxMax = nullptr, *ActionFontMax = nullptr, *ActionFontMid = nullptr, *ActionFontSmall = nullptr,
          *ActionFontSS = nullptr;

  // --- Lifecycle ---
  void FormCreate();
  void FormActivate();
  void FormCloseQuery(bool& CanClose);
  void FormDestroy();
  bool SetupUI();
  void StartUp();
  // Reads the program's arguments; the other overload takes them as given.
  void ParseCommandLine();
  void ParseCommandLine(const std::vector<AnsiString>& args);
  void TeardownUI();
  void ShutDown();
  // The icon-font size of the screen, in points: the application font's.
  static int IconFontSize();

  // --- Options and settings files ---
  bool LoadOptions();
  bool SaveOptions();
  bool LoadTraceFile();
  bool SaveTraceFile();
  bool LoadSimSettings();
  bool SaveSimSettings();
  bool StartHelp();
  bool StopHelp();

  // --- Naming table and OEM look ---
  void SetDefaultNames();
  void ReadOemConfig();
  void ApplyOemLook();
  void ApplyOemNames();

  // --- Steps of other parts of the main window ---
  bool LoadProject(const AnsiString& path);
  void OpenProjectFromFile();
  void GoOnlineWithProject();
  void ReadProjectFromPLC(bool askFirst);
  bool CloseProject();
  void SetModified(bool flag, uint8_t area);
  void RefreshRecentMenus();
  bool ModemInit();
  void ModemShutdown();
  // Opens "Tech.htm" beside the program, else "Tech.txt" when that exists.
  void MMTechClick();

  // --- Protection, element-comment and data-table commands (ProtectionCommands.cpp,
  // ProgramPasswordGate.cpp, CommentCommands.cpp, TableCommands.cpp, CommandActions.cpp) ---
  TTableInfs Tables;
  bool DocInProgramMode = true;      // element comments are also kept in the program image
  bool BlockImporting = false;       // a program-block import runs
  bool ProgramBlockPending = false;  // a program-block import was left unfinished
  // What these commands ask of the link and of the other views; detached
  // ones until those parts attach theirs.
  FrameLink* CommandLink = &detachedLink_;
  CommandViews* Views = &detachedViews_;
  QAction *ActionPassword = nullptr, *ActionLadID = nullptr, *ActionSetupPLCID = nullptr, *ActionPLCID = nullptr,
          *ActionDataPsw = nullptr, *ActionMainPsw = nullptr;
  QAction *ActionClaerAll = nullptr, *ActionCommentRelocation = nullptr, *ActionCommentInLad = nullptr;
  QAction *ActionASCII = nullptr, *ActionLinkTable = nullptr, *ActionMotionP = nullptr, *ActionMotionC = nullptr,
          *ActionULinkTab = nullptr, *ActionURegTab = nullptr, *ActionMLinkTab = nullptr;
  QAction *ActionAddASCII = nullptr, *ActionAddLinkTable = nullptr, *ActionAddMotionP = nullptr,
          *ActionAddMotionC = nullptr, *ActionAddULink = nullptr, *ActionAddUReg = nullptr, *ActionAddMLink = nullptr;
  QAction *ActionDelASCII = nullptr, *ActionDelLinkTable = nullptr, *ActionDelMotionP = nullptr,
          *ActionDelMotionC = nullptr, *ActionDelULink = nullptr, *ActionDelUReg = nullptr, *ActionDelMLink = nullptr;
  QAction *ActionTableAdj = nullptr, *ActionImportTable = nullptr, *ActionExportTable = nullptr;
  // Makes the actions above and puts them into the menus.
  void CreateCommandActions();
  // The Update handlers of those actions.
  void UpdateCommandActions();

  // True when the operation on the unit (or, without one, on the whole
  // program, with the main-program and subprogram passwords when the flags
  // say) may go on; asks for the passwords still to be entered.
  bool CheckProgramPassword(const TTvSection* section, bool mainFlag, bool subFlag);
  // True when the program's state forbids editing and saving; the reason is shown.
  bool CheckProgramState();
  void ActionPasswordExecute();
  void ActionLadIDExecute();
  void ActionSetupPLCIDExecute();
  void ActionPLCIDExecute();
  void ActionDataPswExecute();
  void ActionMainPswExecute();

  bool ClearCommentArea();
  bool StoreCommentsInImage();
  bool ClearAllComments(bool deleteEntries);
  bool ClearUnusedComments(bool deleteEntries);
  bool SetCommentsInProgram(bool on);
  void ActionClaerAllExecute();
  void ActionCommentRelocationExecute();
  void ActionCommentInLadExecute();

  bool AddTable(uint32_t type, const AnsiString& ref, const AnsiString& name, bool noDialog, int16_t number,
                const AnsiString& linkText, bool readFromPLC);
  bool AddInstructionTable(uint32_t type, const AnsiString& ref, int16_t number, const AnsiString& linkText);
  bool ReadTableData(TTableInf* table, bool fromPLC);
  bool WriteTableToPLC(bool markModified, TTableInf* table, bool useSource, bool copyToStatus);
  bool OpenTableEditor(const AnsiString& name, const AnsiString& linkText);
  bool TableMatchesPLC(TTableInf* table);
  bool DeleteTableOfKind(uint32_t mask);
  bool CheckTableOverlap();
  // Takes the chosen tables of an imported list into the project, each under
  // a free name, and writes them; what the import dialog's OK does.
  void ImportTables(TTableInfs& imported, const std::vector<TTableInf*>& chosen);
  bool DeleteStatusPage(const AnsiString& name);
  bool DeleteDiagnosisPage(const AnsiString& name);
  void ActionTableAdjExecute();
  void ActionImportTableExecute();
  void ActionExportTableExecute();
  // A table item of the menus: opens the table named by its text.
  void TableExecute(QAction* item);

 private:
  DetachedFrameLink detachedLink_;
  CommandViews detachedViews_;
  FormTableUI tableUI_{*this};

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateFormData();
  // The module database, with the OEM module settings when given; a failure
  // is reported and ends the application.
  void LoadModuleDatabase(const TIniFile* oemModules);
  // Default extension and filter ("text|pattern|text|pattern") of a file dialog.
  static void SetFileDialog(QFileDialog* dialog, const AnsiString& defaultExt, const AnsiString& filter);
  void CheckFontAction();
  void RunActivate();

  bool helpStarted_ = false;
  AnsiString helpFile_;
  bool destroyed_ = false;
  bool startFailed_ = false;
};

// The main form's global form variable.
extern TQuillon* Quillon;
