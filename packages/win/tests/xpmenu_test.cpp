/*
 * Checks what TXPMenu does to a form: which styles and handler slots it takes, what it gives back,
 * and which sizes, colours and pixels it produces. A test builds a Form or BoundButtonForm,
 * activates the component on its window, and then reads the result through style(), HandlerOf or
 * images that are grabbed or painted directly. A slot counts as taken over when HandlerOf returns
 * the component's address. Whether an item is added before or after SetActive(true) matters:
 * earlier ones are taken at activation, later ones when something is drawn or when AutoDetect is
 * on. The component is created after the form and goes before it, so its widgets are still there
 * when it lets go of them.
 */
#include "tvwin/XPMenu.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>
#include <utility>

#include "platform/AnsiString.h"
#include "tvwin/XPColors.h"
#include "xpmenu/ControlSubClass.h"
#include "xpmenu/XPKinds.h"

namespace {

// A form with a menu bar, a popup menu, two tool bars (one empty) and an edit.
struct Form {
  // Owns everything the pointers below refer to, through Qt's parent links.
  QMainWindow window;
  QMenu* file;
  QAction* open;
  QAction* save;
  QMenu* recent;
  QMenu* popup;
  QToolBar* tools;
  QToolBar* empty;
  QLineEdit* edit;

  Form() {
    file = window.menuBar()->addMenu("&File");
    open = file->addAction("&Open");
    save = file->addAction("&Save");
    recent = file->addMenu("&Recent");
    recent->addAction("1 a.qxl");
    // A child of the window but not part of the menu bar, so reaching it takes more than a walk
    // through the bar's menus.
    popup = new QMenu(&window);
    popup->addAction("Cut");
    // The tests index these actions: 0 is New, 1 the separator, 2 Run.
    tools = window.addToolBar("Tools");
    tools->addAction("New");
    tools->addSeparator();
    tools->addAction("Run");
    empty = window.addToolBar("Empty");
    auto* face = new QWidget;
    edit = new QLineEdit(face);
    (new QVBoxLayout(face))->addWidget(edit);
    window.setCentralWidget(face);
    window.resize(400, 300);
  }
};

// A widget without a style of its own returns this one, so comparing style() with it tells whether
// the flat style is set.
QStyle* AppStyle() { return QApplication::style(); }

// What the menu shows, laid out as it would open.
QImage Shot(QMenu* menu) {
  // Gives the menu its laid-out size without opening it. The grab then paints it, which also runs
  // whatever the component does at drawing time.
  menu->adjustSize();
  return menu->grab().toImage();
}

// A tool bar button drawn into an image first filled with a marker colour.
QImage DrawnButton(TXPMenu& xp, QToolBar* bar, QToolButton* button, TCustomDrawState state) {
  // A state of 0 is a button at rest. Pixels still in the marker colour afterwards are those the
  // component did not paint, which is how a transparent bar is recognised.
  QImage image(button->size(), QImage::Format_RGB32);
  image.fill(QColor(255, 0, 255));
  QPainter p(&image);
  bool defaultDraw = true;
  // The flag goes in as true and must come back false, meaning the component has drawn the button
  // itself and the default drawing is to be skipped.
  xp.ToolBarDrawButton(bar, button, p, state, defaultDraw);
  EXPECT_FALSE(defaultDraw);
  return image;
}

// The form with an "&Edit" menu whose item is also a button of the tool bar
// (with icon as its picture), the flat look on.
struct BoundButtonForm : Form {
  // The Form base is complete before this initializer runs, so the menu bar can already be used.
  // In the other direction, xp is destroyed before the base and its window.
  QAction* bound = window.menuBar()->addMenu("&Edit")->menuAction();
  std::unique_ptr<TXPMenu> xp;
  QToolButton* button = nullptr;

  explicit BoundButtonForm(const QIcon& icon = QIcon()) {
    bound->setIcon(icon);
    tools->addAction(bound);
    window.show();
    // Created once the button exists, so activation finds it along with the rest of the form.
    xp = std::make_unique<TXPMenu>(&window);
    xp->SetActive(true);
    // The tool bar makes this widget for the action itself; the result is null if it is not a
    // QToolButton, which is why the tests assert it first.
    button = qobject_cast<QToolButton*>(tools->widgetForAction(bound));
  }
};

}  // namespace

TEST(XPMenu, OwnerMustBeAWidget) {
  QObject notAForm;
  // The braces are needed: with parentheses the statement would declare a reference named notAForm
  // instead of constructing a component.
  EXPECT_THROW(TXPMenu{&notAForm}, Exception);
  QWidget form;
  TXPMenu xp(&form);
  // A new component is inactive but has all containers and controls in its sets, so
  // SetActive(true) alone covers the whole form.
  EXPECT_FALSE(xp.Active());
  EXPECT_EQ(xp.Form(), &form);
  EXPECT_EQ(xp.XPContainers(), kAllXPContainers);
  EXPECT_EQ(xp.XPControls(), kAllXPControls);
}

TEST(XPMenu, TakesOverTheFormAndGivesItBackWhenDisabledOrDestroyed) {
  // Both ways of letting go must have the same result: the first round deactivates the component,
  // the second destroys it while still active.
  for (bool destroy : {false, true}) {
    Form f;
    // setStyle does not take ownership, so the style is held here for the whole round.
    auto own = std::make_unique<QProxyStyle>(QStyleFactory::create("Fusion"));
    f.popup->setStyle(own.get());  // a style of the form's own comes back
    // Starts this button as not flat, so that the check at the end proves activation changed it
    // and letting go did not change it back.
    f.tools->widgetForAction(f.tools->actions().front())->setProperty("autoRaise", false);
    auto xp = std::make_unique<TXPMenu>(&f.window);
    xp->SetActive(true);

    // Taken from the menu bar as the reference: the menus, the popup and the tool bar must share
    // this one style object, not just have styles of the same kind.
    QStyle* flat = f.window.menuBar()->style();
    EXPECT_NE(flat, AppStyle());
    for (QWidget* w : {static_cast<QWidget*>(f.file), static_cast<QWidget*>(f.recent),
                       static_cast<QWidget*>(f.popup), static_cast<QWidget*>(f.tools)})
      EXPECT_EQ(w->style(), flat) << destroy;
    for (QAction* a :
         {f.file->menuAction(), f.open, f.save, f.recent->actions().front(), f.popup->actions().front()}) {
      EXPECT_EQ(HandlerOf(a, kOnDrawItem), xp.get());
      EXPECT_EQ(HandlerOf(a, kOnMeasureItem), xp.get());
    }
    EXPECT_EQ(HandlerOf(f.tools, kOnCustomDrawButton), xp.get());
    EXPECT_EQ(HandlerOf(f.tools, kOnBandPaint), xp.get());
    // A tool bar without buttons gets no button drawing, but its band is painted.
    EXPECT_EQ(HandlerOf(f.empty, kOnCustomDrawButton), nullptr);
    EXPECT_EQ(HandlerOf(f.empty, kOnBandPaint), xp.get());
    // An edit is handled by a subclass object attached to it instead of a handler slot, and it
    // loses its frame for as long as that lasts.
    ASSERT_NE(TControlSubClass::Of(f.edit), nullptr);
    EXPECT_FALSE(f.edit->hasFrame());

    if (destroy)
      xp.reset();
    else
      xp->SetActive(false);
    for (QWidget* w : {static_cast<QWidget*>(f.window.menuBar()), static_cast<QWidget*>(f.file),
                       static_cast<QWidget*>(f.recent), static_cast<QWidget*>(f.tools)})
      EXPECT_EQ(w->style(), AppStyle()) << destroy;
    // The popup had its own style before, so it must get that one back and not fall to the
    // application's style like the others.
    EXPECT_EQ(f.popup->style(), own.get()) << destroy;
    for (QAction* a :
         {f.file->menuAction(), f.open, f.recent->actions().front(), f.popup->actions().front()}) {
      EXPECT_EQ(HandlerOf(a, kOnDrawItem), nullptr) << destroy;
      EXPECT_EQ(HandlerOf(a, kOnMeasureItem), nullptr) << destroy;
    }
    EXPECT_EQ(HandlerOf(f.tools, kOnCustomDrawButton), nullptr);
    EXPECT_EQ(HandlerOf(f.empty, kOnBandPaint), nullptr);
    // Tool bars stay flat.
    for (QToolButton* b : f.tools->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
      EXPECT_TRUE(b->autoRaise()) << destroy;
    // The edit gets its frame back at its next event, without reaching the
    // component (gone in the second round).
    QEvent enter(QEvent::Enter);
    // sendEvent runs at once, event filters included, so the edit has handled its next event when
    // this returns.
    QApplication::sendEvent(f.edit, &enter);
    // Objects released with deleteLater normally wait for the event loop, which does not run here;
    // sending their delete events by hand removes them before the checks.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(TControlSubClass::Of(f.edit), nullptr) << destroy;
    EXPECT_TRUE(f.edit->hasFrame()) << destroy;
  }
}

TEST(XPMenu, TagsKeepMenusAndItemsOut) {
  Form f;
  // A tag on the menu bar holds for what hangs below it too: the File menu keeps its style and
  // Open its empty slot. A tag on an item, as on Kept below, holds for that item only.
  f.window.menuBar()->setProperty(kTagProperty, kXPKeepOut);
  f.popup->setProperty(kTagProperty, kXPKeepOut);  // a popup menu's own tag doesn't count
  QAction* kept = f.popup->addAction("Kept");
  kept->setProperty(kTagProperty, kXPKeepOut);
  TXPMenu xp(&f.window);
  xp.SetActive(true);
  EXPECT_EQ(f.window.menuBar()->style(), AppStyle());
  EXPECT_EQ(f.file->style(), AppStyle());
  EXPECT_EQ(HandlerOf(f.open, kOnDrawItem), nullptr);
  EXPECT_NE(f.popup->style(), AppStyle());
  EXPECT_EQ(HandlerOf(f.popup->actions().front(), kOnDrawItem), &xp);
  EXPECT_EQ(HandlerOf(kept, kOnDrawItem), nullptr);
  EXPECT_EQ(HandlerOf(kept, kOnMeasureItem), nullptr);

  // The kept item is drawn by the application's style: no icon column.
  xp.SetUseSystemColors(false);
  // Pure red occurs nowhere else in the menu, so the pixel 5 in from an item's left edge tells
  // whether the icon column was painted there.
  xp.IconBackColor = RGB(255, 0, 0);
  const QImage shot = Shot(f.popup);
  // Read after the shot, which has laid the menu out; these are the places the items had in the
  // picture.
  const QRect flat = f.popup->actionGeometry(f.popup->actions().front());
  const QRect own = f.popup->actionGeometry(kept);
  EXPECT_EQ(shot.pixelColor(flat.left() + 5, flat.center().y()), QColor(Qt::red));
  EXPECT_NE(shot.pixelColor(own.left() + 5, own.center().y()), QColor(Qt::red));
}

TEST(XPMenu, HandlersTheFormSetStayUnlessOverridden) {
  Form f;
  QObject formsOwn;
  // The form holds the draw slot of one item and the measure slot of the other, so the checks show
  // that one taken slot does not keep the component out of its neighbour.
  SetHandler(f.open, kOnDrawItem, &formsOwn);
  SetHandler(f.save, kOnMeasureItem, &formsOwn);
  TXPMenu xp(&f.window);
  xp.SetActive(true);
  EXPECT_EQ(HandlerOf(f.open, kOnDrawItem), &formsOwn);
  EXPECT_EQ(HandlerOf(f.open, kOnMeasureItem), &xp);  // each slot on its own
  EXPECT_EQ(HandlerOf(f.save, kOnDrawItem), &xp);
  EXPECT_EQ(HandlerOf(f.save, kOnMeasureItem), &formsOwn);

  xp.SetOverrideOwnerDraw(true);  // re-applied at once while active
  EXPECT_EQ(HandlerOf(f.open, kOnDrawItem), &xp);
  EXPECT_EQ(HandlerOf(f.save, kOnMeasureItem), &xp);
  xp.SetActive(false);
  // Overriding does not remember the handler it replaced: the slot ends up empty, not back with
  // formsOwn.
  EXPECT_EQ(HandlerOf(f.open, kOnDrawItem), nullptr);

  // Giving back empties only the component's own slots.
  xp.SetOverrideOwnerDraw(false);
  // The slot is the form's again before activation, and without overriding it goes through both
  // switches untouched.
  SetHandler(f.open, kOnDrawItem, &formsOwn);
  xp.SetActive(true);
  xp.SetActive(false);
  EXPECT_EQ(HandlerOf(f.open, kOnDrawItem), &formsOwn);
}

TEST(XPMenu, ItemsAddedLaterAreTakenOverWhenTheirMenuIsDrawn) {
  Form f;
  TXPMenu xp(&f.window);
  xp.SetActive(true);
  // These three come after activation, so their slots are empty until the File menu is painted.
  QAction* late = f.file->addAction("&Late");
  QMenu* lateSub = f.file->addMenu("Late &sub");
  QAction* deep = lateSub->addAction("Deep");
  EXPECT_EQ(HandlerOf(late, kOnDrawItem), nullptr);
  // Painting File is enough for the submenu as well: Deep gets its handler and the submenu its
  // style although the submenu itself is never drawn.
  Shot(f.file);
  EXPECT_EQ(HandlerOf(late, kOnDrawItem), &xp);
  EXPECT_EQ(HandlerOf(lateSub->menuAction(), kOnDrawItem), &xp);
  EXPECT_EQ(HandlerOf(deep, kOnDrawItem), &xp);
  EXPECT_EQ(lateSub->style(), f.file->style());
}

TEST(XPMenu, MeasuresItemsAndLaysTheMenuOutByThem) {
  Form f;
  TXPMenu xp(&f.window);
  QFont font("DejaVu Sans");
  // The expected sizes come from the metrics of this same font, so the checks hold whichever font
  // the system picks for the name.
  font.setPixelSize(13);
  xp.SetUseSystemColors(false);  // keeps the font set here
  xp.SetFont(font);
  QAction* separator = f.file->insertSeparator(f.save);
  f.save->setShortcut(QKeySequence("Ctrl+S"));

  // Arbitrary non-zero sizes, to show that an inactive component leaves both untouched.
  int width = 7, height = 9;
  xp.MeasureItem(f.open, f.file, width, height);  // inactive: nothing
  EXPECT_EQ(width, 7);
  EXPECT_EQ(height, 9);

  xp.SetActive(true);
  const QFontMetrics fm(font);
  const int th = fm.height();
  // Reset before each call because the width passed in acts as a minimum; a leftover from the item
  // before could hide a wrong result.
  width = height = 0;
  xp.MeasureItem(separator, f.file, width, height);
  EXPECT_EQ(height, 4);
  width = height = 0;
  xp.MeasureItem(f.open, f.file, width, height);
  // The mnemonic's ampersand is not counted: the text is Open, plus 5 and the icon column.
  EXPECT_EQ(width, fm.horizontalAdvance("Open") + 5 + xp.IconWidth);
  // Text height plus three quarters of it, rounded: with a height of 15, 11.25 becomes 11 and the
  // item is 26 high.
  EXPECT_EQ(height, th + int(std::lround(0.75 * th)));
  int saveWidth = 0;
  height = 0;
  xp.MeasureItem(f.save, f.file, saveWidth, height);
  // The caption and the shortcut are measured together with WWW, which stands for the gap between
  // them.
  EXPECT_EQ(saveWidth, fm.horizontalAdvance("SaveCtrl+SWWW") + 5 + xp.IconWidth);
  // Top-level items of the form's menu bar: no icon column, 8 more.
  width = height = 0;
  xp.MeasureItem(f.file->menuAction(), f.window.menuBar(), width, height);
  EXPECT_EQ(width, fm.horizontalAdvance("File") + 5 + 8);
  // In/out: a larger size stays.
  width = 1000, height = 1000;
  xp.MeasureItem(separator, f.file, width, height);
  EXPECT_EQ(width, 1000);
  // Only the width is kept when larger; a separator's height becomes 4 whatever came in.
  EXPECT_EQ(height, 4);

  // The open menu has those heights, and the widest item's width plus the
  // check-mark column the menu window adds (12) inside its frame.
  f.file->adjustSize();
  EXPECT_EQ(f.file->actionGeometry(separator).height(), 4);
  EXPECT_EQ(f.file->actionGeometry(f.open).height(), th + int(std::lround(0.75 * th)));
  const int frame = f.file->style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, f.file);
  // Save is the widest item because of its shortcut, and each item gets the width of the widest.
  // An item's geometry lies inside the frame, so the frame counts only in the menu's own width,
  // once for each side.
  EXPECT_EQ(f.file->actionGeometry(f.save).width(), saveWidth + 12);
  EXPECT_EQ(f.file->width(), saveWidth + 12 + 2 * frame);
  // The style reads the flag when asked for the metric, so the change shows without activating
  // again.
  xp.FlatMenu = true;
  EXPECT_EQ(f.file->style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, f.file), 3);
}

TEST(XPMenu, WorkingColoursFollowTheColourDepth) {
  QWidget form;
  TXPMenu xp(&form);
  // The component tells the two canvases apart by depth: 32 bits counts as high colour, 8 bits as
  // low.
  QImage high(4, 4, QImage::Format_RGB32);
  QImage low(4, 4, QImage::Format_Indexed8);
  low.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(192, 192, 192)});
  // The system colour constants are turned into plain RGB values first, so they can be mixed and
  // compared like the others.
  const TColor face = ColorToRGB(clBtnFace), highlight = ColorToRGB(clHighlight),
               shadow = ColorToRGB(clBtnShadow);

  // One row per combination of system colours or own colours with high or low depth; want lists
  // its values in the field order of TXPWorkingColors.
  struct ColourCase {
    bool system;
    const QImage* canvas;
    TXPWorkingColors want;
  };
  // Each property gets a value of its own, so two fields mixed up in the component cannot pass by
  // chance.
  xp.Color = RGB(1, 2, 3);
  xp.IconBackColor = RGB(4, 5, 6);
  xp.SelectColor = RGB(0, 0, 200);
  xp.SelectBorderColor = RGB(7, 8, 9);
  xp.SelectFontColor = RGB(10, 11, 12);
  xp.CheckedColor = RGB(13, 14, 15);
  xp.SetMenuBarColor(RGB(16, 17, 18));
  xp.DisabledColor = RGB(19, 20, 21);
  xp.SeparatorColor = RGB(22, 23, 24);
  // At high depth the window's border and shadow come from the button face even when the form's
  // own colours are used; at low depth both are the plain button shadow.
  const TColor border = GetShadeColor(nullptr, face, 90), windowShadow = GetShadeColor(nullptr, face, 76);
  // clang-format off
  const ColourCase cases[] = {
    {false, &high, {RGB(1, 2, 3), RGB(4, 5, 6), NewColor(nullptr, RGB(0, 0, 200), 68), RGB(7, 8, 9), RGB(10, 11, 12),
                    NewColor(nullptr, RGB(0, 0, 200), 80), NewColor(nullptr, RGB(0, 0, 200), 50), RGB(13, 14, 15),
                    RGB(16, 17, 18), RGB(19, 20, 21), RGB(22, 23, 24), border, windowShadow}},
    {false, &low, {RGB(1, 2, 3), RGB(4, 5, 6), RGB(0, 0, 200), RGB(7, 8, 9), RGB(10, 11, 12), clWhite, clSilver,
                   RGB(13, 14, 15), RGB(16, 17, 18), RGB(19, 20, 21), RGB(22, 23, 24), shadow, shadow}},
    {true, &high, {NewColor(nullptr, face, 86), NewColor(nullptr, face, 16), NewColor(nullptr, highlight, 68), highlight,
                   ColorToRGB(clMenuText), NewColor(nullptr, highlight, 80), NewColor(nullptr, highlight, 50), highlight,
                   face, NewColor(nullptr, shadow, 10), NewColor(nullptr, shadow, 25), border, windowShadow}},
    {true, &low, {clWhite, face, clWhite, highlight, ColorToRGB(clMenuText), clWhite, clWhite, highlight, face, shadow,
                  shadow, shadow, shadow}},
  };
  // clang-format on
  for (const ColourCase& c : cases) {
    // The switch comes before SetGlobalColor, which works the colours out for the canvas it is
    // given, so that the values read next belong to this row.
    xp.SetUseSystemColors(c.system);
    xp.SetGlobalColor(c.canvas);
    const TXPWorkingColors& w = xp.WorkingColors();
    // Both arrays list the 13 colours in the same order, so the index in a failure message names
    // the field: 0 is Menu, 5 Checked, 12 WindowShadow.
    const TColor got[] = {w.Menu,      w.IconColumn,      w.SelectFill,  w.SelectBorder, w.SelectText,
                          w.Checked,   w.CheckedSelected, w.CheckMark,   w.MenuBar,      w.DisabledText,
                          w.Separator, w.WindowBorder,    w.WindowShadow};
    const TColor want[] = {
        c.want.Menu,        c.want.IconColumn,   c.want.SelectFill,      c.want.SelectBorder,
        c.want.SelectText,  c.want.Checked,      c.want.CheckedSelected, c.want.CheckMark,
        c.want.MenuBar,     c.want.DisabledText, c.want.Separator,       c.want.WindowBorder,
        c.want.WindowShadow};
    for (size_t i = 0; i < std::size(got); ++i)
      EXPECT_EQ(got[i], want[i]) << "system " << c.system << " depth " << c.canvas->depth() << " colour "
                                 << i;
    EXPECT_EQ(xp.HighColor(), c.canvas == &high);
  }
}

TEST(XPMenu, TopMenuFontColorKeepsTheFontColourOverLightColours) {
  QWidget form;
  TXPMenu xp(&form);
  xp.SetFontColor(RGB(1, 2, 3));
  EXPECT_EQ(xp.TopMenuFontColor(RGB(200, 0, 120)), RGB(1, 2, 3));  // (r + b) div 2 = 160
  // Red and blue average 0 here, so green alone, at 201, is enough to count as light.
  EXPECT_EQ(xp.TopMenuFontColor(RGB(0, 201, 0)), RGB(1, 2, 3));
  // Neither test is met: red and blue average 150 and green is exactly 200, so the text colour is
  // derived from the background instead.
  EXPECT_EQ(xp.TopMenuFontColor(RGB(150, 200, 150)), NewColor(nullptr, RGB(150, 200, 150), 90));
}

TEST(XPMenu, ChangingTheSetsWhileActiveReapplies) {
  Form f;
  TXPMenu xp(&f.window);
  xp.SetActive(true);
  // Kept to compare by address later: the same object must still be there, not a new one made on
  // activating again.
  TControlSubClass* sub = TControlSubClass::Of(f.edit);
  ASSERT_NE(sub, nullptr);
  // Taking edits and tool bars out: the tool bar is given back at once, the
  // subclassed edit stays as it is (the component is active again).
  xp.SetXPControls(kAllXPControls & ~XPBit(xcEdit) & ~XPBit(xcToolbar));
  EXPECT_TRUE(xp.Active());
  EXPECT_EQ(HandlerOf(f.tools, kOnCustomDrawButton), nullptr);
  // The band belongs to the containers, not to the controls, so taking tool bars out of the
  // control set ends the button drawing but leaves the band painting.
  EXPECT_EQ(HandlerOf(f.tools, kOnBandPaint), &xp);
  QEvent enter(QEvent::Enter);
  // The earlier test shows an edit dropping its subclass at the next event once the component is
  // inactive; here the component is active, so the same event must leave it alone.
  QApplication::sendEvent(f.edit, &enter);
  EXPECT_EQ(TControlSubClass::Of(f.edit), sub);
  // Inactive, sets are only stored.
  xp.SetActive(false);
  xp.SetXPContainers(0);
  EXPECT_EQ(xp.XPContainers(), 0);
  EXPECT_FALSE(xp.Active());
}

TEST(XPMenu, ToolBarSeparatorsAreBlankUnlessTagged) {
  Form f;
  QAction* separator = f.tools->actions()[1];
  TXPMenu xp(&f.window);
  xp.SetActive(true);
  // Showing the window lays the tool bar out, which gives the separator's widget its size for the
  // grab.
  f.window.show();
  QWidget* line = f.tools->widgetForAction(separator);
  ASSERT_NE(line, nullptr);
  // Background and line are both derived from the bar's own colour, so the expected values follow
  // the palette in use.
  const QColor bar = f.tools->palette().color(f.tools->backgroundRole());
  const QColor background = ColorToQColor(NewColor(nullptr, QColorToColor(bar), 16));
  const QColor middle = ColorToQColor(GetShadeColor(nullptr, QColorToColor(bar), 30));
  // Only a tag above 0 draws the line: 0 and -1 leave the middle column in the background colour.
  // The left edge is background in each round, so the line does not fill the whole width.
  for (int tag : {0, -1, 1}) {
    separator->setProperty(kTagProperty, tag);
    const QImage shot = line->grab().toImage();
    EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() / 2), tag > 0 ? middle : background) << tag;
    EXPECT_EQ(shot.pixelColor(0, shot.height() / 2), background) << tag;
  }
}

// The face of a plain button and of one bound to a menu item, on a tool bar
// that is transparent or not (the default, also with Qt's background filling
// off, as it is unless set): a bound button at rest takes the bar's own
// colour, and a transparent bar leaves what lies below.
TEST(XPMenu, ButtonFacesFollowTheMenuItemAndTheTransparentBar) {
  BoundButtonForm f;
  TXPMenu& xp = *f.xp;
  auto* plain = qobject_cast<QToolButton*>(f.tools->widgetForAction(f.tools->actions()[0]));
  QToolButton* item = f.button;
  ASSERT_TRUE(plain && item);
  // Instant popup is what makes the component treat the button as bound to its menu item; with
  // delayed popup it counts as plain.
  item->setPopupMode(QToolButton::InstantPopup);
  // Qt's own background filling is off from the start, so only the property set in the loop
  // decides whether the bar counts as transparent.
  ASSERT_FALSE(f.tools->autoFillBackground());
  const TColor bar = QColorToColor(f.tools->palette().color(f.tools->backgroundRole()));
  const QColor marker(255, 0, 255), barFace = ColorToQColor(bar),
                                    background = ColorToQColor(NewColor(nullptr, bar, 16));
  // If these two were equal, the cases below could not tell a bound button from a plain one.
  ASSERT_NE(barFace, background);
  struct FaceCase {
    const char* name;
    QToolButton* button;
    QVariant transparent;  // the bar's flag; unset: not transparent
    QColor face;
  };
  const FaceCase cases[] = {
      {"plain", plain, QVariant(), background},
      {"bound", item, QVariant(), barFace},
      {"plain, transparent bar", plain, true, marker},
      {"bound, transparent bar", item, true, marker},
      {"bound, bar not transparent", item, false, barFace},
  };
  for (const FaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    // An invalid QVariant removes a dynamic property, so the first two cases run with the flag
    // really unset.
    f.tools->setProperty(kTransparentProperty, c.transparent);
    const QImage shot = DrawnButton(xp, f.tools, c.button, 0);
    // One pixel in from the left at half height lies on the face but clear of the caption.
    EXPECT_EQ(shot.pixelColor(1, shot.height() / 2), c.face);
    // The corner lies outside the face: on a bar that is not transparent it has the background
    // colour even for a bound button, whose face differs.
    EXPECT_EQ(shot.pixelColor(0, 0), c.transparent.toBool() ? marker : background);
  }
  f.tools->setProperty(kTransparentProperty, QVariant());
  // Hot, the bound button has the hot face of every button.
  EXPECT_EQ(DrawnButton(xp, f.tools, item, cdsHot).pixelColor(1, item->height() / 2),
            DrawnButton(xp, f.tools, plain, cdsHot).pixelColor(1, plain->height() / 2));
}

// Beside its picture, a button's caption starts after the picture; a bound
// button's is centred in the room left of it.
TEST(XPMenu, ABoundButtonsCaptionIsCentred) {
  QPixmap picture(16, 16);
  // Yellow has a grey value of about 215, far above the limit of 100 used below, so the picture is
  // never taken for caption ink.
  picture.fill(QColor(255, 255, 0));
  BoundButtonForm f{QIcon(picture)};
  TXPMenu& xp = *f.xp;
  QToolButton* button = f.button;
  ASSERT_NE(button, nullptr);
  f.tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // Much wider than picture and caption need, so a centred caption lies clearly apart from one
  // that follows the picture.
  button->setFixedSize(160, 24);
  QApplication::processEvents();
  // The leftmost and rightmost columns holding ink (the picture is light).
  const auto ink = [&] {
    const QImage shot = DrawnButton(xp, f.tools, button, 0);
    int left = -1, right = -1;
    for (int x = 0; x < shot.width(); ++x)
      for (int y = 0; y < shot.height(); ++y)
        if (qGray(shot.pixel(x, y)) < 100) {
          // The first column with a dark pixel fixes left, while right moves on with each later
          // one; both stay -1 if there is no ink at all.
          if (left < 0) left = x;
          right = x;
          break;
        }
    return std::pair{left, right};
  };
  button->setPopupMode(QToolButton::DelayedPopup);
  const auto [plainLeft, plainRight] = ink();
  ASSERT_GT(plainLeft, 0);
  // The picture is 16 wide, so the caption must start before column 24.
  EXPECT_LT(plainLeft, 16 + 8) << "right after the picture";
  button->setPopupMode(QToolButton::InstantPopup);
  const auto [left, right] = ink();
  EXPECT_NEAR(right - left, plainRight - plainLeft, 1) << "the same caption";
  // The room left runs from 16 to 160 and its middle is 88; three pixels either way allow for
  // rounding and the shape of the letters.
  EXPECT_NEAR((left + right) / 2, (16 + 160) / 2, 3) << "centred between the picture and the end";
}

// Drawing a bound button takes over items its menu bar gained since the
// component became active.
TEST(XPMenu, DrawingABoundButtonTakesOverItsMenusNewItems) {
  BoundButtonForm f;
  TXPMenu& xp = *f.xp;
  QToolButton* button = f.button;
  ASSERT_NE(button, nullptr);
  // Added straight to the menu bar after activation, so its slot is empty until a drawing picks it
  // up.
  QAction* later = f.window.menuBar()->addAction("&Later");
  ASSERT_EQ(HandlerOf(later, kOnDrawItem), nullptr);
  button->setPopupMode(QToolButton::DelayedPopup);
  // The image is not needed; the call is made for what the drawing does to the menu bar's items.
  DrawnButton(xp, f.tools, button, 0);
  EXPECT_EQ(HandlerOf(later, kOnDrawItem), nullptr) << "not bound: nothing taken over";
  button->setPopupMode(QToolButton::InstantPopup);
  DrawnButton(xp, f.tools, button, 0);
  EXPECT_EQ(HandlerOf(later, kOnDrawItem), &xp);
}

TEST(XPMenu, AutoDetectTakesOverToolBarsAndItemsAddedLater) {
  for (bool autoDetect : {false, true}) {
    Form f;
    TXPMenu xp(&f.window);
    // Set before activation, so the component is already watching when the tool bar and the item
    // are added.
    xp.AutoDetect = autoDetect;
    xp.SetActive(true);
    QToolBar* later = f.window.addToolBar("Later");
    later->addAction("Stop");
    auto* item = new QAction("Loose", &f.window);  // an item of the form's, in no menu yet
    f.popup->addAction(item);
    // Lets posted events arrive, so that a takeover left to the event loop is done before the
    // checks.
    QApplication::processEvents();
    EXPECT_EQ(HandlerOf(later, kOnCustomDrawButton), autoDetect ? &xp : nullptr) << autoDetect;
    // The popup is never drawn here, so the takeover at drawing time cannot be what filled the
    // slot.
    EXPECT_EQ(HandlerOf(item, kOnDrawItem), autoDetect ? &xp : nullptr) << autoDetect;
  }
}

TEST(XPMenu, DefaultItemsLookBoldOnlyWhenEnabled) {
  Form f;
  TXPMenu xp(&f.window);
  xp.SetActive(true);
  auto draw = [&](bool isDefault, bool enabled) {
    // Passing null clears the default item, so the rounds do not depend on the one before.
    f.file->setDefaultAction(isDefault ? f.open : nullptr);
    f.open->setEnabled(enabled);
    // A fresh image of the same size each time, filled with white, so two results can be compared
    // pixel by pixel and differ only by what was drawn.
    QImage image(120, 24, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    xp.MenueDrawItem(f.open, f.file, p, image.rect(), false);
    return image;
  };
  EXPECT_NE(draw(true, true), draw(false, true));
  // A disabled default item must come out pixel for pixel like a disabled ordinary one.
  EXPECT_EQ(draw(true, false), draw(false, false));
}
