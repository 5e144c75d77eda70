#pragma once
// The decisions of the help hook and the help viewer calls: which command a
// help request is, what the hook does with it, what a viewer call results in,
// and the texts of the errors it can report.
#include <cstdint>
#include <string>

// How the viewer is reached.
enum THostType { htHHAPI = 0, htKeyHHexe = 1, htHHexe = 2 };

// Help commands the application passes to its help handler.
inline constexpr uint16_t HELP_CONTEXT = 1;
inline constexpr uint16_t HELP_CONTEXTPOPUP = 8;
inline constexpr uint16_t HELP_SETPOPUP_POS = 13;
// Viewer commands.
inline constexpr int HH_DISPLAY_TOPIC = 0;
inline constexpr int HH_HELP_CONTEXT = 15;
inline constexpr int HH_CLOSE_ALL = 18;
inline constexpr int HH_INITIALIZE = 28;
inline constexpr int HH_UNINITIALIZE = 29;

// Result codes of the display routines.
enum THHResult { hhDone = 0, hhNotInstalled = 1, hhNoKeyHH = 2, hhNoHH = 3 };

// "1 (HELP_CONTEXT)": the command's number and its name ("??" when unknown).
std::string HelpCommandText(uint16_t command);

// What the hook does with a request.
enum class THookAction { ShowContext, ShowPopup, SetPopupPos, PassOn };
THookAction HookActionFor(uint16_t command);
// The popup position packed in a request's data: x low, y high, both signed 16-bit.
void UnpackPopupPos(uint32_t data, int32_t& x, int32_t& y);

// The message of a result code; empty for 0.
std::string HHErrorText(int result);

// A viewer program's call for a path and, with a context, its number.
struct TViewerCall {
  int Result = hhDone;
  bool UseApi = false;  // call the control itself
  std::string Program;  // else start this program of the Windows folder
  std::string Params;
};
// installed: the control is present; programExists: the viewer program of
// the host type lies in the Windows folder. context < 0: show the path's topic.
TViewerCall PlanViewerCall(bool installed, THostType host, const std::string& path, int32_t context,
                           const std::string& winDir, bool programExists);

// "[Error:n] text" for a system error number.
std::string GetLastErrorText(uint32_t error);
// The system error number of a POSIX errno where one fits, else 0.
uint32_t SystemErrorOfErrno(int err);
// GetLastErrorText of the errno's system error number; an errno without one
// keeps its own number and reads "General Failure".
std::string ErrnoErrorText(int err);
