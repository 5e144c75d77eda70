// The help kit on the real main form: the function help through the Help menu
// and the instruction dialog, F1 on a dialog, the help hook's requests, its
// errors, and the debug log. The desktop opener is a recorder of the URLs it
// is asked to open; the viewer counts as installed while an "xdg-open" lies
// on the search path.
#include <QDesktopServices>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTextStream>
#include <QUrl>
#include <QVBoxLayout>

#include "editor/TFormFun.h"
#include "frame/ApplicationHelp.h"
#include "frame/HelpCommands.h"
#include "frame/Hh.h"
#include "frame/Hh_funcs.h"
#include "support/MainFormDriver.h"
#include "tvplcdb/FormFunSelect.h"
#include "tvwin/BtnPanel.h"

namespace {

using main_form_test::MainFormDriver;
using main_form_test::OnNextDialog;

// QDesktopServices calls its handler by slot name through the meta-object, so the recorder must be
// a QObject with Q_OBJECT. As the class lives in a .cpp, its moc output is included at the end.
class UrlRecorder : public QObject {
  Q_OBJECT
 public:
  // In order of opening, repeats included: tests compare the whole list or its size, and a loop
  // over cases must clear it first.
  QStringList Opened;  // local files
 public slots:
  // SetUp registers this slot by the string "open". A renamed slot would still compile, but it
  // would no longer be found at run time.
  void open(const QUrl& url) { Opened << url.toLocalFile(); }
};

// Private folders, an opener on the search path (or none), the recorder.
class HelpTest : public MainFormDriver {
 protected:
  // The old search path is saved before anything can fail, because TearDown runs even after a
  // failed assertion here and puts path_ back. The opener and the URL handler are in place before
  // the main form is built, and the diagnostics start after both.
  void SetUp() override {
    path_ = qgetenv("PATH");
    ASSERT_TRUE(bin_.isValid());
    Opener(true);
    QDesktopServices::setUrlHandler("file", &urls_, "open");
    MainFormDriver::SetUp();
    Diagnostics({"/opt/quillon/Quillon"});
  }
  // Help stops while the form still exists. The handler must be taken off before urls_ dies with
  // the fixture, or QDesktopServices would keep a dangling receiver. PATH belongs to the whole
  // process, so later tests would otherwise inherit the private folder.
  void TearDown() override {
    Form().StopHelp();
    MainFormDriver::TearDown();
    QDesktopServices::unsetUrlHandler("file");
    qputenv("PATH", path_);
    UnloadHtmlHelp();
  }

  // With an opener the search path is a folder holding an "xdg-open"; without, an empty one.
  void Opener(bool present) {
    // Removing first lets a test switch either way at will; removing a file that is not there does
    // no harm.
    QFile::remove(bin_.path() + "/xdg-open");
    if (present) {
      QFile f(bin_.path() + "/xdg-open");
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      // The execute bit is what makes the empty file count as a program in a search of the path.
      f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The path is replaced, not extended, so an xdg-open installed on the machine cannot be found
    // and "absent" really means absent.
    qputenv("PATH", bin_.path().toLocal8Bit());
  }
  // Starts the diagnostics afresh with args as a command line, program name first. Tests call it
  // after each change of the opener, so that the installed state is determined under the new
  // search path.
  void Diagnostics(std::vector<std::string> args) {
    UnloadHtmlHelp();
    StartHelpDiagnostics(ProgramDir().toStdString(), args);
  }
  // The function help's pages: "Qlnd test/" with a context map.
  void ShipHelpPages() {
    QDir(ProgramDir()).mkpath("Qlnd test");
    for (const char* page : {"index.htm", "fun.htm", "mov.htm"}) Write(QString("Qlnd test/") + page, "<p>");
    // Each line maps a context number to a page: 160 opens fun.htm and 240 opens mov.htm.
    // index.htm has no number; it is the page a context outside the map falls back to.
    Write("Qlnd test/context.map", "160=fun.htm\n240=mov.htm\n");
  }
  // Replaces an existing file's content. The file is closed on return, so the code under test
  // reads it complete. A failed assertion leaves only this helper, and the test goes on.
  void Write(const QString& name, const char* text) {
    QFile f(ProgramDir() + "/" + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  QString Page(const char* name) const { return ProgramDir() + "/Qlnd test/" + name; }
  // A missing log gives the same empty list as an empty one, so tests for "no log" also check that
  // the file is absent. Dropping empty parts keeps the final newline from counting as a line.
  QStringList LogLines() const {
    QFile f(QString::fromStdString(DebugLogPath()));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLocal8Bit(f.readAll()).split('\n', Qt::SkipEmptyParts);
  }

  UrlRecorder urls_;
  // The folder and the xdg-open in it are deleted with the fixture.
  QTemporaryDir bin_;
  QByteArray path_;
};

// No project is open here, and the menu's request ends at fun.htm, the page of context 160.
TEST_F(HelpTest, MenuOpensTheContextThroughTheHook) {
  ShipHelpPages();
  ClickMenu(Form().MMHelp, Form().MMFunHelp);
  ASSERT_NE(MainHelpHook(), nullptr);
  EXPECT_EQ(urls_.Opened, QStringList{Page("fun.htm")});
  EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join('|').toStdString();
  // The hook is made once: a second request goes through the same one.
  THookHelpSystem* hook = MainHelpHook();
  ClickMenu(Form().MMHelp, Form().MMFunHelp);
  EXPECT_EQ(MainHelpHook(), hook);
  EXPECT_EQ(urls_.Opened.size(), 2);
  // Stopping help frees the hook.
  Form().StopHelp();
  EXPECT_EQ(MainHelpHook(), nullptr);
}

// Both ways in are tried: the direct call and the item's own trigger. Context 240 has a page, so
// the silence comes from the hidden item and not from a missing topic.
TEST_F(HelpTest, HiddenOemItemDoesNothing) {
  ShipHelpPages();
  Form().Naming.Oem.Active = true;
  Form().MMFunHelp->setVisible(false);
  ShowFunctionHelp(Form(), 240);
  Form().MMFunHelp->trigger();
  EXPECT_TRUE(urls_.Opened.isEmpty());
  EXPECT_EQ(MainHelpHook(), nullptr) << "help is not even started";
  EXPECT_TRUE(Boxes.isEmpty());
  // An OEM configuration that shows the item keeps the help.
  Form().MMFunHelp->setVisible(true);
  // The same call as before; only the item's visibility has changed, so that alone decides.
  ShowFunctionHelp(Form(), 240);
  EXPECT_EQ(urls_.Opened, QStringList{Page("mov.htm")});
}

// Neither the pages nor a .chm is created here, and the search path holds no opener, so no way to
// show help is left.
TEST_F(HelpTest, WithoutViewerAndFileNothingOpens) {
  Opener(false);
  Diagnostics({"Quillon"});
  ClickMenu(Form().MMHelp, Form().MMFunHelp);
  EXPECT_TRUE(urls_.Opened.isEmpty());
  EXPECT_EQ(MainHelpHook(), nullptr);
  // Help starts once per run and says so once; later requests report nothing.
  ASSERT_EQ(Boxes.size(), 1);
  EXPECT_TRUE(Boxes[0].startsWith("Help file not found\n")) << Boxes[0].toStdString();
  ShowFunctionHelp(Form(), 240);
  EXPECT_TRUE(urls_.Opened.isEmpty());
  EXPECT_EQ(Boxes.size(), 1);
}

// Without the viewer a context cannot be looked up: the whole .chm goes to the desktop opener
// instead of a page, and no hook is made.
TEST_F(HelpTest, WithoutViewerTheFileOpensAsItIs) {
  Opener(false);
  Diagnostics({"Quillon"});
  Touch("Qlnd test.chm");
  ClickMenu(Form().MMHelp, Form().MMFunHelp);
  EXPECT_EQ(MainHelpHook(), nullptr);
  EXPECT_EQ(urls_.Opened, QStringList{ProgramDir() + "/Qlnd test.chm"});
  EXPECT_TRUE(Boxes.isEmpty());
}

TEST_F(HelpTest, InstructionDialogAndMenuOpenTheSameTopic) {
  ShipHelpPages();
  ASSERT_NO_FATAL_FAILURE(OpenRoadProject());
  // Walks to network 3 from either side. The limit of 40 keys ends the test's wait if the cursor
  // gets stuck.
  for (int i = 0; i < 40 && Edit().NetIndex != 3; ++i) Key(Edit().NetIndex < 3 ? Qt::Key_Down : Qt::Key_Up);
  Key(Qt::Key_Home);
  bool asked = false;
  // The handlers nest because the dialogs do: the picker's OK brings up the operand dialog, so the
  // inner handler has to be set before that click.
  OnNextDialog([&](QDialog& picker) {
    auto* select = dynamic_cast<TFormFunSelect*>(&picker);
    ASSERT_NE(select, nullptr);
    OnNextDialog([&](QDialog& d) {
      // Records that the second dialog was the instruction dialog; the assertion after the key
      // press reads it once both dialogs are done.
      asked = &d == FormFun;
      // The dialog's help (its button sits in the bottom bar only for long
      // operand lists, so it is pressed through the button itself).
      FormFun->BitBtnHelp->click();
      QTest::keyClicks(FormFun->Edits[0], "R0");
      QTest::keyClicks(FormFun->Edits[1], "R1");
      QTest::mouseClick(FormFun->BitBtnOK, Qt::LeftButton);
    });
    // Selecting everything first makes the typed name replace whatever the picker starts with.
    QTest::keyClick(select->EditName, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(select->EditName, "MOV");
    QTest::mouseClick(select->BitBtnOk, Qt::LeftButton);
  });
  Key(Qt::Key_F);
  ASSERT_TRUE(asked);
  ASSERT_EQ(urls_.Opened, QStringList{Page("mov.htm")});
  // The menu's help with the cursor on the box.
  Key(Qt::Key_Home);
  // Steps right from the start of the row until the cursor is on the MOV box, recognised by its
  // help number 240. After 12 columns it gives up, and the assertion below reports the miss.
  for (int i = 0; i < 12 && Editor()->GetFunctionHelpId() != 240; ++i) Key(Qt::Key_Right);
  ASSERT_EQ(Editor()->GetFunctionHelpId(), 240);
  ClickMenu(Form().MMHelp, Form().MMFunHelp);
  // One entry from the dialog's button and one from the menu.
  EXPECT_EQ(urls_.Opened, (QStringList{Page("mov.htm"), Page("mov.htm")}));
  EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join('|').toStdString();
}

TEST_F(HelpTest, F1OnADialogGoesThroughTheHookUntilHelpStops) {
  ShipHelpPages();
  int previousCalls = 0;
  // Set before the hook exists, so that the hook finds a handler to put back later. The comma
  // expression counts the call and then returns true.
  ApplicationHelp.OnHelp = [&previousCalls](uint16_t, int32_t, bool&) { return ++previousCalls, true; };
  QDialog dialog(&Form());
  auto* edit = new QLineEdit(&dialog);
  auto* panel = new TTvBtnPanel(&dialog);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(edit);
  layout->addWidget(panel);
  // The number sits on the dialog and not on the line edit that has the focus, so F1 reaches
  // mov.htm only if the request takes it from the dialog.
  dialog.setProperty("HelpContext", 240);
  dialog.show();
  // The line edit can only take the keyboard focus once its window is active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  edit->setFocus();
  ShowFunctionHelp(Form(), 160);  // the first help request makes the hook
  ASSERT_NE(MainHelpHook(), nullptr);
  QTest::keyClick(edit, Qt::Key_F1);
  // fun.htm comes from the direct request that made the hook, mov.htm from F1.
  EXPECT_EQ(urls_.Opened, (QStringList{Page("fun.htm"), Page("mov.htm")}));
  EXPECT_EQ(previousCalls, 0);
  Form().StopHelp();
  QTest::keyClick(edit, Qt::Key_F1);
  EXPECT_EQ(previousCalls, 1) << "the handler from before the hook is back";
  EXPECT_EQ(urls_.Opened.size(), 2);
  // The handler refers to the local previousCalls, so it must not outlive this test.
  ApplicationHelp.OnHelp = nullptr;
}

TEST_F(HelpTest, DebugFileItemShowsOnlyInDebugMode) {
  auto* item = Form().findChild<QAction*>("ActionDebugFile");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text(), QString::fromUtf8("除错"));
  QMenuBar* bar = Form().menuBar();
  // The menu is opened with a real click and the item is read while it is open, after anything the
  // opening does to its items.
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(Form().MMView->menuAction()).center());
  ASSERT_TRUE(QTest::qWaitFor([&] { return Form().MMView->isVisible(); }, 2000));
  EXPECT_FALSE(item->isVisible());
  Form().MMView->close();
  Idle();
  Form().DebugMode = true;
  ClickMenu(Form().MMView, item);
  EXPECT_TRUE(item->isVisible());
  EXPECT_TRUE(urls_.Opened.isEmpty());
  EXPECT_TRUE(Dialogs.isEmpty());
  for (const char* name : {"FormDebugFile", "FormZoomFun"}) {
    bool found = false;
    // Looks for a top-level widget of that name that is hidden: the click leaves both forms
    // created but not on screen.
    for (QWidget* w : QApplication::topLevelWidgets()) found |= w->objectName() == name && !w->isVisible();
    EXPECT_TRUE(found) << name;
  }
}

// The hook's requests, each with and without its callback.
TEST_F(HelpTest, HookRequests) {
  ShipHelpPages();
  // With -debug the log is on, and the cases below read their requests from it.
  Diagnostics({"Quillon", "-debug"});
  // A hook of the test's own, called directly instead of through the application. The .chm it
  // names is not created here; the pages come from the folder of the same name beside it.
  THookHelpSystem hook((ProgramDir() + "/Qlnd test.chm").toStdString(), "", htHHAPI);
  struct Case {
    const char* name;
    uint16_t command;
    int32_t data;
    bool callbacks;
    // The value HelpHook must leave in its last argument: false for the context and popup requests
    // it serves, true for the commands it passes on.
    bool callHelp;
    QStringList opened;
    const char* logged;
  };
  const Case kCases[] = {
      {"Context", 1, 160, false, false, {Page("fun.htm")}, "THookHelpSystem.HelpHook(1 (HELP_CONTEXT), 160)"},
      {"ContextCallback", 1, 160, true, false, {}, "THookHelpSystem.HelpHook(1 (HELP_CONTEXT), 160)"},
      {"Popup",
       8,
       240,
       false,
       false,
       {Page("mov.htm")},
       "THookHelpSystem.HelpHook(8 (HELP_CONTEXTPOPUP), 240)"},
      {"PopupCallback", 8, 240, true, false, {}, "THookHelpSystem.HelpHook(8 (HELP_CONTEXTPOPUP), 240)"},
      {"UnknownContext", 1, 7, false, false, {Page("index.htm")}, "(HELP_CONTEXT), 7)"},
      {"Quit", 2, 0, false, true, {}, "THookHelpSystem.HelpHook(2 (HELP_QUIT), 0)"},
      {"Key", 257, 5, true, true, {}, "THookHelpSystem.HelpHook(257 (HELP_KEY), 5)"},
      {"Unknown", 99, 1, false, true, {}, "THookHelpSystem.HelpHook(99 (\?\?), 1)"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    urls_.Opened.clear();
    std::vector<int32_t> first, second;
    // The cast gives both branches of the conditional one type; a bare lambda and nullptr have
    // none in common.
    hook.Callback1 =
        c.callbacks ? THookHelpSystem::THelpProcCallback1([&](int32_t d) { first.push_back(d); }) : nullptr;
    hook.Callback2 = c.callbacks ? THookHelpSystem::THelpProcCallback2([&](int32_t d, int32_t x, int32_t y) {
      second = {d, x, y};
    })
                                 : nullptr;
    // Starts as the opposite of what is expected, so the check passes only if HelpHook sets it.
    bool callHelp = !c.callHelp;
    EXPECT_TRUE(hook.HelpHook(c.command, c.data, callHelp));
    EXPECT_EQ(callHelp, c.callHelp);
    EXPECT_EQ(urls_.Opened, c.opened);
    if (c.callbacks && c.command == 1) {
      EXPECT_EQ(first, std::vector<int32_t>{c.data});
    }
    if (c.callbacks && c.command == 8) {
      // A popup's callback gets the position the hook holds as well as the context.
      EXPECT_EQ(second, (std::vector<int32_t>{c.data, hook.PopupX(), hook.PopupY()}));
    }
    EXPECT_TRUE(LogLines().join('\n').contains(c.logged)) << c.logged;
  }
  bool callHelp = true;
  // Command 13 sets the popup position from two signed 16-bit halves: the low word 0x0001 is x =
  // 1, the high word 0xFFFF is y = -1.
  EXPECT_TRUE(hook.HelpHook(13, int32_t(0xFFFF0001u), callHelp));
  EXPECT_FALSE(callHelp);
  EXPECT_EQ(hook.PopupX(), 1);
  EXPECT_EQ(hook.PopupY(), -1);
  EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join('|').toStdString();
}

TEST_F(HelpTest, ViewerErrors) {
  ShipHelpPages();
  const std::string file = (ProgramDir() + "/Qlnd test.chm").toStdString();
  // Not installed: 1 and its message; HHShowError(0) shows nothing.
  Opener(false);
  Diagnostics({"Quillon"});
  {
    THookHelpSystem hook(file, "", htHHAPI);
    // HelpContext both returns the code and shows its message, whereas the topic call below only
    // returns it.
    EXPECT_EQ(hook.HelpContext(160), 1);
    EXPECT_EQ(Boxes, QStringList{"MS Html Help is not installed on this PC."});
    EXPECT_EQ(hook.HelpTopic3(file), 1);
    EXPECT_EQ(Boxes.size(), 1) << "the third topic call reports nothing";
  }
  HHShowError(0);
  EXPECT_EQ(Boxes.size(), 1);
  // The viewer programs are not in the opener's folder.
  Opener(true);
  Diagnostics({"Quillon"});
  Boxes.clear();
  // The viewer counts as installed again, so the codes now name the missing helper programs: 2 for
  // KeyHH, 3 for HH. These calls show no box themselves; the three boxes compared below come from
  // HHShowError alone.
  EXPECT_EQ(HHHelpContext(file, 160, "", htKeyHHexe), 2);
  EXPECT_EQ(HHDisplayTopic(file, "fun.htm", "", htHHexe), 3);
  HHShowError(2);
  HHShowError(3);
  // A code without a text of its own gets the general message.
  HHShowError(9);
  EXPECT_EQ(Boxes, (QStringList{"System file KeyHH.EXE was not found in the Windows folder.",
                                "System file HH.EXE was not found in the Windows folder.",
                                "Unknown error returned by HHHelpContext"}));
  EXPECT_TRUE(urls_.Opened.isEmpty());
  // A topic through the viewer itself.
  EXPECT_EQ(HHDisplayTopic(file, "fun.htm", "main", htHHAPI), 0);
  EXPECT_EQ(urls_.Opened, QStringList{Page("fun.htm")});
  // A failed start is reported with the system error's text.
  Boxes.clear();
  // The box repeats the call with the program and its parameters, followed by the system's error
  // number and text.
  EXPECT_FALSE(ShellExec((ProgramDir() + "/none.exe").toStdString(), "-x"));
  ASSERT_EQ(Boxes.size(), 1);
  EXPECT_EQ(Boxes[0],
            "Function ShellExecute(" + ProgramDir() + "/none.exe, -x)\nReturned: [Error:2] File Not Found");
}

TEST_F(HelpTest, DebugLog) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool debugFile;
    bool on;
  };
  // The switch works with a dash or a slash, in either case and behind other arguments. A
  // debug.debug file in the program folder does the same without a switch.
  const Case kCases[] = {
      {"Off", {"Quillon"}, false, false},
      {"DashCapitals", {"Quillon", "-DEBUG"}, false, true},
      {"Slash", {"Quillon", "a.qxl", "/debug"}, false, true},
      {"File", {"Quillon"}, true, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Clears a marker file left from before, so that each case decides for itself.
    QFile::remove(ProgramDir() + "/debug.debug");
    if (c.debugFile) Touch("debug.debug");
    // An old log must vanish in every case: replaced when logging is on, deleted when it is off.
    Write("HHDebug.txt", "the previous run\n");
    Diagnostics(c.args);
    EXPECT_EQ(HhDiag.DebugMode, c.on);
    EXPECT_EQ(DebugLogPath(), (ProgramDir() + "/HHDebug.txt").toStdString());
    const QStringList lines = LogLines();
    EXPECT_FALSE(lines.join('\n').contains("the previous run"));
    if (!c.on) {
      EXPECT_FALSE(QFile::exists(ProgramDir() + "/HHDebug.txt"));
      continue;
    }
    // The start writes a header of 22 lines that ends in a rule of 79 equals signs.
    ASSERT_EQ(lines.size(), 22);
    EXPECT_EQ(lines[0], "Filename:             \t" + ProgramDir() + "/HHDebug.txt");
    EXPECT_TRUE(lines[14].startsWith("_hhInstalled =      \tYES"));
    EXPECT_EQ(lines[21], QString(79, '='));
  }
  // One row per kind of text.
  QFile::remove(ProgramDir() + "/HHDebug.txt");
  // Logging is still on from the last case. A lone "-" or "=" becomes a rule of 79 characters, a
  // leading "!" drops the prefix, and other text follows a prefix and three spaces.
  for (const char* text : {"-", "=", "!x", "", "plain"}) DebugOut("%s", text);
  const QStringList lines = LogLines();
  ASSERT_EQ(lines.size(), 5);
  EXPECT_EQ(lines[0], QString(79, '-'));
  EXPECT_EQ(lines[1], QString(79, '='));
  EXPECT_EQ(lines[2], "x");
  EXPECT_TRUE(lines[3].endsWith("   ") && lines[3].size() > 3) << lines[3].toStdString();
  // Three spaces and "plain" make 8 characters, so a longer line proves that a prefix is there.
  EXPECT_TRUE(lines[4].endsWith("   plain") && lines[4].size() > 8) << lines[4].toStdString();
  QFile::remove(ProgramDir() + "/debug.debug");
  // A program folder that cannot be written keeps the log in the temporary folder.
  UnloadHtmlHelp();
  // The folder does not exist, so the log's place moves to the temporary folder. Logging is off in
  // this start, so no file may appear there either.
  StartHelpDiagnostics((ProgramDir() + "/missing").toStdString(), {"Quillon"});
  EXPECT_EQ(HhDiag.DebugDir, GetWinTempDir());
  EXPECT_FALSE(QFile::exists(QString::fromStdString(DebugLogPath())));
  // No version records on this platform: the browser probe reports nothing.
  EXPECT_FALSE(HhDiag.IEInstalled);
  EXPECT_EQ(HhDiag.IEFriendlyVerStr, "");
  EXPECT_EQ(Check_IE_Version(6, 0, 0, 0), -1);
  EXPECT_EQ(Check_WMP_Version(5, 0, 0, 0), -1);
  EXPECT_TRUE(HhDiag.HHInstalled);
  EXPECT_EQ(Check_HH_Version(0, 0, 0, 0), 1);
}

}  // namespace

#include "helpsystem_test.moc"
