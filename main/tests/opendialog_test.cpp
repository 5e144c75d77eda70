// The project's open dialog as a user types into it, on the real main form:
// a path typed into its name field and the dialog closed at once, before the
// dialog has read the folder of that path. When the reading ends, nothing
// comes up over the ladder, and the first click in the ladder reaches it.
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>

#include "support/MainFormDriver.h"

namespace {

using main_form_test::MainFormDriver;

class OpenDialogTyping : public MainFormDriver {};

// Visible windows that hold the pointer until clicked away.
QStringList VisiblePopups() {
  QStringList popups;
  for (const QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowType() == Qt::Popup)
      popups << QString("%1 %2x%3").arg(w->metaObject()->className()).arg(w->width()).arg(w->height());
  return popups;
}

TEST_F(OpenDialogTyping, APathTypedAndOpenedAtOnceLeavesNothingOverTheLadder) {
  QString project;
  CopyFixtureProject("road.qxl", project);
  const QString folder = QFileInfo(project).absolutePath();
  QStringList loaded;
  QWidget* name = nullptr;
  OnFileDialog = [&](QFileDialog& d) {
    auto* model = d.findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    QObject::connect(model, &QFileSystemModel::directoryLoaded, model,
                     [&loaded](const QString& path) { loaded << path; });
    name = d.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setFocus();
    QTest::keyClicks(name, project);
  };
  FilePath = project;
  Key(Qt::Key_O, Qt::ControlModifier);
  ASSERT_NE(name, nullptr);
  ASSERT_EQ(Form().LinkState, 1);
  ASSERT_NE(Editor(), nullptr);
  EXPECT_FALSE(name->isVisible()) << "the dialog has closed";
  // The dialog's model reads the typed path's folder in its own time.
  EXPECT_TRUE(QTest::qWaitFor([&] { return loaded.contains(folder); }, 5000))
      << loaded.join("|").toStdString();
  Idle();
  EXPECT_EQ(VisiblePopups().join("|").toStdString(), "");
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  // The first click on a cell of the ladder puts the cursor there.
  QTest::mouseClick(Editor()->TvPaintPanel, Qt::LeftButton, {}, CellPoint(3, 2));
  EXPECT_EQ(Edit().Column, 3);
}

}  // namespace
