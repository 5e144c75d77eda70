#include "editor/dialogs/TypedKey.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "widgets/NestedPump.h"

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
    Send(*key, to_);
    xcb_flush(&connection_);
    return true;
  }
  // What was held, sent to the dialog's window, in order.
  void Send() {
    sent_ = true;
    for (const xcb_key_press_event_t& key : held_) Send(key, to_);
    held_.clear();
    xcb_flush(&connection_);
  }
  // What was held, sent back to the window typed into, in order: the dialog
  // closed before it.
  void SendBack() {
    sent_ = true;
    for (const xcb_key_press_event_t& key : held_) Send(key, from_);
    held_.clear();
    xcb_flush(&connection_);
  }

 private:
  THeldWindowKeys(xcb_connection_t& connection, xcb_window_t from, xcb_window_t to)
      : connection_(connection), from_(from), to_(to) {
    qApp->installNativeEventFilter(this);
  }
  void Send(xcb_key_press_event_t key, xcb_window_t window) {
    key.event = window;
    key.child = XCB_NONE;
    xcb_send_event(&connection_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&key));
    if (window == to_) ++pending_;
  }

  xcb_connection_t& connection_;
  const xcb_window_t from_, to_;
  bool sent_ = false;  // the held keys went to the dialog
  int pending_ = 0;    // sent, not back yet
  std::vector<xcb_key_press_event_t> held_;
};

// The keys typed after the one that closed the dialog belong to the window
// typed into, but only once the command that opened the dialog is done with
// it (the element placed, the entry taken): sent sooner they would act on
// what the command is still changing. Made where the command runs, its
// deletion is deferred; Qt runs that only when control is back in the loop
// that ran the command (not in a nested one: another dialog's, a link
// wait's), and that is when the keys are posted.
class TTypedAhead::TKeysAfterCommand : public QObject {
 public:
  explicit TKeysAfterCommand(QWidget* source) : source_(source) { deleteLater(); }
  ~TKeysAfterCommand() override {
    if (windowKeys_ != nullptr) windowKeys_->SendBack();
    if (source_ == nullptr || keys_.empty()) return;
    // To the control that has the focus there now (the command may have moved it).
    QWidget* focus = QApplication::focusWidget();
    QWidget* target = focus != nullptr && focus->window() == source_ ? focus : source_->focusWidget();
    if (target == nullptr) target = source_;
    for (const TKey& key : keys_)
      QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key.key, key.modifiers, key.text));
  }
  void Take(std::vector<TKey>::const_iterator first, std::vector<TKey>::const_iterator last) {
    keys_.insert(keys_.end(), first, last);
  }
  void TakeWindowKeys(std::unique_ptr<THeldWindowKeys> keys) { windowKeys_ = std::move(keys); }

 private:
  QPointer<QWidget> source_;
  std::vector<TKey> keys_;
  std::unique_ptr<THeldWindowKeys> windowKeys_;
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
    after_ = new TKeysAfterCommand(source_);
    windowKeys_ = THeldWindowKeys::Make(*source_, *field->window());
    // The input that came in while the opening key was handled, delivered
    // now, while no dialog blocks its window yet; whatever else it holds
    // (a click elsewhere) is dropped, as the dialog would drop it.
    flushing_ = true;
    {
      const NestedPump pump;
      QCoreApplication::processEvents();
    }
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

bool TTypedAhead::ToOtherBox(QObject* watched) const {
  QWidget* box = QApplication::activeModalWidget();
  if (box == nullptr || box == source_ || (field_ != nullptr && box == field_->window())) return false;
  if (watched->isWidgetType()) return static_cast<QWidget*>(watched)->window() == box;
  return watched == box->windowHandle();
}

void TTypedAhead::Deliver() {
  QWidget* dialog = field_ != nullptr ? field_->window() : nullptr;
  const bool wasOpen = dialog != nullptr && dialog->isVisible();
  auto key = taken_.cbegin();
  for (; key != taken_.cend(); ++key) {
    // A key that closed the dialog (Enter) ends what it takes.
    if (dialog == nullptr || !dialog->isVisible()) break;
    // To the control the dialog has focused by now (a Tab typed on moved it).
    QWidget* target = dialog->focusWidget() != nullptr ? dialog->focusWidget() : field_.data();
    QKeyEvent press(QEvent::KeyPress, key->key, key->modifiers, key->text);
    QCoreApplication::sendEvent(target, &press);
  }
  const bool open = dialog != nullptr && dialog->isVisible();
  if (wasOpen && !open && after_ != nullptr) {
    // A key typed closed it: what follows goes back to where it was typed.
    after_->Take(key, taken_.cend());
    if (windowKeys_ != nullptr) after_->TakeWindowKeys(std::move(windowKeys_));
  }
  taken_.clear();
  if (windowKeys_ != nullptr && open) windowKeys_->Send();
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
  // Other input, while the waiting input is taken, goes nowhere but the
  // dialog, or a box that came up meanwhile and waits for an answer.
  return flushing_ && !toDialog && !ToOtherBox(watched);
}
