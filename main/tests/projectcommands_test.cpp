// The File commands on a real main form: new, save, save as, close, open,
// the auto-save copy and the loader's answers to damaged and foreign files.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTreeWidget>

#include "frame/core/ImageRecords.h"
#include "model/TTvPLC.h"
#include "model/TagFile.h"
#include "support/MainFormDriver.h"
#include "support/ProjectFileBytes.h"
#include "support/ProjectFormFixture.h"
#include "tables/core/TableRecords.h"
#include "tvutil/MsgBoxHook.h"
#include "tvutil/RecentList.h"

namespace {

using namespace frame_test;

// Main sections come first, sub sections after them, each in stored order. Comparing two results
// therefore checks names, order and number at once, and a unit loaded twice shows up as an extra
// entry.
QStringList UnitNames() {
  QStringList names;
  for (const SectionList* list : {&PLC->MainSections, &PLC->SubSections})
    for (int i = 0; i < list->Count(); ++i) names << QString::fromStdString(list->Strings(i));
  return names;
}

// The message texts stand in the source as UTF-8 and must be decoded as such, or the comparison
// with the boxes' texts would fail.
QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

// Adds a way to get a project onto disk and one check for having no project open. The tests steer
// the dialogs through FilePath and Answer, which must be set before a command runs, and read the
// message boxes back from Boxes. Boxes is cleared before a step whose boxes are compared as a
// whole list.
class ProjectCommands : public ProjectFormTest {
 protected:
  // A saved project: its path.
  QString SavedProject(const char* name = "p1.qxl", const char* model = "Vks-20MA") {
    NewProject("P1", model);
    // Set before the save command, because a new project has no file yet and the command takes its
    // path from the save dialog, which answers with FilePath.
    FilePath = TempPath(name);
    Form->ActionSaveExecute();
    return FilePath;
  }
  // All conditions must hold together: link state 0, no name, no tables, no status pages and no
  // main sections. The status page window may not exist; a null pointer then counts as closed and
  // its pages are not touched.
  bool Closed() const {
    return Form->LinkState == 0 && Form->ProjectName.empty() && Form->Tables.Count() == 0 &&
           (!FormDockStatusPage || FormDockStatusPage->Pages.Count() == 0) && PLC->MainSections.Count() == 0;
  }
};

// Takes one project through creating, saving, closing and loading. The unit names read before the
// save are compared again after the load, so a unit lost, renamed or doubled on the way is
// noticed.
TEST_F(ProjectCommands, NewProjectIsSavedAndReopened) {
  // Without a project only new, open and exit are offered.
  EXPECT_FALSE(Form->ActionSave->isEnabled());
  EXPECT_FALSE(Form->ActionClose->isEnabled());
  EXPECT_TRUE(Form->ActionNew->isEnabled());
  EXPECT_TRUE(Form->ActionOpenFromFile->isEnabled());
  NewProject("P1");
  EXPECT_EQ(Dialogs, QStringList{"FormProject"});
  EXPECT_EQ(Form->LinkState, 1);
  EXPECT_FALSE(Form->Modified);
  EXPECT_EQ(Form->ProjectName, "P1");
  EXPECT_EQ(Form->ModelName, "Vks-20MA");
  EXPECT_EQ(Form->NewProjectCount, 2);
  EXPECT_TRUE(Form->ActionSave->isEnabled());
  EXPECT_TRUE(Form->ActionClose->isEnabled());
  // These two values belong to the Vks-20MA chosen here. The tests further down that end in a
  // Vke-20MC find 0x3F0 and class 64 instead.
  EXPECT_EQ(PLC->ProjectMem->OSVersion, 0x400);
  EXPECT_EQ(PLC->ProjectMem->ModelClass, 16);
  // The title gains the file name in brackets only when the project has a path; until then it is
  // the bare program name.
  EXPECT_EQ(Form->windowTitle(), "Quillon");
  ASSERT_EQ(FormDockProjView->TreeView->topLevelItemCount(), 1);
  EXPECT_EQ(FormDockProjView->TreeView->topLevelItem(0)->text(0), "P1 [Vks-20MA]");
  const QStringList units = UnitNames();
  // Two units here must agree with the two rtSection records expected in the saved file below.
  EXPECT_EQ(units.size(), 2);

  FilePath = TempPath("p1.qxl");
  Form->ActionSaveExecute();
  EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join("|").toStdString();
  EXPECT_TRUE(QFile::exists(FilePath));
  // A save also leaves a copy in the program folder. It is written before the project file itself,
  // which FailedWritesAreReported depends on.
  EXPECT_TRUE(QFile::exists(ProgramDir() + "/TempS.qxm"));
  EXPECT_EQ(Form->windowTitle(), "Quillon [p1.qxl]");
  EXPECT_EQ(QString::fromStdString(Form->ProjectFile), FilePath);
  ASSERT_GT(RecentList.List.Count(), 0);
  EXPECT_EQ(QString::fromStdString(RecentList.List[0]), FilePath);
  // The order counts as well as the set of records, since the vectors are compared element by
  // element. The image lies in two records, A before B, followed by one record for each unit, and
  // rtEnd closes the file.
  const std::vector<uint16_t> want = {rtProjectInfo, rtImage40A,  rtImage40B, rtSection, rtSection,
                                      rtDocFlags,    rtIOModules, rtConfig2,  rtEnd};
  EXPECT_EQ(Tags(ReadFile(FilePath)), want);

  ASSERT_TRUE(Form->CloseProject());
  EXPECT_TRUE(Boxes.isEmpty()) << "an unmodified project closes without a question";
  EXPECT_TRUE(Closed());
  EXPECT_EQ(FormDockProjView->TreeView->topLevelItemCount(), 0);
  ASSERT_TRUE(Form->LoadProject(Local(FilePath)));
  EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join("|").toStdString();
  EXPECT_EQ(Form->LinkState, 1);
  EXPECT_FALSE(Form->Modified);
  EXPECT_EQ(Form->ProjectName, "P1");
  EXPECT_EQ(UnitNames(), units);
  EXPECT_EQ(Form->windowTitle(), "Quillon [p1.qxl]");
  // Opening writes the auto-save copy at once.
  EXPECT_TRUE(QFile::exists(ProgramDir() + QString("/Temp%1.qxm").arg(Form->AutoSaveIndex)));
}

// Plays three situations for a pending path: a project is already open, a modal dialog is showing,
// and neither. The request is dropped in the first, kept in the second and carried out in the
// third.
TEST_F(ProjectCommands, PendingReopenLeavesAProjectOpenedBeforeIt) {
  NewProject("P1");
  FilePath = TempPath("p1.qxl");
  Form->ActionSaveExecute();
  ASSERT_TRUE(QFile::exists(FilePath));
  ASSERT_TRUE(Form->CloseProject());
  // The auto-saved copy waits for the first activation; the user is quicker.
  Form->ProjectToOpen = {Local(FilePath), true};
  NewProject("P2");
  const QStringList units = UnitNames();
  Form->FormActivate();
  // The flag falls although nothing was opened. If it stayed set, a later activation could still
  // bring P1 in over the user's P2.
  EXPECT_FALSE(Form->ProjectToOpen.Flag);
  EXPECT_EQ(Form->ProjectName, "P2");
  EXPECT_EQ(UnitNames(), units) << "each unit once";
  // Without a project the pending copy opens, though not inside a dialog the
  // user opened meanwhile (the new-project dialog, say).
  ASSERT_TRUE(Form->CloseProject());
  Form->ProjectToOpen = {Local(FilePath), true};
  {
    // The inner block ends the dialog's life before the next activation, so that one finds no
    // modal widget and may open the file.
    QDialog dialog;
    dialog.setModal(true);
    dialog.show();
    // Makes sure of the precondition. If the dialog were not the active modal widget, the
    // activation below would not exercise the waiting at all.
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    Form->FormActivate();
    EXPECT_TRUE(Form->ProjectToOpen.Flag) << "still pending";
    EXPECT_EQ(Form->LinkState, 0);
  }
  Form->FormActivate();
  EXPECT_EQ(Form->ProjectName, "P1");
  // The names were read from P2 but fit P1 too, because both are new projects of the same default
  // model.
  EXPECT_EQ(UnitNames(), units);
}

// SaveProjectTo settles the extension itself. Upper case .QXL becomes .qxl and the foreign .txt is
// replaced, so notes.txt is written as notes.qxl, while a .qxm name keeps the spelling it was
// given.
TEST_F(ProjectCommands, SavedNameTakesTheProjectExtension) {
  NewProject("P1");
  struct Case {
    const char* chosen;
    const char* written;
  };
  const Case kCases[] = {{"plant.QXL", "plant.qxl"},
                         {"copy.qxm", "copy.qxm"},
                         {"copy2.QXM", "copy2.QXM"},
                         {"notes.txt", "notes.qxl"}};
  for (const Case& c : kCases) {
    ASSERT_TRUE(Form->SaveProjectTo(Local(TempPath(c.chosen)))) << c.chosen;
    // The folder's listing is searched instead of asking whether the file exists, because a file
    // system that ignores case would say yes to either spelling.
    EXPECT_TRUE(QDir(TempPath("")).entryList(QDir::Files).contains(c.written)) << c.chosen;
    EXPECT_EQ(QString::fromStdString(Form->ProjectFile), TempPath(c.written));
  }
  EXPECT_FALSE(QDir(TempPath("")).entryList(QDir::Files).contains("plant.QXL"));
}

// Each obstacle alone must stop the save with exactly one box and leave no file behind.
TEST_F(ProjectCommands, SaveRefusals) {
  NewProject("P1");
  TPLCMem& m = *PLC->ProjectMem;
  struct Case {
    const char* name;
    // One function puts the obstacle in place and the other lifts it, so that each case starts
    // from a project that could be saved.
    std::function<void()> set, undo;
    QString box;
  };
  const Case kCases[] = {
      {"password error", [&] { m.PasswordError = 1; }, [&] { m.PasswordError = 0; }, "Password Error!!"},
      {"save as required", [&] { m.SaveAsRequired = 1; }, [&] { m.SaveAsRequired = 0; },
       Text("Vks(v4.x)机型之项目无法转回Vke(v3.x)机型之项目!\n请以另存项目之方式存盘")},
      {"unknown model", [&] { Form->ModelName = "XY-1"; }, [&] { Form->ModelName = "Vks-20MA"; },
       Text("找不到项目之PLC型号(XY-1)!\n请以另存项目之方式存盘")},
      {"block pending", [&] { Form->ProgramBlockPending = true; }, [&] { Form->ProgramBlockPending = false; },
       Text("程序处于区块处理未完成状态,无法存盘、编辑、复制...;\n可重载备存档(TempB.qxm)")},
  };
  // A real path is needed here. With an empty one the save dialog would count as cancelled, and
  // the missing file would say nothing about the refusal.
  FilePath = TempPath("never.qxl");
  for (const Case& c : kCases) {
    Boxes.clear();
    c.set();
    Form->ActionSaveExecute();
    c.undo();
    EXPECT_EQ(Boxes, QStringList{c.box}) << c.name;
    EXPECT_FALSE(QFile::exists(FilePath)) << c.name;
  }
}

// Save stops with one box that names the last auto-save copy. Save as asks first and, even after
// Yes, turns down a path that already exists, so the file saved while the program was in order
// keeps its contents.
TEST_F(ProjectCommands, FailedHeadSyntaxSavesOnlyToANewFile) {
  const QString saved = SavedProject();
  TPLCMem& m = *PLC->ProjectMem;
  // Without its signature the image header fails the engine's check.
  m.Image[508] ^= 0xFF;
  Boxes.clear();
  Form->ActionSaveExecute();
  ASSERT_EQ(Boxes.size(), 1);
  EXPECT_EQ(Boxes[0], Text("Ladder is Error!!,请以另存专案之方式存档备查;\n或读回前一暂存档(%1/Temp%2.qxm)")
                          .arg(ProgramDir())
                          .arg(Form->AutoSaveIndex));
  // Save as to a project file: asked, then only a new file.
  Boxes.clear();
  Answer = QMessageBox::Yes;
  // The chosen path is the file saved at the start. Because it exists, the Yes to the first
  // question is followed by the second box.
  FilePath = saved;
  // Read before the command, so that the comparison at the end notices a partly written file as
  // well as a replaced one.
  const Bytes before = ReadFile(saved);
  Form->ActionSaveAsToFileExecute();
  EXPECT_EQ(Boxes, (QStringList{Text("Ladder is Error!!,\n是否另存专案备查?"),
                                Text("Ladder is Error!!,\n需以另存新档方式存盘")}));
  EXPECT_EQ(ReadFile(saved), before);
}

// The proposal joins the file name and the version raised by one, without leading zeros: 07 gives
// MOTOR-8. After 99 the count starts again at 1, so the result is MOTOR-1 and not MOTOR-100.
TEST_F(ProjectCommands, ProposedNameCountsTheFileVersionOn) {
  NewProject("P1");
  TPLCMem& m = *PLC->ProjectMem;
  m.FileName = "MOTOR";
  for (auto [version, want] : {std::pair{"07", "MOTOR-8"}, std::pair{"99", "MOTOR-1"}}) {
    m.FileVersion = version;
    EXPECT_EQ(Form->ProposeFileName(), want);
  }
  // Matches the number in the last proposal, the 1 that followed 99.
  EXPECT_EQ(m.VersionCounter, 1u);
}

// A save can fail in two places. Failure at the target file ends it, while failure at the copy
// beside the program is put to the user, who may go on without that copy.
TEST_F(ProjectCommands, FailedWritesAreReported) {
  NewProject("P1");
  // Set by hand so that the check after the failed save can show that the flag was not cleared.
  Form->SetModified(true, kNoArea);
  // A folder where the file should go: the rename over it fails, as root too.
  ASSERT_TRUE(QDir().mkpath(TempPath("taken.qxl")));
  EXPECT_FALSE(Form->SaveProjectTo(Local(TempPath("taken.qxl"))));
  ASSERT_EQ(Boxes.size(), 1);
  EXPECT_EQ(Boxes[0],
            Text("储存档案发生错误(%1),请检查档案路径/文件名/属性是否设定为只读\n或读回暂存档(%2/TempS.qxm)!")
                .arg(TempPath("taken.qxl"), ProgramDir()));
  EXPECT_TRUE(Form->Modified);
  EXPECT_TRUE(QFileInfo(TempPath("taken.qxl")).isDir());
  // The pattern matches names such as taken.qxl.tmp in the target's folder. When the rename fails,
  // the temporary file has to be removed again.
  EXPECT_TRUE(QDir(TempPath("")).entryList({"taken.qxl.*"}, QDir::Files).isEmpty()) << "no temporary left";

  // The copy beside the program fails: the user may stop.
  Boxes.clear();
  // A folder cannot be made where a file of that name stands, so a copy left by an earlier save
  // has to go first. The folder then makes writing the copy fail.
  QFile::remove(ProgramDir() + "/TempS.qxm");
  ASSERT_TRUE(QDir().mkpath(ProgramDir() + "/TempS.qxm"));
  Answer = QMessageBox::No;
  EXPECT_FALSE(Form->SaveProjectTo(Local(TempPath("p.qxl"))));
  EXPECT_EQ(Boxes, QStringList{Text("暂存档(TempS.qxm)无法存档,前一暂存档为(%1/Temp%2.qxm),是否继续存档?")
                                   .arg(ProgramDir())
                                   .arg(Form->AutoSaveIndex)});
  // After No there is no project file either, which shows that the copy is tried before the
  // target.
  EXPECT_FALSE(QFile::exists(TempPath("p.qxl")));
  // TempS.qxm is still a folder here, so the copy fails again; only the answer differs, and the
  // project file is written.
  Answer = QMessageBox::Yes;
  EXPECT_TRUE(Form->SaveProjectTo(Local(TempPath("p.qxl"))));
  EXPECT_TRUE(QFile::exists(TempPath("p.qxl")));
}

// CloseProject returns whether the project really closed. Answering Yes is not enough for that:
// when the save dialog is then cancelled, the project stays open.
TEST_F(ProjectCommands, CloseAsksAboutAModifiedProject) {
  struct Case {
    const char* name;
    QMessageBox::StandardButton answer;
    QString dialogPath;  // the save dialog's choice; empty: Cancel
    bool closed;
  };
  const Case kCases[] = {
      {"cancel", QMessageBox::Cancel, "", false},
      {"no", QMessageBox::No, "", true},
      {"yes, save dialog cancelled", QMessageBox::Yes, "", false},
      {"yes, saved", QMessageBox::Yes, "saved.qxl", true},
  };
  for (const Case& c : kCases) {
    NewProject("P1");
    Form->SetModified(true, '2');
    Boxes.clear();
    Answer = c.answer;
    // The empty path is passed on as it is and means Cancel. Run through TempPath it would turn
    // into the path of the folder.
    FilePath = c.dialogPath.isEmpty() ? QString() : TempPath(c.dialogPath);
    EXPECT_EQ(Form->CloseProject(), c.closed) << c.name;
    // value(0) yields an empty string when no box came up, so a missing question fails the
    // comparison instead of reading past the end of the list.
    EXPECT_EQ(Boxes.value(0), Text("资料已变更! 是否要存盘?")) << c.name;
    EXPECT_EQ(Closed(), c.closed) << c.name;
    if (!c.dialogPath.isEmpty()) {
      EXPECT_TRUE(QFile::exists(FilePath)) << c.name;
    }
    // Two of the four cases leave the project open. With the flag cleared it closes without a
    // question, and the next case starts from nothing.
    Form->Modified = false;
    Form->CloseProject();
  }
}

// The index selects the file, so slot 3 is Temp3.qxm. The timer's handler is called directly,
// which keeps the test free of waiting.
TEST_F(ProjectCommands, AutoSaveWritesItsSlotBesideTheProgram) {
  Form->AutoSaveIndex = 3;
  Form->DebugMode = true;
  Form->TimerAutoSaveTimer();  // no project: nothing
  EXPECT_FALSE(QFile::exists(ProgramDir() + "/Temp3.qxm"));
  NewProject("P1");
  Form->SetModified(true, kNoArea);
  Form->TimerAutoSaveTimer();
  const QString copy = ProgramDir() + "/Temp3.qxm";
  EXPECT_TRUE(QFile::exists(copy));
  // A new main form reads this stored path when it is built and holds it as the project to open,
  // as MissingAutoSaveCopyAtStartOpensNothing shows.
  EXPECT_EQ(QString::fromStdString(StoredString("TempFile")), copy);
  EXPECT_EQ(Form->StatusPanels[11]->text(), "S1");
  EXPECT_TRUE(Form->Modified) << "the auto-save leaves the project modified";
  Form->TimerAutoSaveTimer();
  EXPECT_EQ(Form->StatusPanels[11]->text(), "S2");
  EXPECT_TRUE(Boxes.isEmpty());

  // The copy opens without a path, modified, and adds nothing to the recent list.
  const int recent = RecentList.List.Count();
  // The auto-save left the project modified, so closing asks; No lets it go without a save.
  Answer = QMessageBox::No;
  ASSERT_TRUE(Form->CloseProject());
  ASSERT_TRUE(Form->LoadProject(Local(copy)));
  EXPECT_TRUE(Form->ProjectFile.empty());
  EXPECT_TRUE(Form->Modified);
  EXPECT_EQ(Form->windowTitle(), "Quillon");
  EXPECT_EQ(RecentList.List.Count(), recent);
}

// The damaged inputs are made from the bytes of one good file. After each refusal the form must be
// as if nothing had been tried: false returned, no project left and the bare title in the window.
TEST_F(ProjectCommands, LoaderRefusesForeignAndDamagedFiles) {
  const Bytes good = ReadFile(SavedProject());
  Answer = QMessageBox::No;
  ASSERT_TRUE(Form->CloseProject());
  // A table file: the resource title and a table record, no program.
  Bytes table(kTagFileHeaderSize, 0);
  const AnsiString resource = Form->Naming.ResourceFileTitle.Get();
  // std::copy does not enlarge its target, so the title has to fit into the header allocated
  // above.
  std::copy(resource.begin(), resource.end(), table.begin());
  // The version is stored low byte first: 0x2C is 44, and 0x01 in the next byte adds 256, which
  // gives 300. The expected message shows it as V3.00.
  table[192] = 0x2C;  // 300
  table[193] = 0x01;
  TTableInfs list;
  RecordPayload payload;
  ASSERT_TRUE(BuildTableRecord(*list.NewTable(tfNoDialog, ttASCII, "T", "R0"), payload));
  AppendTagRecord(table, {rtTable, payload.Bytes, 0});
  AppendEndRecord(table);
  Bytes badTitle = good;
  badTitle[0] = 'X';
  Bytes cut(good.begin(), good.end() - 100);
  // Rebuilt keeps the records for which the function returns true, so only the first part of the
  // image goes and the second stays behind alone.
  const Bytes bWithoutA = Rebuilt(good, [](const Record& r) { return r.tag != rtImage40A; });

  struct Case {
    const char* name;
    const char* file;
    Bytes bytes;
    QStringList boxes;
  };
  // The last case holds a complete project under a .txt name. It is refused without a box, so
  // there the extension alone decides.
  const Case kCases[] = {
      {"missing", "missing.qxl", {}, {Text("档案不存在!")}},
      {"table file", "table.qxl", table, {Text("档案中找不到程序资料(档案存盘版本为Quillon_V3.00)!")}},
      {"bad title", "title.qxl", badTitle, {Text("档案格式有错误,无法开启档案!::1")}},
      {"cut inside a record", "cut.qxl", cut, {Text("档案格式有错误,无法开启档案!")}},
      {"B without A", "b.qxl", bWithoutA, {Text("档案格式有错误,无法开启档案!")}},
      {"other extension", "good.txt", good, {}},
  };
  for (const Case& c : kCases) {
    Boxes.clear();
    // No bytes means that no file is written, which is how the first case gets its missing file.
    if (!c.bytes.empty()) WriteFile(TempPath(c.file), c.bytes);
    EXPECT_FALSE(Form->LoadProject(Local(TempPath(c.file)))) << c.name;
    EXPECT_EQ(Boxes, c.boxes) << c.name;
    EXPECT_TRUE(Closed()) << c.name;
    EXPECT_EQ(Form->windowTitle(), "Quillon") << c.name;
  }
}

TEST_F(ProjectCommands, MissingAutoSaveCopyAtStartOpensNothing) {
  // Has to be stored before the form is built, because the constructor turns the value into
  // ProjectToOpen. The file it names is not created.
  Reg.SaveString("", "TempFile", Local(TempPath("Temp4.qxm")));
  TQuillon other;
  ASSERT_TRUE(other.ProjectToOpen.Flag);
  other.FormActivate();
  EXPECT_EQ(Boxes, QStringList{Text("档案不存在!")});
  EXPECT_EQ(other.LinkState, 0);
  EXPECT_FALSE(other.ProjectToOpen.Flag);
}

// The pattern lists both spellings so that plant.QXL is offered where matching tells upper and
// lower case apart. The square brackets are only part of the label; Qt matches by the list in
// parentheses.
TEST_F(ProjectCommands, OpenDialogOffersBothSpellingsOfTheExtensions) {
  EXPECT_EQ(Form->OpenDialog->nameFilters(),
            (QStringList{"Quillon File [*.qxl,*.zrd] (*.qxl *.QXL *.zrd *.ZRD)", "All file [*.*] (*.*)"}));
  EXPECT_EQ(Form->OpenDialog->defaultSuffix(), "qxl");
}

// The user decides about a record of unknown tag. No leaves nothing open; Yes opens the project
// and carries the record along into the next save.
TEST_F(ProjectCommands, UnknownRecordIsAskedAboutAndKept) {
  const Bytes good = ReadFile(SavedProject());
  Answer = QMessageBox::No;
  ASSERT_TRUE(Form->CloseProject());
  // The end record is taken off first, so that the added record comes before the new end and not
  // after it.
  Bytes withNewer = Rebuilt(good, [](const Record& r) { return r.tag != rtEnd; });
  // The check word 0x4242 is not the sum of 1, 2 and 3. Finding it again after the save shows that
  // the record is kept as read and not built anew.
  AppendTagRecord(withNewer, {0x2000, {1, 2, 3}, 0x4242});
  AppendEndRecord(withNewer);
  WriteFile(TempPath("newer.qxl"), withNewer);

  Boxes.clear();
  EXPECT_FALSE(Form->LoadProject(Local(TempPath("newer.qxl"))));
  EXPECT_EQ(Boxes, QStringList{Text("档案中存有Quillon_V3.25以上之版本才能编辑之资料!\n是否要继续?")});
  EXPECT_TRUE(Closed());

  Answer = QMessageBox::Yes;
  ASSERT_TRUE(Form->LoadProject(Local(TempPath("newer.qxl"))));
  ASSERT_EQ(Form->KeptRecords->size(), 1u);
  FilePath = TempPath("again.qxl");
  ASSERT_TRUE(Form->SaveProjectTo(Local(FilePath)));
  const std::vector<Record> records = Records(ReadFile(FilePath));
  ASSERT_GE(records.size(), 2u);
  // Kept records are written last, directly before the end record.
  EXPECT_EQ(records[records.size() - 2].tag, 0x2000);
  // Tag 0x2000 is stored low byte first as 00 20, the length 3 as 03 00, then come the three
  // payload bytes and the check word, nine bytes in all.
  EXPECT_EQ(records[records.size() - 2].bytes, (Bytes{0x00, 0x20, 3, 0, 1, 2, 3, 0x42, 0x42}));
}

// The file is saved from a Vke-20MA, then loses its project info record and two header bytes. It
// opens as a Vke-20MC, so that model is the fallback and was not read from the file.
TEST_F(ProjectCommands, HeaderWithoutModelOpensAsVkeMC) {
  const Bytes good = ReadFile(SavedProject("old.qxl", "Vke-20MA"));
  Answer = QMessageBox::No;
  ASSERT_TRUE(Form->CloseProject());
  Bytes bare = Rebuilt(good, [](const Record& r) { return r.tag != rtProjectInfo; });
  bare[176] = bare[177] = 0;
  WriteFile(TempPath("bare.qxl"), bare);
  Boxes.clear();
  ASSERT_TRUE(Form->LoadProject(Local(TempPath("bare.qxl"))));
  EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join("|").toStdString();
  EXPECT_EQ(PLC->ProjectMem->ModelClass, 64);
  EXPECT_EQ(PLC->ProjectMem->OSVersion, 0x3F0);
  EXPECT_EQ(Form->ModelName, "Vke-20MC");
  // The project's name went with the removed record, so the file name, extension included, takes
  // its place.
  EXPECT_EQ(Form->ProjectName, "bare.qxl");
}

// The same file is loaded twice, and only the format table in the program folder differs, so its
// absence is what causes the first refusal.
TEST_F(ProjectCommands, EarlierGenerationProgramIsImported) {
  // An empty OS 3.F0 program of an MC unit with the 13K code area, and the
  // format table it was written with.
  ASSERT_TRUE(QFile::copy(QUILLON_TEST_DATA "/compact.zrd", TempPath("compact.ZRD")));
  EXPECT_FALSE(Form->LoadProject(Local(TempPath("compact.ZRD"))));
  EXPECT_EQ(Boxes, QStringList{Text("档案格式有错误,无法开启档案!")}) << "no format table";
  EXPECT_TRUE(Closed());

  Boxes.clear();
  ASSERT_TRUE(QFile::copy(QUILLON_TEST_DATA "/zrd.tab", ProgramDir() + "/zrd.tab"));
  ASSERT_TRUE(Form->LoadProject(Local(TempPath("compact.ZRD"))));
  EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join("|").toStdString();
  const TPLCMem& m = *PLC->ProjectMem;
  EXPECT_EQ(m.OSVersion, 0x3F0);
  EXPECT_EQ(m.ProgramStart, 256);
  EXPECT_EQ(m.ModelClass, 64);
  EXPECT_EQ(Form->ModelName, "Vke-20MC");
  EXPECT_EQ(Form->LinkState, 1);
  EXPECT_FALSE(Form->Modified);
  EXPECT_EQ(QString::fromStdString(Form->ProjectFile), TempPath("compact.ZRD"));
  EXPECT_EQ(UnitNames().size(), 2);
  // Saved, it becomes a project file of its own.
  Form->SaveProject();
  // An imported project is not written back to its .ZRD file. The name follows the same rule as
  // for other foreign extensions, and compact.ZRD gives compact.qxl.
  EXPECT_TRUE(QFile::exists(TempPath("compact.qxl")));
}

// VerifyProjectFile reads a file and compares its program with the image in memory, so the project
// it was saved from has to stay open throughout.
TEST_F(ProjectCommands, ReadBackCheckReportsWhatItFinds) {
  const QString saved = SavedProject();
  const Bytes good = ReadFile(saved);
  WriteFile(TempPath("noimage.qxl"), Rebuilt(good, [](const Record& r) { return r.tag < rtProgramImage; }));
  WriteFile(TempPath("garbage.qxl"), Bytes(300, 0x11));
  // Holds the bytes of a good project, yet is reported as not there because of its extension.
  WriteFile(TempPath("other.dat"), good);
  struct Case {
    const char* file;
    const char* box;
  };
  const Case kCases[] = {
      {"missing.qxl", "档案(%1)不存在!,请重新存档"},
      {"other.dat", "档案(%1)不存在!,请重新存档"},
      {"garbage.qxl", "档案(%1)格式有错误!,请重新存档"},
      {"noimage.qxl", "(%1)读不到程序!,请重新存档"},
  };
  for (const Case& c : kCases) {
    Boxes.clear();
    EXPECT_FALSE(Form->VerifyProjectFile(Local(TempPath(c.file)))) << c.file;
    EXPECT_EQ(Boxes, QStringList{Text(c.box).arg(TempPath(c.file))}) << c.file;
  }
  Boxes.clear();
  EXPECT_TRUE(Form->VerifyProjectFile(Local(saved)));
  // Changes one bit in memory and leaves the file alone. The check compares the two, so a
  // difference on either side is enough.
  PLC->ProjectMem->Image[1000] ^= 1;
  EXPECT_FALSE(Form->VerifyProjectFile(Local(saved)));
  EXPECT_EQ(Boxes, QStringList{Text("(%1)程序比对有错误!,请重新存档").arg(saved)});
}

// --- On the real main form ---

// Where the payload of a tag's record lies in a file, and its length.
std::pair<size_t, size_t> PayloadOf(const Bytes& file, uint16_t tag) {
  // The first record starts right after the header. Adding each record's full size keeps the
  // position at the start of the next one.
  size_t at = kTagFileHeaderSize;
  for (const Record& r : Records(file)) {
    // Two bytes of tag and two of length come before the payload, the length low byte first. For a
    // record starting 00 20 03 00 this gives a payload four bytes on and three long.
    if (r.tag == tag) return {at + 4, size_t(r.bytes[2] | r.bytes[3] << 8)};
    at += r.bytes.size();
  }
  ADD_FAILURE() << "no record " << std::hex << tag;
  return {0, 0};
}

// Drives the main form by keys and puts its own answer function in place of the driver's, so that
// the captions are recorded along with the texts. The function refers to this object, so TearDown
// puts the former one back before the base class cleans up.
class ProjectOpenRoad : public main_form_test::MainFormDriver {
 protected:
  void SetUp() override {
    MainFormDriver::SetUp();
    previousBox_ = SetMsgBoxAnswer([this](QMessageBox& box) {
      shown << box.text() + "|" + box.windowTitle();
      // Answers as the Enter key would, with the default button, or with Ok where the box has
      // none.
      return box.defaultButton() ? box.standardButton(box.defaultButton()) : QMessageBox::Ok;
    });
  }
  void TearDown() override {
    SetMsgBoxAnswer(previousBox_);
    MainFormDriver::TearDown();
  }
  QStringList shown;  // text|caption of the boxes

 private:
  TMsgBoxAnswer previousBox_;
};

// A program image whose check word is not the sum of its stored bytes (here
// the split image of the road project: its second piece carries the sum of
// both) opens as stored, after a warning; no other record's check word is
// looked at.
TEST_F(ProjectOpenRoad, ADamagedProgramImageOpensAfterAWarning) {
  QString path;
  ASSERT_NO_FATAL_FAILURE(CopyFixtureProject("road.qxl", path));
  const Bytes good = ReadFile(path);
  const auto [first, firstLength] = PayloadOf(good, rtImage40A);
  const auto [second, secondLength] = PayloadOf(good, rtImage40B);
  const auto [unit, unitLength] = PayloadOf(good, rtSection);
  // The lengths are pinned because the cases count on them: byte 40000 has to lie inside the first
  // piece, and the check word is looked for directly behind a payload.
  ASSERT_EQ(firstLength, 40960u);
  ASSERT_EQ(secondLength, 24832u);
  struct Case {
    const char* name;
    size_t at;  // the byte changed; 0: none
    bool warned;
  };
  const Case kCases[] = {
      {"intact", 0, false},
      {"a byte of the program's free space", first + 40000, true},
      {"the image's check word", second + secondLength, true},
      {"a unit record's check word", unit + unitLength, false},
  };
  const QString warning = Text("档案中程序资料检查码错误,程序可能已损坏,请确认程序无误后再存入PLC!|开启档案");
  // Filled in by the intact case, which therefore has to stay first; the damaged files are
  // compared with its count.
  int units = -1;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Bytes file = good;
    // Position 0 lies in the header and is not used by a case, so it can stand for no change.
    // Adding one alters the byte whatever its value, 255 becoming 0.
    if (c.at) ++file[c.at];
    WriteFile(path, file);
    shown.clear();
    FilePath = path;
    Key(Qt::Key_O, Qt::ControlModifier);
    // From the second case on, a project is still open when Ctrl+O is pressed. The whole list is
    // compared, so a question about that project would fail the test too.
    EXPECT_EQ(shown, c.warned ? QStringList{warning} : QStringList{});
    EXPECT_EQ(Form().LinkState, 1) << "the project is open";
    if (!c.at) units = PLC->MainSections.Count();
    EXPECT_EQ(PLC->MainSections.Count(), units);
  }
}

}  // namespace
