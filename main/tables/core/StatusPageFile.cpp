/*
 * Turns status pages into an exchange file and back, leaving the record layout to the status page
 * record functions and the framing to the exchange file ones.
 */
#include "tables/core/StatusPageFile.h"

#include "tables/core/StatusPageRecords.h"

TExchangeFileBuild BuildStatusPageFile(const TTagFileHeader& header, const std::vector<TPageToWrite>& pages,
                                       bool viewComment) {
  return BuildExchangeFile(header, rtStatusPage, int(pages.size()),
                           [&pages, viewComment](int i, RecordPayload& out) {
                             const TPageToWrite& p = pages[size_t(i)];
                             // A null page fails just like a page whose record can't be built, and
                             // the test comes before the dereference.
                             return p.Page && BuildStatusPageRecord(p.Name, viewComment, *p.Page, out);
                           });
}

TExchangeRead ReadStatusPageFile(const uint8_t* data, size_t size, TTvPageList<TTvStatusPage>& into) {
  return ScanExchangeFile(data, size, [&into](const TTagRecordReader::View& v) {
    if (v.Tag != rtStatusPage) return true;
    StoredStatusPage stored;
    if (!ReadStatusPageRecord(v.Payload, v.PayloadSize, stored)) return false;
    // Another version was read without its items, so adding it would give an empty page.
    if (stored.Version != 0) return true;
    // A name already read keeps its first page.
    if (TTvStatusPage* page = into.AddPage(stored.Name)) PlaceStoredItems(*page, stored, true);
    return true;
  });
}
