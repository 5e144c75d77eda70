/*
 * Runs a system tray icon and ties it to the owner's top-level window, which can be minimised to
 * the tray and brought back. Activations reported by Qt become down, up and double-click messages,
 * which call the event handlers and, through Trigger, the restore or menu action assigned to them.
 * visible_ holds what the caller asked for and shown_ what was last applied, so an icon shown just
 * for a hidden window goes away again on Restore. An animation timer steps through the icon list.
 */
#include "tvwin/TrayIcon.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>
#include <QWindowStateChangeEvent>

#include "platform/QtGbk.h"

namespace {

constexpr size_t kTipBytes = 127;

// At most kTipBytes of a GBK text, never half a double-byte character.
AnsiString TipOf(const AnsiString& text) {
  size_t end = 0;
  while (end < text.size()) {
    // A lead byte takes the next byte with it; a lead byte at the very end of the text counts as
    // one.
    const size_t width =
        uint8_t(text[end]) >= 0x81 && uint8_t(text[end]) <= 0xFE && end + 1 < text.size() ? 2 : 1;
    // With 126 bytes taken, a single-byte character still fits, but a double-byte one would make
    // 128 and ends the tip at 126.
    if (end + width > kTipBytes) break;
    end += width;
  }
  return text.substr(0, end);
}

}  // namespace

TTvTrayIcon::TTvTrayIcon(QObject* owner)
    : QObject(owner),
      icon_(QApplication::windowIcon()),
      tray_(new QSystemTrayIcon(this)),
      timer_(new QTimer(this)) {
  timer_->setInterval(1000);
  connect(timer_, &QTimer::timeout, this, [this] { DoOnAnimate(); });
  connect(tray_, &QSystemTrayIcon::activated, this,
          [this](QSystemTrayIcon::ActivationReason r) { Activated(r); });
  // The icon is taken away when the session manager asks the application to commit its data.
  if (qApp) connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { EndSession(); });
  // With an owner that is no widget, window_ stays unset, and Minimize and Restore only deal with
  // the icon and their events.
  if (auto* w = qobject_cast<QWidget*>(owner)) {
    window_ = w->window();
    window_->installEventFilter(this);
  }
  Update();
}

TTvTrayIcon::~TTvTrayIcon() {
  if (window_) window_->removeEventFilter(this);
  tray_->hide();
}

QWidget* TTvTrayIcon::AppWindow() const { return window_; }

bool TTvTrayIcon::TrayAvailable() const { return QSystemTrayIcon::isSystemTrayAvailable(); }

Qt::KeyboardModifiers TTvTrayIcon::ShiftState() {
  return QGuiApplication::queryKeyboardModifiers() &
         (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}

void TTvTrayIcon::SayNoTray() {
  if (saidNoTray_) return;
  saidNoTray_ = true;
  qWarning(
      "This desktop has no system tray: the tray icon can't be shown and the window stays in the task bar.");
}

void TTvTrayIcon::SetVisible(bool value) {
  if (value == visible_) return;
  visible_ = value;
  SetVisibleTrayIcon(value);
}

void TTvTrayIcon::SetVisibleTrayIcon(bool show) {
  if (show == shown_) return;
  shown_ = show;
  if (show && !TrayAvailable()) SayNoTray();
  // Passed on even without a tray, because Qt adds a visible icon by itself once a tray appears.
  tray_->setVisible(show);
}

void TTvTrayIcon::SetHint(const AnsiString& text) {
  if (text == hint_) return;
  hint_ = text;
  // Only the tooltip is shortened; hint_ keeps the full text, so the comparison above works on
  // what the caller set.
  tray_->setToolTip(FromGbk(TipOf(text)));
  Update();
}

void TTvTrayIcon::SetIcons(const QList<QIcon>& icons) {
  icons_ = icons;
  // An empty list ends the animation for good: animate_ is cleared, so later icons don't start it
  // again by themselves.
  if (icons_.isEmpty()) {
    animate_ = false;
    timer_->stop();
    SetDefaultIcon();
    return;
  }
  animate_ ? timer_->start() : timer_->stop();
  SetIconIndex(iconIndex_);
}

void TTvTrayIcon::SetIconIndex(int index) {
  iconIndex_ = index;
  // An index outside the list is still stored, but the icon shown before stays.
  if (index >= 0 && index < icons_.size()) icon_ = icons_[index];
  Update();
}

int TTvTrayIcon::AnimateInterval() const { return timer_->interval(); }

void TTvTrayIcon::SetAnimateInterval(int ms) { timer_->setInterval(ms); }

void TTvTrayIcon::SetAnimate(bool value) {
  // Without icons the call is ignored, so SetIcons must come before SetAnimate(true).
  if (icons_.isEmpty()) return;
  animate_ = value;
  value ? timer_->start() : timer_->stop();
}

void TTvTrayIcon::SetDefaultIcon() {
  icon_ = QApplication::windowIcon();
  Update();
}

void TTvTrayIcon::Update() { tray_->setIcon(icon_); }

void TTvTrayIcon::EndSession() { tray_->hide(); }

void TTvTrayIcon::DoOnAnimate() {
  if (icons_.isEmpty()) return;
  // After the last icon comes the first: with three icons, index 2 is followed by 0.
  const int next = iconIndex_ + 1 >= icons_.size() ? 0 : iconIndex_ + 1;
  SetIconIndex(next);
}

// Qt reports a click as one activation, so the press and the release are sent one right after the
// other.
void TTvTrayIcon::Activated(int reason) {
  switch (QSystemTrayIcon::ActivationReason(reason)) {
    case QSystemTrayIcon::Trigger:
      DoMessage(TTrayMouse::LeftDown);
      DoMessage(TTrayMouse::LeftUp);
      break;
    case QSystemTrayIcon::DoubleClick:
      DoMessage(TTrayMouse::LeftDblClk);
      break;
    case QSystemTrayIcon::MiddleClick:
      DoMessage(TTrayMouse::MiddleDown);
      DoMessage(TTrayMouse::MiddleUp);
      break;
    case QSystemTrayIcon::Context:
      DoMessage(TTrayMouse::RightDown);
      DoMessage(TTrayMouse::RightUp);
      break;
    default:
      break;
  }
}

// The two tests are independent: a message assigned to both restores the window and then opens the
// menu.
void TTvTrayIcon::Trigger(TTrayIconMessage message) {
  if (RestoreOn == message) Restore();
  if (PopupMenuOn == message) ShowMenu();
}

void TTvTrayIcon::DoMessage(TTrayMouse message) {
  // The activation carries neither a position nor modifier keys, so both are read at this moment.
  const QPoint at = QCursor::pos();
  const Qt::KeyboardModifiers shift = ShiftState();
  switch (message) {
    case TTrayMouse::Move:
      if (OnClick) DoMouseMove(shift, at.x(), at.y());
      break;
    case TTrayMouse::LeftDown:
      DoMouseDown(Qt::LeftButton, shift, at.x(), at.y());
      break;
    case TTrayMouse::LeftUp:
      // With an OnClick handler set, a release runs imClick, OnClick, imMouseUp, OnMouseUp and
      // imLeftClickUp, in that order.
      if (OnClick) DoClick();
      DoMouseUp(Qt::LeftButton, shift, at.x(), at.y());
      Trigger(imLeftClickUp);
      break;
    case TTrayMouse::LeftDblClk:
      DoDblClick();
      Trigger(imLeftDoubleClick);
      break;
    case TTrayMouse::RightDown:
      DoMouseDown(Qt::RightButton, shift, at.x(), at.y());
      break;
    case TTrayMouse::RightUp:
      DoMouseUp(Qt::RightButton, shift, at.x(), at.y());
      Trigger(imRightClickUp);
      break;
    case TTrayMouse::RightDblClk:
      DoDblClick();
      Trigger(imRightDoubleClick);
      break;
    case TTrayMouse::MiddleDown:
      DoMouseDown(Qt::MiddleButton, shift, at.x(), at.y());
      break;
    case TTrayMouse::MiddleUp:
      DoMouseUp(Qt::MiddleButton, shift, at.x(), at.y());
      break;
    case TTrayMouse::MiddleDblClk:
      DoDblClick();
      break;
  }
}

void TTvTrayIcon::DoClick() {
  Trigger(imClick);
  if (OnClick) OnClick(this);
}

void TTvTrayIcon::DoDblClick() {
  Trigger(imDoubleClick);
  if (OnDblClick) OnDblClick(this);
}

void TTvTrayIcon::DoMouseMove(Qt::KeyboardModifiers shift, int x, int y) {
  if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TTvTrayIcon::DoMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
  Trigger(imMouseDown);
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TTvTrayIcon::DoMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
  Trigger(imMouseUp);
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TTvTrayIcon::Minimize() {
  // Keeps eventFilter from taking the state change made here for one made by the user and queueing
  // a second Minimize.
  inWindowChange_ = true;
  if (window_) window_->showMinimized();
  if (Hide) {
    if (TrayAvailable()) {
      if (window_) window_->hide();
      // Shown for as long as the window is hidden; visible_ stays false, which tells Restore to
      // remove the icon.
      if (!visible_) SetVisibleTrayIcon(true);
    } else {
      // The window is only minimised then, since hiding it would leave no icon to bring it back
      // with.
      SayNoTray();
    }
  }
  inWindowChange_ = false;
  // The flag is already cleared, so a window change made by the handler is noticed by the filter.
  if (OnMinimize) OnMinimize(this);
}

void TTvTrayIcon::Restore() {
  inWindowChange_ = true;
  if (window_) {
    // Only the minimised flag is cleared, so a maximised window comes back maximised.
    window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
    window_->show();
    window_->raise();
    window_->activateWindow();
  }
  // An icon the caller made visible stays in the tray.
  if (!visible_) SetVisibleTrayIcon(false);
  inWindowChange_ = false;
  if (OnRestore) OnRestore(this);
}

void TTvTrayIcon::ShowMenu() {
  if (!popupMenu_) return;
  const QPoint at = QCursor::pos();
  if (QWidget* active = QApplication::activeWindow()) active->activateWindow();
  popupMenu_->popup(at);
}

// The user minimising or restoring the application window goes through
// Minimize and Restore, so the window can go to the tray.
bool TTvTrayIcon::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && event->type() == QEvent::WindowStateChange && !inWindowChange_) {
    // The event also comes for changes such as maximising, so the old and new states are compared
    // and only a real change of the minimised flag counts.
    const bool was = static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized;
    const bool now = window_->windowState() & Qt::WindowMinimized;
    // After the window system has finished the change, so a hide sticks.
    if (now && !was) QMetaObject::invokeMethod(this, &TTvTrayIcon::Minimize, Qt::QueuedConnection);
    if (was && !now) QMetaObject::invokeMethod(this, &TTvTrayIcon::Restore, Qt::QueuedConnection);
  }
  // The event is only watched; the window still gets it.
  return false;
}
