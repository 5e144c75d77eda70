// The register table entries and the servo parameter block (main/tables/core)
// on stored table streams from a project file or the PLC.
//
// Input: a mode byte (bit 0 the servo parameter block, bit 1 the Source
// stream, bit 2 an OS version below 0x400), then the stream's bytes (a
// record: a 32-bit count low byte first, then the body).
//
// Contracts: a Source record cut short loads no entries; loaded entries stored
// and loaded again are the same, and their words are as many as they count;
// a word entry's value text in decimal, binary or hex reads back as its word;
// a stored servo block shown in the editor's fields and taken back from them
// is the same block, and stores as one 48-byte record in both streams.
#include <string>
#include <vector>

#include "model/TableType.h"
#include "support/Contract.h"
#include "support/FuzzInput.h"
#include "tables/core/ServoParameters.h"
#include "tables/core/TTableInfs.h"
#include "tables/core/URegItems.h"

namespace {

bool Same(const TvURegItem& a, const TvURegItem& b) {
  return a.Description == b.Description && a.Kind == b.Kind && a.Format == b.Format && a.Value == b.Value;
}

void CheckEntries(const TTableInf& table) {
  URegItems items;
  if (!LoadURegItems(table, items)) {
    fuzz::Check(items.empty(), "a failed load left entries");
    return;
  }
  fuzz::Check(URegWords(items).size() == size_t(URegWordCount(items)), "words and count differ");
  RenumberURegItems("D0", items);
  for (const TvURegItem& item : items) {
    if (item.Kind != kURegWord || item.Format > 2) continue;
    uint32_t value = 0;
    uint8_t format = 0;
    const AnsiString text = URegValueText(item);
    if (!ParseURegValue(text, item.Kind, value, format) || uint16_t(value) != uint16_t(item.Value))
      fuzz::Fail("a value text reads back otherwise", text);
  }
  TTableInfs list;
  TTableInf again(&list);
  again.Flags = tfSourceValid;
  StoreURegItems(again, items);
  URegItems back;
  fuzz::Check(LoadURegItems(again, back), "stored entries don't load");
  fuzz::Check(back.size() == items.size(), "stored entries load another count");
  for (size_t i = 0; i < items.size(); ++i)
    if (!Same(items[i], back[i])) fuzz::Fail("a stored entry loads otherwise", std::to_string(i));
}

void CheckServo(const TTableInf& table, bool fromOS400) {
  ServoParameterInf body;
  if (!LoadServoParameters(table, body)) return;
  const ServoParameterInf shown = ServoBodyFromFields(ServoFieldsFromBody(body, fromOS400), fromOS400, body);
  fuzz::Check(shown.Words == body.Words, "the fields change the block");
  TTableInfs list;
  TTableInf again(&list);
  StoreServoParameters(again, body);
  fuzz::Check(StreamSize(again.Data) == 52 && StreamSize(again.Source) == 52, "not one 48-byte record");
  ServoParameterInf back;
  fuzz::Check(LoadServoParameters(again, back) && back.Words == body.Words,
              "the stored block loads otherwise");
  ServoDefaults(fromOS400, body);
  ServoRegisterLabels("R3839");
}

void Run(const uint8_t* data, size_t size) {
  fuzz::FuzzInput in(data, size);
  const uint8_t mode = in.U8();
  size_t got = 0;
  const uint8_t* bytes = in.Take(in.Remaining(), &got);
  TTableInfs list;
  TTableInf table(&list);
  TMemoryStream& stream = (mode & 2) ? table.Source : table.Data;
  if (got) stream.WriteBuffer(bytes, int32_t(got));
  if (mode & 2) table.Flags |= tfSourceValid;
  if (mode & 1)
    CheckServo(table, !(mode & 4));
  else
    CheckEntries(table);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}
