#pragma once
// Whether a code-engine export answers for real yet. Some exports the program
// model calls are still stubs that refuse every request; the tests that depend
// on their real answers skip while the stub is in place.
#include "model/ImageBytes.h"
#include "quillcore/Quillcore18.h"
#include "support/ProgramImages.h"

namespace model_test {

inline bool MnemonicCountBuilt() {
  const std::vector<uint8_t> code = CodeBytes({0x4000, 0xC100});
  return GetNetNMneLen(CodeWords(code.data()), 2) > 0;
}

inline bool JumpLabelBuilt() {
  const std::vector<uint8_t> code = CodeBytes(JumpSeed(0, 0x8C, 0xA7FE, "LOOP"));
  char label[8] = {};
  int16_t slot = 0;
  return GetNetMcCJLabStr(CodeWords(code.data()), 6, label, &slot);
}

inline bool LabelDefinitionBuilt() {
  const std::vector<uint8_t> code = CodeBytes(LabelSeed("LOOP"));
  char label[8] = {};
  return GetNetMcLabStr(CodeWords(code.data()), 4, label);
}

inline bool BreakListBuilt() {
  const std::vector<uint8_t> code = CodeBytes({0x4002, 0xF476, 0xA7FA});
  return GetBreakCnt(CodeWords(code.data()), 3) > 0;
}

inline bool TimerRecodingBuilt() {
  for (int32_t first : {0, 50}) {
    std::vector<uint8_t> code = CodeBytes({0x4000, 0xFD81, 100, 912});
    if (GetChgTMRCode(CodeWords(code.data()), 4, first, 0)) return true;
  }
  return false;
}

}  // namespace model_test
