// The reader of the earlier generation's ".ZRD" program files (Wrenutil):
// ReadZrd on arbitrary file bytes, and ParseZrdTable on arbitrary table texts.
//
// Input: a table byte (modulo 3: 0 no table, 1 a table of the next 36 bytes
// mapped to 1-6, 2 a table text of a length byte and that many bytes, none
// when it doesn't parse); the rest is the file.
//
// Contracts: ReadZrd answers one of its documented codes and never "can't
// open"; without a table it never answers success; it fills exactly the
// 32 KB image (an exact-size buffer) and the same file gives the same image
// and answer again. A parsed table holds only 1-6 and the text of its values
// parses back to the same table.
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "ZrdReader.h"
#include "ZrdTable.h"
#include "support/Contract.h"
#include "support/Exact.h"
#include "support/FuzzInput.h"

namespace {

using namespace wrenutil;

std::string TableText(const ZrdTable& table) {
  std::string text;
  for (size_t i = 0; i < table.cells.size(); ++i) {
    text += std::to_string(table.cells[i]);
    text += (i + 1) % kTableSide == 0 ? "\n" : ", ";
  }
  return text;
}

std::optional<ZrdTable> ParsedTable(const std::string& text) {
  std::optional<ZrdTable> table = ParseZrdTable(text);
  if (!table) return table;
  for (uint8_t v : table->cells)
    if (v < 1 || v > kTableSide) fuzz::Fail("a parsed table holds a value outside 1-6", std::to_string(v));
  const std::optional<ZrdTable> again = ParseZrdTable(TableText(*table));
  if (!again || again->cells != table->cells)
    fuzz::Fail("a table's own text parses otherwise", TableText(*table));
  return table;
}

ZrdError Read(std::span<const uint8_t> file, const ZrdTable* table, std::unique_ptr<uint8_t[]>& image) {
  image = std::make_unique<uint8_t[]>(size_t(kImageSize));
  return ReadZrd(file, table, image.get());
}

void Run(const uint8_t* data, size_t size) {
  fuzz::FuzzInput in(data, size);
  std::optional<ZrdTable> table;
  switch (in.U8() % 3) {
    case 1: {
      ZrdTable t;
      for (uint8_t& v : t.cells) v = uint8_t(in.U8() % kTableSide + 1);
      table = t;
      break;
    }
    case 2:
      table = ParsedTable(in.Text(in.U8()));
      break;
  }
  // The file as a buffer of its own, so that a read past it is a sanitizer report.
  const std::string rest = in.Rest();
  const std::unique_ptr<char[]> file = fuzz::ExactCopy(rest.data(), rest.size());
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(file.get()), rest.size());

  std::unique_ptr<uint8_t[]> image, again;
  const ZrdError error = Read(bytes, table ? &*table : nullptr, image);
  switch (error) {
    case kZrdOk:
      if (!table) fuzz::Fail("a file read without a format table", "");
      break;
    case kZrdUnreadable:
    case kZrdShortPart1:
    case kZrdShortPart2:
    case kZrdCheckFailed:
    case kZrdBadVersion:
      break;
    default:
      fuzz::Fail("ReadZrd answers an undocumented code", std::to_string(int(error)));
  }
  if (Read(bytes, table ? &*table : nullptr, again) != error ||
      std::memcmp(image.get(), again.get(), size_t(kImageSize)) != 0)
    fuzz::Fail("the same file reads otherwise a second time", "");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}
