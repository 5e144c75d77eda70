// The shape of the cursor's network: width, rows and columns, and empty
// networks added above or below it.
#include "editor/core/FunctionCommands.h"
#include "editor/core/LadderRows.h"
#include "editor/core/TTvSectionEdit.h"

namespace {

constexpr int kRowsFull = 4240;  // "网络最大列数为16列,无法垂直扩展!"
constexpr int kCaptionRowsFull = 4241;
constexpr int kOneRow = 4242;  // "目前网络只有一列,无法垂直紧缩!"
constexpr int kCaptionOneRow = 4243;
constexpr int kMaxNetRows = 16;

}  // namespace

// The four width, row and column pairs below call this first. A true result also means CurrentNet
// is not null, which they rely on when they dereference it without a test of their own. The null
// test must stay before IsCommentNet for the same reason.
bool TFunctionCommands::ShapeAllowed() {
  if (!edits_.CheckEditable()) return false;
  const TTvSectionEdit* edit = window_.CurrentEdit();
  // A comment network keeps its shape.
  return (edit->CursorPlace == cpCell || edit->CursorPlace == cpNetComment) && edit->CurrentNet != nullptr &&
         !IsCommentNet(*edit->CurrentNet);
}

// A network that is already wide gives false without a message, and no edit transaction starts.
bool TFunctionCommands::NetExp() {
  return ShapeAllowed() && !IsWideNet(*window_.CurrentEdit()->CurrentNet) && edits_.SetNetWide(true);
}

bool TFunctionCommands::NetCmpr() {
  return ShapeAllowed() && IsWideNet(*window_.CurrentEdit()->CurrentNet) && edits_.SetNetWide(false);
}

bool TFunctionCommands::RowExp() {
  if (!ShapeAllowed()) return false;
  // The edit buffer holds 16 node rows, so 15 rows may still grow to 16, while 16 is refused with
  // a warning.
  if (window_.CurrentEdit()->CurrentNet->RowCount >= kMaxNetRows) {
    Warn(kRowsFull, kCaptionRowsFull);
    return false;
  }
  return edits_.ChangeRows(true);
}

bool TFunctionCommands::RowCmpr() {
  if (!ShapeAllowed()) return false;
  // The last row stays: two rows can shrink to one.
  if (window_.CurrentEdit()->CurrentNet->RowCount <= 1) {
    Warn(kOneRow, kCaptionOneRow);
    return false;
  }
  return edits_.ChangeRows(false);
}

bool TFunctionCommands::ColExp() { return ShapeAllowed() && edits_.ChangeColumns(true); }

bool TFunctionCommands::ColCmpr() { return ShapeAllowed() && edits_.ChangeColumns(false); }
