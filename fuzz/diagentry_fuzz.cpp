// What the user types into a diagnosis page (monitor/core DiagRefs): the
// list of references and ranges of a reference cell, and the reply frames
// the page reads words from.
//
// Input: the text; it also goes through a page, filled as entry fills it,
// and is read as a reply frame.
//
// Contracts: a piece that passes places at most a page's worth of
// references, each parsing back to itself in canonical spelling, of one
// kind; a failed piece places nothing; request bodies are 10 characters;
// a word stored at any address stays inside the image.
#include <array>
#include <string>

#include "monitor/core/DiagRefs.h"
#include "monitor/core/RefEntry.h"
#include "monitor/core/TTvSysCdMoniPage.h"
#include "support/Contract.h"

namespace {

void CheckToken(const AnsiString& token, TTvSysCdMoniPage& page, EntryCell& cell) {
  const TDiagToken t = ExpandDiagToken(token);
  if (!t.Ok && !t.Refs.empty()) fuzz::Fail("a failed piece with references", token);
  if (t.Refs.size() > kDiagPlaces) fuzz::Fail("a range past a page", token);
  for (const AnsiString& ref : t.Refs) {
    const std::optional<TDiagRef> r = ParseDiagRef(ref);
    if (!r) fuzz::Fail("a placed reference that doesn't parse", token + " -> " + ref);
    if (FormatDiagRef(r->Kind, r->Number) != ref)
      fuzz::Fail("a reference not canonical", token + " -> " + ref);
    if (r->Kind != ParseDiagRef(t.Refs.front())->Kind) fuzz::Fail("a range of two kinds", token);
    if (DiagReadBody(r->Kind, r->Number, 1024).size() != (r->Kind == dkR4042 ? 0u : 10u))
      fuzz::Fail("a read body of the wrong length", ref);
    if (!page.AddItem(ref, cell.Col, cell.Row)) fuzz::Fail("a reference the page refuses", ref);
    cell = NextEntryCell(cell);
  }
}

void Run(const uint8_t* data, size_t size) {
  const AnsiString text(reinterpret_cast<const char*>(data), size);
  TTvSysCdMoniPage page;
  EntryCell cell{0, 1};
  for (const AnsiString& token : SplitRefTokens(text)) CheckToken(token, page, cell);
  if (page.Count() > int(kDiagPlaces)) fuzz::Fail("more items than places", text);

  const std::optional<uint16_t> word = DiagReplyWord(text);
  std::array<uint8_t, 16> image{};
  if (word) StoreDiagWord(image.data(), image.size(), uint16_t(size), *word);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}
