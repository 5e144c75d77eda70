#pragma once
// TControlSubClass: while a TXPMenu is active, follows one control's focus,
// mouse and keyboard state and repaints it flat after it has painted itself
// (a speed button it paints alone). It lives as the control's child and
// event filter; the first event that finds its component inactive or gone
// gives the control back as it was and ends the subclass.
#include <QMargins>
#include <QObject>
#include <QPointer>

#include "tvwin/XPMenu.h"

class GdiCanvas;
class QPainter;
struct TRect;

class TControlSubClass : public QObject {
 public:
  // Subclasses control for menu; a control that has a subclass keeps it.
  static TControlSubClass* Attach(QWidget* control, TXPMenu* menu);
  // The control's subclass, if it has one.
  static TControlSubClass* Of(const QWidget* control);

  QWidget* Control() const { return control_; }
  bool Hot() const { return hot_; }
  bool MouseDown() const { return mouseDown_; }
  bool SpaceDown() const { return spaceDown_; }

  // Paints the control's kind flat on canvas (inside its paint event).
  void PaintControlXP(QPainter& canvas);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TControlSubClass(QWidget* control, TXPMenu* menu, TXPControl kind);
  // The control's window procedure while subclassed.
  bool ControlSubClass(QEvent* event);
  // The button was checked or unchecked.
  void CheckChanged();
  void Detach();
  void Paint();

  void PaintCombo(GdiCanvas& c, const TRect& R);
  void PaintEdit(GdiCanvas& c, const TRect& R);
  void PaintRichEdit(GdiCanvas& c, const TRect& R);
  void PaintCheckBox(GdiCanvas& c, const TRect& R);
  void PaintRadio(GdiCanvas& c, const TRect& R);
  void PaintButton(GdiCanvas& c, const TRect& R, bool withGlyph);
  void PaintSpeedButton(GdiCanvas& c, const TRect& R);
  void PaintPanel(GdiCanvas& c, const TRect& R);
  void PaintGroupBox(GdiCanvas& c, const TRect& R);
  void PaintGlyphAndCaption(GdiCanvas& c, const TRect& R, bool speedButton, bool checked);

  QWidget* control_;
  QPointer<TXPMenu> menu_;
  TXPControl kind_;
  bool hot_ = false;
  bool mouseDown_ = false;
  bool spaceDown_ = false;
  bool spaceRepeat_ = false;
  bool focused_ = false;
  // The edit's frame before it was subclassed (Ctl3D and a single border).
  bool previousCtl3D_ = false;
  bool previousSingle_ = false;
  int previousShape_ = 0;
  QMargins previousMargins_;
};
