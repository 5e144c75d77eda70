/*
 * Maps tables to exchange-file records and back: one callback builds record i from the i-th table,
 * the other picks the record reader by tag.
 */
#include "tables/core/TableFile.h"

#include "tables/core/TTableInfs.h"
#include "tables/core/TableRecords.h"

TExchangeFileBuild BuildTableFile(const TTagFileHeader& header, const std::vector<const TTableInf*>& tables) {
  return BuildExchangeFile(header, rtTable, int(tables.size()), [&tables](int i, RecordPayload& out) {
    return BuildTableRecord(*tables[size_t(i)], out);
  });
}

TExchangeRead ReadTableFile(const uint8_t* data, size_t size, TTableInfs& into) {
  return ScanExchangeFile(data, size, [&into](const TTagRecordReader::View& v) {
    switch (v.Tag) {
      case rtTable:
        // A record whose name is already taken still counts as read; only a malformed one answers
        // false.
        return ReadTableRecord(into, v.Payload, v.PayloadSize).Status != StoredRead::Malformed;
      case rtTableOld:
        return ReadTableRecordOld(into, v.Payload, v.PayloadSize).Status != StoredRead::Malformed;
      default:
        return true;
    }
  });
}
