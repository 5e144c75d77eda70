// The OK/Cancel/Help row at the foot of the dialogs: laid out by the dialog's
// own layout, the panel must get room enough that no button is cut.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDialog>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/TFormEditSectionQ.h"
#include "editor/TFormExportComment.h"
#include "editor/TFormFindEx.h"
#include "editor/TFormGo.h"
#include "editor/TFormImportComment.h"
#include "editor/TFormReplace.h"
#include "editor/TFormSetDocInLad.h"
#include "editor/dialogs/TFormCheck.h"
#include "editor/dialogs/TFormInputName.h"
#include "editor/dialogs/TFormOption.h"
#include "editor/dialogs/TFormPassword.h"
#include "editor/dialogs/TFormPasswordE.h"
#include "frame/BackupPasswordForms.h"
#include "frame/TFormFileDes.h"
#include "frame/TFormPLCSysBackPsw.h"
#include "frame/TFormPLCSysBackSet.h"
#include "frame/TFormProject.h"
#include "frame/TTabSelForm.h"
#include "hardware/TFormIOSel.h"
#include "link/TFormCalendar.h"
#include "link/TFormClearPLC.h"
#include "link/TFormCmpPLCMsg.h"
#include "link/TFormCmpPLCReport.h"
#include "link/TFormFlashWrite.h"
#include "link/TFormPLCStatus.h"
#include "link/TFormRunEditMode.h"
#include "link/TFormRunEditWarn.h"
#include "link/TFormStationNum.h"
#include "model/TTvPLC.h"
#include "monitor/TFormPLCRegInf.h"
#include "print/TFormPrintEx.h"
#include "print/TFormPrintHead.h"
#include "support/PanelFits.h"
#include "tables/CommItemForm.h"
#include "tables/TFormASCIIPOut.h"
#include "tables/TFormASCIITab.h"
#include "tables/TFormExportTable.h"
#include "tables/TFormMotionC.h"
#include "tables/TFormMotionItemC.h"
#include "tables/TFormMotionP.h"
#include "tables/TFormTableEdit.h"
#include "tables/TFormULink.h"
#include "tables/TFormUReg.h"
#include "tables/TFormURegItem.h"
#include "tvwin/BtnPanel.h"
#include "widgets/TFormDataView.h"

namespace {

using MakeDialog = std::function<std::unique_ptr<QDialog>(TTvPLC&)>;

// Makes the table entry for a dialog that can be built from a null parent alone. The lambda takes
// the controller only to match MakeDialog and ignores it. With no parent, no other widget owns the
// dialog, so the returned unique_ptr is what deletes it, through QDialog's virtual destructor.
template <class Form>
MakeDialog Plain() {
  return [](TTvPLC&) { return std::make_unique<Form>(nullptr); };
}

// One row of the table. The name appears in the failure trace and also becomes the picture's file
// name, so it has to be unique and valid in a path: two rows with the same name would write to the
// same picture.
struct PanelDialog {
  const char* name;
  MakeDialog make;
};

// Runs every row through the same steps: build, show, wait until exposed, look for cut buttons. A
// dialog is covered only if it has a row here, so a new form with such a panel needs one added.
TEST(ButtonPanels, EveryButtonLiesInsideItsDialog) {
  // The table holds functions, so no dialog exists until the loop calls its row. A form that can't
  // be built from a lone null parent gets its own lambda: Replace, ExportComment and ImportComment
  // also need the controller, Calendar takes a function that returns a time (here a null
  // QDateTime), and MotionItemC takes a number.
  const PanelDialog kDialogs[] = {
      {"EditSectionQ", Plain<TFormEditSectionQ>()},
      {"Go", Plain<TFormGo>()},
      {"FindEx", Plain<TFormFindEx>()},
      {"Replace", [](TTvPLC& plc) { return std::make_unique<TFormReplace>(nullptr, plc); }},
      {"ExportComment", [](TTvPLC& plc) { return std::make_unique<TFormExportComment>(nullptr, plc); }},
      {"ImportComment", [](TTvPLC& plc) { return std::make_unique<TFormImportComment>(nullptr, plc); }},
      {"SetDocInLad", Plain<TFormSetDocInLad>()},
      {"Check", Plain<TFormCheck>()},
      {"InputName", Plain<TFormInputName>()},
      {"Option", Plain<TFormOption>()},
      {"Password", Plain<TFormPassword>()},
      {"PasswordE", Plain<TFormPasswordE>()},
      {"PasswordA", Plain<TFormPasswordA>()},
      {"PasswordB", Plain<TFormPasswordB>()},
      {"FileDes", Plain<TFormFileDes>()},
      {"PLCSysBackPsw", Plain<TFormPLCSysBackPsw>()},
      {"PLCSysBackSet", Plain<TFormPLCSysBackSet>()},
      {"Project", Plain<TFormProject>()},
      {"TabSel", Plain<TTabSelForm>()},
      {"IOSel", Plain<TFormIOSel>()},
      {"Calendar", [](TTvPLC&) { return std::make_unique<TFormCalendar>([] { return QDateTime(); }); }},
      {"ClearPLC", Plain<TFormClearPLC>()},
      {"CmpPLCMsg", Plain<TFormCmpPLCMsg>()},
      {"CmpPLCReport", Plain<TFormCmpPLCReport>()},
      {"FlashWrite", Plain<TFormFlashWrite>()},
      {"PLCStatus", Plain<TFormPLCStatus>()},
      {"RunEditMode", Plain<TFormRunEditMode>()},
      {"RunEditWarn", Plain<TFormRunEditWarn>()},
      {"StationNum", Plain<TFormStationNum>()},
      {"PLCRegInf", Plain<TFormPLCRegInf>()},
      {"PrintEx", Plain<TFormPrintEx>()},
      {"PrintHead", Plain<TFormPrintHead>()},
      {"LinkItem", Plain<TFormLinkItem>()},
      {"MBusItem", Plain<TFormMBusItem>()},
      {"ASCIIPOut", Plain<TFormASCIIPOut>()},
      {"ASCIITab", Plain<TFormASCIITab>()},
      {"ExportTable", Plain<TFormExportTable>()},
      {"MotionC", Plain<TFormMotionC>()},
      {"MotionItemC", [](TTvPLC&) { return std::make_unique<TFormMotionItemC>(0); }},
      {"MotionP", Plain<TFormMotionP>()},
      {"TableEdit", Plain<TFormTableEdit>()},
      {"ULink", Plain<TFormULink>()},
      {"UReg", Plain<TFormUReg>()},
      {"URegItem", Plain<TFormURegItem>()},
      {"DataView", Plain<TFormDataView>()},
  };
  for (const PanelDialog& row : kDialogs) {
    SCOPED_TRACE(row.name);
    // Each row gets a fresh controller, so no dialog sees what an earlier one did to it. It must
    // be declared before the dialog: locals are destroyed in reverse order, and a form that was
    // handed the controller by reference must not outlive it.
    TTvPLC plc;
    const std::unique_ptr<QDialog> dialog = row.make(plc);
    // The dialog has to be shown before it is measured, because Qt settles a layout's final
    // geometry only when the window is shown.
    dialog->show();
    // A window that is never exposed ends the whole test here, so the rows after it are not
    // checked. The check below is an EXPECT instead, so one dialog with cut buttons still lets the
    // others be tested.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    // Comparing with an empty list, rather than testing a flag, makes a failure print the entries
    // found, next to the dialog's name from the trace.
    EXPECT_EQ(CutPanelButtons(*dialog), std::vector<std::string>{});
    // Pictures of the dialogs as shown, for a reader to look at.
    if (const char* dir = std::getenv("QUILLON_SHOT_DIR"))
      EXPECT_TRUE(dialog->grab().save(QString("%1/%2.png").arg(dir, row.name)));
  }
}

}  // namespace
