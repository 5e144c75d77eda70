// The summary counts and report lines of a program comparison.
#include "model/CompareReport.h"

#include <algorithm>

#include "model/ImageBytes.h"
#include "model/TextFormat.h"
#include "tvutil/RefCodes.h"

namespace plc_compare {

namespace {

constexpr int kRecordLimit = 100;
constexpr const char* kRule = "--------------------";
constexpr const char* kClose = "====================";
constexpr int kCommentWidth = 16;

enum class Kind { PlcOnly, ProjectOnly, Changed };

Kind KindOf(const NetDiffRecord& r) {
  if (r.projectAddress == 0) return Kind::PlcOnly;
  return r.plcAddress == 0 ? Kind::ProjectOnly : Kind::Changed;
}

// The project's and the controller's text of a comment, exactly 16 wide.
std::string Column(const std::string& text) {
  // Dashes mark a comment that is empty or has no entry, which blanks alone could not show.
  if (text.empty()) return std::string(kCommentWidth, '-');
  std::string out = text.substr(0, kCommentWidth);
  out.resize(kCommentWidth, ' ');
  return out;
}

// The bitmap has room for 3072 registers but an image may hold fewer, so a register past this
// image's ROR size gets dashes instead of a read outside the area. The word is shown signed and in
// hex: bytes FE FF give "-2 (FFFEH)".
std::string RorValue(const TPLCMem& m, int n) {
  if (n >= m.GetRORSize()) return "     ------------";
  const uint16_t word = ReadWordLE(m.Image + m.GetRORHead() + 2 * uint32_t(n));
  return Format("     %d (%04XH)", int16_t(word), word);
}

void AppendSection(std::vector<std::string>& out, const std::string& heading,
                   const std::vector<std::string>& lines) {
  out.push_back(heading);
  out.push_back(kRule);
  out.insert(out.end(), lines.begin(), lines.end());
  out.push_back(kClose);
}

// A full record list may have cut off further differences, so 99 prints as "99" but 100 as ">100".
std::string Capped(int count) { return count >= kRecordLimit ? ">100" : Format("%d", count); }

}  // namespace

// Folds neighbouring records into runs and writes one line per run. The first record fixes the
// run's kind and starting place, the last one its end. Where lookup fails, the line uses the flat
// list index after the word "Project".
std::vector<std::string> NetworkLines(const NetDiffRecord* records, int count, const std::vector<NetSpan>& p,
                                      const NetLookup& lookup) {
  std::vector<std::string> lines;
  for (int r = 0; r < count;) {
    const NetDiffRecord& first = records[r];
    const Kind kind = KindOf(first);
    int last = r;
    while (last + 1 < count) {
      const NetDiffRecord& prev = records[last];
      const NetDiffRecord& next = records[last + 1];
      // A run goes on while both indexes stay or advance by one. From (4,4) the record (5,4)
      // continues it, while (6,5) starts a new line.
      if (next.projectIndex > prev.projectIndex + 1 || next.plcIndex > prev.plcIndex + 1) break;
      if (next.projectIndex < prev.projectIndex || next.plcIndex < prev.plcIndex) break;
      // A run that began as Changed also takes in one-sided records; a one-sided run accepts only
      // its own kind.
      if (kind != Kind::Changed && KindOf(next) != kind) break;
      ++last;
    }
    const NetDiffRecord& end = records[last];
    NetLocation where;
    switch (kind) {
      case Kind::PlcOnly: {
        // An empty list has no network to look up, and p.size() - 1 below would wrap around.
        if (p.empty()) {
          lines.push_back(Format("Project:N%03d <-- PLC:N%03d~N%03d", 0, first.plcIndex, end.plcIndex));
          break;
        }
        // These networks have no project address, so the project network at the same index names
        // the place, or the last one when the index lies past the list.
        const size_t index = std::min<size_t>(first.projectIndex, p.size() - 1);
        if (lookup(p[index].address, where))
          lines.push_back(where.section +
                          Format(":N%03d <-- PLC:N%03d~N%03d", where.index, first.plcIndex, end.plcIndex));
        else
          lines.push_back(
              Format("Project:N%03d <-- PLC:N%03d~N%03d", int(index), first.plcIndex, end.plcIndex));
        break;
      }
      case Kind::ProjectOnly: {
        // Only the first network is looked up; the end follows from the flat indexes. Flat 7 to 9,
        // with the first at N003 of a unit of 10, gives N003~N005.
        const int span = end.projectIndex - first.projectIndex;
        if (lookup(first.projectAddress, where))
          lines.push_back(where.section + Format(":N%03d~N%03d --> PLC:N%03d", where.index,
                                                 std::min(where.index + span, where.count), first.plcIndex));
        else
          lines.push_back(Format("Project:N%03d~N%03d --> PLC:N%03d", first.projectIndex, end.projectIndex,
                                 first.plcIndex));
        break;
      }
      case Kind::Changed: {
        int projectLast = end.projectIndex, plcLast = end.plcIndex;
        // A Changed run may end in a one-sided record, which has no network on its missing side,
        // so that side's end steps back by one but not before the first. Changed (3,3) followed by
        // (4,4) missing in the project gives N003~N003 != N003~N004.
        if (end.projectAddress == 0 && projectLast > first.projectIndex) --projectLast;
        if (end.plcAddress == 0 && plcLast > first.plcIndex) --plcLast;
        if (lookup(first.projectAddress, where))
          lines.push_back(where.section +
                          Format(":N%03d~N%03d != PLC:N%03d~N%03d", where.index,
                                 std::min(where.index + projectLast - first.projectIndex, where.count),
                                 first.plcIndex, plcLast));
        else
          lines.push_back(Format("Project:N%03d~N%03d != PLC:N%03d~N%03d", first.projectIndex, projectLast,
                                 first.plcIndex, plcLast));
        break;
      }
    }
    r = last + 1;
  }
  return lines;
}

std::string SubProtectLine(bool projectProtected, bool plcProtected) {
  if (projectProtected && plcProtected) return "Project and PLC's SubPassword Protect";
  return projectProtected ? "Project's SubPassword Protect" : "PLC's SubPassword Protect";
}

// BuildCompareReport sets rorWords from the bitmap, so it has to run before this. "P" stands in
// for the sub-program count when a password kept them from being compared.
std::vector<std::string> SummaryCounts(const CompareResult& r) {
  return {Format("%d", r.sysArch),    Format("%d", r.sysSet),
          Format("%d", r.sysUser),    Format("%d", r.rorWords),
          Capped(r.mainNets),         r.subProtected ? std::string("P") : Capped(r.subNets),
          Format("%d", r.otherArea),  Format("%d", r.comments),
          Format("%d", r.lblVectors), Format("%d", r.intVectors)};
}

namespace {

// Comment entries are keyed by DocRef, so the RegRef is translated first; one that does not
// translate yields an empty string.
std::string CommentLineOf(const TPLCMem& project, const TPLCMem& plc, const std::vector<CommentEntry>& mine,
                          const std::vector<CommentEntry>& theirs, uint16_t regRef) {
  unsigned char type = 0;
  uint32_t number = 0;
  unsigned short docRef = 0;
  if (!RegRefToType(regRef, type, number) || !TypeToDocRef(type, number, docRef)) return {};
  std::string line;
  // The top four bits choose the naming. Groups 4 and 5 share a 13-bit R number: 0x5388 & 0x1FFF
  // is 0x1388, hence R5000. Other groups leave the name blank but still show both columns.
  switch (docRef >> 12) {
    case 0: {
      char name[16] = {};
      if (DRefToStr(name, docRef)) line = name;
      break;
    }
    case 3:
      line = Format("D%d", docRef & 0x0FFF);
      break;
    case 4:
    case 5:
      line = Format("R%d", docRef & 0x1FFF);
      break;
    default:
      break;
  }
  line += "  " + Column(CommentText(project, FindComment(mine, docRef)));
  line += "  " + Column(CommentText(plc, FindComment(theirs, docRef)));
  return line;
}

}  // namespace

std::string CommentLine(const TPLCMem& project, const TPLCMem& plc, uint16_t regRef) {
  return CommentLineOf(project, plc, ParseComments(project), ParseComments(plc), regRef);
}

std::vector<std::string> BuildCompareReport(CompareResult& r, const TPLCMem& project, const TPLCMem& plc,
                                            const std::vector<std::string>& mainLines,
                                            const std::vector<std::string>& subLines) {
  // Counted afresh from the bitmap, so building the report twice does not double the number.
  r.rorWords = 0;
  for (size_t n = 0; n < kRorBits; ++n) r.rorWords += TestBit(r.rorBitmap, n) ? 1 : 0;
  std::vector<std::string> out;
  if (!mainLines.empty())
    AppendSection(out, Format("Main_Program diffrerent are %3d nets", r.mainNets), mainLines);
  if (!subLines.empty())
    AppendSection(out, Format("Sub_Program diffrerent are %3d nets", r.subProtected ? 0 : r.subNets),
                  subLines);
  if (r.rorWords != 0) {
    std::vector<std::string> lines;
    // Bit n stands for register 5000 + n, so bit 12 is listed as R5012.
    for (size_t n = 0; n < kRorBits; ++n)
      if (TestBit(r.rorBitmap, n))
        lines.push_back(Format("R%4d", int(5000 + n)) + RorValue(project, int(n)) + RorValue(plc, int(n)));
    AppendSection(out, Format("ROR different are %4d words", r.rorWords), lines);
  }
  if (r.comments != 0) {
    std::vector<std::string> lines;
    const std::vector<CommentEntry> mine = ParseComments(project), theirs = ParseComments(plc);
    for (size_t n = 0; n < kCommentBits; ++n)
      if (TestBit(r.commentBitmap, n))
        lines.push_back(CommentLineOf(project, plc, mine, theirs, uint16_t(n)));
    AppendSection(out, Format("DOC different are %4d points", r.comments), lines);
  }
  return out;
}

}  // namespace plc_compare
