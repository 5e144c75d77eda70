/*
 * Turns the application-wide focus signal into one page's activation, which fires when focus
 * crosses into the page or its descendants.
 */
#include "widgets/dock/PageActivation.h"

#include <QApplication>
#include <QWidget>

void OnPageActivation(QWidget& page, std::function<void()> onActivate) {
  const auto inside = [&page](const QWidget* w) {
    return w != nullptr && (w == &page || page.isAncestorOf(w));
  };
  // With page as context, Qt drops the connection when page dies, so the captured reference stays
  // valid.
  QObject::connect(qApp, &QApplication::focusChanged, &page,
                   [inside, onActivate = std::move(onActivate)](QWidget* old, QWidget* now) {
                     if (inside(now) && !inside(old)) onActivate();
                   });
}
