/*
 * Turns a plain F1 press into a help request: an application-wide event filter climbs from the
 * widget that got the key to the nearest positive "HelpContext", and that number goes through
 * HelpContext and HelpCommand to OnHelp.
 */
#include "frame/ApplicationHelp.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "frame/core/HelpRules.h"

TApplicationHelp ApplicationHelp;

namespace {

class HelpKeyFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1 ||
        static_cast<QKeyEvent*>(event)->modifiers() != Qt::NoModifier)
      return QObject::eventFilter(watched, event);
    // The key reaches the focused widget first; the context is that of the
    // nearest widget on its way up that has one.
    auto* widget = qobject_cast<QWidget*>(watched);
    // A watched object that is no widget casts to null, so the loop is skipped and the key goes
    // on.
    for (QWidget* w = widget; w != nullptr; w = w->parentWidget())
      if (const int context = w->property("HelpContext").toInt(); context > 0) {
        ApplicationHelp.HelpContext(context);
        // The key is consumed even when no handler took the request.
        return true;
      }
    return false;
  }
};

}  // namespace

bool TApplicationHelp::HelpCommand(uint16_t command, int32_t data) {
  if (!OnHelp) return false;
  bool callHelp = true;
  return OnHelp(command, data, callHelp);
}

bool TApplicationHelp::HelpContext(int32_t context) { return HelpCommand(HELP_CONTEXT, context); }

void InstallHelpKey() {
  static HelpKeyFilter* filter = nullptr;
  // Before the application object exists filter stays null, so a later call can still install it.
  if (filter != nullptr || QCoreApplication::instance() == nullptr) return;
  filter = new HelpKeyFilter(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(filter);
}
