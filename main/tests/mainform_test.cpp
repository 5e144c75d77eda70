/*
 * Exercises the main window offscreen, mostly by building a TQuillon directly, twice by running
 * the whole program through WinMain. A typical test writes settings through Reg, builds a form
 * that reads them, and checks its fields; where persistence matters, the form dies at the end of
 * an inner scope and the stored values or a second form are examined. Reg, PLC, EditConfig and
 * Modules outlive a form, so a test that simulates a new run must reset what the first form left
 * in them. Message boxes land in Boxes, where their number and text can be checked.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QTcpServer>
#include <QTimer>
#include <QToolBar>

#include "editor/LadderFonts.h"
#include "editor/core/EditConfig.h"
#include "frame/TQuillon.h"
#include "frame/WinMain.h"
#include "model/TTvPLC.h"
#include "support/FrameFixture.h"
#include "support/MainFormShown.h"
#include "testing/TestScope.h"
#include "tvutil/IniStore.h"
#include "tvutil/RegFont.h"

namespace {

class MainForm : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    ShipModules();
  }
};

TEST_F(MainForm, StartsWithItsDefaults) {
  TQuillon form;
  EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join("|").toStdString();
  EXPECT_EQ(form.objectName(), "Quillon");
  EXPECT_EQ(form.windowTitle(), "Quillon");
  EXPECT_EQ(form.ErrorCnt, 25);
  EXPECT_EQ(form.WarningCnt, 25);
  EXPECT_EQ(form.LinkTimeOut, 1);
  EXPECT_EQ(form.LinkRetry, 5);
  // The link limits exist twice, on the form and in PLC, and both copies must start equal.
  EXPECT_EQ(PLC->TimeOut, 1);
  EXPECT_EQ(PLC->Retry, 5);
  EXPECT_EQ(form.LinkState, 0);
  EXPECT_FALSE(form.Modified);
  EXPECT_EQ(form.AutoLinkPort, 500);
  EXPECT_EQ(form.TimerAutoSave->interval(), 300000);
  EXPECT_TRUE(form.TimerAutoSave->isActive());
  EXPECT_EQ(form.TimerClock->interval(), 1000);
  EXPECT_FALSE(form.TimerClock->isActive());
  EXPECT_FALSE(form.TimerClockSimu->isActive());
  EXPECT_FALSE(form.TimerCheckRunFlag->isActive());
  EXPECT_EQ(form.FontSize, TQuillon::IconFontSize());
  EXPECT_TRUE(form.ActionFontMid->isChecked());
  EXPECT_EQ(form.PrintFont->Name, "Lucida Console");
  EXPECT_EQ(form.PrintFont->Size(), 8);
  EXPECT_EQ(form.PrintFont->Color, 0);
  EXPECT_EQ(form.Naming.ProgramTitle.Get(), "Quillon");
  EXPECT_FALSE(form.Naming.Oem.Active);
  EXPECT_TRUE(form.SpecialModuleNames->empty());
  EXPECT_TRUE(form.KeptRecords && form.IOModules && form.PLCIOModules);
  EXPECT_EQ(form.LabelHlp->text(), "QLN_ENG.HLP");
  EXPECT_EQ(form.OpenDialog->defaultSuffix(), "qxl");
  EXPECT_EQ(PLC->TracePos, 10);
  EXPECT_FALSE(form.SimSettings.Loaded);
  EXPECT_FALSE(Modules.Types.empty());
  EXPECT_EQ(StoredInteger("AutoSaveIndex"), 0);
  // Starts as false, so the true expected below can only come from FormCloseQuery.
  bool canClose = false;
  form.FormCloseQuery(canClose);
  EXPECT_TRUE(canClose);
}

// The item's visibility is settled while the form is built, so each round arranges the files first
// and then builds a new form. Either Tech.htm or Tech.txt is enough; another extension such as
// .doc does not count.
TEST_F(MainForm, TechSupportItemOnlyBesideItsFile) {
  struct Case {
    const char* file;
    bool visible;
  };
  const Case kCases[] = {{nullptr, false}, {"Tech.htm", true}, {"Tech.txt", true}, {"Tech.doc", false}};
  for (const Case& c : kCases) {
    // All three go in each round, or the Tech.htm of the second case would still make the item
    // visible in the Tech.doc case.
    QDir(ProgramDir()).remove("Tech.htm");
    QDir(ProgramDir()).remove("Tech.txt");
    QDir(ProgramDir()).remove("Tech.doc");
    if (c.file) Touch(c.file);
    TQuillon form;
    EXPECT_EQ(form.MMTech->isVisible(), c.visible) << (c.file ? c.file : "none");
  }
}

// A stored size is taken over as it stands, even when no action matches it: with an offset of 3 or
// -3 the form uses that size and leaves all five actions unchecked.
TEST_F(MainForm, StoredFontSizeChecksItsAction) {
  struct Case {
    int offset;
    const char* checked;  // null: none
  };
  const Case kCases[] = {
      {2, "ActionFontMaxMax"}, {1, "ActionFontMax"}, {0, "ActionFontMid"}, {-1, "ActionFontSmall"},
      {-2, "ActionFontSS"},    {3, nullptr},         {-3, nullptr}};
  for (const Case& c : kCases) {
    Reg.SaveInteger("", "FontSize", TQuillon::IconFontSize() + c.offset);
    TQuillon form;
    EXPECT_EQ(form.FontSize, TQuillon::IconFontSize() + c.offset);
    // Collects every checked action instead of testing the expected one, so two checked at once
    // also fail.
    QStringList checked;
    for (QAction* a : {form.ActionFontMaxMax, form.ActionFontMax, form.ActionFontMid, form.ActionFontSmall,
                       form.ActionFontSS})
      if (a->isChecked()) checked << a->objectName();
    EXPECT_EQ(checked, c.checked ? QStringList{c.checked} : QStringList()) << c.offset;
  }
}

// The editor's cells as the ladder fonts of that size measure them.
struct Cells {
  int CellWidth, CellHeight, LeftMargin;
};
// Works out the expected cell sizes on a config of its own, leaving the shared EditConfig as the
// form set it. The comparison therefore shows whether the form applied both the font size and the
// device comment view.
Cells MeasuredConfig(int fontSize, bool deviceComments) {
  TTvEditConfig config;
  AttachQtMeasureCanvas(config);
  config.SetFontSize(fontSize);
  config.SetViewDeviceComment(deviceComments);
  return {config.CellWidth, config.CellHeight, config.LeftMargin};
}

TEST_F(MainForm, EditorCellsAreMeasuredWithTheStoredFontAndViews) {
  struct Case {
    int offset;  // from the icon-font size; kNone: no stored size
    bool deviceComments;
  };
  // Lies outside the real offsets of -2 to 2, so it cannot be mistaken for one of them.
  constexpr int kNone = 99;
  const Case kCases[] = {{kNone, false}, {2, true}, {-2, false}, {0, true}};
  for (const Case& c : kCases) {
    // Drops the whole settings file, so that a kNone round really finds no FontSize, whatever
    // round ran before it.
    QFile::remove(QString::fromStdString(TIniStore::PathForBaseKey(Reg.BaseKey)));
    const int size = TQuillon::IconFontSize() + (c.offset == kNone ? 0 : c.offset);
    if (c.offset != kNone) Reg.SaveInteger("", "FontSize", size);
    Reg.SaveBoolean("", "ViewDeviceQ", c.deviceComments);
    TQuillon form;
    const Cells want = MeasuredConfig(size, c.deviceComments);
    EXPECT_EQ(EditConfig.CellWidth, want.CellWidth) << c.offset;
    EXPECT_EQ(EditConfig.CellHeight, want.CellHeight) << c.offset;
    EXPECT_EQ(EditConfig.LeftMargin, want.LeftMargin) << c.offset;
    EXPECT_EQ(bool(EditConfig.ViewDeviceQ), c.deviceComments) << c.offset;
    // The network number fits the band left of the rail.
    const QFontMetrics numbers(LadderQFont(EditConfig.CommentFont));
    EXPECT_GE(EditConfig.LeftMargin - 8, numbers.horizontalAdvance("N000") + 2) << c.offset;
  }
}

// Each command runs on a form of its own, which starts from the size the previous round stored.
// ActionFontMid comes last for that reason: the stored offset is then -1 from ActionFontSmall, so
// a command that did nothing would show -1 instead of 0.
TEST_F(MainForm, FontCommandsResizeTheCellsAndAreKept) {
  const QPair<const char*, int> kCommands[] = {{"ActionFontMaxMax", 2},
                                               {"ActionFontSS", -2},
                                               {"ActionFontMax", 1},
                                               {"ActionFontSmall", -1},
                                               {"ActionFontMid", 0}};
  for (const auto& [name, offset] : kCommands) {
    {
      TQuillon form;
      form.findChild<QAction*>(name)->trigger();
      EXPECT_EQ(form.FontSize, TQuillon::IconFontSize() + offset) << name;
      EXPECT_TRUE(form.findChild<QAction*>(name)->isChecked()) << name;
      // The expected width uses the view switch now in force, because device comments are an input
      // of the measuring too.
      EXPECT_EQ(EditConfig.CellWidth, MeasuredConfig(form.FontSize, EditConfig.ViewDeviceQ).CellWidth)
          << name;
      EXPECT_EQ(EditConfig.LadderFont.Size, form.FontSize) << name;
    }
    // Read after the inner scope has destroyed the form, so it is the value that a next start
    // would find.
    EXPECT_EQ(StoredInteger("FontSize"), TQuillon::IconFontSize() + offset) << name;
  }
}

// Stores all four switches as off, turns two on in a first form and expects a second form to find
// exactly those two on. EditConfig is shared by both forms, so it is set back in between;
// otherwise the leftover values would pass the test without anything having been stored.
TEST_F(MainForm, ViewSwitchesLastFromRunToRun) {
  for (const char* name : {"ViewSectionQ", "ViewNetQ", "ViewDeviceQ", "ViewRegData"})
    Reg.SaveBoolean("", name, false);
  {
    TQuillon form;
    EXPECT_FALSE(EditConfig.ViewDeviceQ);
    form.ToggleView(1);  // network comments on
    form.ToggleView(3);  // register values on
  }
  // A new run starts from the editor's own defaults.
  EditConfig.SetViewNetComment(false);
  EditConfig.SetViewRegData(false);
  TQuillon form;
  EXPECT_FALSE(EditConfig.ViewSectionQ);
  EXPECT_TRUE(EditConfig.ViewNetQ);
  EXPECT_FALSE(EditConfig.ViewDeviceQ);
  EXPECT_TRUE(EditConfig.ViewRegData);
  // Switches both views off again, since EditConfig outlives this test and the next one would
  // inherit them.
  form.ToggleView(1);
  form.ToggleView(3);
}

TEST_F(MainForm, FirstStartFillsMostOfTheScreenLaterStartsKeepThePlacement) {
  QRect first;
  {
    TQuillon form;
    const QRect screen = form.screen()->availableGeometry();
    first = form.geometry();
    EXPECT_TRUE(screen.contains(first))
        << first.x() << "," << first.y() << " " << first.width() << "x" << first.height();
    // Integer arithmetic: a screen 1000 wide asks for at least 800. Together with the containment
    // check above, this bounds the first size from both sides.
    EXPECT_GE(first.width(), screen.width() * 4 / 5);
    EXPECT_GE(first.height(), screen.height() * 4 / 5);
    // Changed just before the form is destroyed; the second form must come up with exactly this
    // rectangle instead of the computed first one.
    form.setGeometry(30, 40, 500, 420);
  }
  TQuillon form;
  EXPECT_EQ(form.geometry(), QRect(30, 40, 500, 420));
}

// The slot is the stored index plus one while that stays within 0 to 9, otherwise 0. Stored 4
// gives 5 and stored 9 wraps to 0. It is no plain modulo: 12 gives 0, where (12 + 1) % 10 would
// give 3. A missing or negative index also starts at 0.
TEST_F(MainForm, AutoSaveSlotAdvancesEveryStart) {
  struct Case {
    int stored;  // -1: missing
    int slot;
  };
  const Case kCases[] = {{-1, 0}, {9, 0}, {4, 5}, {0, 1}, {12, 0}, {-7, 0}};
  for (const Case& c : kCases) {
    QFile::remove(QString::fromStdString(TIniStore::PathForBaseKey(Reg.BaseKey)));
    if (c.stored != -1) Reg.SaveInteger("", "AutoSaveIndex", c.stored);
    TQuillon form;
    EXPECT_EQ(form.AutoSaveIndex, c.slot) << c.stored;
    // The form is still alive here, so the new index is stored during the start and not at exit. A
    // run that ends abnormally has therefore still used up its slot.
    EXPECT_EQ(StoredInteger("AutoSaveIndex"), c.slot) << c.stored;
  }
}

// Covers a full round trip: out-of-range values fall back to defaults, valid ones are kept, and
// changes made in a first form reach the second through the stored settings and files. PLC
// outlives both forms, so its trace fields are reset in between.
TEST_F(MainForm, OptionsLastFromRunToRun) {
  Reg.SaveString("", "TempFile", "/home/user/Temp3.qxm");
  Reg.SaveInteger("", "ErrorCnt", 100);    // out of range: the default stands
  Reg.SaveInteger("", "LinkTimeOut", 31);  // out of range
  Reg.SaveInteger("", "LinkRetry", 7);
  {
    TQuillon form;
    // The form keeps the path for its own run; the stored copy is emptied when it exits, as
    // checked further down.
    EXPECT_EQ(form.TempFile, "/home/user/Temp3.qxm");
    EXPECT_EQ(form.ErrorCnt, 25);
    EXPECT_EQ(form.LinkTimeOut, 1);
    EXPECT_EQ(form.LinkRetry, 7);
    form.WarningCnt = 40;
    form.ErrorCnt = 0;  // the options dialog's 0: the engine's own limit
    PLC->TimeOut = 5;   // as the link settings dialog leaves it
    form.NewProjectModel = "Vks-20MC";
    PLC->TracePos = 500;
    PLC->SeqNo = 3;
    PLC->TraceRing[10] = 0x55;
  }
  // The next start takes the ring from the settings file.
  PLC->TracePos = 10;
  PLC->SeqNo = 0;
  PLC->TraceRing[10] = 0;
  // A normal exit clears the reopen request and keeps the rest.
  EXPECT_EQ(StoredString("TempFile"), "");
  EXPECT_EQ(StoredString("NewProjectModelDef"), "Vks-20MC");
  EXPECT_FALSE(QFile::exists(ProgramDir() + "/tovrin.smf"));  // unchanged: not written
  EXPECT_TRUE(QFile::exists(ProgramDir() + "/quillon.cmf"));
  TQuillon form;
  EXPECT_EQ(form.WarningCnt, 40);
  // 0 is a valid stored value and must not be replaced by the default 25, unlike the 100 refused
  // in the first run.
  EXPECT_EQ(form.ErrorCnt, 0);
  // The 5 was set on PLC while the first form's own LinkTimeOut was still 1, so the exit must
  // store PLC's copy.
  EXPECT_EQ(form.LinkTimeOut, 5);
  // The clock period follows the link timeout in seconds: 5 gives 5000 ms, as the default 1 gives
  // 1000 ms.
  EXPECT_EQ(form.TimerClock->interval(), 5000);
  EXPECT_EQ(form.TempFile, "");
  EXPECT_EQ(PLC->TracePos, 500);
  EXPECT_EQ(PLC->SeqNo, 3);
  EXPECT_EQ(PLC->TraceRing[10], 0x55);
}

// Stored Top values decide the rows and Left values the order within a row. File and Ladder share
// top 0 with lefts 0 and 200, so they stand side by side; Project at top 30 starts a new row.
TEST_F(MainForm, ToolBarsKeepTheirRowsAndVisibility) {
  Reg.SaveInteger("", "ToolBarFileTop", 0);
  Reg.SaveInteger("", "ToolBarFileLeft", 0);
  Reg.SaveInteger("", "ToolBarLadderTop", 0);
  Reg.SaveInteger("", "ToolBarLadderLeft", 200);
  Reg.SaveInteger("", "ToolBarProjectTop", 30);
  Reg.SaveInteger("", "ToolBarProjectLeft", 0);
  Reg.SaveBoolean("", "ToolBarViewVisible", true);
  Reg.SaveBoolean("", "ToolBarProjectVisible", true);
  TQuillon form;
  // Bars without buttons stay out of sight whatever was stored; the ladder
  // bar has its tool buttons.
  EXPECT_TRUE(form.ToolBarView->isHidden());
  EXPECT_FALSE(form.ToolBarLadder->isHidden());
  Reg.SaveBoolean("", "ToolBarViewVisible", false);
  for (QToolBar* bar : {form.ToolBarFile, form.ToolBarLadder, form.ToolBarProject, form.ToolBarView})
    bar->addAction("x");
  // Loads the options again now that every bar has a button, so the stored flags decide: View is
  // stored as false and stays hidden, Project as true and appears.
  form.LoadOptions();
  // The bars have no meaningful positions until the window has been laid out, which the x and y
  // comparisons below need.
  form.show();
  EXPECT_FALSE(form.ToolBarFile->isHidden());
  EXPECT_FALSE(form.ToolBarProject->isHidden());
  EXPECT_TRUE(form.ToolBarView->isHidden());
  EXPECT_TRUE(form.toolBarBreak(form.ToolBarProject));  // a row of its own
  EXPECT_FALSE(form.toolBarBreak(form.ToolBarLadder));
  EXPECT_LT(form.ToolBarFile->x(), form.ToolBarLadder->x());
  EXPECT_LT(form.ToolBarFile->y(), form.ToolBarProject->y());
}

TEST_F(MainForm, ChangedSimulationSettingsAreWrittenAtExit) {
  {
    TQuillon form;
    form.SimSettings.Block[0] = 1;
    // The block is written directly here, so the flag has to be set by hand; the exit writes the
    // settings when it is set.
    form.SimSettings.Changed = true;
  }
  TQuillon form;
  EXPECT_TRUE(form.SimSettings.Loaded);
  EXPECT_EQ(form.SimSettings.Block[0], 1);
}

TEST_F(MainForm, MissingHelpFileIsReported) {
  TQuillon form;
  EXPECT_FALSE(form.StartHelp());
  // An assertion rather than an expectation, because the next line indexes the list.
  ASSERT_EQ(Boxes.size(), 1);
  EXPECT_TRUE(Boxes[0].startsWith("Help file not found\n" + ProgramDir() + "/Qlnd test.chm"))
      << Boxes[0].toStdString();
  EXPECT_FALSE(form.StartHelp());  // once per run
  EXPECT_EQ(Boxes.size(), 1);
}

TEST_F(MainForm, StartUpStoresItsDurationAndRunsTheLoop) {
  bool looped = false;
  // Registered before WinMain, which blocks until its event loop ends. The callback closes the
  // window so that the loop can finish; without it the test would hang.
  main_form_test::WhenMainFormShows([&] {
    looped = true;
    ASSERT_NE(Quillon, nullptr);
    EXPECT_TRUE(Quillon->isVisible());
    Quillon->close();
  });
  EXPECT_EQ(WinMain(), 0);
  EXPECT_TRUE(looped);
  EXPECT_EQ(Quillon, nullptr);
  QString stored = QString::fromStdString(StoredString("StartTime"));
  EXPECT_TRUE(QRegularExpression("^\\d+ ms$").match(stored).hasMatch()) << stored.toStdString();
  EXPECT_TRUE(Boxes.isEmpty());
}

// A start that cannot read the module database must report it and return an error without entering
// the event loop. It also must not do what a normal exit does, such as emptying TempFile.
TEST_F(MainForm, AnUnreadableModuleDatabaseEndsBeforeTheLoop) {
  // A folder where the database should be: there, but it cannot be read.
  QFile::remove(ProgramDir() + "/Modules.ini");
  ASSERT_TRUE(QDir(ProgramDir()).mkdir("Modules.ini"));
  Reg.SaveString("", "TempFile", "/home/user/Temp3.qxm");
  bool looped = false;
  // Detects an event loop: a zero timer fires as soon as one runs. Its handler then leaves with
  // 99, so a wrongly started loop fails the test instead of blocking it, and 99 can be told from
  // the program's own error code.
  QTimer loopProbe;
  loopProbe.setSingleShot(true);
  QObject::connect(&loopProbe, &QTimer::timeout, [&] {
    looped = true;
    QCoreApplication::exit(99);
  });
  loopProbe.start(0);
  int rc = WinMain();
  loopProbe.stop();
  EXPECT_NE(rc, 0);
  EXPECT_NE(rc, 99);
  EXPECT_FALSE(looped);
  EXPECT_EQ(Boxes, QStringList{"Load Module [Modules.ini] fail!"});
  EXPECT_EQ(StoredString("StartTime"), "<missing>");
  // The failed start keeps the reopen request for the next one.
  EXPECT_EQ(StoredString("TempFile"), "/home/user/Temp3.qxm");
}

// A program folder that exists without the shipped files gets them at the
// start, and the program starts on them.
TEST_F(MainForm, AProgramFolderLackingTheShippedFilesGetsThemAtTheStart) {
  const QString database = ProgramDir() + "/Modules.ini";
  QFile::remove(database);
  ASSERT_TRUE(QDir(ProgramDir()).exists());
  bool looked = false;
  main_form_test::WhenMainFormShows([&] {
    looked = true;
    // Finding a main unit shows that the new database was also loaded during this start, not
    // merely copied.
    EXPECT_NE(Modules.FindMainUnit("Vks-20MA"), nullptr);
    Quillon->close();
  });
  EXPECT_EQ(WinMain(), 0);
  EXPECT_TRUE(looked);
  EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join("|").toStdString();
  QFile shipped(QUILLON_BIN_DIR "/Modules.ini"), seeded(database);
  ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
  ASSERT_TRUE(seeded.open(QIODevice::ReadOnly));
  // Compares the whole contents, so a truncated or altered copy fails although the file exists.
  EXPECT_EQ(seeded.readAll(), shipped.readAll());
}

TEST_F(MainForm, FreshProgramFolderIsSeededWithTheShippedDefaults) {
  // Two levels deep and not created here, so the start has to make the folders as well as fill
  // them. The path is built before the variable changes, while ProgramDir still gives the
  // fixture's folder.
  QString fresh = ProgramDir() + "/fresh/install";
  qputenv("QUILLON_PROGRAM_DIR", fresh.toLocal8Bit());
  TQuillon form;
  EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join("|").toStdString();
  EXPECT_TRUE(QFile::exists(fresh + "/Modules.ini"));
  ASSERT_FALSE(Modules.Types.empty());
  QStringList mainUnits;
  for (const auto& type : Modules.Types)
    if (type->Type == "PLC")
      for (const TVarkoModule* m : type->Modules) mainUnits << QString::fromStdString(m->Name);
  // Makes the comparison independent of the order in the database. The sort goes by character
  // code, so VK-20MA comes before Vke-20MA and Jq-20M before Jqz-20M.
  mainUnits.sort();
  EXPECT_EQ(mainUnits, (QStringList{"Jq-20M", "Jqz-20M", "VK-20MA", "VK-20MC", "Vke-20MA", "Vke-20MC",
                                    "Vks-20MA", "Vks-20MC"}));
}

TEST_F(MainForm, CommandLineProjectOpensInsteadOfTheAutoSave) {
  Reg.SaveString("", "TempFile", "/home/user/Temp3.qxm");
  TQuillon form;
  // Cleared so that the flag and path checked below can only come from ParseCommandLine.
  form.ProjectToOpen = {};
  form.ParseCommandLine({"-debug", "/p/a.qxl"});
  EXPECT_TRUE(form.DebugMode);
  EXPECT_TRUE(form.ProjectToOpen.Flag);
  EXPECT_EQ(form.ProjectToOpen.Text, "/p/a.qxl");
  form.FormActivate();  // opens it once
  EXPECT_FALSE(form.ProjectToOpen.Flag);
}

TEST_F(MainForm, AutomaticModeAsksWhichProjectAtFirstActivation) {
  // The command line names a controller where nothing listens.
  QTcpServer closed;
  // Listening without a port lets the system choose a free one. Once closed, the number is known
  // and a connection to it is refused, so the attempt fails without relying on a fixed port.
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
  const uint16_t port = closed.serverPort();
  closed.close();
  TQuillon form;
  form.ProjectToOpen = {};
  // After -0 come the address and the port; the port replaces the default of 500.
  form.ParseCommandLine({"-0", "127.0.0.1", std::to_string(port)});
  EXPECT_TRUE(form.AutoMode);
  EXPECT_EQ(form.AutoLinkText.Text, "127.0.0.1");
  EXPECT_EQ(form.AutoLinkPort, port);
  Answer = QMessageBox::No;
  Touch("Link.ini");  // no profiles: the command line's address is the one tried
  const QString question = QString::fromUtf8("是否开启对应专案档案?");
  form.FormActivate();
  ASSERT_FALSE(Boxes.isEmpty());
  EXPECT_EQ(Boxes.front(), question);
  EXPECT_EQ(Boxes.count(question), 1) << "the failed connection's reports follow";
  // The first activation ends automatic mode even though the connection failed, so the second has
  // nothing left to ask.
  EXPECT_FALSE(form.AutoMode);
  const qsizetype after = Boxes.size();
  form.FormActivate();  // asked only once
  EXPECT_EQ(Boxes.size(), after);
}

}  // namespace
