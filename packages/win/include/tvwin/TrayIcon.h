#pragma once
// TTvTrayIcon: an icon in the desktop's system tray (QSystemTrayIcon) that
// turns its clicks into events, restores the application window or pops up a
// menu on a chosen click, can hide the window to the tray when it is
// minimised, and can animate through a list of icons.
//
// The application window is the owner's window (the main form owns the
// component). Where the desktop has no tray, the component says so once on
// the warning channel and never hides the window (there would be no icon to
// bring it back).
#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

#include "platform/AnsiString.h"
#include "tvwin/NotifyEvent.h"

class QMenu;
class QSystemTrayIcon;
class QTimer;
class QWidget;

// The click that restores the window or shows the menu.
enum TTrayIconMessage {
  imClick = 0,
  imDoubleClick = 1,
  imMouseDown = 2,
  imMouseUp = 3,
  imLeftClickUp = 4,
  imLeftDoubleClick = 5,
  imRightClickUp = 6,
  imRightDoubleClick = 7,
  imNone = 8,
};

// The mouse messages of the icon, as the tray reports them.
enum class TTrayMouse {
  Move,
  LeftDown,
  LeftUp,
  LeftDblClk,
  RightDown,
  RightUp,
  RightDblClk,
  MiddleDown,
  MiddleUp,
  MiddleDblClk
};

using TTrayMouseEvent =
    std::function<void(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)>;
using TTrayMouseMoveEvent = std::function<void(QObject* Sender, Qt::KeyboardModifiers Shift, int X, int Y)>;

class TTvTrayIcon : public QObject {
 public:
  // The icon starts as the application's icon, hidden, not animated.
  explicit TTvTrayIcon(QObject* owner = nullptr);
  ~TTvTrayIcon() override;

  // Shows or removes the icon.
  bool Visible() const { return visible_; }
  virtual void SetVisible(bool value);
  // The tooltip (GBK); at most 127 bytes of it are shown, cut before a
  // character that would not fit.
  const AnsiString& Hint() const { return hint_; }
  void SetHint(const AnsiString& text);
  // The menu ShowMenu pops up; a destroyed menu clears it.
  QMenu* PopupMenu() const { return popupMenu_; }
  void SetPopupMenu(QMenu* menu) { popupMenu_ = menu; }
  // Minimize also hides the application window to the tray.
  bool Hide = false;
  TTrayIconMessage RestoreOn = imDoubleClick;
  TTrayIconMessage PopupMenuOn = imNone;
  // The icons to show and animate through; an empty list shows the
  // application's icon and stops the animation.
  const QList<QIcon>& Icons() const { return icons_; }
  void SetIcons(const QList<QIcon>& icons);
  int IconIndex() const { return iconIndex_; }
  // Stores the index; with Icons the icon becomes that one (an index past the
  // list keeps the icon shown).
  virtual void SetIconIndex(int index);
  int AnimateInterval() const;  // milliseconds, 1000 at construction
  void SetAnimateInterval(int ms);
  // Animation needs Icons: without them the flag stays false.
  bool Animate() const { return animate_; }
  void SetAnimate(bool value);

  TNotifyEvent OnMinimize;
  TNotifyEvent OnRestore;
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TTrayMouseMoveEvent OnMouseMove;
  TTrayMouseEvent OnMouseDown;
  TTrayMouseEvent OnMouseUp;

  // Handles one mouse message of the icon, positions from the cursor.
  virtual void DoMessage(TTrayMouse message);
  // Each step restores the window and shows the menu when its click is the
  // one chosen, then raises its event.
  virtual void DoClick();
  virtual void DoDblClick();
  virtual void DoMouseMove(Qt::KeyboardModifiers shift, int x, int y);
  virtual void DoMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  virtual void DoMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  // One animation step: the next icon, after the last the first.
  virtual void DoOnAnimate();
  // Minimises the application window; with Hide it goes to the tray.
  virtual void Minimize();
  // Shows the application window again and brings it to the front; the icon
  // goes unless Visible holds it.
  virtual void Restore();
  // Hands the current icon to the tray.
  virtual void Update();
  // Pops PopupMenu up at the cursor (nothing without one).
  virtual void ShowMenu();
  // The icon becomes the application's icon.
  virtual void SetDefaultIcon();
  // The session ends: the icon leaves the tray.
  void EndSession();
  // Whether the desktop shows tray icons.
  virtual bool TrayAvailable() const;
  // The keyboard modifiers held now.
  static Qt::KeyboardModifiers ShiftState();

  // The tray entry and whether the icon is in the tray.
  QSystemTrayIcon* Handle() const { return tray_; }
  bool IconShown() const { return shown_; }
  const QIcon& Icon() const { return icon_; }
  QWidget* AppWindow() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetVisibleTrayIcon(bool show);
  void Activated(int reason);
  void Trigger(TTrayIconMessage message);
  void SayNoTray();

  bool visible_ = false;
  bool shown_ = false;
  bool animate_ = false;
  bool inWindowChange_ = false;
  bool saidNoTray_ = false;
  int iconIndex_ = 0;
  AnsiString hint_;
  QIcon icon_;
  QList<QIcon> icons_;
  QPointer<QMenu> popupMenu_;
  QPointer<QWidget> window_;
  QSystemTrayIcon* tray_;
  QTimer* timer_;
};
