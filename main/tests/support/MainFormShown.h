#pragma once
// For tests that start the program through WinMain: work runs once the main
// form shows, which is after the splash has gone and every start-up form,
// the OEM look included, is in place. The wait ends with the test.
#include <QTimer>
#include <functional>

#include "frame/TQuillon.h"
#include "testing/TestScope.h"

namespace main_form_test {

inline void WhenMainFormShows(std::function<void()> work) {
  auto* poll = new QTimer(quillon_test::TestScope());
  QObject::connect(poll, &QTimer::timeout, [poll, work = std::move(work)] {
    if (Quillon == nullptr || !Quillon->isVisible()) return;
    poll->stop();
    poll->deleteLater();
    work();
  });
  poll->start(1);
}

}  // namespace main_form_test
