// What the user types into a status page (monitor/core RefEntry and
// ItemCommands): the list of references and ranges of a reference cell and
// the value of a value cell.
//
// Input: a type code and a format byte, then the text; the text also goes
// through a page, filled as entry fills it.
//
// Contracts: no piece is empty and none holds a comma; a range's references
// read back as elements of one family, at most one element range long, in
// canonical spelling; a failed piece places no more than it had before the
// failure; entry cells stay on the page; a value write of 16 bits keeps to
// 16 bits and a bit write is ON or OFF.
#include <string>

#include "monitor/core/ItemCommands.h"
#include "monitor/core/RefEntry.h"
#include "monitor/core/TTvStatusPage.h"
#include "support/Contract.h"
#include "tvutil/OperandRef.h"

namespace {

constexpr size_t kMaxRange = 20000;  // more than any element range holds

void CheckToken(const AnsiString& token, TTvStatusPage& page, EntryCell& cell) {
  if (token.empty() || token.find(',') != AnsiString::npos) fuzz::Fail("a bad piece", token);
  const RefToken t = ExpandRefToken(token);
  if (t.Refs.size() > kMaxRange) fuzz::Fail("a range too long", token);
  if (!t.Range && t.Refs.size() > 1) fuzz::Fail("a single piece with several references", token);
  for (const AnsiString& ref : t.Refs) {
    if (t.Range) {
      char canonical[32];
      if (!StrNormalize(canonical, ref.c_str()) || ref != canonical)
        fuzz::Fail("a range reference not canonical", token + " -> " + ref);
    }
    if (page.AddItem(ref, cell.Col, cell.Row)) {
      if (page.FindItem(cell.Col, cell.Row) == nullptr) fuzz::Fail("a placed item not found", ref);
      FormatFromLetter(t.Letter);
      cell = NextEntryCell(cell);
      if (!IsPagePlace(cell.Col, cell.Row)) fuzz::Fail("an entry cell off the page", token);
    }
  }
}

void Run(const uint8_t* data, size_t size) {
  if (size < 2) return;
  const uint8_t type = data[0], format = data[1] % 8;
  const AnsiString text(reinterpret_cast<const char*>(data + 2), size - 2);

  TTvStatusPage page;
  EntryCell cell{9, 20};
  for (const AnsiString& token : SplitRefTokens(text)) CheckToken(token, page, cell);
  if (page.Count() > 92) fuzz::Fail("more items than cells", text);

  const ValueWrite w = ValueToWrite(type, format, text);
  if (w.What == ValueWrite::Word && w.Value > 0xFFFF) fuzz::Fail("a word write past 16 bits", text);
  if (w.What == ValueWrite::Bit && w.ForceChar != kForceOn && w.ForceChar != kForceOff)
    fuzz::Fail("a bit write neither ON nor OFF", text);
  KeyCommandFor(type, text.empty() ? 0 : text[0]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}
