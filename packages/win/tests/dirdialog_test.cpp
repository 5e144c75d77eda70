#include "tvwin/DirDialog.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "testing/TestScope.h"

namespace {

// Runs Execute and drives the open dialog from the event loop: act sees the
// dialog as the user first sees it and closes it.
bool ExecuteDriven(TDirDialog& dialog, const std::function<void(QFileDialog&)>& act) {
  bool acted = false;
  QTimer::singleShot(0, quillon_test::TestScope(), [&] {
    QFileDialog* open = dialog.Dialog();
    if (!open) return;
    acted = true;
    act(*open);
  });
  const bool result = dialog.Execute();
  EXPECT_TRUE(acted) << "the dialog never opened";
  return result;
}

// Presses the dialog's Choose button, as the user would.
void Choose(QFileDialog& d) {
  auto* box = d.findChild<QDialogButtonBox*>();
  ASSERT_NE(box, nullptr);
  box->button(QDialogButtonBox::Open)->click();
}

std::string Bytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

class DirDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp_.isValid());
    ASSERT_TRUE(QDir(tmp_.path()).mkpath("one/two"));
    ASSERT_TRUE(QDir(tmp_.path()).mkpath("other"));
  }
  QString Path(const QString& rel) const { return QDir(tmp_.path()).filePath(rel); }
  QTemporaryDir tmp_;
};

}  // namespace

TEST_F(DirDialogTest, OpensOnDirectoryWithoutItsFinalSeparator) {
  TDirDialog dialog;
  dialog.Title = "\xd1\xa1\xd4\xf1";  // GBK title
  dialog.Directory = Bytes(Path("one")) + "/";
  QString shown, title;
  bool dirsOnly = false;
  EXPECT_FALSE(ExecuteDriven(dialog, [&](QFileDialog& d) {
    shown = d.directory().path();
    title = d.windowTitle();
    dirsOnly = d.testOption(QFileDialog::ShowDirsOnly);
    d.reject();
  }));
  EXPECT_EQ(shown, Path("one"));
  EXPECT_EQ(title, QString::fromUtf8("选择"));
  EXPECT_TRUE(dirsOnly);
  EXPECT_EQ(dialog.Directory, Bytes(Path("one")));
  EXPECT_EQ(dialog.Dialog(), nullptr);

  // The root keeps its only separator.
  dialog.Directory = "/";
  EXPECT_FALSE(ExecuteDriven(dialog, [&](QFileDialog& d) {
    shown = d.directory().path();
    d.reject();
  }));
  EXPECT_EQ(shown, "/");
  EXPECT_EQ(dialog.Directory, "/");
}

TEST_F(DirDialogTest, EmptyDirectoryOpensOnTheCurrentFolder) {
  const QString saved = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(Path("other")));
  TDirDialog dialog;
  QString shown;
  EXPECT_FALSE(ExecuteDriven(dialog, [&](QFileDialog& d) {
    shown = d.directory().path();
    d.reject();
  }));
  QDir::setCurrent(saved);
  EXPECT_EQ(shown, Path("other"));
  EXPECT_EQ(dialog.Directory, Bytes(Path("other")));
}

TEST_F(DirDialogTest, ChosenFolderComesBackAndCancelKeepsTheLastSelection) {
  TDirDialog dialog;
  dialog.Directory = Bytes(Path("one"));
  EXPECT_TRUE(ExecuteDriven(dialog, [&](QFileDialog& d) {
    d.selectFile(Path("one/two"));
    Choose(d);
  }));
  EXPECT_EQ(dialog.Directory, Bytes(Path("one/two")));

  // A cancelled dialog: false, Directory follows what was selected meanwhile.
  dialog.Directory = Bytes(tmp_.path());
  EXPECT_FALSE(ExecuteDriven(dialog, [&](QFileDialog& d) {
    d.selectFile(Path("other"));  // the user clicks a folder, then cancels
    d.reject();
  }));
  EXPECT_EQ(dialog.Directory, Bytes(Path("other")));
}

TEST_F(DirDialogTest, ComputersAndPrintersChooseNothing) {
  for (TDirDialogBrowseType type : {dbtComputer, dbtPrinter}) {
    TDirDialog dialog;
    dialog.BrowseType = type;
    dialog.Directory = Bytes(Path("one"));
    EXPECT_FALSE(dialog.Execute());  // no dialog to wait on
    EXPECT_EQ(dialog.Directory, Bytes(Path("one")));
  }
  TDirDialog everything;
  everything.BrowseType = dbtEverything;
  everything.Directory = Bytes(Path("one"));
  bool dirsOnly = true;
  EXPECT_TRUE(ExecuteDriven(everything, [&](QFileDialog& d) {
    dirsOnly = d.testOption(QFileDialog::ShowDirsOnly);
    Choose(d);
  }));
  EXPECT_FALSE(dirsOnly);
  EXPECT_EQ(everything.Directory, Bytes(Path("one")));
}

// Browsing everything lists files too, and a file the user picks is the choice.
TEST_F(DirDialogTest, EverythingChoosesAFile) {
  QFile file(Path("one/prog.txt"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();

  TDirDialog dialog;
  dialog.BrowseType = dbtEverything;
  dialog.Directory = Bytes(Path("one"));
  bool chooseEnabled = false;
  EXPECT_TRUE(ExecuteDriven(dialog, [&](QFileDialog& d) {
    d.selectFile(Path("one/prog.txt"));
    auto* box = d.findChild<QDialogButtonBox*>();
    chooseEnabled = box && box->button(QDialogButtonBox::Open)->isEnabled();
    Choose(d);
    if (d.isVisible()) d.reject();  // the Choose button didn't take the file
  }));
  EXPECT_TRUE(chooseEnabled);
  EXPECT_EQ(dialog.Directory, Bytes(Path("one/prog.txt")));

  // Folders still only list folders and keep Choose for them.
  TDirDialog folders;
  folders.Directory = Bytes(Path("one"));
  EXPECT_FALSE(ExecuteDriven(folders, [&](QFileDialog& d) {
    d.selectFile(Path("one/prog.txt"));
    Choose(d);
    if (d.isVisible()) d.reject();
  }));
  EXPECT_EQ(folders.Directory, Bytes(Path("one")));
}
