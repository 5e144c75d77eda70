// The status-page export and import dialogs offscreen, clicked as a user
// does, over real files in a temporary folder: what is written, what is
// read back, and the messages that keep the dialogs open.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <tuple>

#include "frame/core/ProjectFile.h"
#include "monitor/TFormDockStatusPage.h"
#include "platform/AtomicFile.h"
#include "support/CommandFixture.h"
#include "tables/TFormExportStatus.h"
#include "tables/TFormImportStatus.h"
#include "tvwin/BtnPanel.h"
#include "widgets/ModalHook.h"

namespace {

using namespace command_test;
// A file that opens and whose reading fails: a link to this process's
// memory, which can't be read from address 0.
constexpr const char* kUnreadable = "locked.spf";
using Bytes = std::vector<uint8_t>;
using Pages = TTvPageList<TTvStatusPage>;

// Drives the status-page export and import dialogs by mouse clicks against one temporary folder.
// SetUp fills the window's page list and installs a modal hook that answers a QFileDialog by
// selecting the current value of path and accepting, and rejects other dialogs. A test therefore
// steers the file choice by setting path before the click that opens the file dialog. FileBytes
// reads the same path, so it follows whatever file was last chosen. Messages are checked through
// boxes, file dialogs through the object names gathered in fileDialogs.
class StatusPageFiles : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    path = dir.filePath("pages.spf");
    // The hook captures this fixture, so the answer it replaces is kept and put back in TearDown;
    // left installed, it would point to a destroyed object.
    previous = SetModalAnswer([this](QDialog& d) {
      auto* files = qobject_cast<QFileDialog*>(&d);
      if (!files) return int(QDialog::Rejected);
      fileDialogs << files->objectName();
      files->selectFile(path);
      return int(QDialog::Accepted);
    });
    // Main gets two items and Spare one, which is what the dialogs' second column shows: "2" and
    // "1".
    TTvStatusPage* main = window.AddPage("Main");
    main->AddItem("X0", 0, 1)->ValueText = "1";
    TTvStatusItem* r = main->AddItem("R100", 3, 2);
    r->Format = 2;
    r->ValueText = "-300";
    window.AddPage("Spare")->AddItem("Y1", 6, 3);
    // Makes the header differ from its zero-initialised state, so the header handed to SetSource
    // and to BuildStatusPageFile isn't just a default one.
    header[0] = 'Q';
  }
  void TearDown() override {
    SetModalAnswer(previous);
    CommandTest::TearDown();
  }

  // A file that can't be opened gives an empty result, the same as an empty file; the test with
  // nothing selected relies on this to show that nothing was written.
  Bytes FileBytes() const {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray all = f.readAll();
    return Bytes(all.begin(), all.end());
  }
  // The item's rectangle is in viewport coordinates, so the click goes to the viewport and not to
  // the tree itself. The row must exist and the dialog be shown first.
  static void Select(TTransferDialog& d, int row) {
    QTest::mouseClick(d.ListView->viewport(), Qt::LeftButton, {},
                      d.ListView->visualItemRect(d.ListView->topLevelItem(row)).center());
  }
  // A missing row gives an empty list, so a comparison fails with a readable message instead of
  // dereferencing null.
  static QStringList Row(const TTransferDialog& d, int row) {
    const QTreeWidgetItem* item = d.ListView->topLevelItem(row);
    return item ? QStringList{item->text(0), item->text(1)} : QStringList{};
  }
  static void Ok(TTransferDialog& d) { QTest::mouseClick(d.TvBtnPanel->OkButton(), Qt::LeftButton); }
  // Chooses the file in the import dialog, as the user does.
  void Choose(TFormImportStatus& d, const QString& file) {
    // Set before the click, because the hook reads path while the file dialog is being answered.
    path = file;
    QTest::mouseClick(d.SpeedButtonFile, Qt::LeftButton);
  }
  using ItemFields = std::tuple<std::string, int, int, int, std::string>;
  // Flattens a page into tuples, so that items are compared by value and in page order, not by
  // pointer.
  static std::vector<ItemFields> Items(const TTvStatusPage& page) {
    std::vector<ItemFields> items;
    for (int i = 0; i < page.Count(); ++i) {
      const TTvStatusItem& it = *page.Item(i);
      items.emplace_back(it.RefText, it.Col, it.Row, it.Format, it.ValueText);
    }
    return items;
  }

  QTemporaryDir dir;
  QString path;
  QStringList fileDialogs;
  TModalAnswer previous;
  Pages window;
  TTagFileHeader header{};
};

TEST_F(StatusPageFiles, APageExportedIsReadBackWithItsCellsFormatsAndValues) {
  TFormExportStatus out;
  out.SetSource(window, true, header);
  out.show();
  EXPECT_EQ(out.windowTitle(), QString::fromUtf8("监视页汇出"));
  EXPECT_EQ(Row(out, 0), (QStringList{"Main", "2"}));
  EXPECT_EQ(Row(out, 1), (QStringList{"Spare", "1"}));
  Select(out, 0);
  Ok(out);
  EXPECT_FALSE(out.isVisible());
  EXPECT_EQ(out.result(), QDialog::Accepted);
  EXPECT_EQ(fileDialogs, QStringList{"SaveDialog"});
  // The expected bytes are built straight from the window's page, with the same header and the
  // same true as given to SetSource. Spare wasn't selected, so the list holds Main alone.
  EXPECT_EQ(FileBytes(), BuildStatusPageFile(header, {{"Main", window.Page(0)}}, true).Bytes);

  TFormImportStatus in;
  in.show();
  EXPECT_EQ(in.windowTitle(), QString::fromUtf8("监视页汇入"));
  Choose(in, path);
  EXPECT_EQ(in.EditFileName->text(), path);
  ASSERT_EQ(in.ListView->topLevelItemCount(), 1);
  EXPECT_EQ(Row(in, 0), (QStringList{"Main", "2"}));
  Select(in, 0);
  Ok(in);
  EXPECT_FALSE(in.isVisible());
  const std::vector<TPageToWrite> chosen = in.SelectedPages();
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0].Name, "Main");
  // X0 was added without a format and comes back with 0; R100 keeps its format 2 and the negative
  // value as the text "-300".
  EXPECT_EQ(Items(*chosen[0].Page),
            (std::vector<ItemFields>{{"X0", 0, 1, 0, "1"}, {"R100", 3, 2, 2, "-300"}}));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(StatusPageFiles, NothingSelectedKeepsEitherDialogOpen) {
  TFormExportStatus out;
  out.SetSource(window, false, header);
  out.show();
  Ok(out);
  EXPECT_TRUE(out.isVisible());
  TFormImportStatus in;
  in.show();
  Ok(in);
  EXPECT_TRUE(in.isVisible());
  // The export box comes first, as its dialog was clicked first. Being an assertion, this also
  // guards the indexing of boxes below.
  ASSERT_EQ(BoxTexts(), (std::vector<QString>{QString::fromUtf8("请先选择汇出的监视页!"),
                                              QString::fromUtf8("请先选择监视页!")}));
  EXPECT_EQ(boxes[0].caption, QString::fromUtf8("汇出"));
  EXPECT_EQ(boxes[1].caption, QString::fromUtf8("汇入"));
  EXPECT_TRUE(fileDialogs.isEmpty());
  EXPECT_TRUE(FileBytes().empty());
}

TEST_F(StatusPageFiles, TheImportsMessagesKeepItOpen) {
  // A well-formed file with an empty page list, for the third case. It must be written before the
  // loop, since Choose overwrites path.
  const Bytes none = BuildStatusPageFile(header, {}, false).Bytes;
  ASSERT_TRUE(WriteFileAtomic(path.toStdString(), none.data(), none.size()));
  struct Case {
    const char* name;
    const char* file;
    const char* text;
    QMessageBox::Icon icon;
  };
  const Case cases[] = {
      {"missing", "missing.spf", "档案不存在!", QMessageBox::Critical},
      {"unreadable", kUnreadable, "档案格式有错误,无法开启档案!", QMessageBox::Critical},
      {"without pages", "pages.spf", "档案内未包含监视页资料!", QMessageBox::Warning},
  };
  // Needs Linux's /proc. The link's target exists, so this case gets past the missing-file message
  // and reaches the reading.
  ASSERT_TRUE(QFile::link("/proc/self/mem", dir.filePath(kUnreadable)));
  TFormImportStatus in;
  in.show();
  // One dialog goes through the cases in turn, so boxes is cleared each time; a size of 1 then
  // counts the current case's message alone.
  for (const Case& c : cases) {
    boxes.clear();
    Choose(in, QDir(dir.path()).absoluteFilePath(c.file));
    ASSERT_EQ(boxes.size(), 1u) << c.name;
    EXPECT_EQ(boxes[0].text, QString::fromUtf8(c.text)) << c.name;
    EXPECT_EQ(boxes[0].caption, QString::fromUtf8("汇入")) << c.name;
    EXPECT_EQ(boxes[0].icon, c.icon) << c.name;
    EXPECT_EQ(in.ListView->topLevelItemCount(), 0) << c.name;
    EXPECT_TRUE(in.isVisible()) << c.name;
  }
}

// A project file lists all its pages; the dialog has no say over the
// window's comment view, whatever the file's records hold.
TEST_F(StatusPageFiles, AProjectFileListsAllItsPages) {
  AnsiString project, model, description;
  // The project is saved with viewComment true while the form's ViewComment is set to false below.
  // The values must differ: if choosing the file copied the flag, the last check on ViewComment
  // would see true.
  bool calendar = false, viewComment = true;
  TTableInfs tables;
  std::vector<TModuleEntry> modules;
  std::vector<TTagRecord> kept;
  PLC->ResetProgramState(16, 0x400);
  const TProjectStores stores{project, model,  description, calendar, *PLC,
                              tables,  window, viewComment, modules,  kept};
  const std::optional<Bytes> file = BuildProjectFile(form->Naming, stores);
  ASSERT_TRUE(file);
  const QString qxl = dir.filePath("plant.qxl");
  ASSERT_TRUE(WriteFileAtomic(qxl.toStdString(), file->data(), file->size()));

  form->StatusPageForm().ViewComment = false;
  TFormImportStatus in;
  in.show();
  Choose(in, qxl);
  // Both pages are listed without any selection, in the order they were added to the window.
  EXPECT_EQ(Row(in, 0), (QStringList{"Main", "2"}));
  EXPECT_EQ(Row(in, 1), (QStringList{"Spare", "1"}));
  EXPECT_EQ(in.ListView->topLevelItemCount(), 2);
  EXPECT_FALSE(form->StatusPageForm().ViewComment);
  EXPECT_TRUE(boxes.empty());
  PLC->ClearProgram();
}

}  // namespace
