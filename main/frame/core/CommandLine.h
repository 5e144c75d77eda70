#pragma once
// The program's command line: an optional -DEBUG, then either -0 followed by
// an optional project file, an optional text and an optional number
// (automatic mode), or a project file path. Options ignore letter case.
#include <vector>

#include "platform/AnsiString.h"

struct TCommandLine {
  bool DebugMode = false;
  bool AutoMode = false;
  AnsiString ProjectToOpen;
  bool ProjectPending = false;
  AnsiString AutoLinkText;
  bool AutoLinkTextGiven = false;
  int AutoLinkPort = 500;
};

// args are the arguments after the program name. After -0 an argument is
// the project when it ends in projectExt (".qxl", compared exactly); empty
// arguments are ignored.
TCommandLine ParseCommandLineArgs(const std::vector<AnsiString>& args, const AnsiString& projectExt);
