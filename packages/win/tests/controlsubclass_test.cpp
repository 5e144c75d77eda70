/*
 * Checks which widgets the flat look takes on, how it tracks the mouse, focus and space, and what
 * it paints. The kind tests only ask the classifiers about bare widgets. The others put controls
 * on a shown form and switch a TXPMenu on, after which TControlSubClass::Of gives the object
 * attached to a control, or null if it was left out. Input is sent straight to the widget, so Hot,
 * MouseDown and SpaceDown can be read at once. Painting is judged by counting paint events or by
 * reading pixels from a grabbed image.
 */
#include "xpmenu/ControlSubClass.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

#include "tvwin/BtnPanel.h"
#include "tvwin/PaintPanel.h"
#include "tvwin/XPColors.h"
#include "xpmenu/XPKinds.h"

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
  int paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    // Letting the event through means the widget still paints as usual; the filter just counts.
    return false;
  }
};

// Paints that a set of events brings about, once the event loop has run.
int PaintsAfter(QWidget* w, const std::function<void()>& send) {
  // Paints still pending from earlier steps are worked off before the counter exists, so they
  // aren't counted against the events under test.
  QApplication::processEvents();
  PaintCounter counter(w);
  send();
  // A widget's update() only schedules a paint, and several calls can merge into one, so the loop
  // has to run before counting. That is why callers compare with zero and not with an exact
  // number.
  QApplication::processEvents();
  return counter.paints;
}

void Send(QWidget* w, QEvent::Type type) {
  QEvent e(type);
  QApplication::sendEvent(w, &e);
}

// The repeat flag is what the receiver sees as isAutoRepeat(), which tells a held key from a fresh
// press or a real release.
void Key(QWidget* w, QEvent::Type type, bool repeat) {
  QKeyEvent e(type, Qt::Key_Space, Qt::NoModifier, " ", repeat);
  QApplication::sendEvent(w, &e);
}

void Mouse(QWidget* w, QEvent::Type type) {
  // A point near the left edge at mid-height also lies on the indicator of a check box, so a press
  // and release there toggles it.
  const QPointF at(8, w->height() / 2);
  // The last button argument is the state after the event: a release leaves no button down, while
  // a press or double click leaves the left one down.
  QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton,
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// A dialog face holding the controls under test, flat look on.
struct FlatForm {
  QDialog form;
  QVBoxLayout* layout = new QVBoxLayout(&form);
  // Declared last and so destroyed first: the component goes while the form and its controls still
  // exist.
  std::unique_ptr<TXPMenu> xp;

  // Adding to the form's layout makes the form the parent and owner of the widget, so tests never
  // delete what they add. The concrete type is returned to spare them a cast.
  template <class W>
  W* Add(W* w) {
    layout->addWidget(w);
    return w;
  }
  // Tests add their controls before calling this. The form is sized and shown first, so the
  // controls have their geometry, and the final event run gets the first paints done before a test
  // starts measuring.
  void Activate() {
    form.resize(300, 400);
    form.show();
    xp = std::make_unique<TXPMenu>(&form);
    xp->SetActive(true);
    QApplication::processEvents();
  }
};

}  // namespace

TEST(XPKinds, ControlsAndContainersByTheirQtClass) {
  struct KindCase {
    const char* name;
    QWidget* widget;
    // No value means the widget isn't a control the flat look handles.
    std::optional<TXPControl> kind;
  };
  QWidget holder;
  auto* masked = new QLineEdit(&holder);
  masked->setInputMask("999");
  auto* checkable = new QGroupBox("g", &holder);
  checkable->setCheckable(true);
  QToolBar bar;
  bar.addAction("a");
  // This is a QToolButton just like the speed button in the table; being on a tool bar is what
  // takes it out.
  QWidget* barButton = bar.widgetForAction(bar.actions().front());
  auto* editable = new QComboBox(&holder);
  // Making the combo editable creates a line edit inside it, which the last row of the table looks
  // at.
  editable->setEditable(true);
  // clang-format off
  const KindCase kinds[] = {
    {"line edit", new QLineEdit(&holder), xcEdit},
    {"masked edit", masked, xcMaskEdit},
    {"memo", new QPlainTextEdit(&holder), xcMemo},
    {"rich edit", new QTextEdit(&holder), xcRichEdit},
    {"combo", editable, xcCombo},
    {"check box", new QCheckBox(&holder), xcCheckBox},
    {"radio", new QRadioButton(&holder), xcRadioButton},
    {"button", new QPushButton("b", &holder), xcButton},
    {"button with a glyph", new QPushButton(QApplication::style()->standardIcon(QStyle::SP_FileIcon), "b", &holder), xcBitBtn},
    {"speed button", new QToolButton(&holder), xcSpeedButton},
    {"tool bar button", barButton, std::nullopt},
    {"panel", new QFrame(&holder), xcPanel},
    {"paint panel", new TTvPaintPanel(&holder), xcPanel},
    {"button panel", new TTvBtnPanel(&holder), xcPanel},
    {"label", new QLabel(&holder), std::nullopt},
    {"group box", new QGroupBox(&holder), xcGroupBox},
    {"checkable group box", checkable, std::nullopt},
    {"combo's own edit", editable->lineEdit(), xcEdit},
  };
  // clang-format on
  for (const KindCase& c : kinds) EXPECT_EQ(ControlKind(c.widget), c.kind) << c.name;
  // By itself the inner edit counts as xcEdit, as the table shows. It is its parent, the combo,
  // having no container kind that keeps it out.
  EXPECT_EQ(ContainerKind(editable), std::nullopt) << "so the combo's own edit is left alone";

  struct ContainerCase {
    const char* name;
    QWidget* parent;
    std::optional<TXPContainer> kind;
  };
  QDialog dialog;
  QMainWindow main;
  // The central widget stands for the form itself, whereas a plain widget one level further down
  // counts as a frame.
  main.setCentralWidget(new QWidget);
  auto* nested = new QWidget(main.centralWidget());
  QScrollArea scroll;
  scroll.setWidget(new QWidget);
  QTabWidget tabs;
  auto* page = new QWidget;
  tabs.addTab(page, "p");
  // QSplitter and QLabel both derive from QFrame, yet neither may count as a panel, so a bare
  // inheritance test for QFrame would fail these rows.
  auto* splitter = new QSplitter(&holder);
  // clang-format off
  const ContainerCase containers[] = {
    {"dialog", &dialog, xccForm},
    {"main window face", main.centralWidget(), xccForm},
    {"nested plain widget", nested, xccFrame},
    {"scroll box", scroll.widget(), xccScrollBox},
    {"tab sheet", page, xccTabSheet},
    {"tool bar", &bar, xccToolbar},
    {"panel", new QFrame(&holder), xccPanel},
    {"button panel", new TTvBtnPanel(&holder), xccPanel},
    {"group box", new QGroupBox(&holder), xccGroupBox},
    {"splitter", splitter, std::nullopt},
    {"label", new QLabel(&holder), std::nullopt},
  };
  // clang-format on
  for (const ContainerCase& c : containers) EXPECT_EQ(ContainerKind(c.parent), c.kind) << c.name;
}

TEST(ControlSubClass, OnlySelectedKindsInSelectedContainersWithoutTag999) {
  FlatForm f;
  QLineEdit* plain = f.Add(new QLineEdit);
  QLineEdit* tagged = f.Add(new QLineEdit);
  tagged->setProperty(kTagProperty, kXPKeepOut);
  QGroupBox* box = f.Add(new QGroupBox("Kept"));
  box->setProperty(kTagProperty, kXPKeepOut);
  auto* inKeptBox = new QCheckBox("in a kept box", box);
  QGroupBox* other = f.Add(new QGroupBox("Other"));
  auto* inOtherBox = new QCheckBox("in a group box", other);
  QCheckBox* onForm = f.Add(new QCheckBox("on the form"));
  f.form.resize(300, 300);
  f.form.show();
  // A local component is used in place of Activate() so that its two sets can be narrowed before
  // it is switched on.
  TXPMenu xp(&f.form);
  xp.SetXPContainers(kAllXPContainers & ~XPBit(xccGroupBox));
  xp.SetXPControls(kAllXPControls & ~XPBit(xcRadioButton));
  xp.SetActive(true);
  EXPECT_NE(TControlSubClass::Of(plain), nullptr);
  EXPECT_EQ(TControlSubClass::Of(tagged), nullptr);
  EXPECT_EQ(TControlSubClass::Of(box), nullptr);
  EXPECT_EQ(TControlSubClass::Of(inKeptBox), nullptr);
  EXPECT_EQ(TControlSubClass::Of(inOtherBox), nullptr);  // group boxes aren't selected containers
  EXPECT_NE(TControlSubClass::Of(onForm), nullptr);
  // A group box as a control and as a container are separate choices: this box sits on the form, a
  // selected container, so it is subclassed although the check box inside it isn't.
  EXPECT_NE(TControlSubClass::Of(other), nullptr);

  // A second component keeps the subclass the first one made.
  TControlSubClass* first = TControlSubClass::Of(plain);
  TXPMenu second(&f.form);
  second.SetActive(true);
  EXPECT_EQ(TControlSubClass::Of(plain), first);
}

TEST(ControlSubClass, FollowsFocusMouseAndSpace) {
  FlatForm f;
  QPushButton* button = f.Add(new QPushButton("Run"));
  f.Activate();
  TControlSubClass* sub = TControlSubClass::Of(button);
  ASSERT_NE(sub, nullptr);

  EXPECT_GT(PaintsAfter(button, [&] { Send(button, QEvent::Enter); }), 0);
  EXPECT_TRUE(sub->Hot());
  Send(button, QEvent::Leave);
  EXPECT_FALSE(sub->Hot());
  // The mouse has already left, so focus alone must make the button hot. Sending the event by hand
  // keeps the test independent of whether the window system activates the form.
  QFocusEvent in(QEvent::FocusIn);
  QApplication::sendEvent(button, &in);
  EXPECT_TRUE(sub->Hot());
  QFocusEvent out(QEvent::FocusOut);
  QApplication::sendEvent(button, &out);
  EXPECT_FALSE(sub->Hot());

  Mouse(button, QEvent::MouseButtonPress);
  EXPECT_TRUE(sub->MouseDown());
  Mouse(button, QEvent::MouseButtonRelease);
  EXPECT_FALSE(sub->MouseDown());

  // Holding space repaints once, not on every key repeat (the window system
  // repeats a release with each press).
  EXPECT_GT(PaintsAfter(button, [&] { Key(button, QEvent::KeyPress, false); }), 0);
  EXPECT_TRUE(sub->SpaceDown());
  EXPECT_EQ(PaintsAfter(button,
                        [&] {
                          for (int i = 0; i < 3; ++i) {
                            Key(button, QEvent::KeyRelease, true);
                            Key(button, QEvent::KeyPress, true);
                          }
                        }),
            0);
  EXPECT_TRUE(sub->SpaceDown());
  // Only a release without the repeat flag ends the held state; the three repeated ones above left
  // SpaceDown set.
  EXPECT_GT(PaintsAfter(button, [&] { Key(button, QEvent::KeyRelease, false); }), 0);
  EXPECT_FALSE(sub->SpaceDown());
}

TEST(ControlSubClass, DoubleClickIsASecondPress) {
  FlatForm f;
  QCheckBox* box = f.Add(new QCheckBox("Retry"));
  f.Activate();
  Mouse(box, QEvent::MouseButtonPress);
  Mouse(box, QEvent::MouseButtonRelease);
  EXPECT_TRUE(box->isChecked());
  // Qt sends a double click in place of the second press, and the widget treats it as a press by
  // default. So the first release checks the box and the one after this unchecks it.
  Mouse(box, QEvent::MouseButtonDblClick);
  EXPECT_TRUE(TControlSubClass::Of(box)->MouseDown());
  Mouse(box, QEvent::MouseButtonRelease);
  EXPECT_FALSE(box->isChecked());
}

// A check box or radio button checked or unchecked while the mouse is over
// it loses its hot look and is painted again as it now is.
TEST(ControlSubClass, ACheckChangeEndsTheHotLook) {
  FlatForm f;
  QCheckBox* box = f.Add(new QCheckBox("Auto"));
  QRadioButton* radio = f.Add(new QRadioButton("One"));
  f.Activate();
  for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{box, radio}) {
    SCOPED_TRACE(b->text().toStdString());
    TControlSubClass* sub = TControlSubClass::Of(b);
    ASSERT_NE(sub, nullptr);
    Send(b, QEvent::Enter);
    ASSERT_TRUE(sub->Hot());
    const QImage hot = b->grab().toImage();
    // Both buttons start unchecked, so this checks them. The direction matters for the radio
    // button, because an auto-exclusive one can't be unchecked by the user and is simplest to turn
    // on.
    EXPECT_GT(PaintsAfter(b, [&] { b->setChecked(!b->isChecked()); }), 0);
    EXPECT_FALSE(sub->Hot());
    const QImage toggled = b->grab().toImage();
    EXPECT_NE(toggled, hot);
    // If the toggled picture still held any of the hot look, the one taken after the mouse leaves
    // would differ from it.
    Send(b, QEvent::Leave);
    EXPECT_EQ(b->grab().toImage(), toggled) << "painted as a button the mouse has left";
  }
}

TEST(ControlSubClass, PanelsAndGroupBoxesRepaintOnlyWhenTheyPaint) {
  FlatForm f;
  auto* panel = f.Add(new QFrame);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  // An empty frame has next to no height of its own, and the pixels read below are in row 10.
  panel->setMinimumHeight(30);
  QGroupBox* box = f.Add(new QGroupBox("Options"));
  QCheckBox* check = f.Add(new QCheckBox("x"));
  f.Activate();
  for (QWidget* w : {static_cast<QWidget*>(panel), static_cast<QWidget*>(box)}) {
    ASSERT_NE(TControlSubClass::Of(w), nullptr);
    EXPECT_EQ(PaintsAfter(w,
                          [&] {
                            Send(w, QEvent::Enter);
                            Mouse(w, QEvent::MouseButtonPress);
                            Mouse(w, QEvent::MouseButtonRelease);
                          }),
              0);
  }
  // The counterpart to the zeros above: the same Enter event does repaint a check box, so the
  // counter is shown to work.
  EXPECT_GT(PaintsAfter(check, [&] { Send(check, QEvent::Enter); }), 0);

  // A raised panel: light top-left, shade bottom-right.
  const QImage shot = panel->grab().toImage();
  const TColor colour = QColorToColor(panel->palette().color(panel->backgroundRole()));
  EXPECT_EQ(QColorToColor(shot.pixelColor(0, 10)), NewColor(nullptr, colour, 60));
  EXPECT_EQ(QColorToColor(shot.pixelColor(shot.width() - 1, 10)), GetShadeColor(nullptr, colour, 60));
}

TEST(ControlSubClass, SpeedButtonIsPaintedByTheSubclassAlone) {
  FlatForm f;
  auto* speed = f.Add(new QToolButton);
  speed->setAutoRaise(false);  // the style would draw a raised bevel
  speed->setMinimumSize(40, 30);
  f.Activate();
  ASSERT_NE(TControlSubClass::Of(speed), nullptr);
  // The area is grabbed from the form and not from the button, so the form's background is drawn
  // first and shows through the transparent face.
  const QImage shot = f.form.grab(speed->geometry()).toImage();
  const TColor parent = QColorToColor(f.form.palette().color(f.form.backgroundRole()));
  // Transparent face, outline in a light shadow colour, nothing of the style's.
  EXPECT_EQ(QColorToColor(shot.pixelColor(shot.width() / 2, shot.height() / 2)), parent);
  EXPECT_EQ(QColorToColor(shot.pixelColor(shot.width() / 2, 0)), NewColor(nullptr, clBtnShadow, 30));
}

TEST(ControlSubClass, EditBorderAndCheckMarkColours) {
  FlatForm f;
  QLineEdit* edit = f.Add(new QLineEdit("01"));
  QCheckBox* box = f.Add(new QCheckBox("Auto"));
  box->setChecked(true);
  f.Activate();
  // The edit may have received focus when the form was shown, and focus gives the hot look; the
  // first border check needs the resting one.
  edit->clearFocus();
  ASSERT_FALSE(edit->hasFocus());
  const TColor parent = QColorToColor(f.form.palette().color(f.form.backgroundRole()));
  // Each call grabs the edit anew and reads its left edge at mid-height, clear of the corners.
  auto border = [&] { return QColorToColor(edit->grab().toImage().pixelColor(0, edit->height() / 2)); };
  EXPECT_EQ(border(), GetShadeColor(nullptr, parent, 60));
  // Once hot, the border is derived from SelectBorder and no longer from the parent's colour.
  Send(edit, QEvent::Enter);
  f.xp->SetGlobalColor(edit);
  EXPECT_EQ(border(), NewColor(nullptr, f.xp->WorkingColors().SelectBorder, 60));

  // The tick's corner point, in the box inset 2 from a 15 x 16 square at the
  // left, centred in the rows less 3 at the top and bottom.
  const QImage shot = box->grab().toImage();
  // For a box 24 high this is 3 + (24 - 6 - 16) / 2 + 2 = 6, so the tick's corner is read at row
  // 15.
  const int top = 3 + (box->height() - 6 - 16) / 2 + 2;
  EXPECT_EQ(QColorToColor(shot.pixelColor(6, top + 9)), ColorToRGB(clHighlight));
  box->setEnabled(false);
  // The same pixel is read again: disabling keeps the tick in place and changes only its colour.
  // grab() renders the widget on the spot, so no event run is needed.
  EXPECT_EQ(QColorToColor(box->grab().toImage().pixelColor(6, top + 9)), f.xp->WorkingColors().DisabledText);
}
