// The records of a project file (main/frame/core): the tagged-record framing
// (TTagRecordReader) and the reader of every record kind, as a project loader
// hands them the payloads; masked program images, whole and split; the whole
// file's strict parse (the status-page and table records: tablerecords).
//
// Input: the bytes after the file header (the reader starts at 0, as for the
// clipboard). Every payload is copied to a buffer of its exact size, so a
// read past it is a sanitizer report.
//
// Contracts: the reader moves forward inside the bytes and ends; a whole
// record's payload has its length field's size. Each record read writes back
// (its builder) into a payload that reads as the same record; an image read
// from its records and masked again reads back as the same image and passes
// the reader's check of its sums until one of its bytes changes. The
// whole-file readers (header, strict parse, image check) take the bytes behind
// a zero header and read nothing outside them.
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "frame/core/ImageRecords.h"
#include "frame/core/ProjectFile.h"
#include "frame/core/ProjectRecords.h"
#include "model/TagFile.h"
#include "support/Contract.h"
#include "support/Exact.h"
#include "tvutil/LadderMask.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The fields each record's builder writes.
auto Fields(const TProjectInfoRecord& r) { return std::tie(r.Calendar, r.Name, r.Model, r.Description); }
auto Fields(const TSectionRecord& r) { return std::tie(r.Start, r.Name, r.Comment); }
auto Fields(const TNetCommentRecord& r) { return std::tie(r.Start, r.Comment); }
auto Fields(const TDocRecord& r) { return std::tie(r.Reference, r.Comment, r.Description); }
template <class T>
bool Same(const T& a, const T& b) {
  return Fields(a) == Fields(b);
}

// read(payload) either refuses or gives a record whose built payload reads as it.
template <class T>
void CheckRecord(const char* what, std::optional<T> (*read)(const uint8_t*, size_t),
                 TTagRecord (*make)(const T&), const uint8_t* p, size_t n) {
  const std::optional<T> record = read(p, n);
  if (!record) return;
  const TTagRecord built = make(*record);
  std::unique_ptr<uint8_t[]> copy = fuzz::ExactCopy(built.Payload.data(), built.Payload.size());
  const std::optional<T> again = read(copy.get(), built.Payload.size());
  if (!again || !Same(*record, *again))
    fuzz::Fail(std::string("a written ") + what + " record reads otherwise", "");
}

TTagRecord MakeDocInProgram(const TDocRecord& r) { return MakeDocRecord(r, true); }

void CheckModules(const uint8_t* p, size_t n) {
  const std::vector<TModuleEntry> modules = ReadIOModulesRecord(p, n);
  if (modules.size() != n / kModuleEntrySize) fuzz::Fail("module entries miscounted", std::to_string(n));
  const TTagRecord built = MakeIOModulesRecord(modules);
  const std::vector<TModuleEntry> again = ReadIOModulesRecord(built.Payload.data(), built.Payload.size());
  if (again.size() != modules.size()) fuzz::Fail("written module entries read otherwise", "");
  for (size_t i = 0; i < modules.size(); ++i)
    if (ModuleEntryText(again[i]) != ModuleEntryText(modules[i]))
      fuzz::Fail("a written module name reads otherwise", ModuleEntryText(modules[i]));
}

// Image records as a project file holds them: written ones pass the
// reader's check of their sums, and one stored bit changed fails it.
void CheckImageSums(const std::vector<TTagRecord>& records) {
  Bytes file(kTagFileHeaderSize, 0);
  for (const TTagRecord& r : records) AppendTagRecord(file, r);
  AppendEndRecord(file);
  for (const bool damaged : {false, true}) {
    Bytes copy = file;
    if (damaged) copy[kTagFileHeaderSize + 4] ^= 1;  // the first payload byte
    TProjectFileContents contents;
    if (!ParseProjectRecords(copy.data(), copy.size(), contents) || contents.ImageCheckFailed != damaged)
      fuzz::Fail(damaged ? "a damaged image passes its check" : "a written image fails its check",
                 std::to_string(records[0].Tag));
  }
}

void CheckWholeImage(const uint8_t* p, size_t n) {
  std::unique_ptr<uint8_t[]> image = fuzz::ExactFill<uint8_t>(kLadderImageSize, 0x5A);
  ReadProgramImageRecord(p, n, image.get());
  if (!std::all_of(image.get() + kLadderPadOffset, image.get() + kLadderImageSize,
                   [](uint8_t b) { return b == 0xFF; }))
    fuzz::Fail("the pad of a read image is not cleared", "");
  const std::vector<TTagRecord> records = MakeImageRecords(image.get(), 0x300);
  if (records.size() != 1 || records[0].Tag != rtProgramImage ||
      records[0].Check != ImageSum(records[0].Payload.data(), records[0].Payload.size()))
    fuzz::Fail("a whole image is not written as one checked record", "");
  Bytes again(kLadderImageSize);
  ReadProgramImageRecord(records[0].Payload.data(), records[0].Payload.size(), again.data());
  if (!std::equal(again.begin(), again.end(), image.get()))
    fuzz::Fail("a written whole image reads otherwise", "");
  CheckImageSums(records);
}

void CheckSplitImage(const uint8_t* image, uint16_t tag) {
  const uint16_t os = tag < rtImage50A ? 0x400 : tag < rtImage55A ? 0x500 : 0x550;
  const std::vector<TTagRecord> records = MakeImageRecords(image, os);
  if (records.size() != 2 || records[0].Payload.size() + records[1].Payload.size() != kSplitBufferSize)
    fuzz::Fail("a split image is not written as two records of its size", "");
  TSplitImageReader reader;
  reader.AddFirst(records[0].Payload.data(), records[0].Payload.size());
  Bytes again(kProjectImageSize);
  if (!reader.AddSecond(records[1].Payload.data(), records[1].Payload.size(), again.data()) ||
      !std::equal(again.begin(), again.end(), image))
    fuzz::Fail("a written split image reads otherwise", "");
  CheckImageSums(records);
}

// The whole-file readers on the bytes behind a zero header: the header, the
// strict parse of every record, the image read-back check.
void CheckWholeFile(const uint8_t* data, size_t size) {
  const size_t total = kTagFileHeaderSize + size;
  std::unique_ptr<uint8_t[]> file = fuzz::ExactFill<uint8_t>(total, 0);
  if (size) std::memcpy(file.get() + kTagFileHeaderSize, data, size);
  if (!ReadProjectHeader(file.get(), total)) fuzz::Fail("a header is refused", "");
  TProjectFileContents contents;
  ParseProjectRecords(file.get(), total, contents);
  std::unique_ptr<uint8_t[]> image = fuzz::ExactFill<uint8_t>(kProjectImageSize, 0xFF);
  CheckProjectImage(file.get(), total, image.get());
}

void Run(const uint8_t* data, size_t size) {
  CheckWholeFile(data, size);
  std::unique_ptr<uint8_t[]> file = fuzz::ExactCopy(data, size);
  TTagRecordReader reader(file.get(), size, 0);
  TSplitImageReader split;
  TConfigRecords config;
  size_t last = 0;
  for (;;) {
    TTagRecordReader::View view;
    const TTagRecordReader::Result result = reader.Next(view);
    if (reader.Position() > size || (reader.Position() <= last && result != TTagRecordReader::Result::NoMore))
      fuzz::Fail("the record reader doesn't move forward inside the bytes",
                 std::to_string(reader.Position()));
    last = reader.Position();
    if (result != TTagRecordReader::Result::Record) break;
    if (view.PayloadSize != view.Length || (view.Check.has_value() != RecordHasCheckWord(view.Tag)))
      fuzz::Fail("a whole record's payload or check word is misread", std::to_string(view.Tag));

    std::unique_ptr<uint8_t[]> payload = fuzz::ExactCopy(view.Payload, view.PayloadSize);
    const uint8_t* p = payload.get();
    const size_t n = view.PayloadSize;
    switch (view.Tag) {
      case rtProjectInfo:
        CheckRecord("project info", ReadProjectInfoRecord, MakeProjectInfoRecord, p, n);
        break;
      case rtSection:
        CheckRecord("unit", ReadSectionRecord, MakeSectionRecord, p, n);
        break;
      case rtNetComment:
        CheckRecord("network comment", ReadNetCommentRecord, MakeNetCommentRecord, p, n);
        break;
      case rtDocInProgram:
      case rtDoc:
        CheckRecord("element comment", ReadDocRecord, MakeDocInProgram, p, n);
        break;
      case rtIOModules:
        CheckModules(p, n);
        break;
      case rtConfig1:
      case rtConfig2:
      case rtConfig3:
      case rtConfig4:
        ReadConfigRecord(view.Tag, p, n, config);
        break;
      case rtProgramImage:
        CheckWholeImage(p, n);
        break;
      case rtImage40A:
      case rtImage50A:
      case rtImage55A:
        split.AddFirst(p, n);
        break;
      case rtImage40B:
      case rtImage50B:
      case rtImage55B: {
        std::unique_ptr<uint8_t[]> image = fuzz::ExactFill<uint8_t>(kProjectImageSize, 0x5A);
        if (split.AddSecond(p, n, image.get())) CheckSplitImage(image.get(), view.Tag);
        break;
      }
      default:
        break;
    }
  }
  // The configuration records still write as records of their sizes.
  for (const TTagRecord& r : MakeConfigRecords(config))
    if (r.Payload.size() != (r.Tag == rtConfig1   ? kConfigSplit
                             : r.Tag == rtConfig2 ? kConfigRecord1Size - kConfigSplit
                                                  : kConfigRecordSize))
      fuzz::Fail("a configuration record is written with another size", std::to_string(r.Tag));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}
