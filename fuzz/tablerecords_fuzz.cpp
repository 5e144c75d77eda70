// The stored forms of data tables and status pages (main/tables/core) and the
// words a table reads from the controller.
//
// Input: a kind byte (modulo 5), then
//   0-3: a payload (the rest) read as a table record, an old table record, a
//        status page record or an old status page record;
//   4:   a table (type index, fixed size 16-bit, read-only register count
//        16-bit, a reference text of a length byte and its bytes) whose words
//        are read from a controller that answers with the rest of the input
//        (a word count of 0 ends the answers: the read fails).
// Payloads lie in buffers of their exact size, so a read past them is a
// sanitizer report.
//
// Contracts: a record either is refused with nothing added or gives a table
// (page) that writes back into a record reading as the same table (page); a
// second table of the same name is refused; a table made from its words
// builds its editor's form and the words it stands for. Reading words never
// asks for more than the room from the table's start, and leaves the table's
// words as they were unless it succeeds.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "monitor/core/TTvStatusPage.h"
#include "support/Contract.h"
#include "support/Exact.h"
#include "support/FuzzInput.h"
#include "tables/core/StatusPageRecords.h"
#include "tables/core/TTableInfs.h"
#include "tables/core/TableRead.h"
#include "tables/core/TableRecords.h"
#include "tables/core/TableSource.h"
#include "tvutil/OperandRef.h"
#include "tvutil/RefCodes.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kTypes[] = {ttASCII, ttLinkTable, ttHSLinkTable, ttMotionP, ttMotionC,
                               ttULink, ttUReg,      ttMBus,        ttMotionM, 0};

auto Fields(const TTableInf& t) {
  return std::make_tuple(t.Name, t.Comment, t.Ref, t.Type, t.Flags, t.FixedSize, t.MaxSize,
                         StreamBytes(t.Data), StreamBytes(t.Source));
}
auto OldFields(const TTableInf& t) {
  return std::make_tuple(t.Name, t.Comment, t.Ref, t.Type, t.FixedSize, t.DataLen, RecordWords(t.Data));
}
auto Fields(const TTvStatusItem& i, bool withValue) {
  return std::make_tuple(i.RefText, i.Col, i.Row, i.Format, withValue ? i.ValueText : AnsiString());
}

bool SameTable(const TTableInf& a, const TTableInf& b) { return Fields(a) == Fields(b); }
bool SameOldTable(const TTableInf& a, const TTableInf& b) { return OldFields(a) == OldFields(b); }
bool AlwaysWritten(const TTableInf&) { return true; }
bool OldWritten(const TTableInf& t) { return HasOldTableRecord(t.Type); }

// One stored form of a table: its reader and builder, which tables it must
// write back and what survives.
struct TableForm {
  const char* name;
  TableRecordRead (*read)(TTableInfs&, const uint8_t*, size_t);
  bool (*build)(const TTableInf&, RecordPayload&);
  bool (*mustWrite)(const TTableInf&);
  bool (*same)(const TTableInf&, const TTableInf&);
};
const TableForm kTableRecord = {"table record", ReadTableRecord, BuildTableRecord, AlwaysWritten, SameTable};
const TableForm kOldTableRecord = {"old table record", ReadTableRecordOld, BuildTableRecordOld, OldWritten,
                                   SameOldTable};

// A table read from its record: the same name is refused the second time, both
// its forms can be built from its words, and it writes back into a record that
// reads as the same table.
void TableRecord(const TableForm& form, const uint8_t* p, size_t n) {
  const std::string what = form.name;
  TTableInfs list;
  const TableRecordRead read = form.read(list, p, n);
  if (read.Status != StoredRead::Added) {
    if (read.Table || list.Count() != 0) fuzz::Fail("a refused " + what + " added a table", "");
    return;
  }
  const TTableInf& table = *read.Table;
  if (form.read(list, p, n).Status != StoredRead::NameTaken || list.Count() != 1)
    fuzz::Fail("a second table of a name is not refused", table.Name);

  TTableInfs scratch;
  TTableInf copy(&scratch);
  copy.Type = table.Type;
  const Bytes words = StreamBytes(table.Data);
  if (!words.empty()) copy.Data.WriteBuffer(words.data(), int32_t(words.size()));
  BuildSourceFromData(copy);
  SourceWords(copy);
  SourceWords(table);

  RecordPayload built;
  if (!form.build(table, built)) {
    if (form.mustWrite(table)) fuzz::Fail("a table read from its " + what + " can't be written", table.Name);
    return;
  }
  TTableInfs again;
  std::unique_ptr<uint8_t[]> bytes = fuzz::ExactCopy(built.Bytes.data(), built.Bytes.size());
  const TableRecordRead back = form.read(again, bytes.get(), built.Bytes.size());
  if (back.Status != StoredRead::Added || !form.same(*back.Table, table))
    fuzz::Fail("a written " + what + " reads otherwise", table.Name);
}

// A page read from a record, placed, written and read back places the same items.
void StatusPage(const uint8_t* p, size_t n, bool old) {
  StoredStatusPage stored;
  stored.Name = "\x01untouched";
  const bool read = old ? ReadStatusPageRecordOld(p, n, stored) : ReadStatusPageRecord(p, n, stored);
  if (!read) {
    if (stored.Name != "\x01untouched") fuzz::Fail("a refused status page record changed the page", "");
    return;
  }
  TTvStatusPage page;
  PlaceStoredItems(page, stored, !old);
  RecordPayload built;
  const bool written = old ? BuildStatusPageRecordOld(stored.Name, stored.ViewComment != 0, page, built)
                           : BuildStatusPageRecord(stored.Name, stored.ViewComment != 0, page, built);
  if (!written) fuzz::Fail("a status page read from a record can't be written", stored.Name);
  std::unique_ptr<uint8_t[]> copy = fuzz::ExactCopy(built.Bytes.data(), built.Bytes.size());
  StoredStatusPage back;
  if (!(old ? ReadStatusPageRecordOld(copy.get(), built.Bytes.size(), back)
            : ReadStatusPageRecord(copy.get(), built.Bytes.size(), back)) ||
      back.Name != stored.Name || (back.ViewComment != 0) != (stored.ViewComment != 0))
    fuzz::Fail("a written status page reads otherwise", stored.Name);
  TTvStatusPage again;
  PlaceStoredItems(again, back, !old);
  for (int i = 0; i < page.Count(); ++i) {
    const TTvStatusItem& item = *page.Item(i);
    if (old && item.RefText.size() > 12) continue;  // the old record keeps 12 characters
    const TTvStatusItem* placed = again.FindItem(item.Col, item.Row);
    if (!placed || Fields(*placed, !old) != Fields(item, !old))
      fuzz::Fail("a written status page places another item", item.RefText);
  }
  if (!old && again.Count() != page.Count())
    fuzz::Fail("a written status page places more items", stored.Name);
}

// A controller answering with words of the input.
class InputReader : public TTableWordReader {
 public:
  InputReader(fuzz::FuzzInput& in, int room) : in_(in), room_(room) {}
  bool ReadWords(const AnsiString& ref, int count, uint16_t* words) override {
    if (count <= 0 || count > room_)
      fuzz::Fail("a table read asks for words outside its room", std::to_string(count));
    unsigned char type = 0;
    uint32_t number = 0;
    if (!StrToType(ref.c_str(), type, number)) fuzz::Fail("a table read asks for words at no reference", ref);
    if (in_.U8() == 0) return false;
    for (int i = 0; i < count; ++i) words[i] = in_.U16();
    return true;
  }

 private:
  fuzz::FuzzInput& in_;
  int room_;
};

void ReadFromController(fuzz::FuzzInput& in) {
  TTableInfs list;
  TTableInf table(&list);
  table.Type = kTypes[in.U8() % std::size(kTypes)];
  const uint16_t fixedSize = in.U16();
  list.RORSize = in.U16();
  table.SetRef(in.Text(in.U8()));
  table.SetFixedSize(fixedSize);
  StoreRecordWords(table.Data, {0x1234});
  const Bytes before = StreamBytes(table.Data);
  const int room = std::max(0, GetTableMaxSize(table.Ref.c_str(), list.RORSize));
  InputReader reader(in, room);
  if (!ReadTableWords(table, reader)) {
    if (StreamBytes(table.Data) != before) fuzz::Fail("a failed table read changed the words", "");
    return;
  }
  if (table.WordCount() > room)
    fuzz::Fail("a table read stores more words than its room", std::to_string(room));
  BuildSourceFromData(table);
  SourceWords(table);
}

void Run(const uint8_t* data, size_t size) {
  fuzz::FuzzInput in(data, size);
  const uint8_t kind = in.U8() % 5;
  if (kind == 4) return ReadFromController(in);
  const std::string rest = in.Rest();
  std::unique_ptr<uint8_t[]> payload =
      fuzz::ExactCopy(reinterpret_cast<const uint8_t*>(rest.data()), rest.size());
  switch (kind) {
    case 0:
      TableRecord(kTableRecord, payload.get(), rest.size());
      break;
    case 1:
      TableRecord(kOldTableRecord, payload.get(), rest.size());
      break;
    case 2:
      StatusPage(payload.get(), rest.size(), false);
      break;
    case 3:
      StatusPage(payload.get(), rest.size(), true);
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}
