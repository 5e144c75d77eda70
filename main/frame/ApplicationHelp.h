#pragma once
// The application's help requests: a context asked for by a form (F1 on a
// widget whose window or an ancestor carries a non-zero "HelpContext"
// property) goes to the one installed handler, which the help hook replaces.
#include <cstdint>
#include <functional>

// Returns whether the request was handled; callHelp true asks the
// application's own help to go on (there is none on this platform).
using THelpEvent = std::function<bool(uint16_t command, int32_t data, bool& callHelp)>;

struct TApplicationHelp {
  THelpEvent OnHelp;
  // HELP_CONTEXT with the context through OnHelp; false without a handler.
  bool HelpContext(int32_t context);
  bool HelpCommand(uint16_t command, int32_t data);
};
extern TApplicationHelp ApplicationHelp;

// Makes F1 ask for the help context of the focused widget (or its nearest
// ancestor with one). Installed once on the application.
void InstallHelpKey();
