#include "xpmenu/ControlSubClass.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTextEdit>

#include "xpmenu/GdiCanvas.h"
#include "xpmenu/XPKinds.h"

namespace {

constexpr char kSubClass[] = "XPSubClass";

bool IsEditKind(TXPControl kind) { return kind == xcEdit || kind == xcMaskEdit || kind == xcMemo; }

// A frame drawn in three dimensions (the class library's Ctl3D).
bool Is3DFrame(const QFrame* f) {
  return f->frameShape() != QFrame::NoFrame && f->frameShape() != QFrame::Box &&
         f->frameShadow() != QFrame::Plain;
}

}  // namespace

TControlSubClass* TControlSubClass::Of(const QWidget* control) {
  return dynamic_cast<TControlSubClass*>(control->property(kSubClass).value<QPointer<QObject>>().data());
}

TControlSubClass* TControlSubClass::Attach(QWidget* control, TXPMenu* menu) {
  if (TControlSubClass* existing = Of(control)) return existing;
  const std::optional<TXPControl> kind = ControlKind(control);
  if (!kind) return nullptr;
  return new TControlSubClass(control, menu, *kind);
}

TControlSubClass::TControlSubClass(QWidget* control, TXPMenu* menu, TXPControl kind)
    : QObject(control), control_(control), menu_(menu), kind_(kind) {
  control->setProperty(kSubClass, QVariant::fromValue(QPointer<QObject>(this)));
  control->installEventFilter(this);
  // An edit loses its three-dimensional frame: the flat border replaces it.
  if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    previousCtl3D_ = previousSingle_ = edit->hasFrame();
    edit->setFrame(false);
  } else if (auto* frame = qobject_cast<QFrame*>(control); frame && IsEditKind(kind)) {
    previousCtl3D_ = Is3DFrame(frame);
    previousSingle_ = frame->frameShape() != QFrame::NoFrame;
    previousShape_ = frame->frameStyle();
    if (previousCtl3D_) frame->setFrameStyle(QFrame::Box | QFrame::Plain);
  } else if (frame && kind == xcRichEdit) {
    previousSingle_ = frame->frameShape() != QFrame::NoFrame;
    previousShape_ = frame->frameStyle();
    previousMargins_ = frame->contentsMargins();
    if (previousSingle_) {
      // No border of its own, room for the flat one.
      frame->setFrameStyle(QFrame::NoFrame);
      const QMargins m = previousMargins_;
      frame->setContentsMargins(std::max(m.left(), 2), std::max(m.top(), 2), std::max(m.right(), 2),
                                std::max(m.bottom(), 2));
    }
  }
  // A button whose check state changes is no longer hot (the check message).
  if (auto* button = qobject_cast<QAbstractButton*>(control))
    connect(button, &QAbstractButton::toggled, this, [this] { CheckChanged(); });
  control->update();
}

void TControlSubClass::CheckChanged() {
  if (!menu_ || !menu_->Active()) return Detach();
  hot_ = false;
  Paint();
}

// Gives the control back as it was and ends the subclass.
void TControlSubClass::Detach() {
  control_->removeEventFilter(this);
  disconnect(control_, nullptr, this, nullptr);
  control_->setProperty(kSubClass, QVariant());
  if (auto* edit = qobject_cast<QLineEdit*>(control_)) {
    edit->setFrame(previousCtl3D_);
  } else if (auto* frame = qobject_cast<QFrame*>(control_);
             frame && (IsEditKind(kind_) || kind_ == xcRichEdit)) {
    frame->setFrameStyle(previousShape_);
    if (kind_ == xcRichEdit) frame->setContentsMargins(previousMargins_);
  }
  control_->update();
  deleteLater();
}

// "paint": the control is repainted (its paint event paints it flat). Panels
// and group boxes are left as they are until they paint anyway.
void TControlSubClass::Paint() {
  if (kind_ != xcPanel && kind_ != xcGroupBox) control_->update();
}

bool TControlSubClass::eventFilter(QObject* watched, QEvent* event) {
  if (watched != control_) return false;
  return ControlSubClass(event);
}

bool TControlSubClass::ControlSubClass(QEvent* event) {
  const bool graphic = kind_ == xcSpeedButton;
  if (!menu_ || !menu_->Active()) {
    Detach();
    return false;  // the control handles the event as its own
  }
  switch (event->type()) {
    case QEvent::Paint:
      // The control paints itself first (a graphic control not at all).
      if (!graphic) static_cast<QObject*>(control_)->event(event);
      {
        QPainter painter(control_);
        PaintControlXP(painter);
      }
      return true;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
      // A graphic control never has the focus: a tool button taking it isn't hot.
      if (!graphic) {
        hot_ = event->type() == QEvent::FocusIn;
        Paint();
      }
      break;
    case QEvent::KeyPress:
      if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        spaceDown_ = true;
        if (!spaceRepeat_) Paint();
        spaceRepeat_ = true;
      }
      break;
    case QEvent::KeyRelease: {
      auto* key = static_cast<QKeyEvent*>(event);
      // The window system's key repeat sends releases too: only the last counts.
      if (key->key() == Qt::Key_Space && !key->isAutoRepeat()) {
        spaceDown_ = false;
        spaceRepeat_ = false;
        Paint();
      }
      break;
    }
    case QEvent::MouseButtonPress:
      if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        mouseDown_ = true;
        Paint();
      }
      break;
    case QEvent::MouseButtonRelease:
      if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        mouseDown_ = false;
        Paint();
      }
      break;
    case QEvent::MouseButtonDblClick: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (e->button() == Qt::LeftButton &&
          (kind_ == xcButton || kind_ == xcBitBtn || kind_ == xcSpeedButton || kind_ == xcCheckBox)) {
        // A double click is a second press.
        QMouseEvent press(QEvent::MouseButtonPress, e->position(), e->scenePosition(), e->globalPosition(),
                          e->button(), e->buttons(), e->modifiers());
        QApplication::sendEvent(control_, &press);
        return true;
      }
      break;
    }
    case QEvent::Enter:
    case QEvent::Leave:
      if (control_->isEnabled()) {
        hot_ = event->type() == QEvent::Enter;
        Paint();
      }
      break;
    case QEvent::EnabledChange:
    case QEvent::PaletteChange:
      Paint();
      break;
    default:
      break;
  }
  return false;
}

void TControlSubClass::PaintControlXP(QPainter& painter) {
  focused_ = kind_ != xcSpeedButton && control_->hasFocus();
  menu_->SetGlobalColor(painter.device());
  GdiCanvas c(painter);
  c.SetFont(control_->font());
  const TRect R = TRect::Of(control_->rect());
  switch (kind_) {
    case xcCombo:
      PaintCombo(c, R);
      break;
    case xcRichEdit:
      PaintRichEdit(c, R);
      break;
    case xcEdit:
    case xcMaskEdit:
    case xcMemo:
      PaintEdit(c, R);
      break;
    case xcCheckBox:
      PaintCheckBox(c, R);
      break;
    case xcRadioButton:
      PaintRadio(c, R);
      break;
    case xcBitBtn:
      PaintButton(c, R, true);
      break;
    case xcButton:
      PaintButton(c, R, false);
      break;
    case xcSpeedButton:
      PaintSpeedButton(c, R);
      break;
    case xcPanel:
      PaintPanel(c, R);
      break;
    case xcGroupBox:
      PaintGroupBox(c, R);
      break;
    default:
      break;
  }
}
