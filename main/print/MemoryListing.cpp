// The memory-allocation listing: the element areas of the project image.
#include "model/TPLCMem.h"
#include "model/TTvPLC.h"
#include "platform/StringTable.h"
#include "print/TTvReportEx.h"
#include "print/core/MemoryRows.h"

bool TTvReportEx::ListMemoryAllocation(TPrintListItem* item, TStringList* lines, bool clear) {
  if (!lines) return false;
  if (clear) lines->Clear();
  PageLines = LinesPerPage(item, Fonts[4]);
  const AnsiString title = LoadStr(6007);
  lines->Add(LoadStr(5759));
  lines->Add(title);
  lines->Add(LoadStr(5756));
  lines->Add(LoadStr(5819));
  lines->Add(LoadStr(5756));
  // Without a project image the rows are left out, but the heading and closing line are still
  // printed.
  if (const TPLCMem* mem = ProjectImage()) {
    const TTvPLC& plc = Program();
    MemoryParams p;
    p.os = mem->OSVersion;
    p.m = mem->GetRetentiveMCount();
    p.s = mem->GetRetentiveSCount();
    p.t1 = mem->GetTimer001Count();
    p.t2 = mem->GetTimer01Count();
    p.c16 = mem->GetRetentiveC16Count();
    p.c32 = mem->GetRetentiveC32Count();
    p.r = mem->GetRetentiveRCount();
    p.ror = mem->GetRORSize();
    // Connection state and CPU type come from the PLC object, while the other parameters describe
    // the image.
    p.connected = plc.Connected();
    p.cpuType = plc.CPUType();
    // Loaded once for all rows. The string serves as a format and must take three strings in the
    // order name, range, count.
    const AnsiString rowFormat = LoadStr(5820);
    for (const MemoryRow& row : MemoryRows(p)) {
      // A suffixId of 0 means the name has no second part.
      const AnsiString name = LoadStr(row.nameId) + (row.suffixId ? LoadStr(row.suffixId) : AnsiString());
      lines->Add(Format(rowFormat.c_str(), name.c_str(), row.range.c_str(), row.count.c_str()));
    }
  }
  lines->Add(LoadStr(5759));
  return PrintLines(item, lines, Fonts[4], title);
}
