#pragma once
// Status-page files (".spf"): the chosen pages as status page records
// between the export header and the end record. The reader also takes the
// pages out of a project file.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "monitor/core/TTvPageList.h"
#include "monitor/core/TTvStatusPage.h"
#include "tables/core/ExchangeFile.h"

// One page to write: the name it is written under and its items.
struct TPageToWrite {
  AnsiString Name;
  const TTvStatusPage* Page = nullptr;
};

// The file of the pages in their order, each record carrying the window's
// comment-view flag; Refused names the first page whose record can't be
// written.
TExchangeFileBuild BuildStatusPageFile(const TTagFileHeader& header, const std::vector<TPageToWrite>& pages,
                                       bool viewComment);

// Adds the pages of a status-page or project file to into: a record of
// version 0 becomes a page with its items placed (references the page
// refuses left out) and their formats and value texts; a record of another
// version, or of a name already there, adds nothing. The records' comment-view
// flags are not used. Records that don't parse inside their payload are left
// out; a file that ends early keeps the pages read before.
TExchangeRead ReadStatusPageFile(const uint8_t* data, size_t size, TTvPageList<TTvStatusPage>& into);
