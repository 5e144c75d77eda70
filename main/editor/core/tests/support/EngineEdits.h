#pragma once
// Rows the code engine draws from code words, for tests of the editor's edits.
#include <vector>

#include "model/tests/support/ProgramImages.h"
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

}  // namespace editor_test
