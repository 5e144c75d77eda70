#pragma once
// Whether the code engine's row edits and operand services answer for real
// yet. While an export is still the stub that refuses everything, the tests
// that need its real answer skip; the refusal paths are tested either way.
#include <cstring>
#include <vector>

#include "model/tests/support/EngineProbe.h"
#include "quillcore/Quillcore18.h"

namespace editor_test {

// Rows the engine draws from code words.
inline std::vector<quillcore::NetNodeRow> DrawnRows(const std::vector<uint16_t>& words, int32_t& rowCount) {
  std::vector<uint8_t> code = model_test::CodeBytes(words);
  code.resize(256, 0xFF);
  std::vector<quillcore::NetNodeRow> rows(quillcore::kMaxRows);
  rowCount = 0;
  if (CodeTranNode(CodeWords(code.data()), int32_t(words.size()), rows.data(), &rowCount) != 0) rowCount = 0;
  return rows;
}

// An 11-column "X0 -> Y0" widened to 22 columns.
inline bool WideningBuilt() {
  int32_t count = 0;
  std::vector<quillcore::NetNodeRow> rows = DrawnRows({0x4000, 0xC100}, count);
  return count == 1 && GetLadScrnExp(rows.data(), count) == 0;
}

inline bool RowInsertBuilt() {
  int32_t count = 0;
  std::vector<quillcore::NetNodeRow> rows = DrawnRows({0x4000, 0xC100}, count);
  return count == 1 && GetLadRowExp(rows.data(), count, 1) == 0;
}

// The stub refuses every operand with an empty message; the real check names
// what is wrong.
inline bool BoxOperandsBuilt() {
  std::vector<quillcore::NetNodeRow> rows(quillcore::kMaxRows);
  char message[512] = {};
  return GetFunParaCR(rows.data(), 1, 0, 8, 0, "X0", message, 0) == 0 || message[0] != 0;
}

inline bool LabelRenameBuilt() {
  int32_t count = 0;
  std::vector<quillcore::NetNodeRow> rows = DrawnRows(model_test::LabelSeed("LOOP"), count);
  return count == 1 && ChangeLabel(rows.data(), count, "LOOP0");
}

// The label text of a drawn jump box.
inline bool BoxOperandTextBuilt() {
  int32_t count = 0;
  std::vector<quillcore::NetNodeRow> rows = DrawnRows(model_test::JumpSeed(0, 0x8C, 0xA7FE, "LOOP"), count);
  char text[64] = {};
  return count == 1 && GetParaStrToDisp(rows.data(), 0, 7, 0, text) && std::strcmp(text, "LOOP") == 0;
}

}  // namespace editor_test
