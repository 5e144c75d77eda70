// The paint panel's keyboard, mouse and wheel: cursor moves, network
// selections by key and by mouse, the letter keys and the tools.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <cstdlib>

#include "editor/LadderKeys.h"
#include "editor/TFormLadderEdit.h"
#include "editor/core/LadderRows.h"
#include "editor/core/TTvSectionEdit.h"
#include "editor/dialogs/THintBox.h"
#include "platform/StringTable.h"
#include "tvutil/FormHelpers.h"
#include "tvutil/MsgBox.h"
#include "tvwin/PaintPanel.h"

namespace {

constexpr uint16_t kLeftBit = 0x08;
constexpr uint16_t kRightBit = 0x10;
constexpr int kDragDistance = 8;     // pixels (across plus down) before a press drags networks
constexpr int kWheelPerCell = 40;    // wheel delta per cell height
constexpr int kAskDeleteNet = 4072;  // "请确定是否要删除?"
constexpr int kCaptionDeleteNet = 4392;
constexpr int kNetLocked = 4208;  // "区块(BLOCKS: ~ BLOCKE:)显示封锁中,请先解除封锁状态"
constexpr int kCaptionGate = 4249;

bool IsCursorKey(uint16_t key) { return key >= VK_PRIOR && key <= VK_DOWN; }

}  // namespace

void TFormLadderEdit::ConnectInput() {
  TvPaintPanel->OnKeyDown = [this](TTvPaintPanel*, QKeyEvent* e) { PanelKeyPress(e); };
  TvPaintPanel->OnMouseDown = [this](TTvPaintPanel*, QMouseEvent* e) { PanelMousePress(e); };
  TvPaintPanel->OnMouseMove = [this](TTvPaintPanel*, QMouseEvent* e) { PanelMouseMove(e); };
  TvPaintPanel->OnMouseUp = [this](TTvPaintPanel*, QMouseEvent*) { TvPaintPanelMouseUp(); };
  TvPaintPanel->OnDblClick = [this](TTvPaintPanel*, QMouseEvent*) { TvPaintPanelDblClick(); };
  TvPaintPanel->OnMouseWheel = [this](TTvPaintPanel*, QWheelEvent* e) {
    TvPaintPanelMouseWheel(e->angleDelta().y());
    e->accept();
  };
  // Tab is the panel's too: it never moves the focus away.
  TvPaintPanel->installEventFilter(this);
  // Commands given to the window go to its panel, which takes the keys.
  setFocusProxy(TvPaintPanel);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now == nullptr) return;
    if (now == this || isAncestorOf(now))
      FormActivate();
    else if (IsActiveEditor && now->window() == window())
      FormDeactivate();
  });
}

void TFormLadderEdit::FormActivate() {
  if (!IsActiveEditor) host_.frame->PressLadderToolButton(CurTool);
  IsActiveEditor = true;
  TvPaintPanel->update();
}

void TFormLadderEdit::FormDeactivate() {
  IsActiveEditor = false;
  TvPaintPanel->update();
}

bool TFormLadderEdit::eventFilter(QObject* watched, QEvent* event) {
  // The shortcut's key is never seen here: the request is noted before it fires.
  if (watched == TvPaintPanel && event->type() == QEvent::ShortcutOverride) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_F && key->modifiers() == Qt::ControlModifier) FindRequest = IsCursorOnElement();
  }
  if (watched == TvPaintPanel && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      PanelKeyPress(key);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TFormLadderEdit::PanelKeyPress(QKeyEvent* event) {
  uint16_t key = VirtualKeyOf(event->key());
  if (key == 0) {
    event->ignore();
    return;
  }
  const uint16_t pressed = key;
  TvPaintPanelKeyDown(key, ShiftKey(ShiftStateOf(event->modifiers(), Qt::NoButton, false)));
  // A cursor key stays the panel's also when it keeps its code (a range
  // selection); the panel takes every key, Tab too, so the focus stays here.
  if (key == 0 || IsCursorKey(pressed) || pressed == VK_TAB)
    event->accept();
  else
    event->ignore();
}

int TFormLadderEdit::ColumnAt(int x) const {
  return (x + ScrollBarH->value() - config_.LeftMargin) / config_.CellWidth;
}

int TFormLadderEdit::LineAt(int y) const {
  const int pixels = y + ScrollBarV->value();
  // Above the unit is no line (integer division would round up to line 0).
  return pixels < 0 ? -1 : pixels / config_.CellHeight;
}

void TFormLadderEdit::EndNetSelection() {
  if (CurEdit == nullptr) return;
  if (CurEdit->NetSelectMode) CurEdit->SetNetSelectMode(false);
  TvPaintPanel->update();
}

bool TFormLadderEdit::CurrentNetLocked(bool report) const {
  if (CurEdit == nullptr || CurEdit->CurrentNet == nullptr || !CurEdit->CurrentNet->Locked) return false;
  if (report) host_.notices->ShowMsgBox(kNetLocked, kCaptionGate, MB_OK | MB_ICONINFORMATION);
  return true;
}

// --- keys ---

void TFormLadderEdit::TvPaintPanelKeyDown(uint16_t& key, uint16_t mask) {
  if (CurEdit == nullptr) return;
  Input.CtrlKeyFlag = mask == kCtrlBit;
  if (key < 0x30)
    ControlKey(key, mask);
  else
    LetterKey(key, mask);
}

void TFormLadderEdit::ControlKey(uint16_t& key, uint16_t mask) {
  TTvSectionEdit& edit = *CurEdit;
  switch (key) {
    case VK_BACK:
      EndNetSelection();
      SetCursorVisible(false);
      if (edit.Column == 0 && edit.Row == 0) {
        if (DeleteEmptyNet(mask, true)) edit.MoveCursor(0, VK_UP);
      } else if (edit.Column > 0) {
        edit.MoveCursor(0, VK_LEFT);
        DeleteCurrent(mask);
      }
      SetCursorVisible(true);
      break;
    case VK_RETURN: {
      EndNetSelection();
      SetCursorVisible(false);
      // The first line after the present network (or the unit comment).
      int after = edit.CursorY;
      for (int column = 0, row = 0, first = 0; after < edit.TotalLines; ++after) {
        bool onComment = false;
        if (const TTvNet* net = edit.NetAtLineEx(0, after, column, row, first, onComment)) {
          after = first + net->RowCount;
          break;
        }
        if (!onComment) break;
      }
      if (edit.InsertMode) {
        if (edit.Column == 0 && edit.Row == 0) {
          const int below = edit.CursorY + 1;
          if (AddNetsAbove(1)) edit.SetCursor(0, below);
        } else if (AddNetsBelow(1)) {
          edit.SetCursor(0, after);
        }
      } else if (mask == 0) {
        edit.SetCursor(0, after);
      } else if (mask == kShiftBit) {
        edit.SetCursor(0, edit.CursorY + 1);
      }
      SetCursorVisible(true);
      break;
    }
    case VK_ESCAPE:
      // An open RUN-mode edit block is given up first (the user is asked);
      // RUN editing entered without a block yet has nothing to give up.
      if (plc_.IsRunEditOpen()) AbandonRunEditBlock();
      // The marked cells too: copy, cut and delete act on the cursor's cell again.
      plc_.CellSelection.Marking = plc_.CellSelection.PrevMarking = 0;
      EndNetSelection();
      SetCursorTool(0);
      break;
    case VK_SPACE:
      EndNetSelection();
      SetCursorVisible(false);
      EditAtCursor(mask);
      SetCursorVisible(true);
      break;
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      if (mask == kShiftBit) {
        // A range of networks from where the first Shift+key was pressed; the
        // anchor stays for the next one.
        if (!Input.KeyAnchorSet) {
          Input.KeyAnchorNet = edit.NetIndex;
          Input.KeyAnchorSet = true;
        }
        edit.MoveCursor(mask, key);
        Input.KeyEndNet = edit.NetIndex;
        edit.SelectNets(Input.KeyAnchorNet, Input.KeyEndNet);
        edit.SetNetSelectMode(true);
        TvPaintPanel->update();
        return;
      }
      EndNetSelection();
      SetCursorVisible(false);
      edit.MoveCursor(mask, key);
      SetCursorVisible(true);
      break;
    case VK_INSERT:
      EndNetSelection();
      edit.InsertMode = edit.InsertMode ? 0 : 1;
      plc_.Host().statusBar->SetPanelText(4, LoadStr(edit.InsertMode ? kTextInsertMode : kTextOverwriteMode));
      SetCursorVisible(true);
      break;
    case VK_DELETE:
      if (!CheckEditable()) return;
      SetCursorVisible(false);
      if (mask == kShiftBit) {
        DeleteLines(kShiftBit);
      } else if (mask == kCtrlBit && edit.CurrentNet != nullptr) {
        // An empty network goes without a question.
        if (edit.CurrentNet->IsEmpty() ||
            host_.notices->ShowMsgBox(kAskDeleteNet, kCaptionDeleteNet, MB_YESNO | MB_ICONQUESTION) == IDYES)
          DeleteNet(edit.NetIndex);
      }
      SetCursorVisible(true);
      break;
    default:
      // Not ours (Shift, Ctrl and Alt on their own among them): the key goes
      // on and a Shift range keeps its anchor.
      return;
  }
  key = 0;
  Input.KeyAnchorSet = false;
}

void TFormLadderEdit::LetterKey(uint16_t& key, uint16_t mask) {
  if (mask & kAltBit) return;
  // Ctrl+W writes the RUN-mode edit block; no other Ctrl key acts here.
  if (mask == kCtrlBit) return;
  EndNetSelection();
  const std::optional<TLetterKey> row = CurEdit->CursorPlace == cpCell ? LetterKeyOf(key) : std::nullopt;
  if (row) {
    SetCursorVisible(false);
    const char letter = char(key);
    const bool plain = mask == 0, shift = mask == kShiftBit;
    if (CurTool != 0 && row->tool != kToolNoCheck) {
      // With a tool selected, letters select tools.
      if (row->tool == kToolBeep)
        host_.notices->Beep();
      else
        SetCursorTool(uint16_t(row->tool));
    } else {
      TTvSectionEdit& edit = *CurEdit;
      const quillcore::NodeCell cell = edit.CurrentNet->Rows[size_t(edit.Row)].cells[edit.Column];
      const uint8_t lastKind = Commands().LastContactKind;
      switch (row->action) {
        case TLetterAction::Element:
          PlaceElement(mask, row->kind, letter);
          break;
        case TLetterAction::OperandOrBox:
        case TLetterAction::OperandOrRst:
          if (plain) {
            PlaceElement(0, lastKind, letter);
          } else if (shift && row->action == TLetterAction::OperandOrRst) {
            EnterBasicFunction(kShiftBit, true, row->kind);
          } else if (shift && HoldsElement(cell)) {
            PlaceElement(kShiftBit, cell.kind, letter);
          } else if (shift && !IsInstructionCell(cell)) {
            if (letter == 'S')
              EnterBasicFunction(kShiftBit, true, row->kind);
            else
              EnterTimerCounter(kShiftBit, row->kind);
          }
          break;
        case TLetterAction::Operand:
          PlaceElement(0, lastKind, letter);
          break;
        case TLetterAction::Picker:
          if (plain || shift) EnterFunction(mask, 0);
          break;
        case TLetterAction::Line:
          PlaceHorizontalLine(mask, true);
          break;
        case TLetterAction::Link:
          ToggleVerticalLink(mask);
          break;
        case TLetterAction::TableOrKeyed:
          if (plain)
            ZoomTable();
          else if (shift)
            EnterFunction(kShiftBit, key);
          break;
        case TLetterAction::Keyed:
          EnterFunction(mask, key);
          break;
      }
    }
  }
  SetCursorVisible(true);
  key = 0;
  Input.KeyAnchorSet = false;
}

// --- mouse ---

void TFormLadderEdit::PanelMousePress(QMouseEvent* event) {
  const TMouseButton button = event->button() == Qt::RightButton    ? mbRight
                              : event->button() == Qt::MiddleButton ? mbMiddle
                                                                    : mbLeft;
  const QPoint at = event->position().toPoint() - TvPaintPanel->contentsRect().topLeft();
  PaintPanelMouseDown(button, ShiftKey(ShiftStateOf(event->modifiers(), event->buttons(), false)), at.x(),
                      at.y());
}

void TFormLadderEdit::PanelMouseMove(QMouseEvent* event) {
  const QPoint at = event->position().toPoint() - TvPaintPanel->contentsRect().topLeft();
  TvPaintPanelMouseMove(ShiftKey(ShiftStateOf(event->modifiers(), event->buttons(), false)), at.x(), at.y());
}

void TFormLadderEdit::PaintPanelMouseDown(TMouseButton button, uint16_t mask, int x, int y) {
  // The window's activation does nothing while the press gives it the focus.
  Input.FocusByMouse = true;
  TvPaintPanel->setFocus(Qt::MouseFocusReason);
  Input.FocusByMouse = false;
  if (CurEdit == nullptr || button == mbRight) return;
  TTvSectionEdit& edit = *CurEdit;
  const int column = ColumnAt(x), line = LineAt(y);
  const bool selectingByMouse = edit.NetSelectMode && CurTool == 0;
  switch (mask) {
    case kLeftBit:
      Input.DragArmed = true;
      Input.NetDragging = false;
      Input.DownX = x;
      Input.DownY = y;
      break;
    case kLeftBit | kShiftBit:
      if (selectingByMouse) {
        Input.MouseEndNet = edit.NetIndexAtLine(column, line);
        if (Input.MouseEndNet < 0) return;
        edit.SelectNets(Input.MouseAnchorNet, Input.MouseEndNet);
        TvPaintPanel->update();
        return;
      }
      break;
    case kLeftBit | kCtrlBit:
      if (selectingByMouse) {
        const int index = edit.NetIndexAtLine(column, line);
        if (index >= 0 && index < int(edit.Section->Nets.size())) {
          uint8_t& selected = edit.Section->Nets[size_t(index)]->EditFlags[efSelected];
          selected = !selected;
        }
        TvPaintPanel->update();
        return;
      }
      break;
    case kRightBit:
      return;
    default:
      break;
  }

  // A press in the band left of the cells selects its network.
  if (x + ScrollBarH->value() <= config_.LeftMargin) {
    Input.DownX = x;
    Input.DownY = y;
    edit.SetCursor(std::max(0, column), line);
    StartNetDrag(edit.NetIndexAtLine(column, line));
    return;
  }

  if (edit.NetSelectMode) EndNetSelection();
  SetCursorVisible(false);
  edit.SetCursor(column, line);
  // The cell rectangle for copy and cut; its marking is painted.
  if (edit.SelectCells(mask == (kLeftBit | kShiftBit))) TimerPaint->start();
  if (CurTool != 0 && !CurrentNetLocked(true)) ToolClick(mask);
  // Also after a click the display lock refused, the cursor is shown again.
  SetCursorVisible(true);
}

void TFormLadderEdit::ToolClick(uint16_t mask) {
  const uint16_t keys = mask & uint16_t(~kLeftBit);
  const TToolClick click = ToolClickOf(CurTool);
  switch (click.action) {
    case TToolAction::None:
      break;
    case TToolAction::Element:
      PlaceToolElement(mask, click.kind);
      break;
    case TToolAction::Line:
      PlaceHorizontalLine(keys, false);
      break;
    case TToolAction::Link:
      ToggleVerticalLink(keys);
      break;
    case TToolAction::BasicBox:
      EnterBasicFunction(keys, true, click.kind);
      break;
    case TToolAction::TimerCounter:
      EnterTimerCounter(keys, click.kind);
      break;
    case TToolAction::Picker:
      EnterFunction(mask, 0);
      break;
    case TToolAction::DeleteNode:
      if (mask == kLeftBit)
        DeleteCurrent(keys);
      else if (mask == (kLeftBit | kShiftBit))
        DeleteVerticalLink();
      break;
    case TToolAction::DeleteLink:
      DeleteVerticalLink();
      break;
    case TToolAction::LineRight:
      PlaceHorizontalLine(kShiftBit, false);
      break;
    case TToolAction::DeleteLines:
      DeleteLines(kShiftBit);
      break;
  }
}

void TFormLadderEdit::TvPaintPanelMouseMove(uint16_t mask, int x, int y) {
  if (CurEdit == nullptr) return;
  TTvSectionEdit& edit = *CurEdit;
  if (mask == 0) {
    HintMouseX = x;
    HintMouseY = y;
    TimerView->start();
    if (HintPaHex->isVisible() && !HintArea.Contains(x, y)) {
      HintPaHex->hide();
      HintPaHex->setEnabled(false);
    }
    return;
  }
  if (mask != kLeftBit) return;
  if (Input.NetDragging) {
    const int index = edit.NetIndexAtLine(ColumnAt(x), LineAt(y));
    if (index < 0) return;
    Input.MouseEndNet = index;
    edit.SelectNets(Input.MouseAnchorNet, Input.MouseEndNet);
    TvPaintPanel->update();
    // Above or below the panel the view scrolls on while the range grows.
    if (y < 0 || y > TvPaintPanel->contentsRect().height())
      TimerScroll->start();
    else
      TimerScroll->stop();
    return;
  }
  if (!Input.DragArmed || std::abs(x - Input.DownX) + std::abs(y - Input.DownY) < kDragDistance) return;
  SetCursorVisible(false);
  StartNetDrag(edit.NetIndexAtLine(ColumnAt(Input.DownX), LineAt(Input.DownY)));
}

void TFormLadderEdit::StartNetDrag(int index) {
  if (index < 0) return;
  Input.MouseAnchorNet = Input.MouseEndNet = index;
  CurEdit->SelectNets(index, index);
  CurEdit->SetNetSelectMode(true);
  TvPaintPanel->update();
  Input.NetDragging = true;
}

void TFormLadderEdit::TvPaintPanelMouseUp() {
  TimerScroll->stop();
  IsActiveEditor = true;
}

void TFormLadderEdit::TvPaintPanelMouseWheel(int delta) {
  if (!ScrollBarV->isEnabled()) return;
  // Whole cells, truncated toward zero: a notch of 120 moves three.
  ScrollBarV->setValue(ScrollBarV->value() - delta / kWheelPerCell * config_.CellHeight);
}

void TFormLadderEdit::TvPaintPanelDblClick() {
  if (CurEdit == nullptr) return;
  SetCursorVisible(false);
  EditAtCursor(0);
  SetCursorVisible(true);
}
