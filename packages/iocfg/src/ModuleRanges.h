#pragma once
// The register ranges of the temperature, load-cell and SSI pages: from the
// start texts and the rows, the lengths of table, read values and work area,
// the range texts beside the start edits and the read-value texts of the
// rows; and the check on OK that every table has its areas and that no two
// ranges share a register. Qt-free.
#include <vector>

#include "platform/AnsiString.h"

namespace iocfg {

struct PageRanges {
  int tableLen = 0, readLen = 0, workLen = 0;  // registers
  AnsiString tableLabel, readLabel, workLabel;
  std::vector<AnsiString> rowLabels;  // empty: the row keeps its text
};

// Temperature rows by their channel counts.
PageRanges ThRanges(const char* table, const char* read, const char* work, const std::vector<int>& channels);
// Load-cell rows, true for a two-channel module.
PageRanges LcRanges(const char* table, const char* read, const char* work,
                    const std::vector<bool>& twoChannel);
// SSI rows: the number of rows whose name is an SSI module's.
PageRanges SiRanges(const char* table, const char* read, int rows);

// The start edits of one page and the lengths of its areas; a page without
// a table converting from its table text is skipped.
struct PageStarts {
  const char* table = "";
  const char* read = "";
  const char* work = "";
  int tableLen = 0, readLen = 0, workLen = 0;
};
enum class StartEdit { None, ThRead, ThWork, LcTable, LcRead, LcWork, SiTable, SiRead };
enum class ModulePage { None, Temperature, LoadCell, Ssi };
struct RangeFault {
  StartEdit edit = StartEdit::None;  // None: the check passed
  ModulePage page = ModulePage::None;
  int textId = 0, captionId = 0;
};
// The first fault of the three pages, in the order temperature, load cell, SSI.
RangeFault CheckThLabSAddr(const PageStarts& th, const PageStarts& lc, const PageStarts& si);

}  // namespace iocfg
