/*
 * Hands a detached link's words to the program model's status table as bytes, so 0x1234 goes as 34
 * 12 and the size passed is count * 2.
 */
#include "model/FrameLink.h"

#include <vector>

#include "model/TTvPLC.h"

bool DetachedFrameLink::SetValueBlock(const AnsiString& ref, const uint16_t* values, int count) {
  if (count < 0) return false;
  // The status table keeps each word low byte first.
  std::vector<uint8_t> bytes;
  bytes.reserve(size_t(count) * 2);
  for (int i = 0; i < count; ++i) {
    bytes.push_back(uint8_t(values[i] & 0xFF));
    bytes.push_back(uint8_t(values[i] >> 8));
  }
  return PLC->SetValueBlock(ref, bytes.data(), int32_t(bytes.size()));
}
