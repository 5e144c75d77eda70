/*
 * Keeps the replaceable beep in a function-local static, so it exists before its first use.
 */
#include "widgets/SystemBeep.h"

#include <QApplication>
#include <utility>

namespace {

TBeepHook& Hook() {
  static TBeepHook hook;
  return hook;
}

}  // namespace

void SystemBeep() {
  if (Hook())
    Hook()();
  else
    QApplication::beep();
}

TBeepHook SetBeepHook(TBeepHook hook) { return std::exchange(Hook(), std::move(hook)); }
