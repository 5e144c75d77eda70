/*
 * Checks that TTvPaintPanel hands keys, painting, mouse and resize events to its handler members,
 * and that it paints like a plain panel when OnPaint is unset. Tests that need focus or real input
 * use Window, which shows and activates a top-level widget; the painting tests grab an unshown
 * panel into an image and compare single pixels.
 */
#include "tvwin/PaintPanel.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A window with a button and the panel; an action bound to the Left key
// would steal that key from a widget that doesn't claim it.
struct Window {
  // Owns the button, the panel and the action as its parent, so they go with it and the raw
  // pointers below stay valid for the life of the struct.
  QWidget top;
  QPushButton* edit;
  TTvPaintPanel* panel;
  QAction* leftAction;
  int stolen = 0;
  Window() {
    auto* layout = new QVBoxLayout(&top);
    edit = new QPushButton("other");
    panel = new TTvPaintPanel;
    panel->setMinimumSize(100, 60);
    layout->addWidget(edit);
    layout->addWidget(panel);
    leftAction = new QAction(&top);
    leftAction->setShortcut(Qt::Key_Left);
    top.addAction(leftAction);
    QObject::connect(leftAction, &QAction::triggered, [this] { ++stolen; });
    top.show();
    top.activateWindow();
    // Focus and shortcuts depend on an active window; without this wait the focus and key checks
    // could fail at random.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&top));
  }
};

}  // namespace

TEST(PaintPanel, ArrowKeysReachTheKeyHandlerAndKeepTheFocus) {
  Window w;
  std::vector<int> keys;
  w.panel->OnKeyDown = [&](TTvPaintPanel* sender, QKeyEvent* e) {
    EXPECT_EQ(sender, w.panel);
    keys.push_back(e->key());
  };
  w.panel->setFocus();
  ASSERT_TRUE(w.panel->hasFocus());
  // Left competes with the action's shortcut; A shows that an ordinary key takes the same route as
  // the arrows.
  for (Qt::Key k : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_A})
    QTest::keyClick(w.panel, k);
  EXPECT_EQ(keys, (std::vector<int>{Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_A}));
  EXPECT_TRUE(w.panel->hasFocus());
  EXPECT_EQ(w.stolen, 0);

  // Elsewhere the shortcut still works.
  w.edit->setFocus();
  QTest::keyClick(w.edit, Qt::Key_Left);
  // Proves the action is live, so the zero above means the panel claimed the key, not that the
  // shortcut never fires.
  EXPECT_EQ(w.stolen, 1);
}

TEST(PaintPanel, TheHandlerDrawsTheFaceInsideTheFrame) {
  TTvPaintPanel panel;
  panel.resize(50, 40);
  panel.setFrameStyle(QFrame::Box | QFrame::Plain);
  QFont font("Monospace", 13);
  panel.setFont(font);
  QPalette pal = panel.palette();
  pal.setColor(QPalette::Window, QColor(10, 200, 30));
  panel.setPalette(pal);

  int calls = 0;
  panel.OnPaint = [&](TTvPaintPanel* sender, QPainter& canvas) {
    ++calls;
    EXPECT_EQ(sender, &panel);
    EXPECT_EQ(canvas.font().pointSize(), 13);
    EXPECT_EQ(canvas.brush().color(), QColor(10, 200, 30));
    // The canvas origin is the face's corner, so this square covers widget pixels 1 to 5 in both
    // directions.
    canvas.fillRect(QRect(0, 0, 5, 5), Qt::red);
  };
  QImage img = panel.grab().toImage();
  // A lower bound, since the number of paints a grab causes isn't what is tested.
  EXPECT_GE(calls, 1);
  EXPECT_EQ(img.pixelColor(1, 1), QColor(Qt::red));  // (0, 0) of the face is inside the 1-pixel frame
  EXPECT_NE(img.pixelColor(0, 0), QColor(Qt::red));  // the frame itself
}

TEST(PaintPanel, WithoutAHandlerItLooksLikeAPanel) {
  TTvPaintPanel panel;
  panel.resize(50, 40);
  QPalette pal = panel.palette();
  pal.setColor(QPalette::Window, QColor(10, 200, 30));
  panel.setPalette(pal);
  QImage img = panel.grab().toImage();
  // The centre of the 50 x 40 panel, well away from the edge.
  EXPECT_EQ(img.pixelColor(25, 20), QColor(10, 200, 30));
  EXPECT_NE(img.pixelColor(0, 0), QColor(10, 200, 30));  // the raised edge
}

TEST(PaintPanel, MouseAndResizeEventsReachTheirHandlers) {
  Window w;
  std::vector<std::string> seen;
  w.panel->OnMouseDown = [&](TTvPaintPanel*, QMouseEvent* e) {
    seen.push_back("down " + std::to_string(e->position().toPoint().x()));
  };
  w.panel->OnMouseUp = [&](TTvPaintPanel*, QMouseEvent*) { seen.push_back("up"); };
  w.panel->OnMouseMove = [&](TTvPaintPanel*, QMouseEvent*) { seen.push_back("move"); };
  w.panel->OnDblClick = [&](TTvPaintPanel*, QMouseEvent*) { seen.push_back("dbl"); };
  w.panel->OnResize = [&](TTvPaintPanel*) { seen.push_back("resize"); };
  QTest::mouseMove(w.panel, {12, 8});
  QTest::mousePress(w.panel, Qt::LeftButton, {}, {12, 8});
  QTest::mouseRelease(w.panel, Qt::LeftButton, {}, {12, 8});
  QTest::mouseDClick(w.panel, Qt::LeftButton, {}, {12, 8});
  w.panel->resize(150, 90);
  // The entries are searched for, not compared as a list, because mouseDClick also sends presses
  // and releases of its own.
  EXPECT_NE(std::find(seen.begin(), seen.end(), "move"), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), "down 12"), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), "up"), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), "dbl"), seen.end());
  // The panel is visible, so resize delivers its event before returning and must have added the
  // last entry.
  EXPECT_EQ(seen.back(), "resize");
}
