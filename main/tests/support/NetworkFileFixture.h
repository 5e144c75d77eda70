#pragma once
// What the tests of the network-file and program-block commands share: the
// edit-command fixture's form with a file of their own that the file dialogs
// choose, the commands run from their menus as the menus open, networks
// selected with Shift and the cursor keys, and the file's bytes.
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QTemporaryDir>

#include "support/EditCommandFixture.h"
#include "tvwin/PaintPanel.h"
#include "widgets/ModalHook.h"

namespace edit_test {

class NetworkFileTest : public EditCommandTest {
 protected:
  using Bytes = std::vector<uint8_t>;

  void SetUp() override {
    EditCommandTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    previous = SetModalAnswer([this](QDialog& d) { return Answer(d); });
  }
  void TearDown() override {
    SetModalAnswer(previous);
    EditCommandTest::TearDown();
  }
  // A file dialog chooses path (Cancel when it is empty); other dialogs are cancelled.
  virtual int Answer(QDialog& d) {
    auto* files = qobject_cast<QFileDialog*>(&d);
    if (!files) return QDialog::Rejected;
    dialogs << files->objectName();
    folders << files->directory().absolutePath();
    if (path.isEmpty()) return QDialog::Rejected;
    files->selectFile(path);
    return QDialog::Accepted;
  }
  // The command from its menu, as the menus open (the import and export
  // submenus under the File menu).
  void Run(QMenu* menu, QAction* action) {
    if (menu == form->MMImport || menu == form->MMExport) emit form->MMFile->aboutToShow();
    emit menu->aboutToShow();
    ASSERT_TRUE(menu->actions().contains(action));
    ASSERT_TRUE(action->isEnabled()) << action->objectName().toStdString();
    action->trigger();
  }
  // Networks first .. first + count - 1 selected as a user does: the cursor
  // on the first, then Shift+Down.
  void SelectKeys(TFormLadderEdit& window, int first, int count) {
    window.GotoNet(first, 0, 0);
    for (int i = 1; i < count; ++i) QTest::keyClick(window.TvPaintPanel, Qt::Key_Down, Qt::ShiftModifier);
  }
  Bytes FileBytes() const {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray b = f.readAll();
    return {b.begin(), b.end()};
  }
  static Bytes CodeOf(const TTvNet& net) { return Bytes(net.Code, net.Code + net.Length); }
  TTvSectionEdit& Edit() const { return *form->SectionList().GetActiveEdit()->CurEdit; }

  QTemporaryDir dir;
  QString path;
  QStringList dialogs;  // the file dialogs run, by name
  QStringList folders;  // where each opened
  TModalAnswer previous;
};

}  // namespace edit_test
