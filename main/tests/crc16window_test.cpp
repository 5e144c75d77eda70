// The CRC-16 calculator of the Tools menu on the real main form: its text
// saved and opened through its tool bar, and the files it cannot write or
// read told with their message while the text stays as typed.
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QToolBar>
#include <cstdio>

#include "link/TFormCRC16.h"
#include "support/MainFormDriver.h"
#include "tvutil/MsgBoxHook.h"

namespace {

using main_form_test::MainFormDriver;

constexpr char kTyped[] = "01 03 00 00 00 01";

class Crc16Window : public MainFormDriver {
 protected:
  void SetUp() override {
    MainFormDriver::SetUp();
    ASSERT_TRUE(files.isValid());
    previousBox = SetMsgBoxAnswer([this](QMessageBox& box) {
      Boxes << box.text();
      Captions << box.windowTitle();
      return QMessageBox::Ok;
    });
  }
  void TearDown() override {
    SetMsgBoxAnswer(previousBox);
    delete FormCRC16;
    FormCRC16 = nullptr;
    MainFormDriver::TearDown();
  }

  // The calculator opened from the Tools menu; while it is shown, the text is
  // typed and the tool-bar button of `button` clicked with the file dialog
  // choosing `path`. What the text and the panels show is kept.
  void TypeAndClick(QAction* TFormCRC16::*button, const QString& path) {
    OnModal = [this, button, path](QDialog& d) {
      auto& w = static_cast<TFormCRC16&>(d);
      w.MemoCRC16->setFocus();
      QTest::keyClick(w.MemoCRC16, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(w.MemoCRC16, kTyped);
      FilePath = path;
      ClickToolButton(w.ToolBar1, w.*button);
      text = w.MemoCRC16->toPlainText();
      crc = w.StatusBar1[2]->text();
      return int(QDialog::Rejected);
    };
    ClickMenu(Form().MMTool, Form().ActionCRC16Gen);
    OnModal = nullptr;
  }
  // Whether the running user is refused by file permissions (root is not).
  bool PermissionsHold() const {
    const QString probe = files.filePath("probe");
    QFile f(probe);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.close();
    QFile::setPermissions(probe, QFileDevice::Permissions());
    const bool refused = !QFile(probe).open(QIODevice::ReadOnly);
    QFile::remove(probe);
    return refused;
  }

  QTemporaryDir files;
  QStringList Captions;
  QString text, crc;
  TMsgBoxAnswer previousBox;
};

TEST_F(Crc16Window, TheTypedTextIsSavedAndOpenedAgain) {
  const QString path = files.filePath("bytes.txt");
  TypeAndClick(&TFormCRC16::TBSave, path);
  EXPECT_TRUE(Boxes.isEmpty());
  ASSERT_TRUE(QFile::exists(path));
  TypeAndClick(&TFormCRC16::TBOpen, path);
  EXPECT_TRUE(Boxes.isEmpty());
  EXPECT_EQ(text.trimmed(), kTyped) << "the file's text replaces what was typed";
  EXPECT_EQ(crc, "CRC16 = 84 0A");
}

// A save that cannot be written says so with the window's title; the text
// stays and an older file of that name stays whole.
TEST_F(Crc16Window, ASaveThatFailsIsToldAndKeepsTheOlderFile) {
  // Where no file can go, whoever runs the test: under a name that is a
  // file, and onto a name that is a folder.
  QFile plain(files.filePath("plain"));
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  ASSERT_TRUE(QDir(files.path()).mkdir("folder.txt"));
  QStringList targets = {files.filePath("plain/bytes.txt"), files.filePath("folder.txt")};
  // A read-only folder holding an older copy refuses all but root.
  const QString locked = files.filePath("locked"), older = locked + "/bytes.txt";
  ASSERT_TRUE(QDir(files.path()).mkdir("locked"));
  QFile o(older);
  ASSERT_TRUE(o.open(QIODevice::WriteOnly));
  o.write("; older\n");
  o.close();
  const bool permissionsHold = PermissionsHold();
  ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
  if (permissionsHold) targets << older;
  for (const QString& target : targets) {
    SCOPED_TRACE(target.toStdString());
    Boxes.clear();
    Captions.clear();
    TypeAndClick(&TFormCRC16::TBSave, target);
    EXPECT_EQ(Boxes, QStringList{QString::fromUtf8("档案无法写入!")});
    EXPECT_EQ(Captions, QStringList{QString::fromUtf8("CRC16 计算机")});
    EXPECT_EQ(text, kTyped);
  }
  QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  QFile back(older);
  ASSERT_TRUE(back.open(QIODevice::ReadOnly));
  EXPECT_EQ(back.readAll(), "; older\n");
  if (!permissionsHold) std::printf("running as root: the read-only folder refuses nothing, not tried\n");
}

// A file that is there but cannot be read, and one that is not there, are
// told apart; the text stays as typed.
TEST_F(Crc16Window, AFileThatCannotBeReadIsToldAndTheTextStays) {
  const QString unreadable = files.filePath("secret.txt");
  QFile f(unreadable);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("FF FF\n");
  f.close();
  const bool permissionsHold = PermissionsHold();
  ASSERT_TRUE(QFile::setPermissions(unreadable, QFileDevice::WriteOwner));
  ASSERT_TRUE(QDir(files.path()).mkdir("folder.txt"));
  const struct {
    QString path;
    const char* box;
    const char* caption;
    bool needsPermissions;
  } cases[] = {
      {unreadable, "档案格式有错误,无法开启档案!", "开启档案", true},
      {files.filePath("folder.txt"), "档案格式有错误,无法开启档案!", "开启档案", false},
      {files.filePath("gone.txt"), "档案不存在!", "开启档案", false},
  };
  for (const auto& c : cases) {
    if (c.needsPermissions && !permissionsHold) {
      std::printf("running as root: %s is readable, not tried\n", c.path.toStdString().c_str());
      continue;
    }
    SCOPED_TRACE(c.path.toStdString());
    Boxes.clear();
    Captions.clear();
    TypeAndClick(&TFormCRC16::TBOpen, c.path);
    EXPECT_EQ(Boxes, QStringList{QString::fromUtf8(c.box)});
    EXPECT_EQ(Captions, QStringList{QString::fromUtf8(c.caption)});
    EXPECT_EQ(text, kTyped);
    EXPECT_EQ(crc, "CRC16 = 84 0A");
  }
}

}  // namespace
