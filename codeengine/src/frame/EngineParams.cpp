/*
 * Turns a model byte, an OS version and flag bits into the global engine parameters, then
 * repatches the tables to match. The fields it sets start from defaults on each call.
 */
#include "frame/EngineParams.h"

#include "tables/Patching.h"

namespace quillcore {

EngineParams gEngineParams;

void ApplySystemParams(int32_t rorLength, uint8_t model, uint16_t os, uint8_t flags) {
  EngineParams& p = gEngineParams;
  p.rorLength = rorLength;
  p.ladVersion = 3;
  p.osVersion = 0x400;
  p.strictOS = false;
  p.portOption = false;
  p.newCoding = true;
  p.bit3Coding = true;
  p.compactLayout = false;

  // The low nibble picks the version and the high one the MC type: 0x13 gives OS 0x300 with isMC
  // true.
  switch (model & 0x0F) {
    case 2:
      p.ladVersion = 0;
      p.osVersion = 0x200;
      p.bit3Coding = (flags & 0x01) != 0;
      break;
    case 3:
      p.ladVersion = 1;
      p.osVersion = 0x300;
      p.compactLayout = (flags & 0x02) != 0;
      break;
    default:  // 4 and every other nibble: the V4.0 defaults
      break;
  }
  p.isMC = (model >> 4) == 1;
  // A given OS version replaces the model's, but ladVersion stays with the model.
  if (os != 0) p.osVersion = os;
  p.strictOS = (flags & 0x80) != 0;
  p.portOption = (flags & 0x20) != 0;

  // Must come last, as it needs the final OS version.
  RepatchForOs(p.osVersion);
}

}  // namespace quillcore
