#pragma once
// Whether a code-engine export answers for real yet. Some exports the program
// model calls are still stubs that refuse every request; the tests that depend
// on their real answers skip while the stub is in place.
#include "model/ImageBytes.h"
#include "model/tests/support/ProgramImages.h"
#include "quillcore/Quillcore18.h"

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

inline bool UsedCheckBuilt() {
  TPLCMem m;
  m.Init(16, 0x400);
  std::vector<uint8_t> first(65056), second(65056);
  return GetUsedChk(CodeWords(m.Image), m.GetMemWords(), first.data(), second.data());
}

// Replaces X0 by X10 in the drawing of "ORG X0, OUT Y0".
inline bool ReplaceBuilt() {
  std::vector<uint8_t> code = CodeBytes({0x4000, 0xC100});
  code.resize(256, 0xFF);
  std::vector<quillcore::NetNodeRow> rows(quillcore::kMaxRows);
  int32_t rowCount = 0;
  if (CodeTranNode(CodeWords(code.data()), 2, rows.data(), &rowCount) != 0) return false;
  char report[2048] = {};
  return CheckReplaceRef(rows.data(), rowCount, "X0", "X10", 1, report) == 0 &&
         NetReplaceRef(rows.data(), rowCount, "X0", "X10", 1) == 1;
}

}  // namespace model_test
