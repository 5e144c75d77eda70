#include "editor/dialogs/TypedKey.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// How long a dialog shown may wait for its activation before what was typed
// for it goes in anyway: a window manager activates it within a few rounds.
constexpr int kActivationWaitMs = 500;

}  // namespace

// Under X the keys typed while the dialog is shown but not yet focused by the
// window manager come for the window the dialog blocks, which Qt drops before
// any filter of ours sees them. Taken here as they come from X, they are sent
// back to the dialog's window once it has the keyboard, where X turns them
// into text as it did the first time; keys that reach the dialog before the
// last of them is back are sent after them, so the order stays. Other window
// systems hold nothing.
class TTypedAhead::THeldWindowKeys : public QAbstractNativeEventFilter {
 public:
  // Holds the keys for from and, until they are sent, for to; null without X.
  static std::unique_ptr<THeldWindowKeys> Make(QWidget& from, QWidget& to) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) return nullptr;
    return std::unique_ptr<THeldWindowKeys>(
        new THeldWindowKeys(*x11->connection(), xcb_window_t(from.winId()), xcb_window_t(to.winId())));
  }
  ~THeldWindowKeys() override { qApp->removeNativeEventFilter(this); }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const uint8_t kind = event->response_type & 0x7F;
    if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
    const auto* key = static_cast<const xcb_key_press_event_t*>(message);
    if (!sent_) {
      if (key->event != from_ && key->event != to_) return false;
      held_.push_back(*key);
      return true;
    }
    if (key->event != to_ || pending_ == 0) return false;
    // One of ours back (sent events carry the high bit), or one typed since, sent after them.
    if (event->response_type & 0x80) {
      --pending_;
      return false;
    }
    Send(*key);
    xcb_flush(&connection_);
    return true;
  }
  // What was held, sent to the dialog's window, in order.
  void Send() {
    sent_ = true;
    for (const xcb_key_press_event_t& key : held_) Send(key);
    held_.clear();
    xcb_flush(&connection_);
  }

 private:
  THeldWindowKeys(xcb_connection_t& connection, xcb_window_t from, xcb_window_t to)
      : connection_(connection), from_(from), to_(to) {
    qApp->installNativeEventFilter(this);
  }
  void Send(xcb_key_press_event_t key) {
    key.event = to_;
    key.child = XCB_NONE;
    xcb_send_event(&connection_, 0, to_, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&key));
    ++pending_;
  }

  xcb_connection_t& connection_;
  const xcb_window_t from_, to_;
  bool sent_ = false;  // the held keys went to the dialog
  int pending_ = 0;    // sent, not back yet
  std::vector<xcb_key_press_event_t> held_;
};

void PostTypedKey(QWidget* field, const QString& typed) {
  if (field == nullptr || typed.isEmpty()) return;
  const int key = int(typed[0].toUpper().unicode());
  QApplication::postEvent(field, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, typed));
}

TTypedAhead::TTypedAhead(QWidget* field, const QString& typed) : field_(field) {
  if (field == nullptr) {
    taking_ = false;
    return;
  }
  QWidget* active = QApplication::activeWindow();
  if (active != nullptr && active != field->window()) source_ = active;
  qApp->installEventFilter(this);
  if (source_ != nullptr) {
    windowKeys_ = THeldWindowKeys::Make(*source_, *field->window());
    // The input that came in while the opening key was handled, delivered
    // now, while no dialog blocks its window yet; whatever else it holds
    // (a click elsewhere) is dropped, as the dialog would drop it.
    flushing_ = true;
    QCoreApplication::processEvents();
    flushing_ = false;
  }
  PostTypedKey(field, typed);
}

TTypedAhead::~TTypedAhead() { qApp->removeEventFilter(this); }

bool TTypedAhead::ToSource(QObject* watched) const {
  if (source_ == nullptr) return false;
  if (watched->isWidgetType()) return static_cast<QWidget*>(watched)->window() == source_;
  return watched == source_->windowHandle();
}

void TTypedAhead::Deliver() {
  QWidget* dialog = field_ != nullptr ? field_->window() : nullptr;
  for (const TKey& key : taken_) {
    // A key that closed the dialog (Enter) ends what it takes.
    if (dialog == nullptr || !dialog->isVisible()) break;
    // To the control the dialog has focused by now (a Tab typed on moved it).
    QWidget* target = dialog->focusWidget() != nullptr ? dialog->focusWidget() : field_.data();
    QKeyEvent press(QEvent::KeyPress, key.key, key.modifiers, key.text);
    QCoreApplication::sendEvent(target, &press);
  }
  taken_.clear();
  if (windowKeys_ != nullptr && dialog != nullptr && dialog->isVisible()) windowKeys_->Send();
}

bool TTypedAhead::eventFilter(QObject* watched, QEvent* event) {
  if (!taking_) return false;
  const QWidget* dialog = field_ != nullptr ? field_->window() : nullptr;
  bool toDialog = false;
  if (watched->isWidgetType())
    toDialog = static_cast<QWidget*>(watched)->window() == dialog;
  else if (dialog != nullptr)
    toDialog = watched == dialog->windowHandle();
  switch (event->type()) {
    case QEvent::Show:
      if (watched == dialog)
        QTimer::singleShot(kActivationWaitMs, this, [this] {
          if (!taking_) return;
          taking_ = false;
          Deliver();
        });
      return false;
    case QEvent::WindowActivate:
      // From here the keys go to the dialog itself; those taken go first,
      // once its activation (the focus it gives) is through.
      if (watched == dialog) {
        taking_ = false;
        QMetaObject::invokeMethod(this, &TTypedAhead::Deliver, Qt::QueuedConnection);
      }
      return false;
    case QEvent::ShortcutOverride:
      if (!ToSource(watched)) return false;
      // No shortcut of that window may take a key meant for the dialog.
      event->accept();
      return true;
    case QEvent::KeyPress:
      if (ToSource(watched)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        taken_.push_back({key->key(), key->modifiers(), key->text()});
        return true;
      }
      break;
    case QEvent::InputMethod:
      if (ToSource(watched)) {
        const QString committed = static_cast<QInputMethodEvent*>(event)->commitString();
        if (!committed.isEmpty()) taken_.push_back({0, Qt::NoModifier, committed});
        return true;
      }
      break;
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
      if (ToSource(watched)) return true;
      break;
    default:
      return false;
  }
  // Other input, while the waiting input is taken, goes nowhere but the dialog.
  return flushing_ && !toDialog;
}
