#include "frame/StartupForms.h"

#include "editor/TFormDockInstCode.h"
#include "editor/TFormDockMessage.h"
#include "editor/TFormFindDiag.h"
#include "editor/TFormReplace.h"
#include "editor/TFormSetDocInLad.h"
#include "editor/TFormrReplaceCheck.h"
#include "editor/dialogs/TFormCheck.h"
#include "editor/dialogs/TFormListItem.h"
#include "editor/dialogs/TFormMessageBox.h"
#include "editor/dialogs/TFormPassword.h"
#include "editor/dialogs/TFormPasswordE.h"
#include "editor/dialogs/TFormPwd.h"
#include "frame/BackupPasswordForms.h"
#include "frame/HelpForms.h"
#include "frame/TFormAbout.h"
#include "frame/TFormDockProjView.h"
#include "frame/TFormFileDes.h"
#include "frame/TFormLinkWizard.h"
#include "frame/TFormPLCSysBackPsw.h"
#include "frame/TFormPLCSysBackSet.h"
#include "frame/TFormSectionSeq.h"
#include "frame/TTabSelForm.h"
#include "hardware/TFormIOSel.h"
#include "hardware/TFormPowCalcu.h"
#include "hardware/TFormSelModelIO.h"
#include "hardware/TFormSetModul.h"
#include "link/TFormCmpPLCMsg.h"
#include "link/TFormCmpPLCReport.h"
#include "link/TFormDebugLink.h"
#include "link/TFormDial.h"
#include "link/TFormLinkAdvance.h"
#include "link/TFormPLCSysBack.h"
#include "link/TFormProgressBar.h"
#include "link/TFormRunEditMode.h"
#include "link/TFormRunEditWarn.h"
#include "link/TFormSchPLCSer.h"
#include "link/TFormSetBackDial.h"
#include "link/TFormSimuScanMode.h"
#include "monitor/TFormDockBrkMsg.h"
#include "monitor/TFormDockComQ.h"
#include "monitor/TFormDockStatusPage.h"
#include "monitor/TFormDockSysCdMoniPage.h"
#include "monitor/TFormSetBrkValue.h"
#include "tables/TFormASCIIPOut.h"
#include "widgets/TFormDataView.h"

// clang-format off
const TStartupForm kStartupForms[kStartupFormCount] = {
  {"TFormLinkWizard", CreateStartupForm<TFormLinkWizard, &FormLinkWizard>,
                      FreeStartupForm<TFormLinkWizard, &FormLinkWizard>},
  {"TFormDiscrete", nullptr, nullptr},
  {"TFormFindDiag", CreateStartupForm<TFormFindDiag, &FormFindDiag>, FreeStartupForm<TFormFindDiag, &FormFindDiag>},
  {"TFormFunTC", nullptr, nullptr},
  {"TFormFun", nullptr, nullptr},
  {"TFormInputName", nullptr, nullptr},
  {"TFormLinkEdit", nullptr, nullptr},
  {"TFormLink", nullptr, nullptr},
  {"TFormListBox", nullptr, nullptr},
  {"TFormListItem", CreateStartupForm<TFormListItem, &FormListItem>, FreeStartupForm<TFormListItem, &FormListItem>},
  {"TFormMemoEdit", nullptr, nullptr},
  {"TFormDockMessage", CreateStartupForm<TFormDockMessage, &FormDockMessage>, FreeStartupForm<TFormDockMessage, &FormDockMessage>},
  {"TFormPassword", CreateStartupForm<TFormPassword, &FormPassword>, FreeStartupForm<TFormPassword, &FormPassword>},
  {"TFormDockProjView", CreateStartupForm<TFormDockProjView, &FormDockProjView>,
                         FreeStartupForm<TFormDockProjView, &FormDockProjView>},
  {"TFormPwd", CreateStartupForm<TFormPwd, &FormPwd>, FreeStartupForm<TFormPwd, &FormPwd>},
  {"TFormRegQ", nullptr, nullptr},
  {"TFormEditSectionQ", nullptr, nullptr},
  {"TFormSectionSeq", CreateStartupForm<TFormSectionSeq, &FormSectionSeq>, FreeStartupForm<TFormSectionSeq, &FormSectionSeq>},
  {"TFormDockStatusPage", CreateStartupForm<TFormDockStatusPage, &FormDockStatusPage>,
                           FreeStartupForm<TFormDockStatusPage, &FormDockStatusPage>},
  {"TFormDockInstCode", CreateStartupForm<TFormDockInstCode, &FormDockInstCode>, FreeStartupForm<TFormDockInstCode, &FormDockInstCode>},
  {"TFormCheck", CreateStartupForm<TFormCheck, &FormCheck>, FreeStartupForm<TFormCheck, &FormCheck>},
  {"TFormDebugFile", CreateStartupForm<TFormDebugFile, &FormDebugFile>, FreeStartupForm<TFormDebugFile, &FormDebugFile>},
  {"TFormMessageBox", CreateStartupForm<TFormMessageBox, &FormMessageBox>, FreeStartupForm<TFormMessageBox, &FormMessageBox>},
  {"TFormFlashItem", nullptr, nullptr},
  {"TFormFlashWait", nullptr, nullptr},
  {"TFormDockComQ", CreateStartupForm<TFormDockComQ, &FormDockComQ>, FreeStartupForm<TFormDockComQ, &FormDockComQ>},
  {"TFormReplace", CreateStartupForm<TFormReplace, &FormReplace>, FreeStartupForm<TFormReplace, &FormReplace>},
  {"TFormrReplaceCheck", CreateStartupForm<TFormrReplaceCheck, &FormrReplaceCheck>, FreeStartupForm<TFormrReplaceCheck, &FormrReplaceCheck>},
  {"TFormDial", CreateStartupForm<TFormDial, &FormDial>, FreeStartupForm<TFormDial, &FormDial>},
  {"TFormProgressBar", CreateStartupForm<TFormProgressBar, &FormProgressBar>,
                      FreeStartupForm<TFormProgressBar, &FormProgressBar>},
  {"TFormSetBackDial", CreateStartupForm<TFormSetBackDial, &FormSetBackDial>,
                      FreeStartupForm<TFormSetBackDial, &FormSetBackDial>},
  {"TFormPLCSysBack", CreateStartupForm<TFormPLCSysBack, &FormPLCSysBack>, FreeStartupForm<TFormPLCSysBack, &FormPLCSysBack>},
  {"TFormPLCSysBackSet", CreateStartupForm<TFormPLCSysBackSet, &FormPLCSysBackSet>, FreeStartupForm<TFormPLCSysBackSet, &FormPLCSysBackSet>},
  {"TFormPLCSysBackPsw", CreateStartupForm<TFormPLCSysBackPsw, &FormPLCSysBackPsw>, FreeStartupForm<TFormPLCSysBackPsw, &FormPLCSysBackPsw>},
  {"TFormPasswordB", CreateStartupForm<TFormPasswordB, &FormPasswordB>, FreeStartupForm<TFormPasswordB, &FormPasswordB>},
  {"TFormPasswordA", CreateStartupForm<TFormPasswordA, &FormPasswordA>, FreeStartupForm<TFormPasswordA, &FormPasswordA>},
  {"TFormFileDes", CreateStartupForm<TFormFileDes, &FormFileDes>, FreeStartupForm<TFormFileDes, &FormFileDes>},
  {"TTabSelForm", CreateStartupForm<TTabSelForm, &TabSelForm>, FreeStartupForm<TTabSelForm, &TabSelForm>},
  {"TFormDockSysCdMoniPage", CreateStartupForm<TFormDockSysCdMoniPage, &FormDockSysCdMoniPage>,
   FreeStartupForm<TFormDockSysCdMoniPage, &FormDockSysCdMoniPage>},
  {"TFormSelModelIO", CreateStartupForm<TFormSelModelIO, &FormSelModelIO>, FreeStartupForm<TFormSelModelIO, &FormSelModelIO>},
  {"TFormRunEditMode", CreateStartupForm<TFormRunEditMode, &FormRunEditMode>, FreeStartupForm<TFormRunEditMode, &FormRunEditMode>},
  {"TFormSetModul", CreateStartupForm<TFormSetModul, &FormSetModul>, FreeStartupForm<TFormSetModul, &FormSetModul>},
  {"TFormASCIIPOut", CreateStartupForm<TFormASCIIPOut, &FormASCIIPOut>, FreeStartupForm<TFormASCIIPOut, &FormASCIIPOut>},
  {"TFormLinkAdvance", CreateStartupForm<TFormLinkAdvance, &FormLinkAdvance>,
                      FreeStartupForm<TFormLinkAdvance, &FormLinkAdvance>},
  {"TFormRunEditWarn", CreateStartupForm<TFormRunEditWarn, &FormRunEditWarn>, FreeStartupForm<TFormRunEditWarn, &FormRunEditWarn>},
  {"TFormRunWriteMode", nullptr, nullptr},
  {"TFormSchPLCSer", CreateStartupForm<TFormSchPLCSer, &FormSchPLCSer>, FreeStartupForm<TFormSchPLCSer, &FormSchPLCSer>},
  {"TFormSchPLCSTs", nullptr, nullptr},
  {"TFormDebugLink", CreateStartupForm<TFormDebugLink, &FormDebugLink>, FreeStartupForm<TFormDebugLink, &FormDebugLink>},
  {"TFormZoomFun", CreateStartupForm<TFormZoomFun, &FormZoomFun>, FreeStartupForm<TFormZoomFun, &FormZoomFun>},
  {"TFormIOSel", CreateStartupForm<TFormIOSel, &FormIOSel>, FreeStartupForm<TFormIOSel, &FormIOSel>},
  {"TFormCmpPLCMsg", CreateStartupForm<TFormCmpPLCMsg, &FormCmpPLCMsg>, FreeStartupForm<TFormCmpPLCMsg, &FormCmpPLCMsg>},
  {"TFormPrintRange", nullptr, nullptr},
  {"TFormPowCalcu", CreateStartupForm<TFormPowCalcu, &FormPowCalcu>, FreeStartupForm<TFormPowCalcu, &FormPowCalcu>},
  {"TFormPasswordD", nullptr, nullptr},
  {"TFormSetDocInLad", CreateStartupForm<TFormSetDocInLad, &FormSetDocInLad>,
                      FreeStartupForm<TFormSetDocInLad, &FormSetDocInLad>},
  {"TFormDataView", CreateStartupForm<TFormDataView, &FormDataView>, FreeStartupForm<TFormDataView, &FormDataView>},
  {"TFormFlashWrite", nullptr, nullptr},
  {"TFormAbout", CreateStartupForm<TFormAbout, &FormAbout>, FreeStartupForm<TFormAbout, &FormAbout>},
  {"TFormSimuScanMode", CreateStartupForm<TFormSimuScanMode, &FormSimuScanMode>,
                        FreeStartupForm<TFormSimuScanMode, &FormSimuScanMode>},
  {"TFormSetBrkValue", CreateStartupForm<TFormSetBrkValue, &FormSetBrkValue>, FreeStartupForm<TFormSetBrkValue, &FormSetBrkValue>},
  {"TFormDockBrkMsg", CreateStartupForm<TFormDockBrkMsg, &FormDockBrkMsg>, FreeStartupForm<TFormDockBrkMsg, &FormDockBrkMsg>},
  {"TFormCmpPLCReport", CreateStartupForm<TFormCmpPLCReport, &FormCmpPLCReport>, FreeStartupForm<TFormCmpPLCReport, &FormCmpPLCReport>},
  {"TFormPasswordE", CreateStartupForm<TFormPasswordE, &FormPasswordE>, FreeStartupForm<TFormPasswordE, &FormPasswordE>},
};
// clang-format on
