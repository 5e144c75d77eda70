/*
 * Builds and scans files of tagged records behind a fixed-size header. Both header makers start
 * from HeaderFields and differ in the version and OEM fields. BuildExchangeFile gathers the
 * records in a local buffer and closes them with the end record, while ScanExchangeFile hands each
 * whole record to a callback and tallies how the walk ended.
 */
#include "tables/core/ExchangeFile.h"

#include "model/NamingTable.h"
#include "model/TPLCMem.h"
#include "tables/core/RecordFields.h"

namespace {

TTagFileHeaderFields HeaderFields(const TNamingTable& naming, const AnsiString& modelName,
                                  const TPLCMem& image) {
  TTagFileHeaderFields h;
  h.Title = naming.ResourceFileTitle.Get();
  h.KindName = naming.ResourceName.Get();
  h.ProgramName = naming.ProgramName.Get();
  h.ModelName = modelName;
  h.ModelClass = image.ModelClass;
  h.OSVersion = image.OSVersion;
  return h;
}

}  // namespace

TTagFileHeader MakeExportFileHeader(const TNamingTable& naming, const AnsiString& modelName,
                                    const TPLCMem& image) {
  TTagFileHeaderFields h = HeaderFields(naming, modelName, image);
  h.FileVersion = image.ProjectFileVersion;
  h.OemNumber = naming.HeaderOemNumber();
  return MakeTagFileHeader(h);
}

TTagFileHeader MakeFileHeader(const TNamingTable& naming, const AnsiString& modelName, const TPLCMem& image) {
  constexpr uint16_t kListFileVersion = 325;
  TTagFileHeaderFields h = HeaderFields(naming, modelName, image);
  h.FileVersion = kListFileVersion;
  return MakeTagFileHeader(h);
}

TExchangeFileBuild BuildExchangeFile(const TTagFileHeader& header, uint16_t tag, int count,
                                     const std::function<bool(int index, RecordPayload& out)>& build) {
  TExchangeFileBuild file;
  std::vector<uint8_t> bytes(header.begin(), header.end());
  for (int i = 0; i < count; ++i) {
    RecordPayload payload;
    // A record's check word is 0 in these files, whatever the project file puts there.
    if (!build(i, payload) || !AppendTagRecord(bytes, TTagRecord{tag, std::move(payload.Bytes), 0})) {
      // The bytes gathered so far are dropped with the local buffer, so a refused item can't yield
      // a partial file.
      file.Refused = i;
      return file;
    }
  }
  AppendEndRecord(bytes);
  file.Bytes = std::move(bytes);
  return file;
}

TExchangeRead ScanExchangeFile(const uint8_t* data, size_t size,
                               const std::function<bool(const TTagRecordReader::View&)>& onRecord) {
  TExchangeRead read;
  if (size < kTagFileHeaderSize) {
    // An empty input isn't reported as cut short, but one that ends inside the header is.
    read.CutShort = size > 0;
    return read;
  }
  TTagRecordReader reader(data, size);
  TTagRecordReader::View view;
  for (;;) {
    switch (reader.Next(view)) {
      case TTagRecordReader::Result::Record:
        ++read.Records;
        // A refused payload is only counted and the walk goes on; it stays included in Records.
        if (!onRecord(view)) ++read.Malformed;
        break;
      case TTagRecordReader::Result::End:
        read.EndRead = true;
        return read;
      case TTagRecordReader::Result::CutShort:
        read.CutShort = true;
        return read;
      case TTagRecordReader::Result::NoMore:
        // The records ran out without an end record, which callers can recognise by both flags
        // being false.
        return read;
    }
  }
}
