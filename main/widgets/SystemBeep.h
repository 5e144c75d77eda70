#pragma once
// The system's beep, given through one place so that tests can hear it.
#include <functional>

using TBeepHook = std::function<void()>;

// Beeps, or calls the hook installed instead.
void SystemBeep();
// Installs hook (an empty one beeps again); returns the previous one.
TBeepHook SetBeepHook(TBeepHook hook);
