// The plain image of a system backup file, as the restore reads it after
// deciphering: header, records with word-counted data, end record, CRC.
//
// Input: the image's bytes.
//
// Contracts: no area holds more words than the input has bytes; the
// registers are read in an earlier build's order only from an unmarked file
// of generation 4; an image built again from what was read carries the mark
// and reads back to the same content, in the order of its generation (never
// an earlier build's).
// The restore's steps after it: the areas put into the controller table leave
// its size alone, the program image comes with a known code version, the
// header's secrets stay within their width.
#include <string>
#include <vector>

#include "frame/core/BackupImage.h"
#include "frame/core/BackupRestore.h"
#include "frame/core/ImageRecords.h"
#include "support/Contract.h"

namespace {

bool SameAreas(const TBackupContent& a, const TBackupContent& b) {
  return a.Description == b.Description && a.Contacts == b.Contacts &&
         a.SpecialContacts == b.SpecialContacts && a.Registers1 == b.Registers1 &&
         a.Registers2 == b.Registers2 && a.Registers3 == b.Registers3 &&
         a.ExtraRegisters == b.ExtraRegisters && a.SpecialRegisters == b.SpecialRegisters &&
         a.Timers == b.Timers && a.Counters16 == b.Counters16 && a.Counters32 == b.Counters32 &&
         a.FileRegisters == b.FileRegisters && a.State == b.State && a.Link == b.Link &&
         a.ImageRecords.size() == b.ImageRecords.size();
}

constexpr size_t kControllerTableCells = 24162;

void RestoreSteps(const TTagFileHeader& header, const TBackupContent& content) {
  std::vector<uint16_t> table(kControllerTableCells);
  PutBackupAreas(content, table);
  if (table.size() != kControllerTableCells) fuzz::Fail("controller table resized", "");
  std::vector<uint8_t> image(kProjectImageSize);
  const uint16_t version = BackupProgramImage(content.ImageRecords, image.data());
  if (version != 0 && version != 0x290 && version != 0x300 && version != 0x400 && version != 0x500 &&
      version != 0x550)
    fuzz::Fail("unknown code version", std::to_string(version));
  const TBackupSecrets secrets = BackupSecretsOf(header);
  if (secrets.Password.size() > 8 || secrets.Id.size() > 8) fuzz::Fail("secret past its width", "");
}

void Run(const uint8_t* data, size_t size) {
  TTagFileHeader header{};
  TBackupContent content;
  const TBackupRead read = ParseBackupImage(data, size, header, content);
  const size_t words = content.Contacts.size() + content.SpecialContacts.size() + content.Registers1.size() +
                       content.Registers2.size() + content.Registers3.size() + content.ExtraRegisters.size() +
                       content.SpecialRegisters.size() + content.Timers.size() + content.Counters16.size() +
                       2 * content.Counters32.size() + content.FileRegisters.size();
  if (2 * words > size) fuzz::Fail("more words than bytes", std::to_string(words));
  const bool generation4 = IsGeneration4Header(header) || read.Generation4Records;
  if (read.ByteOrder == TBackupByteOrder::EarlierBuild && !generation4)
    fuzz::Fail("an older controller's file read as an earlier build's", "");
  if (read.Marked != HasBackupMark(header)) fuzz::Fail("the mark misread", "");
  if (read.ByteOrder == TBackupByteOrder::EarlierBuild && read.Marked)
    fuzz::Fail("a marked file read as an earlier build's", "");
  RestoreSteps(header, content);
  if (read.Malformed > 0) return;
  const std::vector<uint8_t> again = BuildBackupImage(header, content);
  if (again.empty()) return;  // records merged past a record's length
  TTagFileHeader header2{};
  TBackupContent back;
  const TBackupRead read2 = ParseBackupImage(again.data(), again.size(), header2, back);
  if (!read2.CrcOk || !read2.EndRead || read2.BadChecks != 0) fuzz::Fail("rebuilt image does not read", "");
  if (!read2.Marked) fuzz::Fail("rebuilt image unmarked", "");
  if (!SameAreas(content, back)) fuzz::Fail("rebuilt image reads differently", "");
  if (read2.ByteOrder != (generation4 ? TBackupByteOrder::Newer : TBackupByteOrder::Older))
    fuzz::Fail("rebuilt image read in another order", std::to_string(int(read2.ByteOrder)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}
