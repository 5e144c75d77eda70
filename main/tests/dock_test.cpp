// Dock pages and their sites, driven as the user and the main window drive
// them: drops at screen points, drags by the caption strip and by a tab,
// manual docking and floating, closing, and bringing a page into view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRubberBand>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>
#include <vector>

#include "widgets/dock/DockCaption.h"
#include "widgets/dock/DockOps.h"
#include "widgets/dock/DockSites.h"
#include "widgets/dock/TConjoinDockHost.h"
#include "widgets/dock/TDockDrag.h"
#include "widgets/dock/TDockPanel.h"
#include "widgets/dock/TFormDock.h"
#include "widgets/dock/TTabDockHost.h"

namespace {

// Runs queued calls and deferred deletes (hosts close and free themselves
// that way).
void Settle() {
  for (int i = 0; i < 3; ++i) {
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

template <class T>
std::vector<T*> TopLevels() {
  std::vector<T*> found;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* t = qobject_cast<T*>(w)) found.push_back(t);
  }
  return found;
}

QPoint Centre(const QWidget* w) { return w->mapToGlobal(QPoint(w->width() / 2, w->height() / 2)); }

// A main window with its panels, and floating pages A, B, C side by side
// away from it.
class Dock : public ::testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<QMainWindow>();
    window->menuBar()->addMenu("File");
    window->setCentralWidget(new QPlainTextEdit);
    window->statusBar()->showMessage("ready");
    panels = InstallDockPanels(window.get());
    window->setGeometry(0, 600, 800, 600);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    a = MakePage("A", QRect(50, 50, 200, 150));
    b = MakePage("B", QRect(300, 50, 180, 140));
    c = MakePage("C", QRect(550, 50, 160, 120));
  }

  void TearDown() override {
    Settle();
    for (TTabDockHost* h : TopLevels<TTabDockHost>()) delete h;
    for (TConjoinDockHost* h : TopLevels<TConjoinDockHost>()) delete h;
    pages.clear();
    window.reset();
  }

  TFormDock* MakePage(const char* caption, QRect bounds) {
    auto page = std::make_unique<TFormDock>();
    page->setObjectName(QString("FormDock") + caption);
    page->setWindowTitle(caption);
    auto* layout = new QVBoxLayout(page->Client());
    layout->addWidget(new QLabel(QString("page ") + caption));
    page->setGeometry(bounds);
    page->show();
    pages.push_back(std::move(page));
    return pages.back().get();
  }

  std::unique_ptr<QMainWindow> window;
  TDockPanels panels;
  std::vector<std::unique_ptr<TFormDock>> pages;
  TFormDock* a = nullptr;
  TFormDock* b = nullptr;
  TFormDock* c = nullptr;
};

TEST_F(Dock, ZoneOfAPointInScreenCoordinates) {
  a->setGeometry(100, 100, 100, 50);
  QRect r;
  EXPECT_EQ(TFormDock::ComputeDockAlign(a, r, QPoint(19, 25)), alLeft);
  EXPECT_EQ(r, QRect(100, 100, 50, 50));
  EXPECT_EQ(TFormDock::ComputeDockAlign(a, r, QPoint(50, 39)), alClient);
  EXPECT_EQ(r, QRect(120, 110, 60, 30));
  r = QRect(1, 2, 3, 4);
  EXPECT_EQ(TFormDock::ComputeDockAlign(a, r, QPoint(100, 25)), alNone);
  EXPECT_EQ(r, QRect(1, 2, 3, 4));
}

// Dropped on the centre of a floating page, two pages become tabs of a new
// host where that page was; a third dropped on the host is a third tab.
TEST_F(Dock, DropOnCentreMakesTabHost) {
  const QRect whereA = a->geometry();
  ASSERT_TRUE(DockDropAt(b, Centre(a)));
  TTabDockHost* host = TabHostOf(a);
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(TabHostOf(b), host);
  EXPECT_TRUE(host->isVisible());
  EXPECT_EQ(host->geometry(), whereA);
  EXPECT_EQ(host->PageControl()->count(), 2);
  EXPECT_EQ(host->PageControl()->currentIndex(), 1);
  EXPECT_EQ(host->windowTitle(), "A, B");
  EXPECT_EQ(host->CaptionStrip()->Text(), "A, B");
  // On a tab the tab names the page: no caption strip of its own.
  EXPECT_FALSE(a->CaptionStrip()->isVisibleTo(a));
  EXPECT_TRUE(b->isVisible());

  ASSERT_TRUE(DockDropAt(c, Centre(host->PageControl())));
  EXPECT_EQ(host->PageControl()->count(), 3);
  EXPECT_EQ(host->DockClients(), (std::vector<TFormDock*>{a, b, c}));
  EXPECT_EQ(host->windowTitle(), "A, B, C");
  EXPECT_EQ(TopLevels<TTabDockHost>().size(), 1u);

  // A tab dropped back on its own host stays where it is.
  EXPECT_FALSE(DockDropAt(c, Centre(host)));
  EXPECT_EQ(TabHostOf(c), host);
  EXPECT_EQ(host->PageControl()->count(), 3);
}

// Leaving a tab host: with two tabs left the host stays; when the last but
// one leaves, the other floats at the host's size and the host goes.
TEST_F(Dock, TabHostEndsWithItsLastButOnePage) {
  ASSERT_TRUE(ManualDock(b, a));
  ASSERT_TRUE(ManualDock(c, TabHostOf(a)));
  QPointer<TTabDockHost> host = TabHostOf(a);
  host->move(100, 300);
  Settle();
  ASSERT_TRUE(ManualFloat(c, QRect(600, 300, 150, 100)));
  Settle();
  ASSERT_TRUE(host);
  EXPECT_TRUE(c->Floating());
  EXPECT_EQ(c->geometry(), QRect(600, 300, 150, 100));
  EXPECT_TRUE(c->isVisible());
  EXPECT_EQ(host->windowTitle(), "A, B");

  const QSize hostSize = host->size();
  const QPoint whereA = a->mapToGlobal(QPoint(0, 0));
  ASSERT_TRUE(ManualFloat(b));
  Settle();
  EXPECT_FALSE(host);
  EXPECT_TRUE(a->Floating());
  EXPECT_TRUE(a->isVisible());
  EXPECT_EQ(a->geometry(), QRect(whereA, hostSize));
  EXPECT_TRUE(a->CaptionStrip()->isVisibleTo(a));
  // b floats where it floated before it was docked.
  EXPECT_EQ(b->geometry(), QRect(300, 50, 180, 140));
}

// Dropped on an edge of a floating page, both pages join side by side in a
// new host where that page was, the dropped one on that edge.
TEST_F(Dock, DropOnEdgeJoinsSideBySide) {
  const struct {
    const char* name;
    QPoint at;  // in A's client
    bool horizontal, droppedFirst;
  } cases[] = {
      {"Left", {10, 100}, true, true},
      {"Right", {255, 100}, true, false},
      {"Top", {130, 10}, false, true},
      {"Bottom", {130, 190}, false, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    TFormDock* x = MakePage("X", QRect(50, 250, 260, 200));
    TFormDock* y = MakePage("Y", QRect(300, 250, 160, 120));
    const QRect whereX = x->geometry();
    ASSERT_TRUE(DockDropAt(y, x->mapToGlobal(k.at)));
    TConjoinDockHost* host = ConjoinHostOf(x);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(ConjoinHostOf(y), host);
    EXPECT_EQ(host->geometry(), whereX);
    EXPECT_EQ(host->windowTitle(), "X, Y");
    const QPoint px = x->mapTo(host, QPoint(0, 0)), py = y->mapTo(host, QPoint(0, 0));
    if (k.horizontal) {
      EXPECT_EQ(px.y(), py.y());
      EXPECT_EQ(py.x() < px.x(), k.droppedFirst);
    } else {
      EXPECT_EQ(px.x(), py.x());
      EXPECT_EQ(py.y() < px.y(), k.droppedFirst);
    }
    // Both keep their caption strips (to drag them out again).
    EXPECT_TRUE(x->CaptionStrip()->isVisible());
    EXPECT_TRUE(y->CaptionStrip()->isVisible());
    // Dragged out again, the dropped page takes the host with it: the other
    // floats at its own size and the host goes.
    QPointer<TConjoinDockHost> gone = host;
    ASSERT_TRUE(ManualFloat(y));
    Settle();
    EXPECT_FALSE(gone);
    EXPECT_TRUE(x->Floating() && y->Floating());
    EXPECT_EQ(x->size(), whereX.size());
    EXPECT_EQ(y->geometry(), QRect(300, 250, 160, 120));
  }
}

// Closing one of two side-by-side pages floats the other at its own size
// where it was, and frees the host; the closed page is hidden, not freed.
TEST_F(Dock, ClosingOneOfTwoSideBySideFloatsTheOther) {
  ASSERT_TRUE(DockDropAt(b, a->mapToGlobal(QPoint(5, 75))));
  QPointer<TConjoinDockHost> host = ConjoinHostOf(a);
  ASSERT_TRUE(host);
  const QPoint whereB = b->mapToGlobal(QPoint(0, 0));
  EXPECT_TRUE(a->close());
  Settle();
  EXPECT_FALSE(host);
  EXPECT_TRUE(b->Floating());
  EXPECT_TRUE(b->isVisible());
  EXPECT_EQ(b->geometry(), QRect(whereB, QSize(180, 140)));
  EXPECT_TRUE(a->Floating());
  EXPECT_TRUE(a->isHidden());
  EXPECT_EQ(a->geometry().size(), QSize(200, 150));
}

// With three side by side, closing one keeps the host with the other two;
// closing the host itself (its caption strip's button) hides it with its pages, and ShowDockForm brings
// it back.
TEST_F(Dock, SideBySideHostOfThree) {
  ASSERT_TRUE(ManualDock(b, a, alRight));
  TConjoinDockHost* host = ConjoinHostOf(a);
  ASSERT_NE(host, nullptr);
  ASSERT_TRUE(ManualDock(c, host, alBottom));
  EXPECT_EQ(host->DockArea()->DockClients(), (std::vector<TFormDock*>{a, b, c}));
  EXPECT_EQ(host->windowTitle(), "A, B, C");
  EXPECT_TRUE(c->close());
  Settle();
  EXPECT_EQ(ConjoinHostOf(c), host);
  EXPECT_TRUE(host->isVisible());
  EXPECT_EQ(host->windowTitle(), "A, B");

  // The host's own close button.
  host->CaptionStrip()->CloseButton()->click();
  Settle();
  EXPECT_TRUE(host->isHidden());
  EXPECT_EQ(ConjoinHostOf(a), host);
  ShowDockForm(a);
  EXPECT_TRUE(host->isVisible());
  EXPECT_TRUE(a->isVisible());
  EXPECT_TRUE(c->isHidden());
  ShowDockForm(c);
  EXPECT_TRUE(c->isVisible());
  EXPECT_EQ(host->windowTitle(), "A, B, C");
}

// The left panel opens to a quarter of the client width with its first
// page and collapses to 0 when its last shown page leaves, by floating or
// by closing; the bottom panel the same with a quarter of the client height.
TEST_F(Dock, PanelsOpenWithTheFirstPageAndCollapseWithTheLast) {
  const int clientHeight = window->height() - window->menuBar()->height();
  for (bool byClosing : {false, true}) {
    SCOPED_TRACE(byClosing ? "closing" : "floating");
    for (TDockPanel* panel : {panels.PanelLeft, panels.PanelBottom}) {
      const bool left = panel == panels.PanelLeft;
      SCOPED_TRACE(left ? "left" : "bottom");
      auto across = [&] { return left ? panel->width() : panel->height(); };
      ASSERT_TRUE(panel->Collapsed());
      ASSERT_TRUE(ManualDock(a, panel));
      EXPECT_TRUE(panel->isVisible());
      EXPECT_EQ(across(), left ? window->width() / 4 : clientHeight / 4);
      EXPECT_TRUE(panel->Splitter()->handle(1)->isVisible());
      ASSERT_TRUE(ManualDock(b, panel));
      EXPECT_EQ(panel->DockClients(), (std::vector<TFormDock*>{a, b}));
      if (byClosing) {
        EXPECT_TRUE(a->close());
      } else {
        EXPECT_TRUE(ManualFloat(a));
      }
      EXPECT_TRUE(panel->isVisible());
      EXPECT_TRUE(b->isVisible());
      if (byClosing) {
        EXPECT_TRUE(b->close());
      } else {
        EXPECT_TRUE(ManualFloat(b));
      }
      EXPECT_TRUE(panel->isHidden());
      EXPECT_EQ(across(), 0);
      EXPECT_FALSE(panel->Splitter()->handle(1)->isVisible());
      // Back afloat for the next round.
      for (TFormDock* p : {a, b}) {
        ASSERT_TRUE(ManualFloat(p));
        p->show();
      }
    }
  }
}

// A page dropped on a page docked in a panel joins the panel beside it; on
// its centre it goes after it, along the panel's line.
TEST_F(Dock, DropOnAPageInAPanelJoinsThePanel) {
  ASSERT_TRUE(ManualDock(a, panels.PanelLeft));
  ASSERT_TRUE(DockDropAt(b, Centre(a)));
  EXPECT_EQ(PanelOf(b), panels.PanelLeft);
  EXPECT_EQ(b->mapTo(window.get(), QPoint(0, 0)).x(), a->mapTo(window.get(), QPoint(0, 0)).x());
  EXPECT_GT(b->mapTo(window.get(), QPoint(0, 0)).y(), a->mapTo(window.get(), QPoint(0, 0)).y());
  ASSERT_TRUE(DockDropAt(c, a->mapToGlobal(QPoint(a->width() - 2, a->height() / 2))));
  EXPECT_EQ(PanelOf(c), panels.PanelLeft);
  EXPECT_GT(c->mapTo(window.get(), QPoint(0, 0)).x(), a->mapTo(window.get(), QPoint(0, 0)).x());
  EXPECT_EQ(panels.PanelLeft->DockClientCount(), 3);
  EXPECT_EQ(TopLevels<TConjoinDockHost>().size(), 0u);
  // A page can't be dropped on itself.
  EXPECT_FALSE(DockDropAt(c, Centre(c)));
}

// A page dragged to the window's edge where the closed panel lies docks
// into it; away from everything it floats where it was let go.
TEST_F(Dock, ClosedPanelTakesAPageAtTheWindowEdge) {
  const QPoint edge = panels.SplitterLeft->mapToGlobal(QPoint(2, 100));
  TDockTarget t = FindDockTarget(a, edge);
  EXPECT_EQ(t.Site, panels.PanelLeft);
  EXPECT_TRUE(t.Accept);
  EXPECT_EQ(t.Drag.DockRect, QRect(panels.SplitterLeft->mapToGlobal(QPoint(0, 0)),
                                   QSize(window->width() / 4, panels.SplitterLeft->height())));
  const QPoint bottom = panels.SplitterBottom->mapToGlobal(QPoint(400, panels.SplitterBottom->height() - 2));
  t = FindDockTarget(a, bottom);
  EXPECT_EQ(t.Site, panels.PanelBottom);
  ASSERT_TRUE(DockDropAt(a, edge));
  EXPECT_EQ(PanelOf(a), panels.PanelLeft);
  EXPECT_FALSE(panels.PanelLeft->Collapsed());

  // Far from every window: the page floats with the mouse where it grabbed it.
  EXPECT_EQ(FindDockTarget(b, QPoint(1500, 200)).Site, nullptr);
  ASSERT_TRUE(DockDropAt(a, QPoint(1500, 200), QPoint(30, 8)));
  EXPECT_TRUE(a->Floating());
  EXPECT_EQ(a->geometry(), QRect(1470, 192, 200, 150));
  EXPECT_TRUE(panels.PanelLeft->Collapsed());
}

// ShowDockForm finds a page wherever it is: a tab of a hidden host becomes
// current in the shown host; a page of a closed panel opens the panel.
TEST_F(Dock, ShowDockFormBringsAPageIntoView) {
  ASSERT_TRUE(ManualDock(b, a));
  ASSERT_TRUE(ManualDock(c, TabHostOf(a)));
  TTabDockHost* host = TabHostOf(a);
  host->PageControl()->setCurrentIndex(2);
  EXPECT_TRUE(host->close());
  Settle();
  ASSERT_TRUE(host->isHidden());
  EXPECT_EQ(TabHostOf(b), host);
  ShowDockForm(b);
  EXPECT_TRUE(host->isVisible());
  EXPECT_EQ(host->PageControl()->currentIndex(), 1);
  EXPECT_TRUE(b->isVisible());

  // A tab closed by code disappears; shown again it comes back current.
  EXPECT_TRUE(a->close());
  EXPECT_FALSE(host->PageControl()->isTabVisible(0));
  EXPECT_EQ(host->windowTitle(), "B, C");
  ShowDockForm(a);
  EXPECT_TRUE(host->PageControl()->isTabVisible(0));
  EXPECT_EQ(host->PageControl()->currentIndex(), 0);

  TFormDock* d = MakePage("D", QRect(50, 250, 200, 150));
  d->hide();
  ASSERT_TRUE(ManualDock(d, panels.PanelBottom));
  EXPECT_TRUE(panels.PanelBottom->Collapsed());
  ShowDockForm(d);
  EXPECT_FALSE(panels.PanelBottom->Collapsed());
  EXPECT_TRUE(d->isVisible());

  TFormDock* e = MakePage("E", QRect(300, 250, 200, 150));
  e->hide();
  ShowDockForm(e);
  EXPECT_TRUE(e->isVisible());
}

// The user's drag: the page's caption strip pulled over another page shows
// the zone's outline, and the release docks it there; a tab pulled off its
// tab bar drags its page out.
TEST_F(Dock, DragByCaptionStripAndByTab) {
  TDockCaption* strip = b->CaptionStrip();
  const QPoint grab(20, strip->height() / 2);
  QTest::mousePress(strip, Qt::LeftButton, {}, grab);
  const QPoint target = Centre(a);
  for (int step = 1; step <= 4; ++step) {
    const QPoint at = strip->mapToGlobal(grab) + (target - strip->mapToGlobal(grab)) * step / 4;
    QTest::mouseMove(strip, strip->mapFromGlobal(at));
  }
  QRubberBand* outline = nullptr;
  for (QRubberBand* r : TopLevels<QRubberBand>()) {
    if (r->isVisible()) outline = r;
  }
  ASSERT_NE(outline, nullptr);
  QRect zone;
  ASSERT_EQ(TFormDock::ComputeDockAlign(a, zone, QPoint(a->width() / 2, a->height() / 2)), alClient);
  EXPECT_EQ(outline->geometry(), zone);
  QTest::mouseRelease(strip, Qt::LeftButton, {}, strip->mapFromGlobal(target));
  EXPECT_FALSE(outline->isVisible());
  TTabDockHost* host = TabHostOf(b);
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(TabHostOf(a), host);

  QTabBar* bar = host->PageControl()->tabBar();
  const QPoint tab = bar->tabRect(1).center();
  QTest::mousePress(bar, Qt::LeftButton, {}, tab);
  QTest::mouseMove(bar, tab + QPoint(0, 5));
  EXPECT_EQ(TabHostOf(b), host);
  QTest::mouseMove(bar, tab + QPoint(300, 200));
  QTest::mouseMove(bar, tab + QPoint(400, 300));
  QTest::mouseRelease(bar, Qt::LeftButton, {}, tab + QPoint(400, 300));
  Settle();
  EXPECT_TRUE(b->Floating());
  EXPECT_TRUE(a->Floating());
  EXPECT_TRUE(TopLevels<TTabDockHost>().empty());
}

// The docking layer never frees a page: a panel's window going away leaves
// its pages hidden and afloat, and a page freed while on a tab leaves its
// host as a drag would.
TEST_F(Dock, PagesOutliveTheirSites) {
  ASSERT_TRUE(ManualDock(a, panels.PanelLeft));
  a->SetUndockedBounds(QRect(60, 70, 210, 160));
  window.reset();
  EXPECT_TRUE(a->Floating());
  EXPECT_TRUE(a->isHidden());
  EXPECT_EQ(a->geometry(), QRect(60, 70, 210, 160));
  ShowDockForm(a);
  EXPECT_TRUE(a->isVisible());

  ASSERT_TRUE(ManualDock(c, b));
  QPointer<TTabDockHost> host = TabHostOf(b);
  pages.erase(std::find_if(pages.begin(), pages.end(), [&](auto& p) { return p.get() == c; }));
  Settle();
  EXPECT_FALSE(host);
  EXPECT_TRUE(b->Floating());
  EXPECT_TRUE(b->isVisible());
}

// Placement saved while docked is where the page floated, so it comes back
// there; loaded while docked it is where the page will float.
TEST_F(Dock, PlacementIsTheFloatingPlace) {
  a->setGeometry(70, 80, 230, 170);
  ASSERT_TRUE(ManualDock(a, panels.PanelLeft));
  ASSERT_TRUE(a->SavePlacement(3));
  TFormDock* twin = MakePage("twin", QRect(0, 0, 100, 100));
  twin->setObjectName(a->objectName());
  ASSERT_TRUE(twin->LoadPlacement(3));
  EXPECT_EQ(twin->geometry(), QRect(70, 80, 230, 170));

  twin->setGeometry(10, 20, 150, 110);
  ASSERT_TRUE(twin->SavePlacement(3));
  ASSERT_TRUE(a->LoadPlacement(3));
  EXPECT_EQ(PanelOf(a), panels.PanelLeft);
  EXPECT_EQ(a->UndockedBounds(), QRect(10, 20, 150, 110));
  ASSERT_TRUE(ManualFloat(a));
  EXPECT_EQ(a->geometry(), QRect(10, 20, 150, 110));
}

}  // namespace
