// Table export and import as the main window's commands show them: the
// dialogs driven offscreen with clicks, real files in a temporary folder,
// the project's real table list and image; the controller is the command
// fixture's recording link.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <functional>
#include <tuple>

#include "platform/AtomicFile.h"
#include "support/CommandFixture.h"
#include "tables/TFormExportTable.h"
#include "tables/TFormImportTable.h"
#include "tables/core/TableFile.h"
#include "tvwin/BtnPanel.h"
#include "widgets/ModalHook.h"

namespace {

using namespace command_test;
// A file that opens and whose reading fails: a link to this process's
// memory, which can't be read from address 0.
constexpr const char* kUnreadable = "locked.tab";
using Bytes = std::vector<uint8_t>;

// Runs the export and import commands from the triggered action to the file on disk and the
// message boxes. One modal hook plays the user for both sorts of dialog: a table dialog is handed
// to step, and when step clicks its OK or file button the file dialog comes back to the same hook,
// which picks path or cancels. The hook reads path, cancelFile and step at the moment it is
// called, so a test can change them between two triggers or even within a step. Expected files are
// made with BuildTableFile, and tables of another project live in a separate TTableInfs list.
class TableFiles : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    NewProject(0x500);
    form->ModelName = "Vks-20MA";
    // Used twice over: the file that the file dialogs choose, and the one that FileBytes and
    // WriteFile work on.
    path = dir.filePath("tables.tab");
    // The commands' dialogs: the file dialogs given the file (or cancelled),
    // the table dialogs handed to the test's step; a dialog the step leaves
    // open is cancelled, as the user would close it.
    previous = SetModalAnswer([this](QDialog& d) {
      if (auto* files = qobject_cast<QFileDialog*>(&d)) {
        // The object name tells a save dialog from an open dialog in the checks.
        fileDialogs << files->objectName();
        if (cancelFile) return int(QDialog::Rejected);
        files->selectFile(path);
        return int(QDialog::Accepted);
      }
      if (auto* t = dynamic_cast<TTransferDialog*>(&d)) {
        shown << t->windowTitle();
        if (step) step(*t);
        // Still visible after the step means that OK was refused or not clicked; a closed dialog
        // hands on its own result instead.
        stayedOpen = t->isVisible();
        return stayedOpen ? int(QDialog::Rejected) : t->result();
      }
      // A dialog of some other sort is cancelled, so that it can't hold up the test.
      return int(QDialog::Rejected);
    });
  }
  void TearDown() override {
    // The hook captures this fixture, so the earlier one is put back before the teardown goes on.
    SetModalAnswer(previous);
    CommandTest::TearDown();
  }

  // Takes the list as an argument so that tables can be built outside the project too. Source gets
  // one word, the count of data words, so {7, 8, 9} gives a Source of 3; Data and Source then
  // differ and a mix-up of the two would show.
  TTableInf* Add(TTableInfs& list, const char* name, uint32_t type, const char* ref,
                 std::vector<uint16_t> words) {
    TTableInf* t = list.NewTable(tfNoDialog, type, name, ref);
    t->Comment = "about " + AnsiString(name);
    t->Flags = tfSourceValid;
    StoreRecordWords(t->Data, words);
    StoreRecordWords(t->Source, {uint16_t(words.size())});
    return t;
  }
  Bytes FileBytes() const {
    QFile f(path);
    // A file that can't be opened reads as empty, the same as one without bytes.
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray all = f.readAll();
    return Bytes(all.begin(), all.end());
  }
  void WriteFile(const Bytes& bytes) {
    // A failed ASSERT leaves just this method; the test that called it runs on.
    ASSERT_TRUE(WriteFileAtomic(path.toStdString(), bytes.data(), bytes.size()));
  }
  // A table file of the tables, as another project exports them.
  void WriteTables(const std::vector<const TTableInf*>& tables) {
    // The header carries the project name Other but this project's naming and image.
    WriteFile(BuildTableFile(MakeExportFileHeader(form->Naming, "Other", Image()), tables).Bytes);
  }

  // Selects rows by clicking them, with Ctrl after the first.
  static void Select(TTransferDialog& d, std::initializer_list<int> rows) {
    // The first click goes without Ctrl and so drops an earlier selection; the rest add to it.
    bool first = true;
    for (int row : rows) {
      QTreeWidgetItem* item = d.ListView->topLevelItem(row);
      ASSERT_NE(item, nullptr) << row;
      QTest::mouseClick(d.ListView->viewport(), Qt::LeftButton, first ? Qt::NoModifier : Qt::ControlModifier,
                        d.ListView->visualItemRect(item).center());
      first = false;
    }
  }
  static QStringList Rows(const TTransferDialog& d) {
    QStringList names;
    for (int i = 0; i < d.ListView->topLevelItemCount(); ++i) names << d.ListView->topLevelItem(i)->text(0);
    return names;
  }
  static void Ok(TTransferDialog& d) { QTest::mouseClick(d.TvBtnPanel->OkButton(), Qt::LeftButton); }
  static void File(TTransferDialog& d) { QTest::mouseClick(d.SpeedButtonFile, Qt::LeftButton); }

  QTemporaryDir dir;
  QString path;
  // Stays set from one trigger to the next until a test replaces it; while empty, the dialog is
  // left alone and then cancelled.
  std::function<void(TTransferDialog&)> step;
  bool cancelFile = false, stayedOpen = false;
  QStringList shown, fileDialogs;
  TModalAnswer previous;
};

TEST_F(TableFiles, ExportWritesTheSelectedTablesAndReportsIt) {
  TTableInf* alpha = Add(form->Tables, "Alpha", ttLinkTable, "R100", {1, 2, 3});
  TTableInf* beta = Add(form->Tables, "Beta", ttUReg, "D7", {9});
  Add(form->Tables, "Gamma", ttASCII, "R0", {0x4241});
  // The tables went straight into the list, so the actions are brought up to date by hand.
  form->UpdateCommandActions();
  ASSERT_TRUE(form->ActionExportTable->isEnabled());
  QStringList rows;
  step = [&rows](TTransferDialog& d) {
    rows = Rows(d);
    // Picked in reverse, to show that the file follows the rows and not the clicks.
    Select(d, {1, 0});
    Ok(d);
  };
  form->ActionExportTable->trigger();
  EXPECT_EQ(shown, QStringList{QString::fromUtf8("表格汇出")});
  EXPECT_EQ(rows, (QStringList{"Alpha", "Beta", "Gamma"}));
  EXPECT_EQ(fileDialogs, QStringList{"SaveDialog"});
  EXPECT_FALSE(stayedOpen);
  // Rows in their order, whatever order they were picked in; the resource
  // title and name in the header.
  const Bytes want =
      BuildTableFile(MakeExportFileHeader(form->Naming, "Vks-20MA", Image()), {alpha, beta}).Bytes;
  EXPECT_EQ(FileBytes(), want);
  // want comes from BuildTableFile itself, so equality alone wouldn't show a wrong header; the
  // title at byte 0 and the name at byte 128 are compared with the naming as well.
  const AnsiString title = form->Naming.ResourceFileTitle.Get();
  EXPECT_EQ(AnsiString(reinterpret_cast<const char*>(want.data()), title.size()), title);
  // The string is read up to its first zero byte, so the name has to be zero-terminated in its
  // field.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(want.data()) + 128), form->Naming.ResourceName.Get());
  ASSERT_EQ(BoxTexts(), std::vector<QString>{QString::fromUtf8("完成汇出动作!")});
  EXPECT_EQ(boxes[0].caption, QString::fromUtf8("汇出"));
}

TEST_F(TableFiles, AnExportStaysOpenWithoutSelectionOverwriteOrFile) {
  Add(form->Tables, "Alpha", ttUReg, "R100", {1});
  form->UpdateCommandActions();
  // Three bytes that no export would produce, so a file left alone is easily told from a rewritten
  // one.
  const Bytes older = {1, 2, 3};
  WriteFile(older);

  step = [](TTransferDialog& d) { Ok(d); };
  form->ActionExportTable->trigger();
  EXPECT_TRUE(stayedOpen);
  ASSERT_EQ(BoxTexts(), std::vector<QString>{QString::fromUtf8("请先选择汇出的表格!")});
  EXPECT_EQ(boxes[0].caption, QString::fromUtf8("汇出"));
  EXPECT_EQ(boxes[0].icon, QMessageBox::Information);
  // The selection is checked before a file is asked for.
  EXPECT_TRUE(fileDialogs.isEmpty());

  // The file dialog cancelled, then the overwrite question answered No.
  boxes.clear();
  cancelFile = true;
  step = [](TTransferDialog& d) {
    Select(d, {0});
    Ok(d);
  };
  form->ActionExportTable->trigger();
  EXPECT_TRUE(stayedOpen);
  // Cancelling the file dialog is no error: no box appears and the table dialog waits for another
  // try.
  EXPECT_TRUE(boxes.empty());
  cancelFile = false;
  // The step set above still runs, so this trigger selects the row and clicks OK again, now with a
  // file chosen.
  answers = {QMessageBox::No};
  form->ActionExportTable->trigger();
  EXPECT_TRUE(stayedOpen);
  ASSERT_EQ(BoxTexts(), std::vector<QString>{QString::fromUtf8("档案已存在,是否要覆盖?")});
  EXPECT_EQ(boxes[0].icon, QMessageBox::Question);
  EXPECT_EQ(FileBytes(), older);

  // Yes overwrites.
  boxes.clear();
  answers = {QMessageBox::Yes};
  form->ActionExportTable->trigger();
  EXPECT_FALSE(stayedOpen);
  EXPECT_EQ(BoxTexts(), (std::vector<QString>{QString::fromUtf8("档案已存在,是否要覆盖?"),
                                              QString::fromUtf8("完成汇出动作!")}));
  EXPECT_GT(FileBytes().size(), 256u);
  // A file that can't be written is reported.
  boxes.clear();
  // The folder doesn't exist, so there is no file to ask about and the write itself fails.
  path = dir.filePath("no folder/tables.tab");
  form->ActionExportTable->trigger();
  EXPECT_TRUE(stayedOpen);
  ASSERT_EQ(BoxTexts(), std::vector<QString>{QString::fromUtf8("档案无法写入!")});
  EXPECT_EQ(boxes[0].caption, QString::fromUtf8("汇出"));
}

TEST_F(TableFiles, ATableTooLongForItsRecordIsNamedAndNothingIsWritten) {
  Add(form->Tables, "Alpha", ttUReg, "R100", {1});
  // 33000 words are 66000 bytes, more than the 65535 the record can take.
  Add(form->Tables, "Huge", ttUReg, "D0", std::vector<uint16_t>(33000, 5));
  form->UpdateCommandActions();
  const Bytes older = {4, 5, 6};
  WriteFile(older);
  answers = {QMessageBox::Yes};
  step = [](TTransferDialog& d) {
    // Alpha alone would fit; it is selected too, to show that one table too long stops the whole
    // file.
    Select(d, {0, 1});
    Ok(d);
  };
  form->ActionExportTable->trigger();
  EXPECT_TRUE(stayedOpen);
  ASSERT_EQ(BoxTexts(), (std::vector<QString>{
                            QString::fromUtf8("档案已存在,是否要覆盖?"),
                            QString::fromUtf8("%s 资料超过65535字节,无法汇出!").replace("%s", "Huge")}));
  EXPECT_EQ(boxes[1].icon, QMessageBox::Warning);
  // The overwrite was agreed to before the length was found too great, yet the older file is
  // untouched.
  EXPECT_EQ(FileBytes(), older);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"tables.tab"}) << "no temporary left";
}

TEST_F(TableFiles, ImportedTablesTakeFreeNamesAndAreWritten) {
  // Kept to the end of the test, as the contents of alpha are compared after the import.
  TTableInfs other;
  const TTableInf* alpha = Add(other, "Alpha", ttLinkTable, "R200", {7, 8, 9});
  const TTableInf* beta = Add(other, "Beta", ttUReg, "R100", {1});
  WriteTables({alpha, beta});
  Add(form->Tables, "Alpha", ttUReg, "R100", {5});
  // Takes Alpha0 in other case. Names are compared without case, so Alpha and Alpha0 are both
  // taken and the import ends at Alpha1.
  Add(form->Tables, "alpha0", ttUReg, "R300", {5});
  form->UpdateCommandActions();
  ASSERT_TRUE(form->ActionImportTable->isEnabled());

  QStringList rows;
  step = [this, &rows](TTransferDialog& d) {
    EXPECT_TRUE(d.EditFileName->text().isEmpty());
    File(d);
    EXPECT_EQ(d.EditFileName->text(), path);
    rows = Rows(d);
    Select(d, {0, 1});
    Ok(d);
  };
  // One reply for the report that the import is done, one to decline the offer of the table list.
  answers = {QMessageBox::Ok, QMessageBox::No};
  form->ActionImportTable->trigger();
  EXPECT_EQ(shown, QStringList{QString::fromUtf8("表格汇入")});
  EXPECT_EQ(fileDialogs, QStringList{"OpenDialog"});
  EXPECT_EQ(rows, (QStringList{"Alpha", "Beta"}));
  const TTableInf* added = form->Tables.FindTable("Alpha1");
  ASSERT_NE(added, nullptr);
  // The table now belongs to the project's list and no longer to the dialog's.
  EXPECT_EQ(added->Owner, &form->Tables);
  EXPECT_EQ(added->Ref, "R200");
  EXPECT_EQ(added->Comment, "about Alpha");
  EXPECT_EQ(StreamBytes(added->Data), StreamBytes(alpha->Data));
  EXPECT_EQ(StreamBytes(added->Source), StreamBytes(alpha->Source));
  ASSERT_NE(form->Tables.FindTable("Beta"), nullptr);
  // The three words of the imported Alpha go on to its registers at R200.
  EXPECT_TRUE(link.Called("values R200 3"));
  EXPECT_TRUE(views.Called("menus " + std::to_string(ttLinkTable)));
  EXPECT_TRUE(form->Modified);
  // Done, then Beta at R100 overlaps the project's Alpha: the list is offered.
  EXPECT_EQ(BoxTexts(), (std::vector<QString>{QString::fromUtf8("完成汇入动作!"),
                                              QString::fromUtf8("表格内容存放位置重叠,是否要调整表格位置")}));
  EXPECT_EQ(boxes[0].caption, QString::fromUtf8("汇入"));
  EXPECT_EQ(FormImportTable->Tables.Count(), 0) << "the project took both";
}

// Each showing starts empty; a file chosen replaces the list, a cancelled
// choice keeps it.
TEST_F(TableFiles, TheImportListFollowsTheFileChosen) {
  TTableInfs other;
  WriteTables({Add(other, "Alpha", ttUReg, "R0", {1})});
  const QString tables = path;
  const QString empty = dir.filePath("empty.tab");
  // A well-formed file with a header and no tables, unlike a missing or unreadable one.
  const Bytes none = BuildTableFile(TTagFileHeader{}, {}).Bytes;
  ASSERT_TRUE(WriteFileAtomic(empty.toStdString(), none.data(), none.size()));
  form->UpdateCommandActions();

  std::vector<QStringList> lists;
  // Sets what the hook will do, clicks the file button and records the rows followed by the file
  // name shown. An entry with one string therefore means an empty list beside that name.
  const auto choose = [&](TTransferDialog& d, const QString& file, bool cancel) {
    path = file;
    cancelFile = cancel;
    File(d);
    lists.push_back(Rows(d) << d.EditFileName->text());
  };
  step = [&](TTransferDialog& d) {
    choose(d, tables, false);
    // other.tab is never read: the choice is cancelled, so Alpha and the earlier file name remain.
    choose(d, dir.filePath("other.tab"), true);
    choose(d, empty, false);
    choose(d, tables, false);
    choose(d, dir.filePath("missing.tab"), false);
    choose(d, tables, false);
  };
  form->ActionImportTable->trigger();
  EXPECT_TRUE(stayedOpen);
  // A file without tables and a missing one both clear the list but still show their name; the
  // next good file fills it again.
  const std::vector<QStringList> want = {
      {"Alpha", tables}, {"Alpha", tables}, {empty}, {"Alpha", tables}, {dir.filePath("missing.tab")},
      {"Alpha", tables}};
  EXPECT_EQ(lists, want);
  // Six choices give two boxes, one for the empty file and one for the missing one.
  EXPECT_EQ(BoxTexts(), (std::vector<QString>{QString::fromUtf8("档案内未包含表格资料!"),
                                              QString::fromUtf8("档案不存在!")}));

  // Shown again: no file, no tables.
  step = [&lists](TTransferDialog& d) { lists.push_back(Rows(d) << d.EditFileName->text()); };
  form->ActionImportTable->trigger();
  // A single empty string: no rows and no file name.
  EXPECT_EQ(lists.back(), QStringList{""});
  EXPECT_EQ(form->Tables.Count(), 0);
}

TEST_F(TableFiles, TheMessagesOfTheImportDialog) {
  struct Case {
    const char* name;
    const char* file;
    const char *text, *caption;
    QMessageBox::Icon icon;
  };
  const Bytes none = BuildTableFile(TTagFileHeader{}, {}).Bytes;
  // path still names tables.tab here, the file of the third case; the loop changes path only
  // afterwards.
  WriteFile(none);
  const Case cases[] = {
      {"missing", "missing.tab", "档案不存在!", "开启档案", QMessageBox::Critical},
      {"unreadable", kUnreadable, "档案格式有错误,无法开启档案!", "开启档案", QMessageBox::Warning},
      {"without tables", "tables.tab", "档案内未包含表格资料!", "开启档案", QMessageBox::Warning},
  };
  // Needs a system with /proc, such as Linux.
  ASSERT_TRUE(QFile::link("/proc/self/mem", dir.filePath(kUnreadable)));
  // Shown directly and not through the command, so the hook sees just the file dialogs and this
  // one stays open from case to case.
  TFormImportTable d;
  d.show();
  for (const Case& c : cases) {
    boxes.clear();
    path = QDir(dir.path()).absoluteFilePath(c.file);
    File(d);
    ASSERT_EQ(boxes.size(), 1u) << c.name;
    EXPECT_EQ(boxes[0].text, QString::fromUtf8(c.text)) << c.name;
    EXPECT_EQ(boxes[0].caption, QString::fromUtf8(c.caption)) << c.name;
    EXPECT_EQ(boxes[0].icon, c.icon) << c.name;
    EXPECT_TRUE(d.isVisible()) << c.name;
  }
  boxes.clear();
  // The last file left the list empty, so there is nothing to select.
  Ok(d);
  ASSERT_EQ(BoxTexts(), std::vector<QString>{QString::fromUtf8("请先选择表格!")});
  EXPECT_EQ(boxes[0].caption, QString::fromUtf8("汇入"));
  EXPECT_TRUE(d.isVisible());
}

// Exported from one project and imported into the next through both commands.
TEST_F(TableFiles, TablesMoveToTheNextProjectThroughBothCommands) {
  TTableInf* alpha = Add(form->Tables, "Alpha", ttMotionM, "R10", {1, 2, 3});
  // Sizes other than the defaults, so that a field lost on the way would show; they are set before
  // the fields are noted.
  alpha->SetFixedSize(20);
  alpha->MaxSize = 30;
  // All that has to survive the move. The name is left out because the import may change it.
  const auto fields = [](const TTableInf& t) {
    return std::make_tuple(t.Comment, t.Ref, t.Type, t.Flags, t.FixedSize, t.MaxSize, StreamBytes(t.Data),
                           StreamBytes(t.Source));
  };
  const auto before = fields(*alpha);
  form->UpdateCommandActions();
  step = [](TTransferDialog& d) {
    Select(d, {0});
    Ok(d);
  };
  form->ActionExportTable->trigger();

  // alpha is gone once the old list is cleared; before holds copies, so the comparison further
  // down doesn't need it.
  NewProject(0x400);
  form->Tables.Clear();
  // The same name in other case, which makes the import take Alpha0; at R500 it lies clear of R10,
  // so no overlap question follows.
  Add(form->Tables, "ALPHA", ttUReg, "R500", {4});
  form->UpdateCommandActions();
  step = [](TTransferDialog& d) {
    File(d);
    Select(d, {0});
    Ok(d);
  };
  form->ActionImportTable->trigger();
  const TTableInf* moved = form->Tables.FindTable("Alpha0");
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(fields(*moved), before);
  EXPECT_EQ(BoxTexts(),
            (std::vector<QString>{QString::fromUtf8("完成汇出动作!"), QString::fromUtf8("完成汇入动作!")}));
}

TEST_F(TableFiles, ImportWaitsForTheRunEditCheck) {
  form->UpdateCommandActions();
  // The refusal comes before the dialog, so the import dialog isn't shown at all, even at OS
  // 0x500.
  link.runEdit = false;
  form->ActionImportTable->trigger();
  EXPECT_TRUE(shown.isEmpty());
}

}  // namespace
