#include "editor/core/LadderRows.h"

#include <cstring>

#include "tvplcdb/FunDB.h"

using quillcore::NetNodeRow;

namespace {

const NetNodeRow* FirstRow(const TTvNet& net) { return net.Rows.empty() ? nullptr : &net.Rows.front(); }

}  // namespace

bool IsWideNet(const TTvNet& net) {
  const NetNodeRow* row = FirstRow(net);
  return row != nullptr && (row->rowFlags & quillcore::rfWide);
}

int LastColumnOf(const TTvNet& net) {
  return IsWideNet(net) ? quillcore::kColumns - 1 : quillcore::kNarrowColumns - 1;
}

bool IsCommentNet(const TTvNet& net) {
  const NetNodeRow* row = FirstRow(net);
  return row != nullptr && (row->textFlags & quillcore::tfText);
}

bool IsBlockDirectiveNet(const TTvNet& net) {
  const NetNodeRow* row = FirstRow(net);
  return row != nullptr && (row->textFlags & quillcore::tfBlockStart);
}

bool IsNetDisplayLocked(const TTvNet& net) { return net.Locked && !IsBlockDirectiveNet(net); }

int TranslationErrorOf(const TTvNet& net) {
  if (!net.DecodeError || net.Rows.empty()) return 0;
  int32_t error = 0;
  std::memcpy(&error, reinterpret_cast<const uint8_t*>(&net.Rows.front()) + quillcore::kRowErrorOffset,
              sizeof error);
  return error;
}

int BoxHeightOf(const quillcore::NodeCell& cell) {
  const bool basic = cell.flags & quillcore::cfSpecial;
  const TFunData* data = FunDB.GetFunDataByNodeCode(basic, cell.kind);
  const int height = data != nullptr ? data->boxSize & 0x0F : 0;
  return height > 0 ? height : 1;
}
