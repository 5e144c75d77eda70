// Register ranges of the module pages and the occupancy check on OK.
#include "ModuleRanges.h"

#include <vector>

#include "tviocfg/ModuleAddr.h"

namespace iocfg {
namespace {

// An address text, false past the addresses a register can have.
bool Text(long addr, AnsiString& text) {
  text.clear();
  return addr >= 0 && addr <= 0xFFFF && EditThAddrToStr((unsigned short)addr, text);
}
AnsiString Text(long addr) {
  AnsiString text;
  Text(addr, text);
  return text;
}
bool Start(const char* text, long& addr) {
  unsigned short a = 0;
  if (!EditThStrToAddr(text, a)) return false;
  addr = a;
  return true;
}
// "(start~end)" of len registers when the end converts; "()" for none.
AnsiString Span(long start, int len) {
  if (len == 0) return "()";
  AnsiString end;
  if (!Text(start + 2L * len - 2, end)) return "";
  return "(" + Text(start) + "~" + end + ")";
}

}  // namespace

PageRanges ThRanges(const char* table, const char* read, const char* work, const std::vector<int>& channels) {
  PageRanges out;
  long r = 0, t = 0, w = 0;
  const bool hasRead = Start(read, r);
  for (int c : channels) {
    out.readLen += c;
    AnsiString first, last;
    AnsiString label;
    if (hasRead && Text(r + 2L * (out.readLen - c), first)) {
      label = first;
      if (c > 1) label = Text(r + 2L * out.readLen - 2, last) ? first + "~" + last : "";
    }
    out.rowLabels.push_back(label);
  }
  const int n = int(channels.size());
  if (Start(table, t)) {
    out.tableLen = n + 4;
    out.tableLabel = Span(t, out.tableLen);
  }
  if (hasRead) out.readLabel = Span(r, out.readLen);  // "()" without rows
  if (Start(work, w)) {
    out.workLen = 4 * n + 4;
    out.workLabel = Span(w, out.workLen);
  }
  return out;
}

PageRanges LcRanges(const char* table, const char* read, const char* work,
                    const std::vector<bool>& twoChannel) {
  PageRanges out;
  long r = 0, t = 0, w = 0;
  const bool hasRead = Start(read, r);
  for (bool two : twoChannel) {
    AnsiString first, second;
    AnsiString label;
    if (hasRead && Text(r + 2L * out.readLen, first)) {
      label = first;
      if (two && Text(r + 2L * out.readLen + 32, second)) label += ";" + second;
    }
    out.rowLabels.push_back(label);
    out.readLen += two ? 32 : 16;
  }
  const int m = int(twoChannel.size());
  if (Start(table, t)) {
    out.tableLen = m + 4;
    out.tableLabel = Span(t, out.tableLen);
  }
  if (hasRead) out.readLabel = Span(r, out.readLen);
  if (Start(work, w)) {
    out.workLen = 4 * m + 5;
    out.workLabel = Span(w, out.workLen);
  }
  return out;
}

PageRanges SiRanges(const char* table, const char* read, int rows) {
  PageRanges out;
  long r = 0, t = 0;
  const bool hasRead = Start(read, r);
  for (int i = 0; i < rows; ++i) {
    AnsiString first, last;
    const bool shown = hasRead && Text(r + 2L * out.readLen, first) && Text(r + 2L * out.readLen + 10, last);
    out.rowLabels.push_back(shown ? first + "~" + last : "");
    out.readLen += 6;
  }
  if (Start(table, t)) {
    out.tableLen = rows + 3;
    out.tableLabel = Span(t, out.tableLen);
  }
  if (hasRead) out.readLabel = Span(r, out.readLen);
  return out;
}

namespace {

// One flag per register of the whole 16-bit byte-address space.
class Occupancy {
 public:
  // Marks len registers from the byte address start (one when len is 0);
  // false when one of them was marked before. A range running past the
  // last register marks what it covers.
  bool Mark(long start, int len, bool test = true) {
    const long first = start / 2;
    const long last = first + (len > 0 ? len - 1 : 0);
    for (long reg = first; reg <= last && reg < long(used_.size()); ++reg) {
      if (test && used_[size_t(reg)]) return false;
      used_[size_t(reg)] = true;
    }
    return true;
  }

 private:
  std::vector<bool> used_ = std::vector<bool>(0x10000 / 2);
};

// An area that must have a start and may share no register.
struct Step {
  const char* PageStarts::*text;
  int PageStarts::*len;
  StartEdit edit;
  int missingId, overlapId;
};

}  // namespace

RangeFault CheckThLabSAddr(const PageStarts& th, const PageStarts& lc, const PageStarts& si) {
  struct Page {
    const PageStarts& starts;
    ModulePage page;
    int captionId;
    StartEdit tableEdit;
    int tableOverlapId;  // 0: the table is marked without a test
    std::vector<Step> steps;
  };
  // clang-format off
  const Page pages[] = {
      {th, ModulePage::Temperature, 9100, StartEdit::None, 0,
       {{&PageStarts::read, &PageStarts::readLen, StartEdit::ThRead, 9101, 9102},
        {&PageStarts::work, &PageStarts::workLen, StartEdit::ThWork, 9103, 9104}}},
      {lc, ModulePage::LoadCell, 9110, StartEdit::LcTable, 9115,
       {{&PageStarts::read, &PageStarts::readLen, StartEdit::LcRead, 9111, 9112},
        {&PageStarts::work, &PageStarts::workLen, StartEdit::LcWork, 9113, 9114}}},
      {si, ModulePage::Ssi, 9120, StartEdit::SiTable, 9123,
       {{&PageStarts::read, &PageStarts::readLen, StartEdit::SiRead, 9121, 9122}}},
  };
  // clang-format on
  Occupancy used;
  for (const Page& p : pages) {
    long table = 0;
    if (!Start(p.starts.table, table)) continue;
    const auto fault = [&p](StartEdit edit, int id) { return RangeFault{edit, p.page, id, p.captionId}; };
    if (!used.Mark(table, p.starts.tableLen, p.tableOverlapId != 0))
      return fault(p.tableEdit, p.tableOverlapId);
    for (const Step& s : p.steps) {
      long start = 0;
      if (!Start(p.starts.*s.text, start)) return fault(s.edit, s.missingId);
      if (!used.Mark(start, p.starts.*s.len)) return fault(s.edit, s.overlapId);
    }
  }
  return {};
}

}  // namespace iocfg
