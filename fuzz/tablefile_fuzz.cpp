// The table-file reader (main/frame/core/TableFile): the records of a table
// or project file after its header.
//
// Input: the bytes after the 256-byte header, which the harness puts in
// front; the whole file lies in a buffer of its exact size, so a read past it
// is a sanitizer report.
//
// Contracts: the tables read have different names; no more tables than whole
// records; when the tables read can be written into a table file again, that
// file reads back as the same tables, ending with its end record.
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "support/Contract.h"
#include "support/Exact.h"
#include "tables/core/RecordFields.h"
#include "tables/core/TTableInfs.h"
#include "tables/core/TableFile.h"

namespace {

auto Fields(const TTableInf& t) {
  return std::make_tuple(t.Name, t.Comment, t.Ref, t.Type, t.Flags, t.FixedSize, t.MaxSize,
                         StreamBytes(t.Data), StreamBytes(t.Source));
}

void Run(const uint8_t* data, size_t size) {
  std::vector<uint8_t> file(kTagFileHeaderSize, 0);
  file.insert(file.end(), data, data + size);
  std::unique_ptr<uint8_t[]> exact = fuzz::ExactCopy(file.data(), file.size());
  TTableInfs read;
  const TExchangeRead r = ReadTableFile(exact.get(), file.size(), read);
  if (read.Count() > r.Records) fuzz::Fail("more tables than records", std::to_string(read.Count()));
  for (int i = 1; i < read.Count(); ++i)
    if (read.FindTable(read.Items(i)->Name) != read.Items(i))
      fuzz::Fail("two tables of a name", read.Items(i)->Name);

  std::vector<const TTableInf*> all;
  for (int i = 0; i < read.Count(); ++i) all.push_back(read.Items(i));
  const TExchangeFileBuild built = BuildTableFile(TTagFileHeader{}, all);
  if (!built.Ok()) return;  // an old record's words may not fit a table record
  std::unique_ptr<uint8_t[]> again = fuzz::ExactCopy(built.Bytes.data(), built.Bytes.size());
  TTableInfs back;
  const TExchangeRead b = ReadTableFile(again.get(), built.Bytes.size(), back);
  if (!b.EndRead || b.Malformed || b.CutShort) fuzz::Fail("a written table file reads damaged", "");
  if (back.Count() != read.Count()) fuzz::Fail("a written table file reads other tables", "");
  for (int i = 0; i < read.Count(); ++i)
    if (Fields(*back.Items(i)) != Fields(*read.Items(i)))
      fuzz::Fail("a written table reads otherwise", read.Items(i)->Name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}
