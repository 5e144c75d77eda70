// The check on OK of the later dialogs: every module table has its areas
// and no two of their ranges share a register.
#include <QLineEdit>
#include <QTabWidget>

#include "ModuleRanges.h"
#include "platform/QtGbk.h"
#include "tviocfg/FormIOConfig4.h"
#include "tvutil/MsgBox.h"

namespace {

// Collects the start texts of the three module tables, has iocfg::CheckThLabSAddr judge them
// together with the area lengths, and leads the user to the edit at fault. A missing edit counts
// as an empty text. The result is true only when no fault is reported.
AnsiString Text(const QLineEdit* edit) { return edit ? ToGbk(edit->text()) : AnsiString(); }

}  // namespace

bool LaterIoConfigForm::CheckThLabSAddr() {
  // The arrays own the strings: the c_str() pointers passed below stay valid only while these
  // live.
  const AnsiString th[] = {Text(EditThTabSAddr), Text(EditThRdTSAddr), Text(EditThRdWSAddr)};
  const AnsiString lc[] = {Text(EditLCTabSAddr), Text(EditLCRdTSAddr), Text(EditLCRdWSAddr)};
  const AnsiString si[] = {Text(EditSITabSAddr), Text(EditSIRdTSAddr)};
  const iocfg::RangeFault fault =
      iocfg::CheckThLabSAddr({th[0].c_str(), th[1].c_str(), th[2].c_str(), ThTableLen, ThReadLen, ThWorkLen},
                             {lc[0].c_str(), lc[1].c_str(), lc[2].c_str(), LcTableLen, LcReadLen, LcWorkLen},
                             {si[0].c_str(), si[1].c_str(), "", SiTableLen, SiReadLen, 0});
  if (fault.edit == iocfg::StartEdit::None) return true;

  QWidget* page = fault.page == iocfg::ModulePage::Temperature ? TabSheetTher
                  : fault.page == iocfg::ModulePage::LoadCell  ? TabSheetLC
                                                               : TabSheetSI;
  // Indexed by the StartEdit value, so the order must follow that enumeration; the first entry
  // stands for None.
  QLineEdit* const edits[] = {nullptr,        EditThRdTSAddr, EditThRdWSAddr, EditLCTabSAddr,
                              EditLCRdTSAddr, EditLCRdWSAddr, EditSITabSAddr, EditSIRdTSAddr};
  // The tab is brought forward first, so that the edit is visible when it gets the focus.
  if (PageControl->currentWidget() != page) PageControl->setCurrentWidget(page);
  if (QLineEdit* edit = edits[int(fault.edit)]) edit->setFocus();
  WarningBox(fault.textId, fault.captionId);
  return false;
}
