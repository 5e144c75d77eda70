/*
 * Lists the comments of the program units in a grid and lets the user edit them one at a time.
 * Rows map to units purely by position through UnitOfRow, so the rows have to be rebuilt when a
 * unit list changes; each show does that. An accepted edit is written to the unit at once and does
 * not wait for the panel's button.
 */
#include "editor/TFormSectionQ.h"

#include <QVBoxLayout>

#include "editor/CommentGrid.h"
#include "editor/dialogs/CenterOnScreen.h"
#include "editor/dialogs/DialogPanels.h"
#include "model/TTvPLC.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "tvutil/Reg.h"
#include "tvwin/BtnPanel.h"
#include "tvwin/StringGrid.h"

namespace {

constexpr int kTextUnitName = 4045;     // "程序单元名称"
constexpr int kTextUnitComment = 4046;  // "程序单元批注"
constexpr unsigned short kPositionAndSize = 3, kColumnWidths = 1;
constexpr char kNoArea = char(0xFF);

// A unit comment "0" is a deleted one.
AnsiString ShownComment(const TTvSection& unit) { return unit.Comment == "0" ? AnsiString() : unit.Comment; }

}  // namespace

TFormSectionQ::TFormSectionQ(QWidget* owner, const EditorHost& host)
    : QDialog(owner), host_(CompleteEditorHost(host)) {
  setObjectName("FormSectionQ");
  setWindowTitle(QString::fromUtf8("程式单元注解"));
  setMinimumSize(400, 200);
  resize(450, 300);
  StringGrid = MakeCommentGrid(this, 100, 324, FromGbk(LoadStr(kTextUnitName)),
                               FromGbk(Format(" %s ", LoadStr(kTextUnitComment).c_str())));
  TvBtnPanel = NewOkCancelPanel(this, false);
  TvBtnPanel->SetSizeGrip(true);
  auto* all = new QVBoxLayout(this);
  all->setContentsMargins(4, 4, 4, 0);
  all->setSpacing(0);
  all->addWidget(StringGrid, 1);
  all->addWidget(TvBtnPanel);
  ConnectCommentEditing(StringGrid, [this] { EditSectionComment(StringGrid); });
  // Has to follow the resize above, which would otherwise overwrite a restored size. The result
  // tells showEvent whether centring is still needed.
  placed_ = Reg.LoadForm(this, kPositionAndSize);
  Reg.LoadControl(this, StringGrid, kColumnWidths);
}

TFormSectionQ::~TFormSectionQ() {
  Reg.SaveForm(this, kPositionAndSize);
  Reg.SaveControl(this, StringGrid, kColumnWidths);
}

void TFormSectionQ::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centres at the first show at most; later shows leave the dialog where the user moved it.
  if (!placed_) CenterOnScreen(this);
  placed_ = true;
  RefreshRows();
}

// With 2 main units and 3 subprogram units, row 1 is the second main unit, row 2 the first
// subprogram unit, and row 5 gives null.
TTvSection* TFormSectionQ::UnitOfRow(int row) const {
  if (row < 0) return nullptr;
  if (row < PLC->MainSections.Count()) return PLC->MainSections.Objects(row);
  row -= PLC->MainSections.Count();
  return row < PLC->SubSections.Count() ? PLC->SubSections.Objects(row) : nullptr;
}

void TFormSectionQ::RefreshRows() {
  const int units = PLC->MainSections.Count() + PLC->SubSections.Count();
  SetCommentRows(StringGrid, units);
  for (int row = 0; row < units; ++row) {
    // The row stays below the sum of both counts, so UnitOfRow finds a unit and the dereference
    // holds.
    const TTvSection& unit = *UnitOfRow(row);
    SetCommentRow(StringGrid, row, Format("%s", unit.Name.c_str()), ShownComment(unit));
  }
}

bool TFormSectionQ::EditSectionComment(TTvStringGrid* grid) {
  const int row = grid->currentRow();
  TTvSection* unit = UnitOfRow(row);
  if (unit == nullptr || grid->currentColumn() != 1) return false;
  // The editor works on this copy, so the unit keeps its comment unless the edit is accepted.
  AnsiString text = ShownComment(*unit);
  if (EditCommentAtCell(grid, row, text)) {
    unit->SetComment(text);
    // Read back from the unit, so the row shows what SetComment stored.
    SetCommentRow(grid, row, unit->Name, ShownComment(*unit));
  }
  host_.frame->SetModified(true, kNoArea);
  return true;
}
