#pragma once
// The files that carry tables and status pages from one project to another:
// the tagged-record framing of the project file (header, records, end
// record), one kind of record per file. Readers also take project files,
// whose other records they pass over.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "model/TagFile.h"
#include "platform/AnsiString.h"

class TPLCMem;
struct RecordPayload;
struct TNamingTable;

// The header of an exported file: the naming table's resource-file title
// and resource name, the program name, the project's model, the image's
// class, OS version and file version word, and the OEM number of headers.
TTagFileHeader MakeExportFileHeader(const TNamingTable& naming, const AnsiString& modelName,
                                    const TPLCMem& image);

// The header of the program's own lists (station files): the same fields
// with the version word fixed at 325 and no OEM number.
TTagFileHeader MakeFileHeader(const TNamingTable& naming, const AnsiString& modelName, const TPLCMem& image);

// A built file: its bytes, or the index of the first item whose record
// could not be written (too long for the 16-bit length field), with no bytes.
struct TExchangeFileBuild {
  std::vector<uint8_t> Bytes;
  int Refused = -1;
  bool Ok() const { return Refused < 0; }
};

// The header, one record of tag per item (build gives item i's payload, or
// false when it can't be built) with check word 0, and the end record.
TExchangeFileBuild BuildExchangeFile(const TTagFileHeader& header, uint16_t tag, int count,
                                     const std::function<bool(int index, RecordPayload& out)>& build);

// What reading came to. Reading stops at the end record or where the bytes
// end; every whole record before that has been handed on.
struct TExchangeRead {
  int Records = 0;    // whole records handed to the reader, of any tag
  int Malformed = 0;  // records of the reader's tag whose fields ran past their payload
  bool EndRead = false;
  bool CutShort = false;  // the bytes end inside a record (or before the header's end)
};

// Walks the records after the 256-byte header, which is not examined;
// onRecord gets each whole record and returns false for a payload it
// could not parse.
TExchangeRead ScanExchangeFile(const uint8_t* data, size_t size,
                               const std::function<bool(const TTagRecordReader::View&)>& onRecord);
