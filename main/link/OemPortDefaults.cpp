/*
 * Reads five ports' defaults and one message from an OEM's ini file; number 7 gives
 * Modules007.ini.
 */
#include "link/OemPortDefaults.h"

#include "platform/IniFile.h"
#include "platform/Paths.h"

OemPortFile OemPortFile::Load(int oemNumber) {
  OemPortFile d;
  const auto ini = TIniFile::Load(ProgramDir() + "/" + Format("Modules%03d.ini", oemNumber));
  // Without the file, the struct's own initial values are returned.
  if (!ini) return d;
  constexpr char kSection[] = "PortsNewDef";
  for (int p = 0; p < 5; ++p) {
    const AnsiString head = Format("Port%d", p);
    // Keys join this head and a suffix, such as Port2Para for port 2.
    Port& port = d.ports[p];
    port.newDef = ini->ReadInteger(kSection, head + "NewDef", 0) != 0;
    port.para = ini->ReadInteger(kSection, head + "Para", 0);
    port.paraFix = ini->ReadInteger(kSection, head + "ParaFix", 0) != 0;
    port.protoItem = ini->ReadInteger(kSection, head + "ProtoItem", -1);
    port.protoItemFix = ini->ReadInteger(kSection, head + "ProtoItemFix", 0) != 0;
  }
  d.protoMsg = ini->ReadString(kSection, "ProtoMsg", "");
  return d;
}
