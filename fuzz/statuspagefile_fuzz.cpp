// The status-page file reader (main/frame/core/StatusPageFile): the records
// of a status-page or project file after its header.
//
// Input: the bytes after the 256-byte header, which the harness puts in
// front; the whole file lies in a buffer of its exact size, so a read past it
// is a sanitizer report.
//
// Contracts: the pages read have different names and only items in cells an
// item may stand in, one per cell; no more pages than whole records; the
// pages written into a status-page file read back with the same names and
// items, the file ending with its end record.
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "support/Contract.h"
#include "support/Exact.h"
#include "tables/core/StatusPageFile.h"

namespace {

using Pages = TTvPageList<TTvStatusPage>;

auto Fields(const TTvStatusItem& i) {
  return std::make_tuple(i.RefText, i.Col, i.Row, i.Format, i.ValueText);
}

void CheckPages(const Pages& pages) {
  for (int p = 0; p < pages.Count(); ++p) {
    if (pages.IndexOf(pages.Name(p)) != p) fuzz::Fail("two pages of a name", pages.Name(p));
    const TTvStatusPage& page = *pages.Page(p);
    for (int i = 0; i < page.Count(); ++i) {
      const TTvStatusItem& item = *page.Item(i);
      if (!IsPagePlace(item.Col, item.Row)) fuzz::Fail("an item off the grid", item.RefText);
      if (page.FindItem(item.Col, item.Row) != &item) fuzz::Fail("two items in a cell", item.RefText);
    }
  }
}

void Run(const uint8_t* data, size_t size) {
  std::vector<uint8_t> file(kTagFileHeaderSize, 0);
  file.insert(file.end(), data, data + size);
  std::unique_ptr<uint8_t[]> exact = fuzz::ExactCopy(file.data(), file.size());
  Pages read;
  const TExchangeRead r = ReadStatusPageFile(exact.get(), file.size(), read);
  if (read.Count() > r.Records) fuzz::Fail("more pages than records", std::to_string(read.Count()));
  CheckPages(read);

  std::vector<TPageToWrite> all;
  for (int i = 0; i < read.Count(); ++i) all.push_back({read.Name(i), read.Page(i)});
  const TExchangeFileBuild built = BuildStatusPageFile(TTagFileHeader{}, all, true);
  if (!built.Ok()) fuzz::Fail("pages read can't be written", read.Name(built.Refused));
  std::unique_ptr<uint8_t[]> again = fuzz::ExactCopy(built.Bytes.data(), built.Bytes.size());
  Pages back;
  const TExchangeRead b = ReadStatusPageFile(again.get(), built.Bytes.size(), back);
  if (!b.EndRead || b.Malformed || b.CutShort) fuzz::Fail("a written status-page file reads damaged", "");
  if (back.Count() != read.Count()) fuzz::Fail("a written status-page file reads other pages", "");
  for (int p = 0; p < read.Count(); ++p) {
    const TTvStatusPage &was = *read.Page(p), &now = *back.Page(p);
    if (back.Name(p) != read.Name(p) || now.Count() != was.Count())
      fuzz::Fail("a written page reads otherwise", read.Name(p));
    for (int i = 0; i < was.Count(); ++i)
      if (Fields(*now.Item(i)) != Fields(*was.Item(i)))
        fuzz::Fail("a written item reads otherwise", read.Name(p));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}
