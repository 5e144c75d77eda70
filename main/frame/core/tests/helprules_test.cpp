/*
 * Checks the rules that turn help commands, packed popup positions, viewer settings and error
 * codes into actions, planned calls and texts. Apart from the short list of viewer messages, the
 * tests walk a table of inputs and wanted results, so a new case is one more row. The rules take
 * plain values: whether a viewer program exists is handed in as a flag, and folders and program
 * names are compared as text. No state passes from one test to another.
 */
#include "frame/core/HelpRules.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

TEST(HelpRules, HookCommands) {
  struct Case {
    uint16_t command;
    const char* text;
    THookAction action;
  };
  const Case kCases[] = {
      {1, "1 (HELP_CONTEXT)", THookAction::ShowContext},
      {8, "8 (HELP_CONTEXTPOPUP)", THookAction::ShowPopup},
      {13, "13 (HELP_SETPOPUP_POS)", THookAction::SetPopupPos},
      {2, "2 (HELP_QUIT)", THookAction::PassOn},
      {3, "3 (HELP_INDEX or HELP_CONTENTS)", THookAction::PassOn},
      {5, "5 (HELP_SETINDEX or HELP_SETCONTENTS)", THookAction::PassOn},
      {257, "257 (HELP_KEY)", THookAction::PassOn},
      {515, "515 (HELP_SETWINPOS)", THookAction::PassOn},
      {6, "6 (\?\?)", THookAction::PassOn},
      {0, "0 (\?\?)", THookAction::PassOn},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(HelpCommandText(c.command), c.text);
    EXPECT_EQ(HookActionFor(c.command), c.action);
  }
}

TEST(HelpRules, PopupPosition) {
  struct Case {
    uint32_t data;
    int32_t x, y;
  };
  // The low 16 bits give x and the high 16 bits give y, both signed: 0xFFFF0001 splits into 1 and
  // -1. 0x80007FFF reaches both ends of the range, 32767 and -32768.
  const Case kCases[] = {
      {0xFFFF0001u, 1, -1}, {0x00020003u, 3, 2}, {0x80007FFFu, 32767, -32768}, {0, 0, 0},
      {0x0000FFFEu, -2, 0},
  };
  for (const Case& c : kCases) {
    // 99 is wanted by no row, so a coordinate that is left unset fails even in the row of zeros.
    int32_t x = 99, y = 99;
    UnpackPopupPos(c.data, x, y);
    EXPECT_EQ(x, c.x) << std::hex << c.data;
    EXPECT_EQ(y, c.y) << std::hex << c.data;
  }
}

TEST(HelpRules, ViewerCalls) {
  struct Case {
    const char* name;
    bool installed;
    THostType host;
    int32_t context;
    bool exists;
    int result;
    bool api;
    const char *program, *params;
  };
  // A context of -1 means none, so no map id appears in the parameters. The API rows succeed with
  // exists false because that flag matters only to the two EXE hosts. When the EXE is missing, the
  // program and parameters are still filled in, and only the result tells the failure.
  const Case kCases[] = {
      {"NotInstalled", false, htHHAPI, 5, true, hhNotInstalled, false, "", ""},
      {"NotInstalledExe", false, htHHexe, -1, true, hhNotInstalled, false, "", ""},
      {"ApiTopic", true, htHHAPI, -1, false, hhDone, true, "", ""},
      {"ApiContext", true, htHHAPI, 7, false, hhDone, true, "", ""},
      {"KeyTopic", true, htKeyHHexe, -1, true, hhDone, false, "/w/KeyHH.EXE", "-win P"},
      {"KeyContext", true, htKeyHHexe, 7, true, hhDone, false, "/w/KeyHH.EXE", "-win -#mapid 7 P"},
      {"KeyMissing", true, htKeyHHexe, 7, false, hhNoKeyHH, false, "/w/KeyHH.EXE", "-win -#mapid 7 P"},
      {"HHTopic", true, htHHexe, -1, true, hhDone, false, "/w/HH.EXE", "P"},
      {"HHContext", true, htHHexe, 160, true, hhDone, false, "/w/HH.EXE", "-mapid 160 P"},
      {"HHMissing", true, htHHexe, -1, false, hhNoHH, false, "/w/HH.EXE", "P"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // "P" and "/w" are the same for each row and reappear in the wanted strings, for example "/w"
    // with KeyHH.EXE gives "/w/KeyHH.EXE".
    const TViewerCall call = PlanViewerCall(c.installed, c.host, "P", c.context, "/w", c.exists);
    EXPECT_EQ(call.Result, c.result);
    EXPECT_EQ(call.UseApi, c.api);
    EXPECT_EQ(call.Program, c.program);
    EXPECT_EQ(call.Params, c.params);
  }
}

// Codes 1 to 3 have their own text and 0 gives none; 4 and -1 stand for the values outside that
// range on either side.
TEST(HelpRules, Messages) {
  EXPECT_EQ(HHErrorText(0), "");
  EXPECT_EQ(HHErrorText(1), "MS Html Help is not installed on this PC.");
  EXPECT_EQ(HHErrorText(2), "System file KeyHH.EXE was not found in the Windows folder.");
  EXPECT_EQ(HHErrorText(3), "System file HH.EXE was not found in the Windows folder.");
  EXPECT_EQ(HHErrorText(4), "Unknown error returned by HHHelpContext");
  EXPECT_EQ(HHErrorText(-1), "Unknown error returned by HHHelpContext");
}

TEST(HelpRules, SystemErrors) {
  struct Case {
    uint32_t error;
    const char* text;
  };
  // Several numbers share a text, such as 39 and 112 for a full disk, but the number printed stays
  // the one passed in. The last row needs unsigned printing, since a signed 32-bit value would
  // show as -1.
  const Case kCases[] = {
      {2, "[Error:2] File Not Found"},
      {3, "[Error:3] Path Not Found"},
      {5, "[Error:5] Access Denied"},
      {8, "[Error:8] Insufficient Memory"},
      {19, "[Error:19] Media Is Write Protected"},
      {21, "[Error:21] Device Not Ready"},
      {32, "[Error:32] File In Use"},
      {33, "[Error:33] File In Use"},
      {39, "[Error:39] Disk Full"},
      {112, "[Error:112] Disk Full"},
      {276, "[Error:276] Corrupt File Or Disk"},
      {1005, "[Error:1005] Corrupt File Or Disk"},
      {1392, "[Error:1392] Corrupt File Or Disk"},
      {1393, "[Error:1393] Corrupt File Or Disk"},
      {1009, "[Error:1009] Corrupt Registry"},
      {1358, "[Error:1358] Corrupt Registry"},
      {1150, "[Error:1150] Windows Version Incorrect"},
      {1151, "[Error:1151] Not A Windows Or MSDos Program"},
      {0, "[Error:0] General Failure"},
      {4, "[Error:4] General Failure"},
      {4294967295u, "[Error:4294967295] General Failure"},
  };
  for (const Case& c : kCases) EXPECT_EQ(GetLastErrorText(c.error), c.text);

  struct ErrnoCase {
    int err;
    const char* text;
  };
  // Here the number printed is the system error, not the errno: on Linux ENOSPC is 28, yet the
  // text must say 112.
  const ErrnoCase kErrnos[] = {
      {ENOENT, "[Error:2] File Not Found"},      {EACCES, "[Error:5] Access Denied"},
      {ENOMEM, "[Error:8] Insufficient Memory"}, {EROFS, "[Error:19] Media Is Write Protected"},
      {ETXTBSY, "[Error:32] File In Use"},       {ENOSPC, "[Error:112] Disk Full"},
  };
  for (const ErrnoCase& c : kErrnos) EXPECT_EQ(ErrnoErrorText(c.err), c.text);
  // An errno without a system number keeps its own and reads as a general failure,
  // never as the table's text of the same number.
  EXPECT_EQ(ErrnoErrorText(EIO), "[Error:" + std::to_string(EIO) + "] General Failure");
}

}  // namespace
