// The table header dialog's checks and write-back, and the table list's range
// check (main/tables/core), on typed field texts.
//
// Input: a header mode byte, a type mask (32-bit), the table's data length
// (16-bit), the list's read-only register count (16-bit), a flag byte (bit 0
// fixed length chosen, bit 1 load from the PLC, bit 2 load from the ROR,
// bits 3-5 the answers to the three questions), then the texts of the name,
// reference, fixed length and content length (each up to its 0 byte), then
// tables for the list: a word count byte and a reference text each.
//
// Contracts: a check that fails leaves the table as it was; one that passes
// writes a table whose reference is a table register, whose fixed length fits
// from its start, whose load flags exclude each other, and which keeps one
// entry per name. The range check always says something, and at most one
// line per table and one per pair.
#include <string>
#include <tuple>

#include "support/Contract.h"
#include "support/FuzzInput.h"
#include "tables/core/TTableInfs.h"
#include "tables/core/TableHeader.h"
#include "tables/core/TableListView.h"
#include "tvutil/RefCodes.h"

namespace {

auto Fields(const TTableInf& t) {
  return std::make_tuple(t.Type, t.Flags, t.FixedSize, t.MaxSize, t.Name, t.Ref, t.Comment, t.MonitorRef,
                         t.HeaderChanged);
}

class InputAnswers : public TableHeaderQuestions {
 public:
  explicit InputAnswers(uint8_t bits) : bits_(bits) {}
  bool Confirm(int) override {
    const bool ok = bits_ & 1;
    bits_ >>= 1;
    return ok;
  }

 private:
  uint8_t bits_;
};

void Header(fuzz::FuzzInput& in, TTableInfs& list) {
  TTableInf& table = *list.NewTable(tfNoDialog, ttUReg, "Table", "R100");
  table.SetHeaderMode(in.U8());
  const uint32_t mask = in.U32();
  table.DataLen = in.U16();
  list.RORSize = in.U16();
  const uint8_t flags = in.U8();
  TableHeaderFields f;
  const std::vector<uint32_t> kinds = OfferedTableKinds(mask, 0x500);
  f.kind = kinds.empty() ? 0 : kinds[table.DataLen % kinds.size()];
  f.name = in.TextToZero();
  f.ref = in.TextToZero();
  f.fixed = flags & 1;
  f.fixedText = in.TextToZero();
  f.lengthText = in.TextToZero();
  f.loadPLC = flags & 2;
  f.loadROR = flags & 4;

  const auto before = Fields(table);
  InputAnswers answers(uint8_t(flags >> 3));
  const TableHeaderCheck check = ValidateTableHeader(table, f, answers);
  if (Fields(table) != before) fuzz::Fail("a header check changed the table", f.ref);
  if (check.message != 0) return;

  ApplyTableHeader(table, f);
  fuzz::Check(CheckTableHeaderRef(table.Ref, false, list.RORSize).valid,
              "a header OK stores no table register");
  if (table.FixedSize != 0 && CheckTableRange(table.Ref.c_str(), table.FixedSize, list.RORSize) != 0)
    fuzz::Fail("a header OK stores a fixed length beyond its area", table.Ref);
  fuzz::Check(bool(table.Flags & tfFromPLC) != bool(table.Flags & tfSourceValid),
              "a header OK leaves both or neither of PLC and source");
  fuzz::Check(table.Name == f.name, "a header OK stores another name");
  for (int i = 0; i < list.Count(); ++i)
    if (list.FindTable(list.Items(i)->Name) != list.Items(i))
      fuzz::Fail("a header OK gives a name twice", table.Name);
}

void RangeCheck(fuzz::FuzzInput& in, TTableInfs& list) {
  for (int n = 0; !in.Empty() && n < 16; ++n) {
    const uint8_t words = in.U8();
    TTableInf* t = list.NewTable(tfNoDialog, ttUReg, "T" + std::to_string(n), in.TextToZero());
    if (t) StoreRecordWords(t->Data, std::vector<uint16_t>(words, 0));
  }
  const std::vector<AnsiString> lines = TableRangeCheckLines(list, list.RORSize);
  const size_t count = size_t(list.Count());
  fuzz::Check(!lines.empty(), "a range check says nothing");
  fuzz::Check(lines.size() <= count + count * (count - 1) / 2 + 1, "a range check says too much");
}

void Run(const uint8_t* data, size_t size) {
  fuzz::FuzzInput in(data, size);
  TTableInfs list;
  list.NewTable(tfNoDialog, ttUReg, "Other", "D0");
  Header(in, list);
  RangeCheck(in, list);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}
