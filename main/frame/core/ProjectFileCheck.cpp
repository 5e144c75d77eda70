// The read-back check of a written project file, and the file name proposed
// from the program's own file-name record.
#include <cstdlib>
#include <cstring>

#include "frame/core/ImageRecords.h"
#include "frame/core/ProjectFile.h"
#include "tvutil/LadderMask.h"

namespace {

TImageCheck Compare(const uint8_t* a, const uint8_t* b, size_t n) {
  return std::memcmp(a, b, n) == 0 ? TImageCheck::Same : TImageCheck::Differs;
}

}  // namespace

TImageCheck CheckProjectImage(const uint8_t* data, size_t size, const uint8_t* image) {
  TTagRecordReader reader(data, size);
  TSplitImageReader split;
  bool haveFirst = false;
  for (;;) {
    TTagRecordReader::View v;
    TTagRecordReader::Result r = reader.Next(v);
    if (r == TTagRecordReader::Result::End) return TImageCheck::NoImage;
    // A file that runs out of records without an end record is Unreadable here, although
    // ParseProjectRecords accepts one.
    if (r != TTagRecordReader::Result::Record) return TImageCheck::Unreadable;
    if (haveFirst) {
      // Only the second piece of the split image may follow its first.
      if (!IsSplitImageSecond(v.Tag)) return TImageCheck::NoImage;
      std::vector<uint8_t> read(kProjectImageSize);
      split.AddSecond(v.Payload, v.PayloadSize, read.data());
      return Compare(read.data(), image, kProjectImageSize);
    }
    if (v.Tag == rtProjectInfo) continue;
    // The stored length sets how much is compared, so image bytes past a short record are not
    // looked at.
    if (v.Tag == rtCodeImage) return Compare(v.Payload, image, v.PayloadSize);
    if (v.Tag == rtProgramImage) {
      std::vector<uint8_t> read(kLadderImageSize);
      ReadProgramImageRecord(v.Payload, v.PayloadSize, read.data());
      // This record fills only kLadderImageSize bytes, so Same says nothing about the rest of the
      // 65,536-byte image.
      return Compare(read.data(), image, read.size());
    }
    if (!IsSplitImageFirst(v.Tag)) return TImageCheck::NoImage;
    split.AddFirst(v.Payload, v.PayloadSize);
    // One piece alone can't be compared: the next record read must be its second piece.
    haveFirst = true;
  }
}

AnsiString ProposeFileName(const AnsiString& fileName, const AnsiString& fileVersion,
                           uint32_t& versionCounter) {
  const size_t digits = fileVersion.size();
  if (digits == 0 || digits > 3) return fileName;
  // The width of the text sets the range: "9" goes back to 1, while "09" goes on to 10. Leading
  // zeros are not kept, so "07" gives "-8". An empty or longer text has already returned with
  // versionCounter untouched.
  const uint32_t limit = digits == 1 ? 9 : digits == 2 ? 99 : 999;
  versionCounter = uint32_t(std::strtoul(fileVersion.c_str(), nullptr, 10)) + 1;
  if (versionCounter > limit) versionCounter = 1;
  return fileName + Format("-%u", versionCounter);
}
