// The ladder editor window's cursor: drawn on its own (it never blinks),
// the tool that decides what a click does, and jumps to a network.
#include <QScrollBar>
#include <QTabBar>

#include "editor/TFormLadderEdit.h"
#include "editor/ToolCursors.h"
#include "editor/core/LadderLines.h"
#include "editor/core/LadderRows.h"
#include "editor/core/NetLines.h"
#include "editor/core/TTvSectionEdit.h"
#include "tvwin/PaintPanel.h"

void TFormLadderEdit::SetCursorVisible(bool on) {
  // TimerCursor has interval 0 and never fires by itself: its enabled state
  // is kept here, and the cursor is drawn at once.
  Input.CursorTimerOn = on;
  CursorPhase = on ? 1 : 0;
  TimerCursorTimer();
  if (on && CurEdit != nullptr) {
    const int left = config_.LeftMargin + CurEdit->CursorX * config_.CellWidth;
    const int top = CurEdit->CursorY * config_.CellHeight;
    ScrollIntoView({left, top, left + config_.CellWidth, top + config_.CellHeight});
  }
}

void TFormLadderEdit::TimerCursorTimer() {
  if (CurEdit == nullptr || CurEdit->Section == nullptr) return;
  const bool shown = CursorPhase != 0;
  const TCellState cursor = CurEdit->InsertMode ? csCursorInsert : csCursorOverwrite;
  TTvNet* net = CurEdit->CurrentNet;
  switch (CurEdit->CursorPlace) {
    case cpCell: {
      if (net == nullptr || CurEdit->Row >= int(net->Rows.size())) return;
      SetCellState(net, CurEdit->Column, CurEdit->Row, CurEdit->ItemLine + CurEdit->Row);
      TCellState state = csNormal;
      if (net->EditFlags[efSelected])
        state = csSelected;
      else if (shown)
        state = cursor;
      else if (plc_.RunEditEntered && net->EditFlags[efChanged])
        state = csRunEdit;
      DrawCell(state);
      break;
    }
    case cpUnitComment:
      DrawSectionComment(shown ? cursor : csNormal, CurEdit->ItemLine, CurEdit->Section);
      break;
    case cpNetComment:
      if (net != nullptr) DrawNetComment(shown ? cursor : csNormal, CurEdit->ItemLine, net);
      break;
    default:
      return;
  }
  CopyToPanel();
  CursorPhase = shown ? 0 : 1;
}

void TFormLadderEdit::SetCursorTool(uint16_t tool) {
  CurTool = tool;
  host_.frame->PressLadderToolButton(tool);
  // The cursor tool points; a tool aims at the cell it will change and shows what it does there.
  TvPaintPanel->setCursor(LadderCursor(tool));
}

int TFormLadderEdit::LineOfNet(const TTvSection* unit, int index) const {
  return unit != nullptr ? ::LineOfNet(*unit, index, config_) : 0;
}

void TFormLadderEdit::RebuildView() {
  SaveScrollPosition();
  SelectTab(TabSet->currentIndex());
}
