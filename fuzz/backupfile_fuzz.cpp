// The plain image of a system backup file, as the restore reads it after
// deciphering: header, records with word-counted data, end record, CRC.
//
// Input: the image's bytes.
//
// Contracts: no area holds more words than the input has bytes; an image
// built again from what was read reads back to the same content.
#include <string>

#include "frame/core/BackupImage.h"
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

void Run(const uint8_t* data, size_t size) {
  TTagFileHeader header{};
  TBackupContent content;
  const TBackupRead read = ParseBackupImage(data, size, header, content);
  const size_t words = content.Contacts.size() + content.SpecialContacts.size() + content.Registers1.size() +
                       content.Registers2.size() + content.Registers3.size() + content.ExtraRegisters.size() +
                       content.SpecialRegisters.size() + content.Timers.size() + content.Counters16.size() +
                       2 * content.Counters32.size() + content.FileRegisters.size();
  if (2 * words > size) fuzz::Fail("more words than bytes", std::to_string(words));
  if (read.Malformed > 0) return;
  const std::vector<uint8_t> again = BuildBackupImage(header, content);
  if (again.empty()) return;  // records merged past a record's length
  TTagFileHeader header2{};
  TBackupContent back;
  const TBackupRead read2 = ParseBackupImage(again.data(), again.size(), header2, back);
  if (!read2.CrcOk || !read2.EndRead || read2.BadChecks != 0) fuzz::Fail("rebuilt image does not read", "");
  if (!SameAreas(content, back)) fuzz::Fail("rebuilt image reads differently", "");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}
