// The main form's components: menus, tool bars, dock panels, status bar,
// timers, transports, file dialogs and the hidden help-file labels.
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QStyle>
#include <QTcpServer>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "frame/CodeSizeCommands.h"
#include "frame/FrameCommands.h"
#include "frame/HelpCommands.h"
#include "frame/PrintCommand.h"
#include "frame/ProjectInfoCommands.h"
#include "frame/TFormAbout.h"
#include "frame/TQuillon.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "tvwin/Comm.h"
#include "widgets/FrameIcons.h"
#include "widgets/ProjectPictures.h"
#include "widgets/dock/TDockPanel.h"

namespace {

// The designed size of the main window.
constexpr int kDesignedLeft = 459, kDesignedTop = 233, kDesignedWidth = 664, kDesignedHeight = 484;
// Size of ImageListStatus; the fill loop asks StatusPicture for indices 0 to 12, so a larger count
// needs a picture for each new index.
constexpr int kStatusImages = 13;
// Size of ImageListMain, indices 0 to 98. Index 2 does not keep its menu picture, because the
// program icon is put there after the fill loop.
constexpr int kMenuImages = 99;
constexpr int kStatusPanels = 18;  // panels 0-2 hold the status pictures; the link writes up to 17

// The project's list menus: a submenu per list, each list after its anchor.
struct ListMenu {
  const char* name;     // submenu, after "MM" or "PM"
  // Read only when caption is null; the rows with a fixed caption leave it 0.
  int captionId;        // string-table caption
  const char* caption;  // or a fixed caption
  // Both anchor names are written out in full because they follow no common pattern: ULinkTab has
  // "MMULinkSeparator" in the main menu but "PMULinkTabSeparator" in the popup.
  const char *mainAnchor, *popupAnchor;
};
// clang-format off
constexpr ListMenu kListMenus[] = {
  {"MainSection", 0,    "主程序单元", "MMMainSeparator",       "PMMainSeparator"},
  {"SubSection",  0,    "子程序单元", "MMSubSeparator",        "PMSubSeparator"},
  {"ASCIITab",    6011, nullptr,       "MMASCIITabSeparator",   "PMASCIITabSeparator"},
  {"LinkTab",     6012, nullptr,       "MMLinkTabSeparator",    "PMLinkTabSeparator"},
  {"MotionPTab",  6013, nullptr,       "MMMotionPTabSeparator", "PMMotionPTabSeparator"},
  {"MotionCTab",  6014, nullptr,       "MMMotionCTabSeparator", "PMMotionCTabSeparator"},
  {"ULinkTab",    6015, nullptr,       "MMULinkSeparator",      "PMULinkTabSeparator"},
  {"URegTab",     6016, nullptr,       "MMURegSeparator",       "PMURegTabSeparator"},
  {"MLinkTab",    6017, nullptr,       "MMMLinkSeparator",      "PMMLinkTabSeparator"},
  {"StatusPage",  0,    "监视页",     "MMStatusSeparator",     "PMStatusSeparator"},
  {"SysCdMoniPage", 0,  "系统诊断页", "MMSysCdMoniSeparator",  "PMSysCdMoniSeparator"},
};
// clang-format on
constexpr size_t kFirstTableMenu = 2, kEndTableMenus = 9;

// The list submenus in menu, "MM" or "PM" names; tables in a submenu of their own.
void AddListMenus(QMenu* menu, const char* prefix, bool popup) {
  // Made when the loop reaches the first table row, so it takes its place after the two
  // program-unit submenus and before the status pages.
  QMenu* tables = nullptr;
  for (size_t i = 0; i < std::size(kListMenus); ++i) {
    const ListMenu& l = kListMenus[i];
    QMenu* parent = menu;
    // The range is half open: rows 2 (ASCIITab) to 8 (MLinkTab) go into the shared submenu, and
    // row 9 (StatusPage) is back in the menu itself. A row inserted before or among the tables
    // must move these two bounds with it.
    if (i >= kFirstTableMenu && i < kEndTableMenus) {
      if (!tables) {
        tables = menu->addMenu(QString::fromUtf8("表格"));
        tables->setObjectName(QString(prefix) + "Tables");
      }
      parent = tables;
    }
    // The two sources differ in encoding: fixed captions are UTF-8 literals, while string-table
    // texts are GBK and need FromGbk.
    QString caption = l.caption ? QString::fromUtf8(l.caption) : FromGbk(LoadStr(l.captionId));
    QMenu* list = parent->addMenu(caption);
    list->setObjectName(QString(prefix) + l.name);
    // The separator is the submenu's one entry at this point. Its object name lets other code find
    // the spot after which the list's entries belong.
    QAction* anchor = list->addSeparator();
    anchor->setObjectName(popup ? l.popupAnchor : l.mainAnchor);
  }
}

// The menu owns the new action. The object name makes it reachable through findChild, so it has to
// stay unique within the form.
QAction* AddAction(QMenu* menu, const QString& text, const char* name) {
  QAction* a = menu->addAction(text);
  a->setObjectName(name);
  return a;
}

// Only makes the action checkable; which font size is checked is not decided here.
QAction* FontAction(QMenu* menu, const QString& text, const char* name) {
  QAction* a = AddAction(menu, text, name);
  a->setCheckable(true);
  return a;
}

// QMainWindow::saveState and restoreState tell tool bars apart by object name, so a renamed bar
// would no longer match a stored layout.
QToolBar* ToolBar(QMainWindow* form, const QString& title, const char* name) {
  QToolBar* bar = form->addToolBar(title);
  bar->setObjectName(name);
  return bar;
}

// The text is a UTF-8 literal. Without a key argument the sequence is empty, which leaves the
// action without a shortcut, as with "ActionClose".
QAction* FileAction(QMenu* menu, const char* text, const char* name, const QKeySequence& key = {}) {
  QAction* a = AddAction(menu, QString::fromUtf8(text), name);
  a->setShortcut(key);
  return a;
}

// A fixed 20 by 20 cell keeps the bar from shifting when pictures of different sizes are set. The
// label starts hidden and takes no room in the bar until it is shown.
QLabel* StatusImage(QStatusBar* bar, const char* name) {
  auto* image = new QLabel(bar);
  image->setObjectName(name);
  image->setFixedSize(20, 20);
  image->setAlignment(Qt::AlignCenter);
  bar->addWidget(image);
  image->hide();
  return image;
}

// The label serves as a named store for a help file name: its text is the file name and it is
// never shown from here. The form owns it as parent.
QLabel* HelpLabel(QWidget* form, const char* name, const char* file) {
  auto* label = new QLabel(QString::fromUtf8(file), form);
  label->setObjectName(name);
  label->hide();
  return label;
}

// Gives a dialog with Qt's defaults, owned by the form; accept mode, file mode and title are set
// by the caller where they differ.
QFileDialog* FileDialog(QWidget* form, const char* name) {
  auto* dialog = new QFileDialog(form);
  dialog->setObjectName(name);
  return dialog;
}

// Configures the timer without starting it; the interval is in milliseconds. A single-shot timer
// has to be started again for each further timeout.
QTimer* Timer(QObject* form, const char* name, int interval, bool singleShot) {
  auto* timer = new QTimer(form);
  timer->setObjectName(name);
  timer->setInterval(interval);
  timer->setSingleShot(singleShot);
  return timer;
}

}  // namespace

// Builds the form in order of dependency: pictures first, then menus, tool bars, dock panels,
// status bar, timers, transports and dialogs, and last the command groups. The steps store their
// results in members of the form, so code that reads those pointers, such as MainFormHost::Host(),
// has to run after this.
void TQuillon::CreateFormData() {
  setWindowTitle("Quillon");
  // A short list is enough for the window icon, which is taken from entry 2 a few lines below.
  ImageListMain.assign(3, QIcon());
  ImageListMain[2] = ProgramIcon();
  ImageListStatus.assign(kStatusImages, QIcon());
  setWindowIcon(ImageListMain[2]);
  setGeometry(kDesignedLeft, kDesignedTop, kDesignedWidth, kDesignedHeight);

  // assign replaces the whole list, so the program icon stored above is gone and is put back after
  // the loop.
  ImageListMain.assign(kMenuImages, QIcon());
  for (int i = 0; i < kMenuImages; ++i) ImageListMain[size_t(i)] = MenuPicture(i);
  // Has to follow the loop, which has just written MenuPicture(2) into this entry.
  ImageListMain[2] = ProgramIcon();
  for (int i = 0; i < kStatusImages; ++i) ImageListStatus[size_t(i)] = StatusPicture(i);

  QMenuBar* bar = menuBar();
  bar->setObjectName("MainMenu");
  MMFile = bar->addMenu(QString::fromUtf8("档案(&F)"));
  MMFile->setObjectName("MMFile");
  ActionNew = FileAction(MMFile, "开新专案", "ActionNew", QKeySequence("Ctrl+N"));
  MMOpen = MMFile->addMenu(QString::fromUtf8("开启专案"));
  // The submenu's object name differs from its member name: a lookup by name finds it as
  // "ActionOpen", and the save submenu likewise as "ActionSaveAs".
  MMOpen->setObjectName("ActionOpen");
  ActionOpenFromFile = FileAction(MMOpen, "开启专案", "ActionOpenFromFile", QKeySequence("Ctrl+O"));
  ActionOpenFromPLC = FileAction(MMOpen, "联机至PLC", "ActionOpenFromPLC", QKeySequence("Ctrl+L"));
  ActionSave = FileAction(MMFile, "储存专案", "ActionSave", QKeySequence("Ctrl+S"));
  MMSaveAs = MMFile->addMenu(QString::fromUtf8("另存专案"));
  MMSaveAs->setObjectName("ActionSaveAs");
  ActionSaveAsToFile = FileAction(MMSaveAs, "储存至专案", "ActionSaveAsToFile");
  ActionSaveAsToPLC = FileAction(MMSaveAs, "储存至&PLC", "ActionSaveAsToPLC");
  ActionClose = FileAction(MMFile, "关闭专案", "ActionClose");
  ActionSendTo = FileAction(MMFile, "传送到", "ActionSendTo");
  ActionInformation = FileAction(MMFile, "摘要信息", "ActionInformation", QKeySequence("Ctrl+I"));
  MMFile->addSeparator();
  ActionExit = FileAction(MMFile, "离开", "ActionExit");
  // This separator is kept by pointer and name as a marker below the exit entry. While nothing
  // follows it, QMenu by default does not draw a separator at the end of a menu.
  MMRecentFile = MMFile->addSeparator();
  MMRecentFile->setObjectName("MMRecentFile");
  ActionNew->setIcon(QApplication::style()->standardIcon(QStyle::SP_FileIcon));
  ActionOpenFromFile->setIcon(QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon));
  ActionSave->setIcon(QApplication::style()->standardIcon(QStyle::SP_DialogSaveButton));
  // The lambda drops the checked flag that triggered() carries, so NewProject runs with no
  // arguments.
  connect(ActionNew, &QAction::triggered, this, [this] { NewProject(); });
  connect(ActionOpenFromFile, &QAction::triggered, this, [this] { OpenProjectFromFile(); });
  connect(ActionSave, &QAction::triggered, this, &TQuillon::ActionSaveExecute);
  connect(ActionSaveAsToFile, &QAction::triggered, this, &TQuillon::ActionSaveAsToFileExecute);
  connect(ActionClose, &QAction::triggered, this, [this] { CloseProject(); });
  connect(ActionExit, &QAction::triggered, this, &TQuillon::ActionExitExecute);
  connect(MMFile, &QMenu::aboutToShow, this, &TQuillon::UpdateProjectActions);
  // Qt calls slots in the order they were connected, so this runs after UpdateProjectActions and
  // has the last word on the two actions it sets.
  connect(MMFile, &QMenu::aboutToShow, this, &TQuillon::UpdateFileSpareActions);
  UpdateFileSpareActions();

  MMView = bar->addMenu(QString::fromUtf8("检视(&V)"));
  MMView->setObjectName("MMView");
  ActionViewProject = AddAction(MMView, QString::fromUtf8("专案管理"), "ActionViewProject");
  connect(ActionViewProject, &QAction::triggered, this, &TQuillon::ActionViewProjectExecute);
  ActionDebugLink = AddAction(MMView, QString::fromUtf8("通讯除错"), "ActionDebugLink");
  // The entry is connected although hidden, so making it visible is enough to bring the command
  // into use.
  ActionDebugLink->setVisible(false);
  connect(ActionDebugLink, &QAction::triggered, this, &TQuillon::ActionDebugLinkExecute);
  MMFont = MMView->addMenu(QString::fromUtf8("字型(&X)"));
  MMFont->setObjectName("MMFont");
  ActionFontMaxMax = FontAction(MMFont, QString::fromUtf8("最大(&G)"), "ActionFontMaxMax");
  ActionFontMax = FontAction(MMFont, QString::fromUtf8("大(&L)"), "ActionFontMax");
  ActionFontMid = FontAction(MMFont, QString::fromUtf8("适中(&M)"), "ActionFontMid");
  ActionFontSmall = FontAction(MMFont, QString::fromUtf8("小(&S)"), "ActionFontSmall");
  ActionFontSS = FontAction(MMFont, QString::fromUtf8("最小(&A)"), "ActionFontSS");

  MMProject = bar->addMenu(QString::fromUtf8("专案(&P)"));
  MMProject->setObjectName("MMProject");
  MMCodeSize = MMProject->addMenu(QString::fromUtf8("程序转换"));
  MMCodeSize->setObjectName("MMCodeSize");
  // The three conversions get no handler at this point; they exist before CreateCodeSizeCommands
  // runs at the end of this method.
  N8K13K1 = AddAction(MMCodeSize, "Vke(8K) -> Vke(13K)", "N8K13K1");
  N13K8K1 = AddAction(MMCodeSize, "Vke(13K) -> Vke(8K)", "N13K8K1");
  N13K20K1 = AddAction(MMCodeSize, "Vke(8K/13K) -> Vks(20K)", "N13K20K1");
  MMProject->addSeparator();
  // With popup false the anchors take their mainAnchor names; the tool bar's copy of the same
  // lists below passes true and gets the popupAnchor names.
  AddListMenus(MMProject, "MM", false);

  MMHelp = bar->addMenu(QString::fromUtf8("说明(&H)"));
  MMHelp->setObjectName("MMHelp");
  MMFunHelp = AddAction(MMHelp, QString::fromUtf8("功能指令说明"), "MMFunHelp");
  MMRegHelp = AddAction(MMHelp, QString::fromUtf8("特殊寄存器/继电器说明"), "MMRegHelp");
  MMTech = AddAction(MMHelp, QString::fromUtf8("技术支持"), "MMTech");
  MMHelp->addSeparator();
  MMAbout = AddAction(MMHelp, QString::fromUtf8("关于 ..."), "MMAbout");
  connect(MMTech, &QAction::triggered, this, &TQuillon::MMTechClick);
  connect(MMAbout, &QAction::triggered, this, [this] { ActionAboutExecute(*this); });

  ToolBarFile = ToolBar(this, QString::fromUtf8("档案"), "ToolBarFile");
  ToolBarView = ToolBar(this, QString::fromUtf8("检视"), "ToolBarView");
  ToolBarProject = ToolBar(this, QString::fromUtf8("专案"), "ToolBarProject");
  ToolBarLadder = ToolBar(this, QString::fromUtf8("元件盘"), "ToolBarLadder");
  ToolBarFile->addAction(ActionNew);
  // The open button opens a project file; its drop-down lists the recent ones.
  PMRecentFileMenu = new QMenu(this);
  PMRecentFileMenu->setObjectName("PMRecentFileMenu");
  PMRecentFile = PMRecentFileMenu->addSeparator();
  PMRecentFile->setObjectName("PMRecentFile");
  auto* open = new QToolButton(ToolBarFile);
  open->setObjectName("TBOpen");
  // The default action lends the button its icon, text and enabled state, and a click on the
  // button triggers it.
  open->setDefaultAction(ActionOpenFromFile);
  open->setMenu(PMRecentFileMenu);
  // The arrow part alone opens the recent-file menu; the rest of the button triggers the default
  // action.
  open->setPopupMode(QToolButton::MenuButtonPopup);
  ToolBarFile->addWidget(open);
  ToolBarFile->addAction(ActionSave);
  // The project's lists as drop-downs of the project tool bar.
  auto* lists = new QMenu(this);
  lists->setObjectName("PopupMenuProject");
  AddListMenus(lists, "PM", true);
  auto* project = new QToolButton(ToolBarProject);
  project->setObjectName("TBProjectLists");
  project->setText(QString::fromUtf8("专案"));
  project->setToolTip(QString::fromUtf8("程序单元、表格与监视页"));
  project->setMenu(lists);
  // This button has no default action, so a click anywhere on it opens the menu.
  project->setPopupMode(QToolButton::InstantPopup);
  // addWidget wraps the button in an action of its own, so the check for empty bars at the end
  // counts this bar as filled.
  ToolBarProject->addWidget(project);

  // Dock panels left of and below the editor area, closed until a page docks.
  MdiArea = new QMdiArea(this);
  MdiArea->setObjectName("MdiArea");
  setCentralWidget(MdiArea);
  // The panels come back as one struct; the form keeps the pointers in its own members for later
  // docking.
  const TDockPanels panels = InstallDockPanels(this);
  PanelLeft = panels.PanelLeft;
  PanelBottom = panels.PanelBottom;
  SplitterLeft = panels.SplitterLeft;
  SplitterBottom = panels.SplitterBottom;

  QStatusBar* status = statusBar();
  status->setObjectName("StatusBar");
  Image1 = StatusImage(status, "Image1");
  Image2 = StatusImage(status, "Image2");
  Image3 = StatusImage(status, "Image3");
  // The index in StatusPanels is the panel number, so the three pictures have to go in first, as 0
  // to 2.
  StatusPanels = {Image1, Image2, Image3};
  // Adds panels 3 to 17, fifteen text labels, which brings the vector to 18 entries. They start
  // hidden like the pictures.
  for (int i = 3; i < kStatusPanels; ++i) {
    auto* panel = new QLabel(status);
    panel->setObjectName(QString("StatusPanel%1").arg(i));
    status->addWidget(panel);
    panel->hide();
    StatusPanels.push_back(panel);
  }
  Gauge = new QProgressBar(status);
  Gauge->setObjectName("Gauge");
  Gauge->setMaximumWidth(160);
  // A permanent widget sits at the right end of the bar and is not covered by temporary status
  // messages.
  status->addPermanentWidget(Gauge);
  Gauge->hide();

  // Intervals are in milliseconds: the clock ticks each second, the simulation ten times a second,
  // and autosave every five minutes. The run-flag check fires once, three seconds after its start.
  TimerClock = Timer(this, "TimerClock", 1000, false);
  TimerAutoSave = Timer(this, "TimerAutoSave", 300000, false);
  TimerCheckRunFlag = Timer(this, "TimerCheckRunFlag", 3000, true);
  TimerClockSimu = Timer(this, "TimerClockSimu", 100, false);
  // Autosave is the one timer started and connected here; the timeouts of the other three are
  // connected in MainFormHost::Host().
  TimerAutoSave->start();
  connect(TimerAutoSave, &QTimer::timeout, this, &TQuillon::TimerAutoSaveTimer);

  Comm = new TComm(this);
  Comm->setObjectName("Comm");
  // The controller's line: DTR off and no flow control (XON/XOFF would also
  // hold the line at a stray control byte); a reply is handed over 10 ms
  // after its last byte, and a read never ends on its own (one day).
  Comm->SetDtrControl(TDtrControl::DtrDisable);
  Comm->SetOutx_CtsFlow(false);
  Comm->SetOutx_DsrFlow(false);
  Comm->SetTxContinueOnXoff(false);
  Comm->SetOutx_XonXoffFlow(false);
  Comm->SetInx_XonXoffFlow(false);
  Comm->SetReadIntervalTimeout(10);
  Comm->SetReadTotalTimeoutConstant(86'400'000);
  // Created without listening; MainFormHost::Transports() later hands it, with Comm, to the link's
  // transports.
  ServerSocket1 = new QTcpServer(this);
  ServerSocket1->setObjectName("ServerSocket1");

  OpenDialog = FileDialog(this, "OpenDialog");
  SaveDialog = FileDialog(this, "SaveDialog");
  OpenDialogJSB = FileDialog(this, "OpenDialogJSB");
  SaveDialogJSB = FileDialog(this, "SaveDialogJSB");
  SaveDialog->setAcceptMode(QFileDialog::AcceptSave);
  OpenDialog->setWindowTitle(QString::fromUtf8("开启专案"));
  SaveDialog->setWindowTitle(QString::fromUtf8("另存专案"));
  // The save commands ask about an existing file themselves.
  SaveDialog->setOption(QFileDialog::DontConfirmOverwrite);
  OpenDialog->setFileMode(QFileDialog::ExistingFile);
  // DontConfirmOverwrite is not set on this dialog, so QFileDialog itself asks before an existing
  // file is chosen.
  SaveDialogJSB->setAcceptMode(QFileDialog::AcceptSave);

  LabelHlp = HelpLabel(this, "LabelHlp", "QLN_ENG.HLP");
  LabelHelpFun = HelpLabel(this, "LabelHelpFun", "Qlnd test.chm");
  LabelHelpReg = HelpLabel(this, "LabelHelpReg", "Chm_SP relay&register_cs.chm");

  // The command groups come after the components, so the menus, tool bars and timers made above
  // exist when they run. They also precede the loop that hides bars without actions, so buttons
  // they add are counted.
  CreateCommandActions();
  CreateStatusPageActions();
  CreateDiagnosisPageActions();
  CreateExchangeActions();
  CreateNetworkFileActions();
  CreateEditActions();
  CreateBlockLockActions();
  CreateLadderActions();
  CreateCommentViewActions();
  CreateConfigActions();
  CreateMonitorFormActions();
  CreateOnlineActions();
  CreateSimulationActions();
  CreateSystemBackupActions();
  CreateSystemRestoreActions();
  CreateViewActions();
  CreateControllerActions();
  CreateHelpActions(*this);
  CreateFrameCommands(*this);
  CreatePrintCommands(*this);
  CreateCodeSizeCommands(*this);
  CreateProjectInfoCommands(*this);

  // A tool bar without buttons would show as an empty grip.
  for (QToolBar* b : {ToolBarFile, ToolBarView, ToolBarProject, ToolBarLadder})
    b->setVisible(!b->actions().isEmpty());
}

// They have no command behind them; a project open enables them all the same.
void TQuillon::UpdateFileSpareActions() {
  // LinkState is 0 while no project is open, so any other state enables both actions.
  for (QAction* a : {ActionSendTo, ActionInformation}) a->setEnabled(LinkState != 0);
}
