// The flat painters of the subclassed controls, one per kind.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOption>
#include <QToolButton>
#include <algorithm>

#include "tvwin/XPColors.h"
#include "xpmenu/ControlSubClass.h"
#include "xpmenu/GdiCanvas.h"

namespace {

// The width of a scroll-bar thumb at 96 dpi: the combo button's and the check box's size.
constexpr int kThumb = 16;

TColor ColourOf(const QWidget* w) {
  // Edit-like controls are white like an edit; others take their background.
  const QPalette::ColorRole role = qobject_cast<const QComboBox*>(w) ? QPalette::Base : w->backgroundRole();
  // The palette's current colour group is used here, so a disabled control yields its disabled
  // background and the painters need no separate case for that.
  return QColorToColor(w->palette().color(role));
}

// A control without a parent widget stands in for its own parent, so callers get a usable colour
// for a top-level control too.
TColor ParentColour(const QWidget* w) { return ColourOf(w->parentWidget() ? w->parentWidget() : w); }

TColor TextColour(const QWidget* w) { return QColorToColor(w->palette().color(w->foregroundRole())); }

bool RightToLeft(const QWidget* w) { return w->layoutDirection() == Qt::RightToLeft; }

// Where a glyph of size GW x GH and a caption of TW x TH go on a W x H face.
struct GlyphPlace {
  // Both rectangles count from the face's own top-left corner at 0,0. They fit the canvas directly
  // because PaintControlXP passes a client rectangle that starts there.
  TRect glyph, text;
};
enum GlyphLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

// Centres glyph, gap S and caption as one group. Without a glyph or a caption the caller passes 0
// for its size and for S, which centres the other one alone. Nothing is clamped: a group wider
// than the face gets a negative start and sticks out on both sides.
GlyphPlace PlaceGlyph(GlyphLayout layout, int W, int H, int GW, int GH, int TW, int TH, int S,
                      bool speedButton) {
  GlyphPlace p;
  switch (layout) {
    case blGlyphLeft: {
      // With W=100, H=30, a 16 x 16 glyph, S=4 and TW=40 the group is 60 wide: the glyph spans x
      // 20 to 36, the caption 40 to 80. The glyph's top is 7, or 6 on a speed button. The caption
      // gets the full height, so centring it vertically is left to the text drawing.
      const int left = (W - (GW + S + TW)) / 2, top = (H - GH) / 2 - (speedButton ? 1 : 0);
      p.glyph = {left, top, left + GW, top + GH};
      p.text = {p.glyph.Right + S, 0, p.glyph.Right + S + TW, H};
      break;
    }
    case blGlyphRight: {
      // The mirror image of the left layout, worked out from the group's right end: the same
      // numbers give right = 80, the glyph at 64 to 80 and the caption at 20 to 60.
      const int right = (GW + S + TW + W) / 2, top = (H - GH) / 2;
      p.glyph = {right - GW, top, right, top + GH};
      p.text = {p.glyph.Left - S - TW, 0, p.glyph.Left - S, H};
      break;
    }
    case blGlyphTop: {
      // Here the group is stacked and each part is centred across by its own width. With H=60,
      // GH=16, S=4 and TH=14 the glyph spans y 13 to 29 and the caption 33 to 47.
      const int left = (W - GW) / 2, top = (H - (GH + S + TH)) / 2;
      p.glyph = {left, top, left + GW, top + GH};
      const int tl = (W - TW) / 2;
      p.text = {tl, p.glyph.Bottom + S, tl + TW, p.glyph.Bottom + S + TH};
      break;
    }
    case blGlyphBottom: {
      const int left = (W - GW) / 2, bottom = (GH + S + TH + H) / 2;
      p.glyph = {left, bottom - GH, left + GW, bottom};
      const int tl = (W - TW) / 2;
      p.text = {tl, p.glyph.Top - S - TH, tl + TW, p.glyph.Top - S};
      break;
    }
  }
  return p;
}

}  // namespace

// Paints over what the combo has already drawn of itself, from the outside in: rings, button,
// field, separator, arrow. Later steps cover parts of earlier ones, so their order matters.
void TControlSubClass::PaintCombo(GdiCanvas& c, const TRect& client) {
  const TXPWorkingColors& w = menu_->WorkingColors();
  auto* combo = static_cast<QComboBox*>(control_);
  const TColor colour = ColourOf(combo), parent = ParentColour(combo);
  TColor arrow = combo->isEnabled() ? clBlack : clWhite;
  TColor border = hot_ ? w.SelectBorder : colour;
  TColor button = hot_ ? w.SelectFill : ColorToRGB(clBtnFace);
  // Gaining the focus sets hot_ as well, so this state arises once the pointer has left a combo
  // that still has the focus.
  if (focused_ && !hot_) {
    border = NewColor(nullptr, w.SelectBorder, 60);
    button = w.Checked;
  }
  TRect R = client;
  c.FrameRect(R, parent);
  R = R.Inset(1);
  c.SetPen(parent);
  c.MoveTo(R.Left, R.Top), c.LineTo(R.Right, R.Top);
  R.Top += 1, R.Bottom -= 1;
  // The frame grows by a pixel on each side when hot or focused. On a 100 x 24 client the border
  // drawn below runs around 1,2,99,23 at rest and 0,1,100,24 otherwise.
  if (hot_ || focused_) R = R.Inset(-1);
  c.FrameRect(R, colour);
  R.Bottom += 1;
  // An open list overrides the hot, focused and disabled colours chosen above, so this test has to
  // come after them and before the border is drawn.
  if (combo->view() && combo->view()->isVisible()) {
    border = w.SelectBorder;
    arrow = clWhite;
    button = w.CheckedSelected;
  }
  c.FrameRect(R, border);
  R = R.Inset(1);
  const bool rtl = RightToLeft(combo);
  // The extra pixel makes up for the larger frame. Left to right on a 100-pixel client, the
  // button's inner edge is 98 - 17 = 81 at rest and 99 - 18 = 81 when hot, so the text area keeps
  // its width.
  const int width = kThumb + 1 + (hot_ || focused_ ? (rtl ? 2 : 1) : 0);
  const TRect B =
      rtl ? TRect{R.Left, R.Top, R.Left + width, R.Bottom} : TRect{R.Right - width, R.Top, R.Right, R.Bottom};
  // What the style drew as its own button beyond ours becomes text area.
  QStyleOptionComboBox option;
  // The style needs the combo's rectangle, state and layout direction from here to tell where its
  // own arrow button was drawn.
  option.initFrom(combo);
  option.editable = combo->isEditable();
  const TRect native = TRect::Of(
      combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, combo));
  // Clamping to R keeps this fill from running over the border just drawn.
  if (rtl)
    c.FillRect({B.Right, R.Top, std::min(native.Right, R.Right), R.Bottom}, colour);
  else
    c.FillRect({std::max(native.Left, R.Left), R.Top, B.Left, R.Bottom}, colour);
  // An editable combo shows its text in a child line edit, which paints itself; otherwise the fill
  // below wipes the text the combo drew, and the label must be drawn again.
  if (!combo->isEditable()) {
    // The field is white like an edit's, not the style's button face.
    c.FillRect(rtl ? TRect{B.Right, R.Top, R.Right, R.Bottom} : TRect{R.Left, R.Top, B.Left, R.Bottom},
               colour);
    QStyleOptionComboBox label = option;
    label.currentText = combo->currentText();
    label.currentIcon = combo->itemIcon(combo->currentIndex());
    label.iconSize = combo->iconSize();
    label.frame = combo->hasFrame();
    // Styles that draw the label in the button text colour would otherwise use one meant for a
    // button face, not for this field.
    label.palette.setColor(QPalette::ButtonText, combo->palette().color(QPalette::Text));
    combo->style()->drawControl(QStyle::CE_ComboBoxLabel, &label, &c.Painter(), combo);
  }
  c.FillRect(B, button);
  // The five pixels of the button next to the field are given back to it. At rest, left to right
  // on a 100-pixel client, the button is 81 to 98, the strip 81 to 86, the separator stands at 86
  // and the coloured face starts at 87.
  const TRect gap =
      rtl ? TRect{B.Right - 5, B.Top, B.Right, B.Bottom} : TRect{B.Left, B.Top, B.Left + 5, B.Bottom};
  c.FillRect(gap, colour);
  c.SetPen(border);
  const int lineX = rtl ? gap.Left - 1 : gap.Right;
  c.MoveTo(lineX, B.Top), c.LineTo(lineX, B.Bottom);
  // Ten pixels down at the standard height, centred on taller combos.
  const int x = rtl ? client.Left + 5 : client.Right - 10;
  // A height of 21 gives max(10, 9) = 10, a height of 40 gives 18. Position is taken from client,
  // not R, so the arrow stays put when the frame grows.
  const int y = client.Top + std::max(10, (client.Height() - 3) / 2);
  c.SetPen(arrow);
  // Three rows, each a pixel shorter at both ends than the one above, form a triangle pointing
  // down.
  c.MoveTo(x, y), c.LineTo(x + 5, y);
  c.MoveTo(x + 1, y + 1), c.LineTo(x + 4, y + 1);
  c.MoveTo(x + 2, y + 2), c.LineTo(x + 3, y + 2);
}

// Draws just an outline, since the edit has already painted its text. previousSingle_ tells
// whether it had a frame before it was subclassed; one that had none gets an outline in the
// parent's colour at rest, so it still looks borderless.
void TControlSubClass::PaintEdit(GdiCanvas& c, const TRect& R) {
  const TXPWorkingColors& w = menu_->WorkingColors();
  const TColor parent = ParentColour(control_);
  TColor border;
  if (hot_ || focused_)
    border = NewColor(nullptr, w.SelectBorder, previousSingle_ ? 60 : 80);
  else
    border = previousSingle_ ? GetShadeColor(nullptr, parent, 60) : parent;
  c.ClearBrush();
  c.SetPen(border);
  c.Rectangle(R);
}

void TControlSubClass::PaintRichEdit(GdiCanvas& c, const TRect& R) {
  const TXPWorkingColors& w = menu_->WorkingColors();
  const TColor parent = ParentColour(control_);
  TColor colour;
  if (hot_ || focused_)
    colour = NewColor(nullptr, w.SelectBorder, 60);
  else
    colour = previousSingle_ ? GetShadeColor(nullptr, parent, 60) : parent;
  TRect frame = R;
  // The same colour on both sides makes the bevel a flat one-pixel line. It falls in the margin
  // that the constructor reserves for a control that had a frame.
  c.Frame3D(frame, colour, colour, 1);
}

void TControlSubClass::PaintCheckBox(GdiCanvas& c, const TRect& R) {
  const TXPWorkingColors& w = menu_->WorkingColors();
  auto* box = static_cast<QCheckBox*>(control_);
  TColor fill = hot_ ? w.SelectFill : ColorToRGB(clWindow);
  TColor border = hot_ ? w.SelectBorder : ColorToRGB(clBtnShadow);
  if (focused_) fill = w.SelectFill, border = w.SelectBorder;
  // Tested last so that a press wins over hot and focused for the fill, while the border keeps its
  // colour.
  if (spaceDown_ || mouseDown_) fill = w.CheckedSelected;
  const TRect inner{R.Left, R.Top + 3, R.Right, R.Bottom - 3};
  // For a control 22 high, inner is 3 to 19 and top is 3, so the cleared area is 15 x 16 and the
  // square left after the inset is 11 x 12.
  const int top = inner.Top + (inner.Height() - kThumb) / 2;
  TRect B = RightToLeft(box) ? TRect{R.Right - (kThumb - 1), top, R.Right, top + kThumb}
                             : TRect{R.Left, top, R.Left + kThumb - 1, top + kThumb};
  // Wipes the indicator the check box drew itself before the smaller flat one goes on top.
  c.FillRect(B, ColourOf(box));
  B = B.Inset(2);
  c.SetBrush(fill);
  c.SetPen(border);
  c.Rectangle(B);
  if (box->checkState() != Qt::Checked) return;
  // While pressed, the tick takes the window colour to stand out from the darker fill. The
  // disabled colour overrides both.
  TColor tick = spaceDown_ || mouseDown_ ? ColorToRGB(clWindow) : ColorToRGB(clHighlight);
  if (!box->isEnabled()) tick = w.DisabledText;
  c.SetPen(tick);
  const int L = B.Left, T = B.Top, Rt = B.Right, Bt = B.Bottom;
  // A short stroke down and a long one up, each drawn twice for thickness. With the square at
  // 2,5,13,17 the first goes from 4,11 to 6,14 and the third from 6,14 to 12,6.
  c.MoveTo(L + 2, T + 6), c.LineTo(L + 4, Bt - 3);
  c.MoveTo(L + 3, T + 6), c.LineTo(L + 4, Bt - 4);
  c.MoveTo(L + 4, Bt - 3), c.LineTo(Rt - 1, T + 1);
  c.MoveTo(L + 4, Bt - 2), c.LineTo(Rt - 2, T + 2);
}

void TControlSubClass::PaintRadio(GdiCanvas& c, const TRect& R) {
  const TXPWorkingColors& w = menu_->WorkingColors();
  auto* radio = static_cast<QRadioButton*>(control_);
  TColor fill = hot_ ? w.SelectFill : ColorToRGB(clWindow);
  const TColor border = hot_ ? w.SelectBorder : ColorToRGB(clBtnShadow);
  if (focused_) fill = w.SelectFill;
  const TRect inner{R.Left, R.Top + 4, R.Right, R.Bottom - 4};
  // For a control 22 high, inner is 4 to 18 and top is 4 + (14 - 15) / 2 = 4, as the division
  // drops the half. The circle then fills 2,6,12,17 and the dot 4,8,10,15.
  const int h = kThumb - 1, top = inner.Top + (inner.Height() - h) / 2;
  TRect B = RightToLeft(radio) ? TRect{R.Right - 14, top, R.Right, top + h}
                               : TRect{R.Left, top, R.Left + 14, top + h};
  c.FillRect(B, ColourOf(radio));
  B = B.Inset(2);
  c.SetBrush(fill);
  c.SetPen(border);
  c.Ellipse(B);
  if (!radio->isChecked()) return;
  const TColor dot = radio->isEnabled() ? ColorToRGB(clHighlight) : w.DisabledText;
  // Pen and brush match, so the dot has no visible outline.
  c.SetBrush(dot);
  c.SetPen(dot);
  c.Ellipse(B.Inset(2));
}

void TControlSubClass::PaintButton(GdiCanvas& c, const TRect& R, bool withGlyph) {
  const TXPWorkingColors& w = menu_->WorkingColors();
  auto* button = static_cast<QPushButton*>(control_);
  TColor face = w.IconColumn, border = ColorToRGB(clBtnShadow);
  if (hot_ || spaceDown_) {
    face = NewColor(nullptr, clBtnFace, 60);
    border = NewColor(nullptr, w.SelectBorder, 60);
  }
  if (focused_ && !hot_) border = NewColor(nullptr, w.SelectBorder, 60);
  // The rounded face leaves the corners uncovered, and the button's own square drawing would show
  // there without this fill.
  c.FillRect(R, ParentColour(button));
  c.SetBrush(face);
  c.SetPen(NewColor(nullptr, border, 30));
  c.RoundRect(R, 4, 4);
  if (button->isEnabled()) {
    c.SetPen(GetShadeColor(nullptr, border, 50));
    // A pressed button is shaded along the top and left, a raised one along the bottom and right.
    // A mouse press counts while the button is also hot; the space bar needs no pointer.
    if ((mouseDown_ && hot_) || spaceDown_)
      c.Polyline({{R.Left, R.Bottom - 2}, {R.Left, R.Top + 1}, {R.Left + 1, R.Top}, {R.Right - 1, R.Top}});
    else
      c.Polyline({{R.Right - 1, R.Top + 1},
                  {R.Right - 1, R.Bottom - 2},
                  {R.Right - 2, R.Bottom - 1},
                  {R.Left, R.Bottom - 1}});
  }
  c.SetBrush(face);
  if (withGlyph) {
    PaintGlyphAndCaption(c, R, false, false);
    return;
  }
  const bool rtl = RightToLeft(button);
  // The mnemonic mark takes no room when drawn, so it is left out of the width. With a 100-pixel
  // face and a 40-pixel caption the text starts at 30.
  const int tw = c.TextWidth(QString(button->text()).remove('&'));
  const TRect TR{R.Left + (R.Width() - tw) / 2, R.Top, R.Right, R.Bottom};
  menu_->DrawTheText(button, button->text(), QString(), c, TR, false, button->isEnabled(),
                     button->isDefault(), false, rtl, button->font(), TextColour(button),
                     rtl ? DT_RTLREADING : 0);
}

// The glyph (first cell of the icon) and the caption of a bitmap or speed
// button, placed by the button's layout.
void TControlSubClass::PaintGlyphAndCaption(GdiCanvas& c, const TRect& R, bool speedButton, bool checked) {
  auto* button = static_cast<QAbstractButton*>(control_);
  const bool rtl = RightToLeft(button);
  const QString caption = button->text();
  const QString plain = QString(caption).remove('&');
  GlyphLayout layout = blGlyphLeft;
  bool showGlyph = !button->icon().isNull(), showText = !caption.isEmpty();
  // A push button fails this cast and keeps its glyph on the left, with whatever icon and caption
  // it has.
  if (auto* tool = qobject_cast<QToolButton*>(button)) {
    const Qt::ToolButtonStyle s = tool->toolButtonStyle();
    showText = showText && s != Qt::ToolButtonIconOnly;
    showGlyph = showGlyph && s != Qt::ToolButtonTextOnly;
    if (s == Qt::ToolButtonTextUnderIcon) layout = blGlyphTop;
  }
  // Right-to-left layout swaps the sides for speed buttons alone; a glyph above its caption needs
  // no swap.
  if (speedButton && rtl && layout == blGlyphLeft) layout = blGlyphRight;
  // The image can come out smaller than iconSize, so the placement below uses the image's own
  // size.
  const QImage B =
      showGlyph ? button->icon()
                      .pixmap(button->iconSize(), button->isEnabled() ? QIcon::Normal : QIcon::Disabled)
                      .toImage()
                : QImage();
  const int TW = showText ? c.TextWidth(plain) : 0, TH = showText ? c.TextHeight(plain) : 0;
  const int S = B.isNull() || !showText ? 0 : 4;
  const GlyphPlace place =
      PlaceGlyph(layout, R.Width(), R.Height(), B.width(), B.height(), TW, TH, S, speedButton);
  if (!B.isNull())
    menu_->DrawIcon(button, c, B, place.glyph, hot_, focused_, button->isEnabled(), checked, false, rtl);
  if (!showText) return;
  // speedButton has to be tested first: a tool button is not a QPushButton, and the cast would be
  // invalid for it.
  const bool isDefault = !speedButton && static_cast<QPushButton*>(button)->isDefault();
  menu_->DrawTheText(button, caption, QString(), c, place.text, false, button->isEnabled(), isDefault, false,
                     rtl, button->font(), TextColour(button), rtl ? DT_RTLREADING : 0);
}

// A speed button does not paint itself before this call, so whatever is to be seen of it must be
// drawn here.
void TControlSubClass::PaintSpeedButton(GdiCanvas& c, const TRect& R) {
  const TXPWorkingColors& w = menu_->WorkingColors();
  auto* button = static_cast<QToolButton*>(control_);
  const bool down = button->isCheckable() && button->isChecked();
  const bool flat = button->autoRaise(), transparent = !button->autoFillBackground();
  TColor face = hot_ ? w.SelectFill : w.IconColumn;
  TColor border = hot_ ? w.SelectBorder : ColorToRGB(clBtnShadow);
  if (down) {
    face = hot_ ? w.CheckedSelected : w.Checked;
    border = w.SelectBorder;
  }
  // Comes after the hot and checked cases so that a disabled button keeps the plain border even
  // when checked.
  if (!button->isEnabled()) border = ColorToRGB(clBtnShadow);
  if ((down || hot_) && transparent) {
    // The background shows through, tinted.
    QPainter& p = c.Painter();
    p.save();
    // The tint is combined with the background bit by bit: a channel of F0 under a tint of CC
    // becomes C0, and white takes the tint as it is. Restoring the painter afterwards keeps this
    // mode away from the drawing that follows.
    p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    p.fillRect(R.ToQRect(), ColorToQColor(NewColor(nullptr, w.SelectFill, c.Depth() > 16 ? 20 : 40)));
    p.restore();
  }
  // A flat, opaque button at rest gets an outline in its face colour, which makes the outline
  // disappear.
  c.SetPen(flat && !transparent && !down && !hot_ ? face : NewColor(nullptr, border, 30));
  // A filled rectangle would cover the background and the tint just laid over it.
  if (transparent)
    c.ClearBrush();
  else
    c.SetBrush(face);
  if (!(flat && transparent && !hot_ && !down)) c.Rectangle(R);
  if (button->isEnabled() && !flat) {
    c.SetPen(GetShadeColor(nullptr, border, 50));
    if (mouseDown_ || down)
      c.Polyline({{R.Left, R.Bottom - 1}, {R.Left, R.Top}, {R.Right, R.Top}});
    else
      c.Polyline({{R.Right - 1, R.Top}, {R.Right - 1, R.Bottom - 1}, {R.Left, R.Bottom - 1}});
  }
  c.SetBrush(face);
  PaintGlyphAndCaption(c, R, true, down || mouseDown_);
}

void TControlSubClass::PaintPanel(GdiCanvas& c, const TRect& R) {
  auto* frame = qobject_cast<QFrame*>(control_);
  if (!frame) return;  // the button panel has no bevel
  const QFrame::Shape shape = frame->frameShape();
  // These shapes have no bevel around the control to replace.
  if (shape == QFrame::NoFrame || shape == QFrame::HLine || shape == QFrame::VLine) return;
  if (frame->frameShadow() == QFrame::Plain) return;
  const TColor colour = ColourOf(frame);
  const TColor shade = GetShadeColor(nullptr, colour, 60), light = NewColor(nullptr, colour, 60);
  TRect outer = R;
  // Sunken and raised differ just in which side gets the shade and which the light.
  if (frame->frameShadow() == QFrame::Sunken)
    c.Frame3D(outer, shade, light, frame->lineWidth());
  else
    c.Frame3D(outer, light, shade, frame->lineWidth());
}

void TControlSubClass::PaintGroupBox(GdiCanvas& c, const TRect& R) {
  auto* box = static_cast<QGroupBox*>(control_);
  const TColor colour = ColourOf(box), parent = ParentColour(box);
  const TColor shade = GetShadeColor(nullptr, colour, 60), light = NewColor(nullptr, colour, 60);
  const bool ctl3D = !box->isFlat();
  const bool rtl = RightToLeft(box);
  // A space still has a text height, so the frame of an untitled box keeps its top edge half a
  // line down.
  const QString caption = box->title().isEmpty() ? QString(" ") : box->title();
  const int TH = c.TextHeight(caption), TW = c.TextWidth(QString(caption).remove('&'));
  // The style's own frame and title go; the children paint over this anyway.
  c.FillRect(R, colour);
  // With a text height of 16 and R.Top at 0, the frame's top edge lands on row 7. The next fill
  // covers rows 0 to 9 in the parent's colour, leaving the sides and bottom, and the last lines
  // redraw the top edge on row 9.
  TRect frame{R.Left, R.Top + TH / 2 - 1, R.Right, R.Bottom};
  c.Frame3D(frame, ctl3D ? light : shade, shade, 1);
  c.FillRect({R.Left, R.Top, R.Right, R.Top + TH / 2 + 2}, parent);
  const TRect CR = rtl ? TRect{R.Right - 9 - TW, R.Top, R.Right - 9, R.Top + TH}
                       : TRect{R.Left + 9, R.Top, R.Left + 9 + TW, R.Top + TH};
  // Gives the caption's lower part the box's own colour, rows 9 to 17 in that example, while its
  // upper part stands on the parent's.
  c.FillRect({CR.Left, R.Top + TH / 2 + 1, CR.Right, R.Top + 2 * (TH / 2) + 2}, colour);
  c.SetPen(colour);
  c.MoveTo(R.Right - 2, R.Top + TH / 2 + 1), c.LineTo(R.Right - 2, CR.Bottom);
  c.SetTextColor(box->isEnabled() ? TextColour(box) : menu_->WorkingColors().DisabledText);
  c.DrawText(caption, CR, rtl ? DT_RTLREADING : 0);
  c.SetPen(ctl3D ? light : shade);
  const int y = R.Top + TH / 2 + 1;
  // The top edge is drawn in two pieces that stop at the caption, so no line runs through the
  // text.
  c.MoveTo(R.Left, y), c.LineTo(CR.Left, y);
  c.MoveTo(CR.Right, y), c.LineTo(R.Right - 1, y);
}
