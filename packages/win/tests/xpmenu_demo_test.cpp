// A small form with the flat look switched on, grabbed to a PNG to look at
// (in the test's program folder), and checked where the look is plain to see.
#include <gtest/gtest.h>

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "tvwin/XPMenu.h"

namespace {

// Keeps pointers to the parts the test drives after construction. The window owns the menus, bars
// and controls through Qt's parent links, so the pointers are valid only as long as this struct
// lives.
struct DemoForm {
  QMainWindow window;
  QMenu* file = nullptr;
  QAction* fileItem = nullptr;
  QAction* open = nullptr;
  QToolBar* tools = nullptr;
  QCheckBox* check = nullptr;

  DemoForm() {
    QStyle* s = QApplication::style();
    window.setWindowTitle("Flat look");
    file = window.menuBar()->addMenu("&File");
    // The menu bar's entry for File; making it the active action of the bar is how the test opens
    // the menu.
    fileItem = file->menuAction();
    open = file->addAction(s->standardIcon(QStyle::SP_DialogOpenButton), "&Open...");
    open->setShortcut(QKeySequence("Ctrl+O"));
    file->addAction(s->standardIcon(QStyle::SP_DialogSaveButton), "&Save")
        ->setShortcut(QKeySequence("Ctrl+S"));
    file->addSeparator();
    QMenu* recent = file->addMenu("Recent &files");
    recent->addAction("1 pump.qxl");
    QAction* autoSave = file->addAction("&Auto save");
    autoSave->setCheckable(true);
    autoSave->setChecked(true);
    QAction* print = file->addAction("&Print");
    print->setEnabled(false);
    file->addSeparator();
    QAction* exit = file->addAction("E&xit");
    file->setDefaultAction(exit);
    QMenu* view = window.menuBar()->addMenu("&View");
    // An action group is exclusive by default, so at most one of the two View items is checked and
    // they count as radio items.
    auto* group = new QActionGroup(&window);
    for (const char* t : {"&Ladder", "&Mnemonics"}) {
      QAction* a = view->addAction(t);
      a->setCheckable(true);
      group->addAction(a);
    }
    group->actions().front()->setChecked(true);
    window.menuBar()->addMenu("&Help")->addAction("&About");

    tools = window.addToolBar("Standard");
    tools->addAction(s->standardIcon(QStyle::SP_FileIcon), "New");
    tools->addAction(s->standardIcon(QStyle::SP_DialogOpenButton), "Open");
    tools->addAction(s->standardIcon(QStyle::SP_DialogSaveButton), "Save");
    // A tag above 0 makes the flat look draw a line here; without it the separator would be blank.
    tools->addSeparator()->setProperty(kTagProperty, 1);
    QAction* run = tools->addAction(s->standardIcon(QStyle::SP_MediaPlay), "Run");
    run->setCheckable(true);
    run->setChecked(true);
    tools->addAction(s->standardIcon(QStyle::SP_MediaStop), "Stop")->setEnabled(false);

    // Has no parent until setCentralWidget hands it to the window; the grid makes the controls
    // added to it children of this widget.
    auto* face = new QWidget;
    auto* grid = new QGridLayout(face);
    grid->addWidget(new QLabel("Station:"), 0, 0);
    grid->addWidget(new QLineEdit("01"), 0, 1);
    auto* combo = new QComboBox;
    combo->addItems({"COM1", "COM2"});
    grid->addWidget(combo, 1, 1);
    grid->addWidget(new QLabel("Port:"), 1, 0);
    check = new QCheckBox("Auto detect");
    check->setChecked(true);
    grid->addWidget(check, 2, 0);
    auto* radio = new QRadioButton("Serial");
    radio->setChecked(true);
    grid->addWidget(radio, 2, 1);
    auto* group2 = new QGroupBox("Options");
    auto* inner = new QGridLayout(group2);
    inner->addWidget(new QCheckBox("Retry"), 0, 0);
    inner->addWidget(new QRadioButton("TCP"), 1, 0);
    auto* speed = new QToolButton;
    speed->setIcon(s->standardIcon(QStyle::SP_BrowserReload));
    speed->setAutoRaise(true);
    inner->addWidget(speed, 0, 1);
    grid->addWidget(group2, 3, 0, 1, 2);
    auto* ok = new QPushButton("OK");
    ok->setDefault(true);
    grid->addWidget(ok, 4, 0);
    grid->addWidget(new QPushButton(s->standardIcon(QStyle::SP_DialogHelpButton), "Help"), 4, 1);
    auto* panel = new QFrame;
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setMinimumHeight(24);
    grid->addWidget(panel, 5, 0, 1, 2);
    // Row 0, column 2, spanning six rows and one column, so the editor stands beside all the rows
    // 0 to 5 of controls.
    grid->addWidget(new QPlainTextEdit("LD X0\nOUT Y0"), 0, 2, 6, 1);
    window.setCentralWidget(face);
    window.resize(520, 340);
  }
};

// The window with its open menu drawn where it shows on the screen.
QImage Composite(QMainWindow& window, QMenu* open) {
  QImage image = window.grab().toImage();
  // The open menu is a window of its own and is missing from the form's grab; the difference of
  // the two global origins is the menu's place in the form's coordinates.
  const QPoint at = open->mapToGlobal(QPoint(0, 0)) - window.mapToGlobal(QPoint(0, 0));
  const QImage menu = open->grab().toImage();
  // Grows only by what the menu sticks out to the right or below: a 520 wide form with a 200 wide
  // menu at x 400 needs 80 more, so 600.
  QImage all(image.width() + std::max(0, at.x() + menu.width() - image.width()),
             image.height() + std::max(0, at.y() + menu.height() - image.height()), QImage::Format_RGB32);
  // A new QImage has undefined pixels, and the areas beside the form that the menu leaves free are
  // not painted by either drawing.
  all.fill(Qt::darkGray);
  QPainter p(&all);
  p.drawImage(0, 0, image);
  p.drawImage(at, menu);
  return all;
}

}  // namespace

TEST(XPMenuDemo, FlatFormLooksFlat) {
  DemoForm form;
  // Declared after the form and so destroyed before it, while the widgets it has restyled still
  // exist.
  TXPMenu xp(&form.window);
  xp.FlatMenu = true;
  xp.SetActive(true);
  form.window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form.window));
  const QString dir = qEnvironmentVariable("QUILLON_PROGRAM_DIR", QDir::tempPath());
  QDir().mkpath(dir);
  EXPECT_TRUE(form.window.grab().save(dir + "/xpmenu-form.png"));
  // The mouse over a tool button.
  QWidget* openButton = form.tools->widgetForAction(form.tools->actions()[1]);
  // Without a position the pointer goes to the middle of the widget; the events must run before
  // the grab so that the button has received the hover.
  QTest::mouseMove(openButton);
  QApplication::processEvents();
  EXPECT_TRUE(form.window.grab().save(dir + "/xpmenu-hot.png"));
  form.window.menuBar()->setActiveAction(form.fileItem);
  ASSERT_TRUE(QTest::qWaitFor([&] { return form.file->isVisible(); }, 5000));
  // Highlights Open, so the picture shows a selected item next to the checked, disabled and
  // default ones.
  form.file->setActiveAction(form.open);
  QApplication::processEvents();

  const QImage shot = Composite(form.window, form.file);
  EXPECT_TRUE(shot.save(dir + "/xpmenu-demo.png"));

  // The menu bar away from its items has the menu-bar colour; the open menu's
  // border is the working border colour.
  xp.SetGlobalColor(&shot);
  // These are the colours computed for a 32-bit canvas like the shot; for an 8-bit one they would
  // differ and the comparisons below would not hold.
  const TXPWorkingColors& c = xp.WorkingColors();
  const QImage bar = form.window.menuBar()->grab().toImage();
  // Three pixels from the right end is well clear of the three menu titles, which start at the
  // left.
  EXPECT_EQ(QColorToColor(bar.pixelColor(bar.width() - 3, bar.height() / 2)), c.MenuBar);
  const QImage menu = form.file->grab().toImage();
  // Column 0 at half height is the left border, away from the corners.
  EXPECT_EQ(QColorToColor(menu.pixelColor(0, menu.height() / 2)), c.WindowBorder);
  form.file->close();

  // The same with a gradient behind the items, on the View menu (radio items).
  xp.Gradient = true;
  // Index 1 is View, as the menus were added in the order File, View, Help.
  QMenu* view = form.window.menuBar()->actions()[1]->menu();
  form.window.menuBar()->setActiveAction(view->menuAction());
  ASSERT_TRUE(QTest::qWaitFor([&] { return view->isVisible(); }, 5000));
  // Highlights Mnemonics while Ladder is the checked one, so both states appear in the picture.
  view->setActiveAction(view->actions()[1]);
  QApplication::processEvents();
  EXPECT_TRUE(Composite(form.window, view).save(dir + "/xpmenu-gradient.png"));
  view->close();
}
