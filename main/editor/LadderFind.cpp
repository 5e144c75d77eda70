// The ladder editor window's search in the selected unit: network by
// network through the engine's search of a network's code, with the
// find-next dialog at every hit while the search runs from the find dialog.
#include <QLineEdit>
#include <QScrollBar>

#include "editor/TFormFindDiag.h"
#include "editor/TFormLadderEdit.h"
#include "editor/core/EditorCodes.h"
#include "editor/core/LadderLines.h"
#include "editor/core/LadderRows.h"
#include "editor/core/NetLines.h"
#include "editor/core/TTvSectionEdit.h"
#include "model/ImageBytes.h"
#include "platform/QtGbk.h"
#include "quillcore/Quillcore18.h"
#include "tvutil/MsgBox.h"
#include "tvwin/PaintPanel.h"
#include "widgets/ModalHook.h"

namespace {

constexpr int kTextFindCaption = 4234;  // "寻找"
constexpr int kTextNotFound = 4235;     // "寻找不到符合的资料"
// Where a search starts inside a network: before its first cell, or after its last.
constexpr int kBeforeFirstColumn = -1;
constexpr int kAfterLastColumn = quillcore::kColumns;

struct SearchPoint {
  int row = 0, column = kBeforeFirstColumn, index = 0;
};

SearchPoint NetworkStart(const TTvNet& net, bool downward) {
  if (downward) return {};
  return {std::max(int(net.RowCount) - 1, 0), kAfterLastColumn, 0};
}

TFormFindDiag& FindDialog() {
  if (FormFindDiag == nullptr) FormFindDiag = new TFormFindDiag();
  return *FormFindDiag;
}

}  // namespace

bool TFormLadderEdit::FindNode(bool onlySelected, bool wholeUnit, const AnsiString& text, uint16_t mask,
                               bool downward) {
  if (CurEdit == nullptr || CurEdit->Section == nullptr) return false;
  TTvSection* unit = CurEdit->Section;
  const int count = int(unit->Nets.size());
  const bool interactive = host_.frame->FindFromDialog();
  const int step = downward ? 1 : -1;
  int first =
      wholeUnit ? (downward ? 0 : count - 1) : std::clamp(CurEdit->NetIndex, 0, std::max(count - 1, 0));
  for (int i = first; i >= 0 && i < count; i += step) {
    TTvNet& net = *unit->Nets[size_t(i)];
    if (onlySelected && !net.EditFlags[efSelected]) continue;
    if (plc_.IsNetLocked(net)) {
      FindResume = false;
      continue;
    }
    SearchPoint from = NetworkStart(net, downward);
    if (!interactive && FindResume) from = {FindResumeRow, FindResumeCol, FindResumeIndex};
    for (;;) {
      SearchPoint hit;
      char text1[32] = {}, text2[32] = {};
      if (!GetSchNetNode(CodeWords(net.Code), net.Length / 2, from.row, from.column, from.index, text.c_str(),
                         mask, downward ? 0 : 1, &hit.row, &hit.column, &hit.index, text1, text2))
        break;
      if (!interactive) {
        FindResume = true;
        FindResumeCol = hit.column;
        FindResumeRow = hit.row;
        FindResumeIndex = hit.index;
      }
      // The cursor marks the hit: erased where it stood, drawn (and scrolled
      // into view) on the element found. The engine reads the code afresh,
      // a network kept as read shows it as one row: the hit stands there.
      SetCursorVisible(false);
      CurEdit->SetCursor(hit.column, LineOfNet(unit, i) + ShownRow(net, hit.row));
      SetCursorVisible(true);
      TvPaintPanel->update();
      if (!interactive) return true;
      TFormFindDiag& dialog = FindDialog();
      dialog.EditName->setText(FromGbk(text));
      PlaceFindDialog(&dialog, 0, config_.CellHeight / 2 * hit.index);
      if (ExecModal(dialog) != QDialog::Accepted) return true;
      from = hit;
    }
    FindResume = false;
  }
  host_.notices->ShowMsgBox(kTextNotFound, kTextFindCaption, MB_OK | MB_ICONINFORMATION);
  return false;
}
