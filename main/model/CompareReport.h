#pragma once
// The texts of a program comparison's outcome: the network lines built from
// the difference records, the summary's counts and the report's lines.
#include <functional>
#include <string>
#include <vector>

#include "model/CompareImages.h"

namespace plc_compare {

// Where a project network stands in its program unit.
struct NetLocation {
  std::string section;
  int index = 0;  // in the unit, from 0
  int count = 0;  // networks of the unit
};
using NetLookup = std::function<bool(uint16_t address, NetLocation& where)>;

// The lines of one part's records (main program or sub-programs); p is the
// project's flat list of that part.
std::vector<std::string> NetworkLines(const NetDiffRecord* records, int count, const std::vector<NetSpan>& p,
                                      const NetLookup& lookup);

// The single sub-program line when passwords kept the sub-programs from being compared.
std::string SubProtectLine(bool projectProtected, bool plcProtected);

// The counts of the summary, in the order of its rows: system architecture,
// syntax/model/station, I/O configuration, ROR words, main-program nets,
// sub-program nets, other program area, comments, LBL vectors, interrupt vectors.
std::vector<std::string> SummaryCounts(const CompareResult& result);

// The report's lines; sets the ROR words count of result.
std::vector<std::string> BuildCompareReport(CompareResult& result, const TPLCMem& project, const TPLCMem& plc,
                                            const std::vector<std::string>& mainLines,
                                            const std::vector<std::string>& subLines);

// The line of one element marked in the comment bitmap (by its RegRef).
std::string CommentLine(const TPLCMem& project, const TPLCMem& plc, uint16_t regRef);

}  // namespace plc_compare
