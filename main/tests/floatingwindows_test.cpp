// Floating pages and dialogs of the real main form as a user meets them: a
// page shown floating for the first time opens inside the main window (not at
// the screen's corner over its menu) and keeps the place the user gives it; a
// page docked until now floats near where it was docked. A floating page
// belongs to the main window, so a dialog opened while it is up comes over
// it; every dialog is as wide as its caption and its controls need.
#include <QScreen>
#include <QStyle>
#include <QWindow>
#include <functional>

#include "editor/TFormDockInstCode.h"
#include "editor/TFormDockMessage.h"
#include "editor/dialogs/TFormInputName.h"
#include "frame/MessagePane.h"
#include "link/TFormOnline.h"
#include "monitor/TFormDockComQ.h"
#include "monitor/TFormDockStatusPage.h"
#include "support/MainFormDriver.h"
#include "widgets/dock/DockCaption.h"
#include "widgets/dock/DockOps.h"
#include "widgets/dock/DockSites.h"

namespace {

using main_form_test::MainFormDriver;
using main_form_test::OnNextDialog;

class FloatingWindows : public MainFormDriver {
 protected:
  void SetUp() override {
    MainFormDriver::SetUp();
    // Inside the screen, away from its corner, where a window placed by nobody ends.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    Quillon->setGeometry(screen.adjusted(60, 40, -20, -20));
    Idle();
    OpenRoadProject();
  }

  QMenu* Menu(const char* name) const { return Form().findChild<QMenu*>(name); }
  // Clicks the menu bar's title of top, then the submenus in turn, then item.
  void ClickThrough(QMenu* top, std::initializer_list<QMenu*> subs, QAction* item) {
    QMenuBar* bar = Quillon->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitFor([top] { return top->isVisible(); }, 2000));
    QMenu* at = top;
    for (QMenu* sub : subs) {
      QTest::mouseClick(at, Qt::LeftButton, {}, at->actionGeometry(sub->menuAction()).center());
      ASSERT_TRUE(QTest::qWaitFor([sub] { return sub->isVisible(); }, 2000)) << sub->title().toStdString();
      at = sub;
    }
    QTest::mouseClick(at, Qt::LeftButton, {}, at->actionGeometry(item).center());
    Idle();
  }
  // A status page added from the Project menu, its name taken as proposed.
  void AddStatusPage() {
    OnModal = [](QDialog& d) {
      return int(dynamic_cast<TFormInputName*>(&d) ? QDialog::Accepted : QDialog::Rejected);
    };
    ClickMenu(Form().MMProject, Form().ActionAddStatusPage, Menu("MMStatusPage"));
    OnModal = nullptr;
  }
};

TEST_F(FloatingWindows, APageShownForTheFirstTimeOpensInsideTheMainWindow) {
  const struct {
    const char* name;
    std::function<void()> open;
    std::function<TFormDock*()> page;
  } cases[] = {
      {"元件注解", [this] { ClickMenu(Form().MMProject, Form().ActionDeviceQ); },
       [] { return FormDockComQ; }},
      {"助忆码", [this] { ClickMenu(Form().MMView, Form().ActionViewInst); },
       [] { return FormDockInstCode; }},
      {"状态页", [this] { AddStatusPage(); }, [] { return FormDockStatusPage; }},
  };
  const QRect main = Quillon->frameGeometry();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.open();
    TFormDock* page = c.page();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([page] { return page->isVisible(); }, 2000));
    EXPECT_TRUE(page->Floating());
    EXPECT_TRUE(main.contains(page->frameGeometry())) << "at " << page->x() << "," << page->y();
    EXPECT_GT(page->y(), Form().menuBar()->mapToGlobal(QPoint(0, Form().menuBar()->height())).y())
        << "below the menu";
    ScreenShot(QString("first-shown-%1").arg(c.name).toUtf8().constData());
  }
}

TEST_F(FloatingWindows, APageKeepsThePlaceTheUserGaveIt) {
  ClickMenu(Form().MMProject, Form().ActionDeviceQ);
  TFormDock* page = FormDockComQ;
  ASSERT_TRUE(QTest::qWaitFor([page] { return page->isVisible(); }, 2000));
  // Dragged by its caption strip to a free place of the screen.
  TDockCaption* strip = page->CaptionStrip();
  const QPoint grab(20, strip->height() / 2);
  QTest::mousePress(strip, Qt::LeftButton, {}, grab);
  const QPoint to = strip->mapFromGlobal(QPoint(10, 8) + strip->mapTo(page, grab));
  QTest::mouseMove(strip, grab + QPoint(10, 10));
  QTest::mouseMove(strip, to);
  QTest::mouseRelease(strip, Qt::LeftButton, {}, to);
  Idle();
  ASSERT_TRUE(page->Floating());
  const QRect moved = page->geometry();
  EXPECT_EQ(moved.topLeft(), QPoint(10, 8));
  // Closed and shown again, and after the program starts again.
  page->close();
  ClickMenu(Form().MMProject, Form().ActionDeviceQ);
  ASSERT_TRUE(QTest::qWaitFor([page] { return page->isVisible(); }, 2000));
  EXPECT_EQ(page->geometry(), moved);
  delete FormDockComQ;
  FormDockComQ = new TFormDockComQ();
  ClickMenu(Form().MMProject, Form().ActionDeviceQ);
  ASSERT_TRUE(QTest::qWaitFor([] { return FormDockComQ->isVisible(); }, 2000));
  EXPECT_EQ(FormDockComQ->geometry().topLeft(), moved.topLeft());
}

TEST_F(FloatingWindows, ADockedPageFloatsFirstNearWhereItWasDocked) {
  // The message window docks at the bottom of the main window the first time it shows.
  TFormDock* page = &MessagePane(Form());
  MessagePane(Form()).ShowDocked();
  Idle();
  ASSERT_FALSE(page->Floating());
  const QRect docked(page->mapToGlobal(QPoint(0, 0)), page->size());
  ASSERT_TRUE(ManualFloat(page));
  Idle();
  ASSERT_TRUE(page->Floating());
  EXPECT_TRUE(Quillon->frameGeometry().contains(page->frameGeometry()))
      << "at " << page->x() << "," << page->y() << " " << page->width() << "x" << page->height();
  ScreenShot("first-undocked");
  EXPECT_EQ(page->x(), docked.x()) << "near where it was docked";
  EXPECT_TRUE(page->geometry().intersects(docked)) << "near where it was docked";
}

// The window system stacks a dialog opened later over the windows of the main
// window, but never over a window kept above all others.
TEST_F(FloatingWindows, ADialogOpenedWhileAPageFloatsComesOverIt) {
  AddStatusPage();
  TFormDock* page = FormDockStatusPage;
  ASSERT_TRUE(QTest::qWaitFor([page] { return page->isVisible(); }, 2000));
  ASSERT_TRUE(page->Floating());
  QMenu* tables = Menu("MMTables");
  ASSERT_NE(tables, nullptr);
  QMenu* text = nullptr;
  for (QMenu* m : tables->findChildren<QMenu*>())
    if (m->actions().contains(Form().ActionAddASCII)) text = m;
  ASSERT_NE(text, nullptr);
  QString shown;
  OnNextDialog([&](QDialog& d) {
    shown = d.windowTitle();
    EXPECT_TRUE(d.isVisible());
    QWindow* own = page->windowHandle();
    EXPECT_FALSE(own->flags() & Qt::WindowStaysOnTopHint) << "kept above the dialog";
    EXPECT_EQ(own->transientParent(), Quillon->windowHandle()) << "a window of the main window";
    ScreenShot("dialog-over-floating-page");
    d.reject();
  });
  ClickThrough(Form().MMProject, {tables, text}, Form().ActionAddASCII);
  ASSERT_TRUE(QTest::qWaitFor([&shown] { return !shown.isEmpty(); }, 5000)) << "the table dialog ran";
}

// Each dialog of the program shown as it would be: as wide as its caption with
// the frame's icon and three buttons beside it (about a title bar's height
// each), and as wide as its controls.
TEST_F(FloatingWindows, EveryDialogIsAsWideAsItsCaptionAndControls) {
  OnlineForm();
  int checked = 0;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* d = qobject_cast<QDialog*>(w);
    if (d == nullptr || d->windowTitle().isEmpty() || (d->windowFlags() & Qt::FramelessWindowHint)) continue;
    SCOPED_TRACE(d->objectName().toStdString() + " " + d->windowTitle().toStdString());
    d->show();
    Idle();
    QFont bold = d->font();
    bold.setBold(true);
    const int caption = QFontMetrics(bold).horizontalAdvance(d->windowTitle());
    const int bar = d->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    EXPECT_GE(d->width(), caption + 5 * bar);
    EXPECT_GE(d->width(), d->minimumSizeHint().width());
    if (d == FormOnline) ScreenShot("transfer-window");
    d->hide();
    ++checked;
  }
  EXPECT_GT(checked, 20);
}

}  // namespace
