// The main form's components: menus, tool bars, dock panels, status bar,
// timers, transports, file dialogs and the hidden help-file labels.
#include <QAction>
#include <QMenu>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QProgressBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTcpServer>
#include <QTimer>
#include <QToolBar>

#include "frame/FrameIcons.h"
#include "frame/TQuillon.h"
#include "tvwin/Comm.h"

namespace {

// The designed size of the main window.
constexpr int kDesignedLeft = 459, kDesignedTop = 233, kDesignedWidth = 664, kDesignedHeight = 484;
constexpr int kStatusImages = 13;

QAction* AddAction(QMenu* menu, const QString& text, const char* name) {
  QAction* a = menu->addAction(text);
  a->setObjectName(name);
  return a;
}

QAction* FontAction(QMenu* menu, const QString& text, const char* name) {
  QAction* a = AddAction(menu, text, name);
  a->setCheckable(true);
  return a;
}

QToolBar* ToolBar(QMainWindow* form, const QString& title, const char* name) {
  QToolBar* bar = form->addToolBar(title);
  bar->setObjectName(name);
  return bar;
}

QLabel* StatusImage(QStatusBar* bar, const char* name) {
  auto* image = new QLabel(bar);
  image->setObjectName(name);
  image->setFixedSize(20, 20);
  image->setAlignment(Qt::AlignCenter);
  bar->addWidget(image);
  image->hide();
  return image;
}

QLabel* HelpLabel(QWidget* form, const char* name, const char* file) {
  auto* label = new QLabel(QString::fromUtf8(file), form);
  label->setObjectName(name);
  label->hide();
  return label;
}

QFileDialog* FileDialog(QWidget* form, const char* name) {
  auto* dialog = new QFileDialog(form);
  dialog->setObjectName(name);
  return dialog;
}

QTimer* Timer(QObject* form, const char* name, int interval, bool singleShot) {
  auto* timer = new QTimer(form);
  timer->setObjectName(name);
  timer->setInterval(interval);
  timer->setSingleShot(singleShot);
  return timer;
}

}  // namespace

void TQuillon::CreateFormData() {
  setWindowTitle("Quillon");
  ImageListMain.assign(3, QIcon());
  ImageListMain[2] = ProgramIcon();
  ImageListStatus.assign(kStatusImages, QIcon());
  setWindowIcon(ImageListMain[2]);
  setGeometry(kDesignedLeft, kDesignedTop, kDesignedWidth, kDesignedHeight);

  QMenuBar* bar = menuBar();
  bar->setObjectName("MainMenu");
  MMFile = bar->addMenu(QString::fromUtf8("档案(&F)"));
  MMFile->setObjectName("MMFile");
  MMRecentFile = MMFile->addSeparator();
  MMRecentFile->setObjectName("MMRecentFile");

  MMView = bar->addMenu(QString::fromUtf8("检视(&V)"));
  MMView->setObjectName("MMView");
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
  N8K13K1 = AddAction(MMCodeSize, "Vke(8K) -> Vke(13K)", "N8K13K1");
  N13K8K1 = AddAction(MMCodeSize, "Vke(13K) -> Vke(8K)", "N13K8K1");
  N13K20K1 = AddAction(MMCodeSize, "Vke(8K/13K) -> Vks(20K)", "N13K20K1");

  MMHelp = bar->addMenu(QString::fromUtf8("说明(&H)"));
  MMHelp->setObjectName("MMHelp");
  MMFunHelp = AddAction(MMHelp, QString::fromUtf8("功能指令说明"), "MMFunHelp");
  MMRegHelp = AddAction(MMHelp, QString::fromUtf8("特殊寄存器/继电器说明"), "MMRegHelp");
  MMTech = AddAction(MMHelp, QString::fromUtf8("技术支持"), "MMTech");
  MMHelp->addSeparator();
  MMAbout = AddAction(MMHelp, QString::fromUtf8("关于 ..."), "MMAbout");
  connect(MMTech, &QAction::triggered, this, &TQuillon::MMTechClick);
  // Commands whose handlers are not part of the form yet stay greyed.
  for (QAction* pending : {MMFile->menuAction(), MMFunHelp, MMRegHelp, MMAbout}) pending->setEnabled(false);
  // The font and code-size commands need an open project.
  for (QMenu* menu : {MMView, MMProject})
    connect(menu, &QMenu::aboutToShow, this, [this] {
      MMFont->setEnabled(LinkState != 0);
      MMCodeSize->setEnabled(LinkState != 0);
    });

  ToolBarFile = ToolBar(this, QString::fromUtf8("档案"), "ToolBarFile");
  ToolBarView = ToolBar(this, QString::fromUtf8("检视"), "ToolBarView");
  ToolBarProject = ToolBar(this, QString::fromUtf8("专案"), "ToolBarProject");
  ToolBarLadder = ToolBar(this, QString::fromUtf8("元件盘"), "ToolBarLadder");

  // Dock panels left and below the editor area; empty until a page docks.
  SplitterBottom = new QSplitter(Qt::Vertical, this);
  SplitterBottom->setObjectName("SplitterBottom");
  SplitterLeft = new QSplitter(Qt::Horizontal, SplitterBottom);
  SplitterLeft->setObjectName("SplitterLeft");
  PanelLeft = new QWidget(SplitterLeft);
  PanelLeft->setObjectName("PanelLeft");
  PanelLeft->hide();
  MdiArea = new QMdiArea(SplitterLeft);
  MdiArea->setObjectName("MdiArea");
  PanelBottom = new QWidget(SplitterBottom);
  PanelBottom->setObjectName("PanelBottom");
  PanelBottom->hide();
  SplitterLeft->setStretchFactor(1, 1);
  SplitterBottom->setStretchFactor(0, 1);
  setCentralWidget(SplitterBottom);

  QStatusBar* status = statusBar();
  status->setObjectName("StatusBar");
  Image1 = StatusImage(status, "Image1");
  Image2 = StatusImage(status, "Image2");
  Image3 = StatusImage(status, "Image3");
  Gauge = new QProgressBar(status);
  Gauge->setObjectName("Gauge");
  Gauge->setMaximumWidth(160);
  status->addPermanentWidget(Gauge);
  Gauge->hide();

  TimerClock = Timer(this, "TimerClock", 1000, false);
  TimerAutoSave = Timer(this, "TimerAutoSave", 300000, false);
  TimerCheckRunFlag = Timer(this, "TimerCheckRunFlag", 3000, true);
  TimerClockSimu = Timer(this, "TimerClockSimu", 100, false);
  TimerAutoSave->start();

  Comm = new TComm(this);
  Comm->setObjectName("Comm");
  ServerSocket1 = new QTcpServer(this);
  ServerSocket1->setObjectName("ServerSocket1");

  OpenDialog = FileDialog(this, "OpenDialog");
  SaveDialog = FileDialog(this, "SaveDialog");
  OpenDialogJSB = FileDialog(this, "OpenDialogJSB");
  SaveDialogJSB = FileDialog(this, "SaveDialogJSB");
  SaveDialog->setAcceptMode(QFileDialog::AcceptSave);
  SaveDialogJSB->setAcceptMode(QFileDialog::AcceptSave);

  LabelHlp = HelpLabel(this, "LabelHlp", "QLN_ENG.HLP");
  LabelHelpFun = HelpLabel(this, "LabelHelpFun", "Qlnd test.chm");
  LabelHelpReg = HelpLabel(this, "LabelHelpReg", "Chm_SP relay&register_cs.chm");

  CreateCommandActions();

  // A tool bar without buttons would show as an empty grip.
  for (QToolBar* b : {ToolBarFile, ToolBarView, ToolBarProject, ToolBarLadder}) b->setVisible(!b->actions().isEmpty());
}
