// Deleting lines to the right and empty networks; what the cursor designates
// (a box or element, selected networks, comments) is the network commands'.
#include "editor/core/FunctionCommands.h"
#include "editor/core/LadderRows.h"
#include "editor/core/TTvSectionEdit.h"

bool TFunctionCommands::DeleteLines(uint16_t mask) {
  if (!edits_.CheckEditable()) return false;
  if (mask == kShiftBit) return edits_.ClearLines(false);
  if (mask == kCtrlBit) return edits_.ClearLines(true);
  return true;
}

bool TFunctionCommands::DeleteEmptyNet(uint16_t, bool doIt) {
  if (!edits_.CheckEditable()) return false;
  if (!doIt) return true;
  TTvSectionEdit* edit = window_.CurrentEdit();
  const int index = edit->NetIndex;
  if (edit->CurrentNet->IsEmpty()) return edits_.DeleteNet(index);
  if (index > 0 && edit->Section->Nets[size_t(index - 1)]->IsEmpty()) return edits_.DeleteNet(index - 1);
  return false;
}
