#pragma once
// Table files (".tab"): the chosen tables as table records between the
// export header and the end record. The reader also takes the tables out
// of a project file, old table records included.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tables/core/ExchangeFile.h"

class TTableInf;
class TTableInfs;

// The file of the tables in their order; Refused names the first table
// whose record would exceed 65,535 bytes.
TExchangeFileBuild BuildTableFile(const TTagFileHeader& header, const std::vector<const TTableInf*>& tables);

// Adds the tables of a table or project file to into, the first table of a
// name winning (a project file's table record comes before the old record
// of the same table). Records that don't parse inside their payload are left
// out; a file that ends early keeps the tables read before.
TExchangeRead ReadTableFile(const uint8_t* data, size_t size, TTableInfs& into);
