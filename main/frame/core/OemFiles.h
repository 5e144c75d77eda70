#pragma once
// The two enciphered OEM configuration files beside the program:
// "quillon.ciy" names the OEM tag, "quillon" + tag + ".ciy" holds the OEM
// settings and module renames and must carry the same tag. Both are
// deciphered in memory; no plain copy is written.
#include <optional>

#include "platform/AnsiString.h"
#include "platform/IniFile.h"

class TCryptLib;

struct TOemFiles {
  bool Active = false;  // both files there and belonging together
  int Tag = 0;
  AnsiString TagText;
  TIniFile Modules;  // the second file's settings
};

// A first file that can't be deciphered reads as tag "0"; a second file
// that is missing, can't be deciphered or carries another tag leaves the
// configuration inactive. A tag text that could leave the folder is refused.
TOemFiles ReadOemFiles(const AnsiString& folder, TCryptLib& cipher);
