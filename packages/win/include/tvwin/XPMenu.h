#pragma once
// TXPMenu: gives one form a flat, light look while it is active. The form's
// menu bar and popup menus are drawn flat (an icon column on the left, a
// light selection rectangle with a border, a check box, a shadowed icon for
// the item under the mouse, bold-looking default items, an optional gradient
// and an optional flat menu border with a drop shadow), its tool bars in the
// same colours, and a chosen set of its controls repainted flat. Everything
// is computed from a few colour properties and the colour depth of the
// device painted on.
//
// How the form's objects are marked (dynamic properties):
// - "Tag" (int): a menu bar, menu item, tool bar, control or control's
//   parent whose Tag is 999 is left alone (a popup menu's own Tag is not
//   looked at, only its items').
// - "Transparent" (bool) of a tool bar: its buttons and separators leave
//   the bar's own background showing; unset, a tool bar is not transparent.
// - "OnDrawItem" and "OnMeasureItem" of a menu item (QAction), and
//   "OnCustomDrawButton" and "OnBandPaint" of a tool bar, name the component
//   (a QPointer<QObject>) that draws it. The component fills a slot that is
//   empty, or any slot with OverrideOwnerDraw, and empties only its own.
//   A menu widget drawn by a component carries that component's style.
//
// Qt counterparts of the form's parts: the main menu is the form's QMenuBar;
// popup menus are its QMenus that are no item's sub-menu; tool bars are its
// QToolBars; the control bar is the tool bar dock of a QMainWindow, each
// docked QToolBar a band with a grabber; a tool button bound to a menu item
// is a QToolButton whose action carries a menu, in instant-popup mode.
// Controls and the containers they sit in are recognised by their Qt class
// (see XPKinds).
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <cstdint>
#include <functional>

#include "tvwin/SysColors.h"

class QAction;
class QImage;
class QMenu;
class QPainter;
class QPaintDevice;
class QToolBar;
class QToolButton;
class QWidget;
class GdiCanvas;
class XPStyle;
struct TRect;

// The parents whose controls are treated.
enum TXPContainer : uint8_t {
  xccForm,
  xccFrame,
  xccToolbar,
  xccCoolbar,
  xccControlbar,
  xccPanel,
  xccScrollBox,
  xccGroupBox,
  xccTabSheet,
  xccPageScroller
};
// The kinds treated.
enum TXPControl : uint8_t {
  xcMainMenu,
  xcPopupMenu,
  xcToolbar,
  xcControlbar,
  xcCombo,
  xcEdit,
  xcMaskEdit,
  xcMemo,
  xcRichEdit,
  xcCheckBox,
  xcRadioButton,
  xcButton,
  xcBitBtn,
  xcSpeedButton,
  xcPanel,
  xcGroupBox
};
// Sets of them, member n in bit n.
using TXPContainers = uint16_t;
using TXPControls = uint16_t;
constexpr uint16_t XPBit(int member) { return uint16_t(1u << member); }
inline constexpr TXPContainers kAllXPContainers = 0x03FF;
inline constexpr TXPControls kAllXPControls = 0xFFFF;

// The Tag that keeps an object out.
inline constexpr int kXPKeepOut = 999;
inline constexpr char kTagProperty[] = "Tag";
inline constexpr char kTransparentProperty[] = "Transparent";
inline constexpr char kOnDrawItem[] = "OnDrawItem";
inline constexpr char kOnMeasureItem[] = "OnMeasureItem";
inline constexpr char kOnCustomDrawButton[] = "OnCustomDrawButton";
inline constexpr char kOnBandPaint[] = "OnBandPaint";

// A tool button's state as its tool bar draws it (bit set).
enum TCustomDrawStateItem : uint8_t {
  cdsSelected = 1,
  cdsDisabled = 2,
  cdsChecked = 4,
  cdsHot = 8,
  cdsIndeterminate = 16
};
using TCustomDrawState = uint8_t;

// The colours the drawing works with, recomputed before every drawing
// operation (RGB values).
struct TXPWorkingColors {
  TColor Menu, IconColumn, SelectFill, SelectBorder, SelectText, Checked, CheckedSelected, CheckMark, MenuBar,
      DisabledText, Separator, WindowBorder, WindowShadow;
};

// The system's menu font (the platform theme's), coloured clMenuText.
void GetSystemMenuFont(QFont& font, TColor& color);

class TXPMenu : public QObject {
 public:
  // owner is the form whose menus, tool bars and controls are treated; the
  // component starts inactive. Raises Exception "Invalid class typecast"
  // when the owner is not a widget.
  explicit TXPMenu(QObject* owner);
  // Gives everything back without repainting.
  ~TXPMenu() override;

  bool Active() const { return active_; }
  void SetActive(bool value);
  QWidget* Form() const;
  void SetForm(QWidget* form);

  // The menu font and its colour (the class library's font carries both).
  const QFont& Font() const { return font_; }
  void SetFont(const QFont& font);
  TColor FontColor() const { return fontColor_; }
  void SetFontColor(TColor color);

  TColor Color = clBtnFace;
  TColor IconBackColor = clBtnFace;
  TColor MenuBarColor() const { return menuBarColor_; }
  void SetMenuBarColor(TColor color);
  TColor SelectColor = clHighlight;
  TColor SelectBorderColor = clHighlight;
  TColor SelectFontColor = clMenuText;
  TColor DisabledColor = clInactiveCaption;
  TColor SeparatorColor = clBtnFace;
  TColor CheckedColor = clHighlight;
  int IconWidth = 24;
  bool DrawSelect = true;
  bool UseSystemColors() const { return useSystemColors_; }
  void SetUseSystemColors(bool value);
  bool OverrideOwnerDraw() const { return overrideOwnerDraw_; }
  void SetOverrideOwnerDraw(bool value);
  bool Gradient = false;
  bool FlatMenu = false;
  // While active, menu items, tool buttons and tool bars added to the form
  // later are taken over too.
  bool AutoDetect = false;
  TXPContainers XPContainers() const { return containers_; }
  void SetXPContainers(TXPContainers set);
  TXPControls XPControls() const { return controls_; }
  void SetXPControls(TXPControls set);
  uint8_t GrayLevel = 10;
  uint8_t DimLevel = 30;

  // Applies (enable) or removes the component's drawing on the container's
  // menus, tool bars and controls; with update they are repainted.
  void InitItems(QWidget* container, bool enable, bool update);
  // Takes over an item the first time it or a sibling is drawn: the item,
  // its siblings and all their descendants get the handlers they lack.
  void ActivateMenuItem(QAction* item);

  // The owner-draw handlers of a menu item: Canvas paints the menu (its
  // device is the QMenu or QMenuBar), rect is the item's. Both do nothing
  // while the component is inactive.
  void DrawItem(QAction* sender, QPainter& canvas, const QRect& rect, bool selected);
  // width and height in and out; menu is the QMenu or QMenuBar laid out.
  void MeasureItem(QAction* sender, const QWidget* menu, int& width, int& height);
  // Draws a whole tool button of toolBar (defaultDraw is cleared).
  void ToolBarDrawButton(QToolBar* toolBar, QToolButton* button, QPainter& canvas, TCustomDrawState state,
                         bool& defaultDraw);
  // Paints a tool bar's band: its face and a grabber in the handle strip.
  void ControlBarPaint(QWidget* bar, QPainter& canvas, const QRect& band, const QRect& grabber);
  // A separator of toolBar: blank, with a middle line when its Tag is above 0.
  void ToolBarDrawSeparator(QToolBar* toolBar, QAction* separator, QPainter& canvas, const QRect& rect);

  // Working colours for a canvas (16 or more bits per pixel: high colour).
  void SetGlobalColor(const QPaintDevice* canvas);
  const TXPWorkingColors& WorkingColors() const { return colors_; }
  bool HighColor() const { return highColor_; }
  // The text colour of a selected top-level item over colour.
  TColor TopMenuFontColor(TColor color) const;
  // The picture of a menu item: its icon at the small icon size, or a null
  // image.
  QImage ItemPicture(QAction* item) const;
  // The picture's extent, widened to IconWidth except for a top-level item
  // of the form's menu bar.
  QSize GetImageExtent(QAction* item, bool topLevel) const;
  // Draws one menu item of menu (a QMenu or QMenuBar) in rect.
  void MenueDrawItem(QAction* item, const QWidget* menu, QPainter& canvas, const QRect& rect, bool selected);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class TControlSubClass;
  friend class XPStyle;

  // Drawing in the canvas's terms (see the flat look's rules).
  void DrawTheText(QObject* sender, const QString& text, const QString& shortcut, GdiCanvas& canvas, TRect TR,
                   bool selected, bool enabled, bool isDefault, bool topLevel, bool rightToLeft,
                   const QFont& font, TColor fontColor, unsigned format);
  void DrawIcon(QObject* sender, GdiCanvas& canvas, QImage B, const TRect& IR, bool hot, bool selected,
                bool enabled, bool checked, bool topLevel, bool rightToLeft);
  void DrawCheckedItem(QAction* item, bool selected, bool enabled, bool hasPicture, GdiCanvas& canvas,
                       const TRect& CB);
  void DrawTopMenuItem(GdiCanvas& canvas, const TRect& R, TColor barColor, bool rightToLeft);
  void DrawGradient(GdiCanvas& canvas, const TRect& R, bool rightToLeft);
  void DrawWindowBorder(GdiCanvas& canvas, TRect R, bool rightToLeft);
  void DrawArrow(GdiCanvas& canvas, int x, int y);
  void DrawSubMenuArrow(GdiCanvas& canvas, const TRect& R, TColor color, bool rightToLeft);

  void GiveItem(QAction* item);
  void TakeItem(QAction* item);
  void WalkItem(QAction* item, bool enable);
  void StyleWidget(QWidget* widget, bool enable);
  void InitMenu(QWidget* menu, bool enable);
  void InitToolBar(QToolBar* bar, bool enable, bool update);
  void InitControl(QWidget* control, bool enable, bool update);
  void TakeToolBarChild(QWidget* child, bool ours);
  void ChangeApplied(const std::function<void()>& change);
  void Reapply();
  void RedrawMenus();
  void AutoDetected(QObject* child);

  bool active_ = false;
  QPointer<QWidget> form_;
  QFont font_;
  TColor fontColor_ = clMenuText;
  TColor menuBarColor_ = clBtnFace;
  bool useSystemColors_ = true;
  bool overrideOwnerDraw_ = false;
  TXPContainers containers_ = kAllXPContainers;
  TXPControls controls_ = kAllXPControls;
  TXPWorkingColors colors_{};
  bool highColor_ = true;
  XPStyle* style_;
};
