#pragma once
// An OEM's defaults for the controller's ports: section "PortsNewDef" of
// "Modules" + the OEM number in three digits + ".ini" beside the program.
// A missing file gives no defaults.
#include "platform/AnsiString.h"

struct OemPortFile {
  struct Port {
    bool newDef = false;
    int para = 0;
    bool paraFix = false;
    int protoItem = -1;
    bool protoItemFix = false;
  };
  Port ports[5];
  AnsiString protoMsg;

  // The parameter word to write when a dialog opens: 0 for none.
  int ParaToWrite(int port) const { return ports[port].newDef ? ports[port].para : 0; }
  bool ParaFixed(int port) const { return ports[port].newDef && ports[port].paraFix; }

  static OemPortFile Load(int oemNumber);
};
