// The link, Modbus master and general communication tables (main/tables/core)
// on stored table streams from a project or the PLC, and on the texts typed
// into their dialogs.
//
// Input: a mode byte (bits 0-1 the kind: link, high-speed link, Modbus
// master, general communication; bit 2 the stream is Source), then the
// stream's bytes (a record: a 32-bit count low byte first, then the payload).
//
// Contracts: a table never gives more than 255 commands nor commands past its
// words; stored commands load back the same from both streams; every command
// renders seven cells and opens in its dialog with fields that, when they pass
// the checks, store the same command again; a general table's fields give
// 3 + count words and load back from Source as they were stored; the message
// words of Data load back whole, straight or through a Source built of them.
#include <algorithm>
#include <string>
#include <vector>

#include "model/TableType.h"
#include "support/Contract.h"
#include "support/FuzzInput.h"
#include "tables/core/CommTables.h"
#include "tables/core/RecordFields.h"
#include "tables/core/TTableInfs.h"
#include "tables/core/TableSource.h"
#include "tables/core/ULinkTable.h"

namespace {

using Items = std::vector<LinkCommandItem>;

template <class Load, class Store, class Rows, class Fields, class Check, class Apply>
void CheckCommands(TTableInf& table, size_t words, size_t head, Load load, Store store, Rows rows,
                   Fields fields, Check check, Apply apply) {
  const Items items = load(table);
  if (items.size() > size_t(kLinkMaxCommands)) fuzz::Fail("more than 255 commands", "");
  if (!items.empty() && head + items.size() * kLinkItemWords > words)
    fuzz::Fail("commands past the words", "");
  for (size_t i = 0; i < items.size(); ++i) {
    if (rows(items[i], int(i)).size() != 7) fuzz::Fail("a row without seven cells", std::to_string(i));
    const LinkItemTexts texts = fields(items[i]);
    if (check(texts).field != ItemField::None) continue;
    LinkCommandItem copy;
    apply(texts, copy);
    if (check(fields(copy)).field != ItemField::None)
      fuzz::Fail("a checked command opens invalid", std::to_string(i));
  }
  TTableInfs list;
  TTableInf again(&list);
  store(again, items);
  if (load(again) != items) fuzz::Fail("stored commands load otherwise", "");
  again.Flags |= tfSourceValid;
  if (load(again) != items) fuzz::Fail("the Source stream loads otherwise", "");
}

// The message words of Data come back whole from the fields they load as.
void CheckStoredMessage(const TTableInf& table, const char* how) {
  const std::vector<uint16_t> stored = StoredULinkMessage(table);
  if (stored.empty()) return;
  const ULinkWords built = BuildULinkWords(LoadULinkFields(table), stored);
  if (!built.messageValid ||
      !std::equal(built.words.begin() + 3, built.words.end(), stored.begin(), stored.end()))
    fuzz::Fail(std::string("stored message words load otherwise ") + how, "");
}

void CheckGeneral(const TTableInf& table) {
  const ULinkFields fields = LoadULinkFields(table);
  const ULinkWords built = BuildULinkWords(fields, StoredULinkMessage(table));
  if (built.words.size() < 3 || built.words.size() != size_t(3) + built.words[2])
    fuzz::Fail("words other than 3 + count", "");
  TTableInfs list;
  TTableInf again(&list);
  again.Type = ttULink;
  again.Flags |= tfSourceValid;
  StoreULinkTable(again, fields, built.words);
  if (!(LoadULinkFields(again) == fields)) fuzz::Fail("stored fields load otherwise", "");
  if (table.Flags & tfSourceValid) return;
  CheckStoredMessage(table, "from Data");
  TTableInf rebuilt(&list);
  rebuilt.Type = ttULink;
  const std::vector<uint8_t> data = StreamBytes(table.Data);
  if (!data.empty()) rebuilt.Data.WriteBuffer(data.data(), int32_t(data.size()));
  BuildSourceFromData(rebuilt);
  rebuilt.Flags |= tfSourceValid;
  CheckStoredMessage(rebuilt, "from the Source built of Data");
}

void Run(const uint8_t* data, size_t size) {
  fuzz::FuzzInput in(data, size);
  const uint8_t mode = in.U8();
  size_t got = 0;
  const uint8_t* bytes = in.Take(in.Remaining(), &got);
  TTableInfs list;
  TTableInf table(&list);
  TMemoryStream& stream = (mode & 4) ? table.Source : table.Data;
  if (got) stream.WriteBuffer(bytes, int32_t(got));
  if (mode & 4) table.Flags |= tfSourceValid;
  const size_t words = got >= 4 ? (got - 4) / 2 : 0;
  switch (mode & 3) {
    case 0:
    case 1: {
      const bool highSpeed = mode & 1;
      table.Type = highSpeed ? ttHSLinkTable : ttLinkTable;
      CheckCommands(
          table, words, 1, LoadLinkTable, StoreLinkTable,
          [highSpeed](const LinkCommandItem& item, int i) { return LinkRowTexts(item, i, highSpeed); },
          [highSpeed](const LinkCommandItem& item) { return LinkItemFields(item, highSpeed); },
          [highSpeed](const LinkItemTexts& t) { return CheckLinkItem(t, highSpeed); },
          [highSpeed](const LinkItemTexts& t, LinkCommandItem& item) { ApplyLinkItem(t, highSpeed, item); });
      break;
    }
    case 2:
      table.Type = ttMBus;
      CheckCommands(table, words, 2, LoadModbusTable, StoreModbusTable, ModbusRowTexts, ModbusItemFields,
                    CheckModbusItem, ApplyModbusItem);
      break;
    default:
      table.Type = ttULink;
      CheckGeneral(table);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}
