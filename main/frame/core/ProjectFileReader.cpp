// Reading a project file: the header fields, and every record parsed inside
// its own length before anything is stored.
#include <cstring>

#include "frame/core/ImageRecords.h"
#include "frame/core/ProjectFile.h"
#include "model/ByteCursor.h"
#include "model/NamingTable.h"
#include "platform/StringTable.h"
#include "tables/core/TableRecords.h"
#include "tvutil/LadderMask.h"

namespace {

// The most bytes a record may bring for the areas it fills.
constexpr size_t kConfig1Bytes = kConfigSplit;
constexpr size_t kDocFlagsMax = kDocFlagBytes;

// The size test comes first, so that memcmp never reads past a file shorter than the title.
bool StartsWith(const uint8_t* data, size_t size, const AnsiString& title) {
  return title.size() <= size && std::memcmp(data, title.data(), title.size()) == 0;
}

// Reads one record's payload into contents; false for a payload that does
// not parse or exceeds what it fills.
class RecordParser {
 public:
  // One parser must serve the whole file, because the first piece of a split image waits in it for
  // the second. It keeps a reference to out, which has to outlive it.
  explicit RecordParser(TProjectFileContents& out) : out_(out) {}

  bool Parse(const TTagRecordReader::View& v) {
    const uint8_t* p = v.Payload;
    const size_t n = v.PayloadSize;
    switch (v.Tag) {
      case rtCodeImage:
        // Kept at its stored length: ApplyImages then overwrites only that many bytes and leaves
        // what an earlier image put behind them.
        out_.Images.push_back({std::vector<uint8_t>(p, p + n)});
        return true;
      case rtSection:
        // The 16-bit offset goes into the list as a signed number, so 0xC000 is held as -16384; a
        // cast back to uint16_t gives the offset again.
        return Add(ReadSectionRecord(p, n),
                   [&](TSectionRecord& r) { out_.Sections.Add(int16_t(r.Start), r.Name, r.Comment); });
      case rtNetComment:
        return Add(ReadNetCommentRecord(p, n), [&](TNetCommentRecord& r) {
          // The comment in both fields: the list keeps it as the entry's name,
          // the model rebuild takes the entry's comment.
          out_.NetComments.Add(int16_t(r.Start), r.Comment, r.Comment);
        });
      case rtDocInProgram:
      case rtDoc:
        return Add(ReadDocRecord(p, n), [&](TDocRecord& r) {
          out_.Docs.push_back({v.Tag == rtDocInProgram, std::move(r)});
        });
      case rtProjectInfo:
        return Add(ReadProjectInfoRecord(p, n),
                   [&](TProjectInfoRecord& r) { out_.Infos.push_back(std::move(r)); });
      case rtStatusPageOld:
        // The two page lists must stay apart: ApplyPages creates pages from Pages alone and takes
        // only element values from PageValues.
        return Page(ReadStatusPageRecordOld, p, n, out_.Pages);
      case rtStatusPage:
        return Page(ReadStatusPageRecord, p, n, out_.PageValues);
      case rtTableOld:
        // Only a malformed payload fails the file; any other status lets reading go on. Both table
        // kinds fill the same list.
        return ReadTableRecordOld(out_.Tables, p, n).Status != StoredRead::Malformed;
      case rtTable:
        return ReadTableRecord(out_.Tables, p, n).Status != StoredRead::Malformed;
      case rtIOModules:
        // This reader has no failure result. Each record becomes a list of its own, and the last
        // one replaces the others in ApplyProjectContents.
        out_.ModuleLists.push_back(ReadIOModulesRecord(p, n));
        return true;
      case rtConfig1:
        // The limit is 192 bytes, not the 380 of the whole first record: a longer payload would
        // run into the part that 0x1042 fills.
        return Config(v, kConfig1Bytes);
      case rtConfig2:
        return Config(v, kConfigRecord1Size - kConfigSplit);
      case rtConfig3:
      case rtConfig4:
        return Config(v, kConfigRecordSize);
      case rtDocFlags:
        // A shorter table is accepted; the cells it does not reach keep the cleared state from
        // StartProjectLoad.
        if (n > kDocFlagsMax) return false;
        out_.DocFlags.emplace_back(p, p + n);
        return true;
      case rtProgramImage: {
        // The length must be tested before the read, since the buffer below holds just
        // kLadderImageSize bytes.
        if (n > size_t(kLadderImageSize)) return false;
        // The sum is taken over the payload as stored, not over the image that
        // ReadProgramImageRecord makes of it.
        NoteImageCheck(v.Check, ImageSum(p, n));
        std::vector<uint8_t> image(kLadderImageSize);
        ReadProgramImageRecord(p, n, image.data());
        out_.Images.push_back({std::move(image)});
        return true;
      }
      default:
        break;
    }
    if (IsSplitImageFirst(v.Tag)) {
      // Nothing goes into Images yet. Size, sum and check word are kept because the second piece's
      // tests need them.
      split_.AddFirst(p, n);
      firstSize_ = n;
      firstSum_ = ImageSum(p, n);
      firstCheck_ = v.Check;
      haveFirst_ = true;
      return true;
    }
    if (IsSplitImageSecond(v.Tag)) {
      // A second piece has no place without its first, nor beyond the pad.
      if (!haveFirst_ || firstSize_ + n > kSplitBufferSize) return false;
      // Both pieces carry the sum of the bytes of both (0x180A has no check word).
      const uint16_t sum = ImageSum(p, n, firstSum_);
      NoteImageCheck(firstCheck_, sum);
      NoteImageCheck(v.Check, sum);
      std::vector<uint8_t> image(kProjectImageSize);
      split_.AddSecond(p, n, image.data());
      // Each second piece needs a new first piece; another one straight after this fails the file.
      haveFirst_ = false;
      out_.Images.push_back({std::move(image)});
      return true;
    }
    if (!IsKnownRecordTag(v.Tag)) out_.UnknownTag = true;
    // Kept with its check word, so that BuildProjectFile can write the record back unchanged. A
    // known tag that has no case above also lands here, without setting UnknownTag.
    out_.Kept.push_back({v.Tag, std::vector<uint8_t>(p, p + n), v.Check});
    return true;
  }

 private:
  // The store callback runs only for a record that parsed, and gets it by reference so that it can
  // move the texts out.
  template <class Record, class Store>
  static bool Add(std::optional<Record> r, Store&& store) {
    if (!r) return false;
    store(*r);
    return true;
  }

  template <class Read>
  static bool Page(Read read, const uint8_t* p, size_t n, std::vector<StoredStatusPage>& to) {
    StoredStatusPage page;
    if (!read(p, n, page)) return false;
    to.push_back(std::move(page));
    return true;
  }

  // Only the program image's check words are looked at: they guard the
  // program that goes to a controller.
  void NoteImageCheck(std::optional<uint16_t> check, uint16_t sum) {
    // A record without a check word passes. The flag is only ever set, so one bad image marks the
    // whole file.
    if (check && *check != sum) out_.ImageCheckFailed = true;
  }

  bool Config(const TTagRecordReader::View& v, size_t room) {
    // Too long a payload is refused here, whereas ReadConfigRecord would quietly cut it.
    if (v.PayloadSize > room) return false;
    out_.Config.push_back({v.Tag, std::vector<uint8_t>(v.Payload, v.Payload + v.PayloadSize), v.Check});
    return true;
  }

  TProjectFileContents& out_;
  TSplitImageReader split_;
  // These describe the latest first piece and mean something only while haveFirst_ is true.
  size_t firstSize_ = 0;
  uint16_t firstSum_ = 0;
  std::optional<uint16_t> firstCheck_;
  bool haveFirst_ = false;
};

}  // namespace

std::optional<TProjectHeader> ReadProjectHeader(const uint8_t* data, size_t size) {
  if (size < kTagFileHeaderSize) return std::nullopt;
  TByteReader r(data, kTagFileHeaderSize);
  TProjectHeader h;
  // The fields are read in sequence, so each skip fixes the offsets after it: 160 bytes lead to
  // the model name, class and OS byte follow at 176 and 177, 14 more bytes lead to word 192, and 4
  // more to word 198.
  r.Take(160);
  h.ModelName = r.FixedText(16);
  h.ModelClass = r.Byte();
  h.OSByte = r.Byte();
  r.Take(14);
  h.Version = r.Word();
  r.Take(4);
  h.Ask198 = r.Word();
  h.Ask200 = r.Word();
  h.OemNumber = r.Word();
  h.Refuse204 = r.Word();
  h.Refuse206 = r.Word();
  return h;
}

bool CheckFileTitle(const uint8_t* data, size_t size, const TNamingTable& naming) {
  // A title must lie within the header; a file shorter than a header can still match.
  const size_t header = std::min(size, kTagFileHeaderSize);
  return StartsWith(data, header, naming.ProjectFileTitle.Get()) ||
         StartsWith(data, header, naming.ResourceFileTitle.Get());
}

AnsiString BadTitleText() {
  constexpr int kFormatError = 4094;
  return LoadStr(kFormatError) + "::1";
}

// On false, out still holds the records parsed before the bad one, so the caller must drop it.
bool ParseProjectRecords(const uint8_t* data, size_t size, TProjectFileContents& out) {
  TTagRecordReader reader(data, size);
  RecordParser parser(out);
  for (;;) {
    TTagRecordReader::View v;
    switch (reader.Next(v)) {
      case TTagRecordReader::Result::NoMore:
        // Running out of bytes between records is accepted too; EndRead staying false is how a
        // caller can tell. Bytes after an end record are not read.
        return true;
      case TTagRecordReader::Result::CutShort:
        return false;
      case TTagRecordReader::Result::End:
        out.EndRead = true;
        return true;
      case TTagRecordReader::Result::Record:
        if (!parser.Parse(v)) return false;
        break;
    }
  }
}
