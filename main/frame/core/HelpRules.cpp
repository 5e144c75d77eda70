/*
 * Decides what a help request or viewer call amounts to and words the outcome, using fixed tables
 * and switches. Nothing is started or displayed: the caller gets an action, a planned call or a
 * text and carries it out. The command, result and error texts share one lookup, which falls back
 * to a default wording for numbers outside its table.
 */
#include "frame/core/HelpRules.h"

#include <cerrno>

namespace {

struct Named {
  uint32_t number;
  const char* text;
};

// clang-format off
constexpr Named kCommands[] = {
  {1, "HELP_CONTEXT"},      {2, "HELP_QUIT"},          {3, "HELP_INDEX or HELP_CONTENTS"},
  {4, "HELP_HELPONHELP"},   {5, "HELP_SETINDEX or HELP_SETCONTENTS"},
  {8, "HELP_CONTEXTPOPUP"}, {9, "HELP_FORCEFILE"},     {10, "HELP_CONTEXTMENU"},
  {11, "HELP_FINDER"},      {12, "HELP_WM_HELP"},      {13, "HELP_SETPOPUP_POS"},
  {257, "HELP_KEY"},        {258, "HELP_COMMAND"},     {261, "HELP_PARTIALKEY"},
  {513, "HELP_MULTIKEY"},   {515, "HELP_SETWINPOS"},
};

constexpr Named kResults[] = {
  {hhNotInstalled, "MS Html Help is not installed on this PC."},
  {hhNoKeyHH,      "System file KeyHH.EXE was not found in the Windows folder."},
  {hhNoHH,         "System file HH.EXE was not found in the Windows folder."},
};

// Several numbers may share one text, so a number can't be recovered from its text.
constexpr Named kErrors[] = {
  {2, "File Not Found"},              {3, "Path Not Found"},
  {5, "Access Denied"},               {8, "Insufficient Memory"},
  {19, "Media Is Write Protected"},   {21, "Device Not Ready"},
  {32, "File In Use"},                {33, "File In Use"},
  {39, "Disk Full"},                  {112, "Disk Full"},
  {276, "Corrupt File Or Disk"},      {1005, "Corrupt File Or Disk"},
  {1392, "Corrupt File Or Disk"},     {1393, "Corrupt File Or Disk"},
  {1009, "Corrupt Registry"},         {1358, "Corrupt Registry"},
  {1150, "Windows Version Incorrect"},
  {1151, "Not A Windows Or MSDos Program"},
};

// POSIX errno -> system error number.
constexpr struct { int err; uint32_t error; } kErrnos[] = {
  {ENOENT, 2}, {EACCES, 5}, {ENOMEM, 8}, {EROFS, 19}, {ETXTBSY, 32}, {ENOSPC, 112},
};
// clang-format on

template <size_t N>
const char* Lookup(const Named (&rows)[N], uint32_t number, const char* otherwise) {
  // A linear search in which the first matching row wins; a number must therefore stand only once
  // per table.
  for (const Named& row : rows)
    if (row.number == number) return row.text;
  return otherwise;
}

}  // namespace

std::string HelpCommandText(uint16_t command) {
  return std::to_string(command) + " (" + Lookup(kCommands, command, "??") + ")";
}

THookAction HookActionFor(uint16_t command) {
  switch (command) {
    case HELP_CONTEXT:
      return THookAction::ShowContext;
    case HELP_CONTEXTPOPUP:
      return THookAction::ShowPopup;
    case HELP_SETPOPUP_POS:
      return THookAction::SetPopupPos;
    // Commands that are named in the table but have no case here, such as HELP_QUIT, are passed on
    // as well.
    default:
      return THookAction::PassOn;
  }
}

void UnpackPopupPos(uint32_t data, int32_t& x, int32_t& y) {
  // The cast through int16_t restores the sign of each half: 0xFFFB0010 gives x = 16 and y = -5.
  // Without it y would be 65531.
  x = int16_t(uint16_t(data & 0xFFFFu));
  y = int16_t(uint16_t(data >> 16));
}

std::string HHErrorText(int result) {
  if (result == hhDone) return "";
  // A negative result becomes a large unsigned number, matches no row and gets the unknown-error
  // text.
  return Lookup(kResults, uint32_t(result), "Unknown error returned by HHHelpContext");
}

TViewerCall PlanViewerCall(bool installed, THostType host, const std::string& path, int32_t context,
                           const std::string& winDir, bool programExists) {
  TViewerCall call;
  // This test comes before the host type, so a missing control also rules out the two viewer
  // programs.
  if (!installed) {
    call.Result = hhNotInstalled;
    return call;
  }
  const std::string number = std::to_string(context);
  switch (host) {
    case htHHAPI:
      call.UseApi = true;
      return call;
    case htKeyHHexe:
      call.Program = winDir + "/KeyHH.EXE";
      // Context 5 gives "-win -#mapid 5 path"; a negative context leaves the number out.
      call.Params = context < 0 ? "-win " + path : "-win -#mapid " + number + " " + path;
      // Program and Params stay filled on failure, so callers must look at Result before starting
      // anything.
      if (!programExists) call.Result = hhNoKeyHH;
      return call;
    case htHHexe:
      call.Program = winDir + "/HH.EXE";
      call.Params = context < 0 ? path : "-mapid " + number + " " + path;
      if (!programExists) call.Result = hhNoHH;
      return call;
  }
  // Reached only for a host value outside the enum: Result is hhDone, but neither the API nor a
  // program is chosen.
  return call;
}

std::string GetLastErrorText(uint32_t error) {
  return "[Error:" + std::to_string(error) + "] " + Lookup(kErrors, error, "General Failure");
}

uint32_t SystemErrorOfErrno(int err) {
  for (const auto& row : kErrnos)
    if (row.err == err) return row.error;
  // Zero marks "no counterpart", which works because no row maps to 0.
  return 0;
}

std::string ErrnoErrorText(int err) {
  const uint32_t error = SystemErrorOfErrno(err);
  // An errno without a counterpart must not go through kErrors, since the numberings differ: on
  // Linux errno 5 is an input/output error, while row 5 there reads "Access Denied".
  return error != 0 ? GetLastErrorText(error) : "[Error:" + std::to_string(err) + "] General Failure";
}
