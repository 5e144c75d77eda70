// The servo and multi-axis command tables (main/tables/core) on stored table
// streams from a project or the PLC, and on the texts typed into their
// command dialogs.
//
// Input: a mode byte (bit 0 the multi-axis table, bit 1 Source counts, bit 2
// an OS version below 0x400), then the stream's bytes (a record: a 32-bit
// count low byte first, then the body).
//
// Contracts: a body never gives more than 250 entries nor entries past its
// bytes; stored entries load back the same, in both streams; every entry
// renders; an entry's dialog choices that pass OK's checks encode to an entry
// that opens with the same choices' checks passing again.
#include <string>
#include <vector>

#include "model/TableType.h"
#include "support/Contract.h"
#include "support/FuzzInput.h"
#include "tables/core/MotionTables.h"
#include "tables/core/TTableInfs.h"

namespace {

template <class Entry, class Load, class Store, class Render, class Decode, class Validate, class Encode>
void Check(TTableInf& table, size_t words, Load load, Store store, Render render, Decode decode,
           Validate validate, Encode encode, uint16_t os) {
  const std::vector<Entry> entries = load(table);
  const size_t size = std::tuple_size_v<decltype(Entry::W)>;
  if (entries.size() > size_t(kMotionMaxEntries)) fuzz::Fail("more than 250 entries", "");
  if (!entries.empty() && 2 + entries.size() * size > words) fuzz::Fail("entries past the body", "");
  for (size_t i = 0; i < entries.size(); ++i) {
    render(entries[i], int(i));
    const auto choice = decode(entries[i]);
    if (validate(choice, os) != 0) continue;
    Entry copy = entries[i];
    encode(choice, copy);
    render(copy, int(i));
    if (validate(decode(copy), os) != 0) fuzz::Fail("an encoded entry opens invalid", std::to_string(i));
  }
  TTableInfs list;
  TTableInf again(&list);
  store(again, entries);
  if (load(again) != entries) fuzz::Fail("stored entries load otherwise", "");
  again.Flags |= tfSourceValid;
  if (load(again) != entries) fuzz::Fail("the Source stream loads otherwise", "");
}

int ValidateServo(const ServoChoice& c, uint16_t os) { return ValidateServoChoice(c, os); }
int ValidateMulti(const MultiAxisChoice& c, uint16_t os) { return ValidateMultiAxisChoice(c, os); }

void Run(const uint8_t* data, size_t size) {
  fuzz::FuzzInput in(data, size);
  const uint8_t mode = in.U8();
  const uint16_t os = (mode & 4) ? 0x300 : 0x400;
  size_t got = 0;
  const uint8_t* bytes = in.Take(in.Remaining(), &got);
  TTableInfs list;
  TTableInf table(&list);
  TMemoryStream& stream = (mode & 2) ? table.Source : table.Data;
  if (got) stream.WriteBuffer(bytes, int32_t(got));
  if (mode & 2) table.Flags |= tfSourceValid;
  const size_t words = got >= 4 ? (got - 4) / 2 : 0;
  if (mode & 1)
    Check<MultiAxisCommandInf>(table, words, LoadMultiAxisBody, StoreMultiAxisBody, RenderMultiAxisStep,
                               DecodeMultiAxisStep, ValidateMulti, EncodeMultiAxisStep, os);
  else
    Check<ServoCommandInf>(table, words, LoadServoBody, StoreServoBody, RenderServoCommand,
                           DecodeServoCommand, ValidateServo, EncodeServoCommand, os);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}
