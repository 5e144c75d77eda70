#pragma once
// The main form: owner of the project state, the options, the naming table
// and the link state; its creation, first activation, close query and
// tear-down. Menus and tool bars are the form's data (MainFormData.cpp), the
// options and settings files Options.cpp, the OEM look OemLook.cpp.
#include <QDateTime>
#include <QMainWindow>
#include <QRect>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "frame/CommandViews.h"
#include "frame/MainEditorHost.h"
#include "frame/MainFormsHosts.h"
#include "frame/MainWindowViews.h"
#include "frame/TFormDockProjView.h"
#include "frame/core/ProjectFile.h"
#include "link/ControllerFrameLink.h"
#include "link/core/LinkProfiles.h"
#include "link/core/SettingsFiles.h"
#include "model/ChangedAreas.h"
#include "model/CryptLib.h"
#include "model/FrameLink.h"
#include "model/ModuleEntry.h"
#include "model/NamingTable.h"
#include "model/TTvPLC.h"
#include "model/TagFile.h"
#include "platform/AnsiString.h"
#include "tables/FormTableUI.h"
#include "tables/core/TTableInfs.h"
#include "tviocfg/ModuleSlots.h"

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
class TDockPanel;
class TFormDock;
class TFormDockStatusPage;
class TFormDockSysCdMoniPage;
class TFont;
class MainFormHost;
class TFormFindEx;
class TFormLadderEdit;
class TTvNet;
class TTvSection;
struct TIOConfigSet;
struct SerialPortEntry;

// 0 none (no project), 1 offline editing, 2 RS232, 3 MODEM, 4 UDP, 5 TCP, 6 TCP server.
using TLinkState = uint8_t;

// A text with the flag that says whether it is in force.
struct TFlaggedText {
  AnsiString Text;
  bool Flag = false;
};

struct TSysFileRead;
struct TLinkPortPlan;
enum class TLinkGuard : uint8_t;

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
  AnsiString ProjectDescription;
  bool CalendarOption = false;
  AnsiString NewProjectModel;
  // Element comments are also kept in the program image's comment area.
  bool DocInProgramMode = true;
  // A program-block import was left unfinished: saving is refused.
  bool ProgramBlockPending = false;
  TTableInfs Tables;
  int NewProjectCount = 1;  // numbers the names proposed for new projects
  int AutoSaveCount = 0;    // auto-saves of this run
  uint32_t SimuBlinkMark = 0;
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

  // --- Components ---
  QMdiArea* MdiArea = nullptr;
  QToolBar *ToolBarFile = nullptr, *ToolBarLadder = nullptr, *ToolBarProject = nullptr,
           *ToolBarView = nullptr;
  TDockPanel *PanelLeft = nullptr, *PanelBottom = nullptr;
  QSplitter *SplitterLeft = nullptr, *SplitterBottom = nullptr;
  QLabel *Image1 = nullptr, *Image2 = nullptr, *Image3 = nullptr;
  std::vector<QLabel*> StatusPanels;  // panels 0-2 are the status pictures
  QProgressBar* Gauge = nullptr;
  std::vector<QIcon> ImageListMain, ImageListStatus;
  QTimer *TimerClock = nullptr, *TimerAutoSave = nullptr, *TimerCheckRunFlag = nullptr,
         *TimerClockSimu = nullptr;
  TComm* Comm = nullptr;
  QTcpServer* ServerSocket1 = nullptr;
  TCryptLib CryptLib1, CryptLib2, CryptLibCmd, CryptLibOEM, CryptLibFLB, CryptLibFLB1;
  QFileDialog *OpenDialog = nullptr, *SaveDialog = nullptr, *OpenDialogJSB = nullptr,
              *SaveDialogJSB = nullptr;
  QLabel *LabelHlp = nullptr, *LabelHelpFun = nullptr, *LabelHelpReg = nullptr;
  QMenu *MMFile = nullptr, *MMView = nullptr, *MMFont = nullptr, *MMProject = nullptr, *MMHelp = nullptr;
  QMenu *MMOpen = nullptr, *MMSaveAs = nullptr, *PMRecentFileMenu = nullptr;
  QAction *ActionNew = nullptr, *ActionOpenFromFile = nullptr, *ActionOpenFromPLC = nullptr,
          *ActionSave = nullptr, *ActionSaveAsToFile = nullptr, *ActionSaveAsToPLC = nullptr,
          *ActionClose = nullptr, *ActionExit = nullptr;
  // "传送到" and "摘要信息": File items that do nothing, enabled while a project is open.
  QAction *ActionSendTo = nullptr, *ActionInformation = nullptr;
  void UpdateFileSpareActions();
  QAction *ActionViewProject = nullptr, *PMRecentFile = nullptr;
  // "通讯除错": the communication-trace window, only with "-DEBUG".
  QAction* ActionDebugLink = nullptr;
  QMenu* MMCodeSize = nullptr;
  QAction *MMRecentFile = nullptr, *N8K13K1 = nullptr, *N13K8K1 = nullptr, *N13K20K1 = nullptr;
  QAction *MMTech = nullptr, *MMRegHelp = nullptr, *MMFunHelp = nullptr, *MMAbout = nullptr;
  QAction *ActionFontMaxMax = nullptr, *ActionFontMax = nullptr, *ActionFontMid = nullptr,
          *ActionFontSmall = nullptr, *ActionFontSS = nullptr;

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
  // Default extension and filter ("text|pattern|text|pattern") of a file dialog.
  static void SetFileDialog(QFileDialog* dialog, const AnsiString& defaultExt, const AnsiString& filter);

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

  // --- Project files ---
  // Opens a project file (or imports an earlier-generation ".ZRD" program)
  // into the closed project; true when it was loaded and shown.
  bool LoadProject(const AnsiString& path);
  // Writes the project atomically; false when the file could not be written
  // (the previous file stays whole) or a record is too long. With verify the
  // file is read back and compared, which only shows messages.
  bool WriteProjectFile(const AnsiString& path, bool verify);
  bool VerifyProjectFile(const AnsiString& path);
  // The stores of the open project that its file holds.
  TProjectStores ProjectStores();

  // --- Project commands ---
  bool NewProject();
  bool CreateProject();
  bool OpenProjectFromFile();
  void RecentFileExecute(QAction* item);
  void ActionSaveExecute();
  void ActionSaveAsToFileExecute();
  void ActionExitExecute();
  bool SaveProject();
  bool SaveProjectAs(bool overwriteAllowed, bool proposeName);
  bool SaveProjectTo(const AnsiString& path);
  AnsiString ProposeFileName();
  bool CloseProject();
  // A modified project offered for saving (Yes saves, No leaves it); false
  // on Cancel or a save that did not complete.
  bool SaveModifiedFirst();
  void ResetProject();
  // Closes what shows the program and its tables (editor windows, tables,
  // message lines, the tree, the mnemonic list, the status pages) before the
  // units are freed.
  void CloseProgramViews();
  void TimerAutoSaveTimer();
  // Enables the File commands by the project's state (their Update handlers).
  void UpdateProjectActions();

  // --- Dock panels and pages ---
  // Opens the panel to a quarter of the client area (showing control when
  // given) or collapses it while at most one of its pages is shown.
  void ShowDockPanel(TDockPanel* panel, bool open, QWidget* control);
  // Brings a page into view wherever it is docked; with focus, the page's
  // window active and focus holding the keyboard.
  void ShowDockForm(TFormDock* page, QWidget* focus = nullptr);

  // --- Status pictures, caption and project menus ---
  // A text panel of the status bar (3 and up); an empty text hides it.
  void SetStatusPanelText(int panel, const AnsiString& text);
  void SetModified(bool flag, TModifyKind area);
  void SetLinkState(TLinkState state);
  bool UpdateStatusImages();
  void SetProjectCaption(const AnsiString& path);
  void ShowProjectRoot();
  void RefreshProjectRoot();
  void RefreshMainSections();
  void RefreshSubSections();
  void RefreshStatusPages();
  void RefreshTables();
  void RebuildSectionMenus();
  void RebuildStatusPageMenus();
  // Rebuilds the table lists of the kinds in kindBits; returns 1.
  int RebuildTableMenus(uint32_t kindBits);
  void RefreshRecentMenus();
  bool IsKnownModel();
  // The project I/O branch of the tree: the main unit's line (the module
  // lines follow once the model lists them), compared with the PLC's list
  // while connected.
  void ListProjectIO();
  void ListPLCIO();
  void ActionViewProjectExecute();
  void ActionDebugLinkExecute();
  // Presses the first button of the ladder tool bar whose "Tag" is code.
  void PressLadderToolButton(int code);
  // The ladder editor's notice that editor windows came or went.
  bool EditorsChanged() {
    ScheduleActionUpdate();
    return true;
  }

  // --- Opening the link (LinkOpening.cpp) ---
  // The transport the profile's TYPE names (case-sensitive: "RS232",
  // "MODEM", "UDP", "TCP", "TCPS") set up and opened in the PLC object, with
  // the link state and hint; false for another TYPE (nothing changed) or when
  // the open fails (the state stays set; the caller resets it).
  bool OpenLink(const LinkIniInf& profile);
  // OpenLink, and on failure message 1117 and link state 0; a MODEM profile
  // dials, or waits for the controller's call, or has it call back.
  bool EstablishLink(const LinkIniInf& profile, bool& dialBackUsed);
  // Opens the link and reads the whole controller (into the PLC copy when a
  // project is open) under the progress window; Cancel closes the link.
  bool ConnectAndRead(const LinkIniInf& profile, bool projectOpen);
  // Opens the link and downloads the project under the progress window.
  bool ConnectAndWrite(const LinkIniInf& profile);

  // --- Simulation run and the simulated controller's server (SimulationServer.cpp) ---
  // Where libSimvane.so is loaded from; empty: the executable's folder.
  AnsiString SimulatorDir;
  // Starts a simulation: loads the library and copies the program in, resets
  // the breaks, starts the simulator, applies a settings block loaded at
  // start-up (once), offers to write the data tables and, with openServer and
  // the server option on, opens the server link (failure: message 1117, the
  // simulation runs on). False when the library can't be loaded.
  bool StartSimulation(bool openServer);
  // After OK in the settings dialog: scan counter 0, cold start, scan mode
  // and target; closes the server link when switched off or the medium
  // changed, opens it when on; stores the settings. False (nothing stored)
  // when the server link can't be opened.
  bool ApplySimuScanMode();
  // The simulated controller's RUN flag, as RUN and STOP set it while simulating.
  void SetSimulatedRun(bool run);
  // The port the simulated controller's TCP server listens on; 0 when none.
  uint16_t SimServerPort();
  // The settings dialog's state into the settings block (to be written at exit).
  void StoreSimSettings();
  // The settings block's values into the settings dialog.
  void ApplySimSettings();

  // --- System backup (SystemBackup.cpp) ---
  QAction* ActionReadSysToFile = nullptr;  // "系统备份 ..."
  void CreateSystemBackupActions();
  // Enabled online, connected, with a CPU type code of 656 or more.
  void UpdateSystemBackupActions();
  void ActionReadSysToFileExecute();
  // Clock stopped, gauge hidden, "取消备份!", the transfer ended.
  void CancelSystemBackup();
  // A system backup's or restore's transfer ended short of its end: the
  // gauge hidden, the chain ended, and the clock polling again while the
  // link stays online.
  void EndSystemTransfer();

  // --- System restore (SystemRestore.cpp) ---
  QAction* ActionReadFileToSys = nullptr;  // "系统还原 ..."
  QAction* MMSysFilePswRand = nullptr;     // "加密密码产生"
  void CreateSystemRestoreActions();
  void ActionReadFileToSysExecute();
  void MMSysFilePswRandClick();
  // Reads a backup file chosen in OpenDialogJSB into the controller table
  // and the area labels of the progress window; false when none was chosen
  // or it was refused before its records (the reason shown).
  bool ReadSysFile(bool loadProgram, bool askConversion, TSysFileRead& read);
  // Writes a backup into the controller; false when the file was refused or
  // a write of the restore (the final Flash save too) was not taken, true in
  // every other case.
  bool RestoreSysFile(bool online);
  // The register comparison's reading: a backup chosen and read (no program,
  // no conversion) that holds registers; backupCPU a CPU type code of the
  // family it was taken from (0x400 for 4.x, 0x300 before).
  bool ReadRegisterBackup(uint16_t& backupCPU);
  // Offers to swap the register bytes when the backup's family differs.
  void AskRegConversion(bool generation4, uint16_t cpu);
  // The key value shown for a protected backup, and the one-time password
  // for a key value and program password.
  AnsiString MakeKeyValue();
  AnsiString MakeEncryptedPassword(const AnsiString& keyValue, const AnsiString& password);
  bool AskBackupPassword(const TTagFileHeader& header);
  bool TakeBackupProgram(const TSysFileRead& read);
  // The backup's station numbers to the controller; false when one was not taken (told).
  bool TakeBackupStation(const TSysFileRead& read);
  // The ModBus question and the link port's register kept while the areas
  // are written (its new value in plan): whether the user stopped or a
  // register was not read (told).
  TLinkGuard GuardLinkRegisters(const TSysFileRead& read, TLinkPortPlan& plan);
  // The state block's port settings written for the ports not in use;
  // false when one was not taken (told).
  bool WriteLinkPortRegisters(const TSysFileRead& read, TLinkPortPlan& plan);
  // Over a serial link: the port in use takes its new value and the PC's
  // port follows it (the RS232 profile too); false when the word was not
  // taken or the PC can't follow (told). modbusDue: the port's switch to
  // ModBus is still to be written.
  bool MoveSerialLink(TLinkPortPlan& plan, bool& modbusDue);

  // --- Simulation commands (SimulationCommands.cpp) ---
  QAction *ActionSimuLad = nullptr, *ActionSimuRunPause = nullptr, *ActionSimuAddDelBrkPt = nullptr,
          *ActionSimuSetBrkPt = nullptr, *ActionSimuBrkGoOn = nullptr, *ActionSimuBrkMsg = nullptr,
          *ActionSimuLadStop = nullptr, *ActionSimuScanMode = nullptr;
  // Makes the actions above in the PLC menu.
  void CreateSimulationActions();
  void UpdateSimulationActions();
  void ActionSimuLadExecute();
  void ActionSimuLadStopExecute();
  // Alt+Space: continues after a break, else pauses or continues scanning
  // (a counted run runs its scans and ends paused).
  void ActionSimuRunPauseExecute();
  // Toggles a position breakpoint at the active editor's current network.
  void ActionSimuAddDelBrkPtExecute();
  void ActionSimuSetBrkPtExecute();
  void ActionSimuBrkGoOnExecute();
  void ActionSimuBrkMsgExecute();
  void ActionSimuScanModeExecute();

  // --- The link's timers (LinkWatch.cpp) ---
  // Every time-out period while online: the link's tick (the timer stops
  // itself in link states 0 and 1); with "-DEBUG" the frame counters.
  void TimerClockTimer();
  // Once after a RUN: the controller's error register R4049 explained.
  void TimerCheckRunFlagTimer();

  // --- The connection manager (LinkManagerBinding.cpp) ---
  // Made on first use, owned by the form.
  class TFormLink& LinkForm();
  // The manager, modal; true when it closed with OK.
  bool AskLinkProfile();
  // The manager's selected profile; nullptr when none.
  const LinkIniInf* SelectedLinkProfile();

  // --- The project and the controller (ProjectLink.cpp, OnlineCommands.cpp) ---
  QMenu* MMPLC = nullptr;
  // The PLC menu, made before the help menu on first use.
  QMenu* PlcMenu();
  QAction *ActionOnLine = nullptr, *ActionOffLine = nullptr;
  void CreateOnlineActions();
  // The Update handlers of the connect commands ("联机至PLC", "储存至PLC",
  // "联机", "离线").
  void UpdateOnlineActions();
  // "联机至PLC": the matching project file and online, or the controller's
  // whole program as a new project.
  void ActionOpenFromPLCExecute();
  // "储存至PLC": the project's program into the controller after its checks.
  void ActionSaveAsToPLCExecute();
  void ActionOnLineExecute();
  // "离线": the controller's notes, then offline editing with the project kept.
  void ActionOffLineExecute();
  // Closes the project and, when it agreed, AskLinkAndReadProject.
  bool OpenProjectFromPLC();
  // The connection manager, then ReadProjectFromPLC; Cancel puts the link state back.
  bool AskLinkAndReadProject();
  // Reads the whole controller into a new project and shows it; false when
  // nothing usable was read or the project was left offline.
  bool ReadProjectFromPLC(bool offerConversion);
  // Connects the open project: the controller's program is read and compared;
  // another program is written only when the user agrees.
  bool GoOnlineWithProject();
  // WriteProjectToPLC in offline editing; otherwise "Error" and false.
  bool SaveProjectToPLC();
  // Downloads the project (asking for the profile when told); false when it
  // was refused, cancelled or its last step failed.
  bool WriteProjectToPLC(bool askProfile);
  // Closes the link and keeps the project (link state 1); false when an open
  // RUN-mode edit was not ended.
  bool GoOfflineEditing();

  // --- Project information and layout families (ProjectInfoCommands.cpp) ---
  // Moves the image from family into the family of targetOS; false, with the
  // limit's message, when the image exceeds a limit of the target family.
  bool ConvertLayoutFamily(uint16_t targetOS, uint16_t family);
  // The target family's limits (the ROR limit only withROR); false with the
  // first exceeded limit's message.
  bool FitsLayoutFamily(uint16_t targetOS, bool withROR);
  // "专案信息": edits name, description and calendar option and changes the model.
  QAction* ActionProjectInf = nullptr;
  void ActionProjectInfExecute();
  // Parents in the project menu, enabled while a project is open: "专案设定"
  // (the protection items), "注解" (the comment items) and "程序转换" (the
  // code-size items); each is its submenu's own action.
  QAction *ActionProjectInfo = nullptr, *ActionDocument = nullptr, *ActionCodeSize = nullptr;
  // The engine's check of the program for code generation and OS version
  // (the report variant lists its findings); true when it reports nothing.
  bool TranslateLadderVersion(uint8_t generation, uint16_t os, bool online);
  bool TranslateLadderVersionReport(uint8_t generation, uint16_t os, bool online);
  // The naming table's default main unit of a model class and OS; empty for other classes.
  AnsiString DefaultMainUnit(uint8_t modelClass, uint16_t os) const;

  // --- Code-size conversions (CodeSizeCommands.cpp) ---
  // The menu items N8K13K1, N13K8K1 and N13K20K1 themselves.
  QAction *ActionCodeSize8_13 = nullptr, *ActionCodeSize13_8 = nullptr, *ActionCodeSize13_20 = nullptr;
  void ActionCodeSize8_13Execute();
  void ActionCodeSize13_8Execute();
  void ActionCodeSize13_20Execute();
  // Moves an OS 0x300-0x3FF program to the 0x400 layout after the engine's
  // check (instructions to delete: asked, or listed in the message window);
  // true when converted.
  bool ConvertToCodeSize20();

  // --- The controller status list, station number and Flash commands (PlcStatusList.cpp,
  // StationCommand.cpp, ControllerCommands.cpp) ---
  void ActionPLSStatusExecute();
  void ActionSetupStationNumExecute();
  void ActionFlashExecute();

  // --- The modem line (ModemConnect.cpp) ---
  // The settings store's modem lines, for the link to look profiles up in.
  bool ModemInit();
  // Hangs up and closes the line.
  void ModemShutdown();
  // The line's state (a ModemState value).
  uint16_t ModemState() const;
  // The settings of line index in their dialog (ports: the serial devices
  // offered); on OK into the settings store and the link's lines. True then.
  bool EditModemLine(int index, const std::vector<SerialPortEntry>& ports);
  // The MODEM paths of EstablishLink: dialling, waiting for a call (Para0)
  // and dial-back (Para1); any failure shows 4101, closes the link and sets
  // link state 0.
  bool EstablishModemLink(const LinkIniInf& profile, bool& dialBackUsed);
  // "拨号号码": edits the dial-back number the controller keeps.
  QAction* ActionRecallNum = nullptr;
  void ActionRecallNumExecute();
  // Where the options and the modem lines are kept.
  static constexpr const char* kOptionsKey = "Software\\Tovrin\\Quillon\\";
  // Opens "Tech.htm" beside the program, else "Tech.txt" when that exists.
  void MMTechClick();

  // --- Protection, element-comment and data-table commands (ProtectionCommands.cpp,
  // ProgramPasswordGate.cpp, CommentCommands.cpp, TableCommands.cpp, CommandActions.cpp) ---
  bool BlockImporting = false;  // a program-block import runs
  // What these commands ask of the link (the central PLC object's) and of
  // the other views.
  FrameLink* CommandLink = &controllerLink_;
  CommandViews* Views = &views_;
  QAction *ActionPassword = nullptr, *ActionLadID = nullptr, *ActionSetupPLCID = nullptr,
          *ActionPLCID = nullptr, *ActionDataPsw = nullptr, *ActionMainPsw = nullptr;
  QAction *ActionClaerAll = nullptr, *ActionCommentRelocation = nullptr, *ActionCommentInLad = nullptr;
  QAction *ActionASCII = nullptr, *ActionLinkTable = nullptr, *ActionMotionP = nullptr,
          *ActionMotionC = nullptr, *ActionULinkTab = nullptr, *ActionURegTab = nullptr,
          *ActionMLinkTab = nullptr;
  QAction *ActionAddASCII = nullptr, *ActionAddLinkTable = nullptr, *ActionAddMotionP = nullptr,
          *ActionAddMotionC = nullptr, *ActionAddULink = nullptr, *ActionAddUReg = nullptr,
          *ActionAddMLink = nullptr;
  QAction *ActionDelASCII = nullptr, *ActionDelLinkTable = nullptr, *ActionDelMotionP = nullptr,
          *ActionDelMotionC = nullptr, *ActionDelULink = nullptr, *ActionDelUReg = nullptr,
          *ActionDelMLink = nullptr;
  QAction *ActionTableAdj = nullptr, *ActionImportTable = nullptr, *ActionExportTable = nullptr;
  // Makes the actions above and puts them into the menus.
  void CreateCommandActions();
  // The Update handlers of those actions.
  void UpdateCommandActions();

  // True when the operation on the unit (or, without one, on the whole
  // program, with the main-program and subprogram passwords when the flags
  // say) may go on; asks for the passwords still to be entered.
  bool CheckProgramPassword(const TTvSection* section, bool mainFlag, bool subFlag);
  // True when the project's data (its tables) may be opened: asks for the
  // data password while it is still to be entered.
  bool CheckDataPassword();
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

  // --- Editing, program units, syntax check and program search ---
  // The open ladder editors; made with the form's MDI area on first use.
  TTvSectionList& SectionList();
  // What the forms of the other areas ask of the main window.
  MainFormsHosts& FormsHosts() { return *formsHosts_; }
  bool BlockDeleteMarks = false;                  // a block deletion or its undo runs
  bool BlockDeleteUndo = false;                   // the last deletion removed a protected block
  bool BlockDeleting = false;                     // a protected block is being deleted
  bool FindFromDialog = false;                    // the search was started from the find dialog
  int MainSectionCount = 0, SubSectionCount = 0;  // number the proposed unit names
  QAction *ActionUndo = nullptr, *ActionCut = nullptr, *ActionCopy = nullptr, *ActionPaste = nullptr,
          *ActionDelete = nullptr, *ActionSelectAll = nullptr;
  QAction *ActionAddUpNet = nullptr, *ActionAddDownNet = nullptr, *ActionAddUpNets = nullptr,
          *ActionAddDownNets = nullptr;
  QAction *ActionNetExp = nullptr, *ActionNetCmpr = nullptr, *ActionRowExp = nullptr,
          *ActionRowCmpr = nullptr, *ActionColExp = nullptr, *ActionColCmpr = nullptr;
  QAction *ActionAddMainSection = nullptr, *ActionDelMainSection = nullptr, *ActionMainSectionSeq = nullptr,
          *ActionAddSubSection = nullptr, *ActionDelSubSection = nullptr, *ActionSubSectionSeq = nullptr;
  QAction *ActionSyntaxCheck = nullptr, *ActionFind = nullptr, *ActionProjectSearch = nullptr,
          *ActionSearchAgain = nullptr, *ActionGoto = nullptr, *ActionReplace = nullptr;
  QAction *ActionViewSectionQ = nullptr, *ActionViewNetQ = nullptr, *ActionViewDeviceQ = nullptr,
          *ActionViewRegData = nullptr;
  // Makes the actions above and puts them into the menus.
  void CreateEditActions();
  void UpdateEditActions();
  // The focused editor's current network is locked (with report: after 4208).
  bool IsCurrentNetLocked(bool report);
  // In whole-network selection mode a selected network is locked (after 4208).
  bool IsSelectedNetLocked();
  // Writes the whole project to "TempB.qxm" beside the program; false after
  // message 1101 when it could not be written.
  bool SaveBlockWorkCopy();
  // Sets or clears the block-complete mark of image byte 19, updates the
  // sums and sends word 18 to a connected controller.
  void SetBlockCompleteMark(bool set);
  void ActionUndoExecute();
  void ActionCutExecute();
  void ActionCopyExecute();
  void ActionPasteExecute();
  void ActionDeleteExecute();
  void ActionSelectAllExecute();
  // count (1 or 16) empty networks above or below the cursor's network.
  void AddNetsExecute(bool below, int count);
  // A relayed change of the network's shape under its command kind (5-10).
  void NetShapeExecute(uint8_t kind);
  void AddSectionExecute(bool main);
  void DelSectionExecute(bool main);
  void SectionSeqExecute(bool main);
  // A unit item of the menus: opens the unit named by its text.
  void SectionExecute(const AnsiString& caption);
  // The tree's double click on a node of a program unit: the unit node
  // (label empty, stepNet null) shows the unit; a label node (label: its
  // caption) and a step node (stepNet: its network) jump to their network,
  // its line at the top of the view.
  void OpenProgramNode(const AnsiString& unit, const AnsiString& label, const TTvNet* stepNet);
  // The whole-program check; true when no error was found.
  bool RunSyntaxCheck(bool showSummaryWhenClean, bool listFindings);
  void ActionSyntaxCheckExecute();
  // The retentive and timer settings of the OS 0x500-0x54F family are the
  // family's; otherwise message 1073 and false. Other images pass.
  bool CheckRetentiveSettings();
  // Lists the hits of one unit in the message window. Always true.
  bool FindInSection(TTvSection* section, uint32_t mask, const AnsiString& text);
  // The project search of the find dialog's second page over the units its
  // range admits (0 all, 1 open in an editor, 2 an editor's current tab).
  void SearchProject(const AnsiString& text, uint32_t mask, int range);
  // The find dialog's search: in the editor, or over the project.
  void ActionFindExecute(bool projectSearch);
  // The editor search again with the find dialog's settings; nothing before a find.
  void ActionSearchAgainExecute();
  // Replaces element references in the range the replace dialog chooses.
  void ActionReplaceExecute();
  // Shows the unit chosen in the go-to dialog at the network its number leads to.
  void ActionGotoExecute();
  // Comment views of the editors: 0 unit, 1 network, 2 element comments, 3 register values.
  void ToggleView(int view);
  // The ladder font at the screen's icon-font size + step (-2 to +2).
  void SetLadderFontStep(int step);
  // Whether a function box works on a data table; with create, its tables.
  bool ScanTableInstructions(bool create);

  // --- Ladder tools, element commands and zoom (LadderActions.cpp) ---
  // The 23 tool actions in the order of their codes (TLadderTool 0-23, 7
  // hidden); each carries its code as property "Tag".
  std::vector<QAction*> LadderToolActions;
  QAction *ActionControl = nullptr, *ActionNodeEnabled = nullptr, *ActionNodeDisabled = nullptr,
          *ActionForceOn = nullptr, *ActionForceOff = nullptr, *actZooming = nullptr;
  // Makes the actions above, puts the tools on the ladder tool bar and the
  // others into the Edit menu.
  void CreateLadderActions();
  void UpdateLadderActions();
  // Every editor window takes the tool of the action's Tag.
  void ActionCursorExecute(QAction* tool);
  // Element commands, only while connected: '1' disable, '2' enable, '3'
  // force ON, '4' force OFF.
  void NodeCommandExecute(char operation);
  // The focused editor opens the table of the function box at its cursor, as its key 'Z' does.
  void actZoomingExecute();

  // --- View commands, the Window menu and the idle update of the actions (ViewCommands.cpp) ---
  QAction *ActionViewLadder = nullptr, *ActionViewInst = nullptr;
  QMenu* MMWindow = nullptr;  // one item per editor window, made as it opens
  void CreateViewActions();
  // The Update handlers of the View menu's own commands.
  void UpdateViewActions();
  // The first main-program and subprogram units in the active editor, as the
  // program's protection allows; the editor maximised with the focus.
  void ActionViewLadderExecute();
  // The mnemonic-list page into view.
  void ActionViewInstExecute();
  // A Window-menu item: the editor window of that caption to the front.
  void ViewEditExecute(const AnsiString& caption);
  // Every Update handler of the form's actions, now.
  void UpdateActions();
  // One UpdateActions once the application is idle; requests coalesce.
  void ScheduleActionUpdate();

  // --- Status pages (StatusPageCommands.cpp) ---
  QAction *ActionAddStatusPage = nullptr, *ActionDelStatusPage = nullptr;
  // The View menu's "监视页" and "监视页窗口": the window of the pages, or the add command without a page.
  QAction *ActionStatusPage = nullptr, *ActionWindowStatusPage = nullptr;
  int StatusPageCount = 0;  // numbers the names proposed for new pages
  // The window that keeps the status pages, made on first use when start-up hasn't.
  TFormDockStatusPage& StatusPageForm();
  void CreateStatusPageActions();
  void UpdateStatusPageActions();
  // Asks for a name and adds the page, shown in its window.
  void ActionAddStatusPageExecute();
  // Lists the pages and deletes the chosen one after asking.
  void ActionDelStatusPageExecute();
  // Without a page the add command; otherwise the window shown with the focus in its grid.
  void ActionStatusPageExecute();
  // A page's menu item or tree node: the window shows that page.
  void StatusPageExecute(const AnsiString& name);

  // --- Diagnosis pages (DiagnosisPageCommands.cpp) ---
  QAction *ActionAddSysCdMoniPage = nullptr, *ActionDelSysCdMoniPage = nullptr;
  QAction* ActionSysCdMoniPage = nullptr;  // the View menu's "系统诊断页"
  int SysCdMoniPageCount = 0;              // numbers the names proposed for new pages
  // The window of the diagnosis pages, made on first use when start-up hasn't.
  TFormDockSysCdMoniPage& SysCdMoniPageForm();
  void CreateDiagnosisPageActions();
  void UpdateDiagnosisPageActions();
  void ActionAddSysCdMoniPageExecute();
  void ActionDelSysCdMoniPageExecute();
  // Without a page the add command; otherwise the window shown with the focus in its grid.
  void ActionSysCdMoniPageExecute();
  void SysCdMoniPageExecute(const AnsiString& name);
  // The diagnosis-page menus again from the window's pages.
  void RefreshDiagPages();

  // --- Import and export of comments and status pages (ExchangeCommands.cpp) ---
  QMenu *MMImport = nullptr, *MMExport = nullptr;
  QAction *ActionImport = nullptr, *ActionExport = nullptr;  // the submenus' own items
  QAction *ActionImportComment = nullptr, *ActionImportStatus = nullptr, *ActionImportROR = nullptr;
  QAction *ActionExportComment = nullptr, *ActionExportStatus = nullptr, *ActionExportROR = nullptr;
  void CreateExchangeActions();
  void UpdateExchangeActions();
  // The comment dialogs, modal; an import marks the comment area changed.
  void ActionImportCommentExecute();
  void ActionExportCommentExecute();
  // The chosen pages of a file join the status page window under free names;
  // while connected, their values are written when the user agrees.
  void ActionImportStatusExecute();
  void ActionExportStatusExecute();

  // --- Register information and the use-check page (MonitorFormCommands.cpp) ---
  QAction *ActionRegInf = nullptr, *ActionUserInf = nullptr, *ActionDeviceQ = nullptr;
  // The element-comment page, after the program password and a finished RUN-mode edit.
  void ActionDeviceQExecute();
  void CreateMonitorFormActions();
  // The register-information action: the allocation of elements and registers, modal.
  void ShowRegisterInformation();
  void UpdateMonitorFormActions();

  // --- Network files (NetworkFileCommands.cpp) ---
  QAction *ActionImportLad = nullptr, *ActionExportLad = nullptr;
  QFileDialog *OpenDialogLad = nullptr, *SaveDialogLad = nullptr;
  void CreateNetworkFileActions();
  // The selected networks of the editor's unit, last first, written to a
  // network file; locked ones are left out. False when it can't be written.
  bool ExportNetworks(TFormLadderEdit* editor, const AnsiString& file);
  // The file's networks inserted at the editor's cursor; the ones inserted
  // before a failure stay.
  bool ImportNetworks(TFormLadderEdit* editor, const AnsiString& file);
  void ActionExportLadExecute();
  void ActionImportLadExecute();
  // Program blocks: the same files with the code enciphered.
  QAction *ActionImportProgBlock = nullptr, *ActionExportProgBlock = nullptr;
  QFileDialog *OpenDialogLBK = nullptr, *SaveDialogLBK = nullptr;
  bool ExportProgBlock(TFormLadderEdit* editor, const AnsiString& file);
  // The check pass (insert false) refuses the whole file, with its reason
  // shown, before anything is inserted; the insert pass inserts the block
  // at the editor's cursor. address is the cursor network's start.
  bool ImportProgBlock(TFormLadderEdit* editor, const AnsiString& file, uint16_t address, bool insert);
  void ActionExportProgBlockExecute();
  void ActionImportProgBlockExecute();
  void UpdateNetworkFileActions();
  // The 12-character key of the enciphered block records of that kind,
  // joined from its three pieces each time it is needed.
  AnsiString BlockRuntimeKey(int kind) const;
  // The bytes of a network or program-block file; false after 4362 (missing)
  // or 4094 (unreadable).
  bool ReadNetworkFileBytes(const AnsiString& file, std::vector<uint8_t>& bytes);

  // --- Closing and opening protected blocks (BlockLockCommands.cpp) ---
  QAction *ActionProgBlockClose = nullptr, *ActionProgBlockOpen = nullptr;
  void CreateBlockLockActions();
  void UpdateBlockLockActions();
  void ActionProgBlockCloseExecute();
  // Asks for the block's password unless it has none.
  void ActionProgBlockOpenExecute();
  // Empties the records a loaded project kept for writing back.
  bool ClearKeptRecords();

  // --- Use marks (TableUseCommands.cpp) ---
  // Marks the registers of the data tables and of the image's configuration
  // areas in the element use table; after each use check.
  bool MarkTableRegistersUsed();

  // --- Comment editors and comment lists (CommentViewCommands.cpp) ---
  QAction *ActionEditSectionQ = nullptr, *ActionEditNetQ = nullptr, *ActionSectionQ = nullptr,
          *ActionNetQ = nullptr;
  void CreateCommentViewActions();
  void UpdateCommentViewActions();
  // The active editor's unit (net false) or network comment, its view switched on.
  void EditCommentExecute(bool net);
  // The list of unit (net false) or network comments, modal.
  void CommentListExecute(bool net);

  // --- Controller configuration and expansion modules (IOConfigCommands.cpp, ModuleCommands.cpp) ---
  uint16_t RORSize = 0;        // the image's ROR size, for the register information page
  std::vector<bool> RORMarks;  // R5000-R8071 words a data table covers, for the ROR table
  QAction *ActionIOConfig = nullptr, *ActionMemAllocation = nullptr, *ActionROR = nullptr;
  QAction *ActionAddModul = nullptr, *ActionDelModul = nullptr, *ActionAdjModul = nullptr,
          *ActionSamePLCModul = nullptr, *ActionAddModulPLCIO = nullptr, *ActionDelModulPLCIO = nullptr,
          *ActionPowerCalculate = nullptr;
  // The I/O configuration dialog; the library's unless set (tests record the call).
  std::function<bool(uint8_t generation, uint8_t* block, uint8_t* block2, uint16_t* regs,
                     const IoModuleList* modules, const IoModuleNames* names, const AnsiString& title)>
      IOConfigDialog;
  void CreateConfigActions();
  void UpdateConfigActions();
  void ActionIOConfigExecute();
  void ActionMemAllocationExecute();
  void ActionRORExecute();
  void ActionAddModulExecute();
  void ActionAddModulPLCIOExecute();
  void ActionDelModulExecute();
  void ActionDelModulPLCIOExecute();
  void ActionAdjModulExecute();
  void ActionSamePLCModulExecute();
  void ActionPowerCalculateExecute();
  // Appends a module to the project's list and, for a special module, its
  // entry to the module-code block while the block has room.
  void ProcAddModulExecute(const AnsiString& name);

  // --- The temporary link of the communication-mode commands (TemporaryLink.cpp) ---
  // Not connected: the connection manager's profile is opened and the
  // controller identified ("2A", then "02" or "00"); returns the profile, or
  // nullptr after its message or when a request got no reply. linkOpened
  // tells whether the medium was opened (the caller then reports the outcome
  // and closes it). checkSeries: a project of projectOS must be of the
  // controller's generation; checkEditPort: the controller's current port
  // must be its program-edit port. The clock timer is left stopped.
  LinkIniInf* OpenTemporaryLink(bool checkEditPort, bool& linkOpened, uint16_t projectOS, bool checkSeries);
  // The project's and the controller's version families agree (a 2.x project
  // and a 3.x controller when the user agrees to go on); the messages name
  // the command (name) under caption.
  bool CheckModelVersions(uint16_t projectVersion, uint16_t cpuType, const AnsiString& name,
                          const AnsiString& caption);
  // The shape of every communication-mode command: the link state kept;
  // OpenTemporaryLink; work with the profile; the link closed (after the
  // outcome report when it failed); the link state put back.
  void RunTemporaryLink(bool checkEditPort, const std::function<void(LinkIniInf&)>& work);

  // --- Communication-mode commands (CommCommands.cpp), each over a temporary link ---
  QAction* ActionPLSStatus = nullptr;  // "PLC状态" / "项目状态"
  QAction *ActionCommSysInit = nullptr, *ActionCommStatus = nullptr, *ActionCommRun = nullptr,
          *ActionCommStop = nullptr, *ActionCommFlash = nullptr, *ActionCommFlashWrite = nullptr;
  QAction* ActionCommRestore = nullptr;  // "系统还原 ..." with no project open
  // Makes the actions above in the PLC menu (their Update rules are the controller commands').
  void CreateCommActions();
  // Initialises the controller (stopping a running one first when the user agrees).
  void ActionCommSysInitExecute();
  // The controller's status list, read for the moment.
  void ActionCommStatusExecute();
  // RUN (run) or STOP, then what the controller reports.
  void ActionCommRunExecute(bool run);
  void ActionCommFlashExecute();
  void ActionCommFlashWriteExecute();
  // A system or register backup written into the controller over a link of
  // its own; afterwards the link is closed and no project is open.
  void ActionCommRestoreExecute();
  // The status list from the controller's status reply, for a main unit of
  // kind (16 MA, 64 MC) and the CPU type code.
  void ShowSystemStatus(uint8_t kind, uint16_t cpuType);

  // --- Comparisons with the controller (CompareCommands.cpp) ---
  QAction *ActionCmpPLCLad = nullptr, *ActionCmpPLCReg = nullptr;
  void CreateCompareActions();
  // "缓存器比较": the registers of a backup file chosen by the user against the controller's.
  void ActionCmpPLCRegExecute();
  // "程序比对": the project's program against the controller's, over a temporary link.
  void ActionCmpPLCLadExecute();
  // After a backup's registers were read into the system backup table (of a
  // controller of backupCPU): the controller's registers compared with them
  // over a temporary link, a family difference only warned about.
  void CompareRegistersWithBackup(uint16_t backupCPU);
  // A temporary link ended early or done: the outcome reported when told
  // (only when opened), the link closed, the link state put back.
  void EndTemporaryLink(bool opened, bool report, TLinkState before);

  // --- Controller commands of the PLC menu and the tools menu (ControllerCommands.cpp) ---
  QMenu* MMTool = nullptr;
  QAction *ActionRun = nullptr, *ActionStop = nullptr, *ActionClearPLC = nullptr,
          *ActionSetupCalendar = nullptr, *ActionReadRegToFile = nullptr, *ActionReadFileToReg = nullptr;
  QAction* ActionCRC16Gen = nullptr;
  QAction *ActionSetupPort0 = nullptr, *ActionSetupPort1 = nullptr, *ActionSetupPort2 = nullptr,
          *ActionSetupPort3 = nullptr, *ActionSetupPort4 = nullptr, *ActionSetUpPort2H = nullptr,
          *ActionSetProtocol = nullptr;
  QAction *ActionFlashWrite = nullptr, *ActionSetupStationNum = nullptr, *ActionFlash = nullptr;
  QAction *ActionRunEditMode = nullptr, *ActionRunEditCR = nullptr, *ActionRunEditEsc = nullptr;
  // The PC's date and time as the calendar dialog takes it (tests fix it).
  std::function<QDateTime()> PCNow;
  void CreateControllerActions();
  // The Update handlers of those actions (one table of rules).
  void UpdateControllerActions();
  void ActionRunExecute();
  void ActionStopExecute();
  void ActionClearPLCExecute();
  void ActionSetupCalendarExecute();
  void ActionReadRegToFileExecute();
  void ActionReadFileToRegExecute();
  void ActionCRC16GenExecute();
  // The port dialog for port 0-4 (port2H: port 2's second parameter word).
  void ActionSetupPortExecute(int port, bool port2H);
  void ActionSetProtocolExecute();
  void ActionRunEditModeExecute();
  // Saves the controller's program into its Flash, all of it or the changed parts.
  void ActionFlashWriteExecute();
  // The active editor writes / abandons its RUN-mode edit block.
  void ActionRunEditCRExecute();
  void ActionRunEditEscExecute();

 private:
  ControllerFrameLink controllerLink_{*PLC};
  MainWindowViews views_{*this};
  FormTableUI tableUI_;
  std::unique_ptr<MainEditorHost> editorHost_;
  std::unique_ptr<MainFormsHosts> formsHosts_;
  std::unique_ptr<class ActionUpdater> updater_;
  std::unique_ptr<class ModalFocusReturn> modalFocus_;
  void RebuildWindowMenu();
  // Opens the server link of the settings dialog's chosen profile (1117 on failure).
  bool OpenSimServer();
  void CloseSimServer();
  std::unique_ptr<TTvSectionList> sectionList_;
  // The comment lists, made on first use.
  class TFormSectionQ* formSectionQ_ = nullptr;
  class TFormNetQ* formNetQ_ = nullptr;
  // The editor search of the find dialog's settings in the active (or focused) editor.
  void EditorSearch(TFormFindEx& form, TFormLadderEdit* focused);
  bool RunIOConfigDialog(uint8_t generation, TIOConfigSet& set, const AnsiString& title);
  void AddModulCommand(bool plcPopup);
  // Steps of the project-information command.
  void TakeOverProjectForm();
  bool ChangeOldLayoutModel(const struct TVarkoModule& model);
  bool CheckCodeGeneration(uint8_t generation, uint16_t os, bool online, bool report);

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateFormData();
  // The module database, with the OEM module settings when given; a failure
  // is reported and ends the application.
  void LoadModuleDatabase(const TIniFile* oemModules);
  void CheckFontAction();
  void RunActivate();

  // The checks every save passes first; false after their message.
  bool SaveChecksPass();
  // The gates of a save after those: an open RUN-mode edit ends (the
  // editor's answer) and the program password has been entered.
  bool ProgramGatesPass();
  // A save as under the proposed name stamps the next file version into the
  // program (and into a connected controller).
  void StampProposedVersion(const AnsiString& path);
  // The folder beside the program and a file in it.
  static AnsiString ProgramFolder();
  std::unique_ptr<MainFormHost> host_;
  bool helpStarted_ = false;
  AnsiString helpFile_;
  bool destroyed_ = false;
  bool startFailed_ = false;
  // The RUN flag the status pictures last showed.
  bool shownRun_ = false;
};

// The main form's global form variable.
extern TQuillon* Quillon;
