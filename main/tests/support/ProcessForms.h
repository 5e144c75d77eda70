#pragma once
// The forms a main form's run leaves in their global variables: those the
// program makes at its start, those its commands make when first needed and
// the instruction picker. The program frees them as it ends; a test that made
// a main form frees them with it, while its settings folder still exists (a
// form keeps its size there as it goes), so that the next test in the same
// process meets none of them.
#include <cstddef>

#include "editor/TFormDiscrete.h"
#include "editor/TFormEditSectionQ.h"
#include "editor/TFormFindEx.h"
#include "editor/TFormFun.h"
#include "editor/TFormFunTC.h"
#include "editor/TFormGo.h"
#include "editor/TFormRegQ.h"
#include "editor/dialogs/TFormInputName.h"
#include "editor/dialogs/TFormListBox.h"
#include "editor/dialogs/TFormMemoEdit.h"
#include "frame/StartupForms.h"
#include "frame/TFormProgress.h"
#include "hardware/TFormMemAllocation.h"
#include "link/TFormClearPLC.h"
#include "link/TFormFlash.h"
#include "link/TFormFlashItem.h"
#include "link/TFormFlashWait.h"
#include "link/TFormFlashWrite.h"
#include "link/TFormOnline.h"
#include "link/TFormPLCStatus.h"
#include "link/TFormStationNum.h"
#include "monitor/TFormDockUseCheck.h"
#include "monitor/TFormPLCRegInf.h"
#include "tables/TFormROR.h"
#include "tvplcdb/FormFunSelect.h"

namespace process_forms {

template <class Form>
void Free(Form*& var) {
  delete var;
  var = nullptr;
}

inline void FreeAll() {
  for (size_t i = kStartupFormCount; i-- > 0;)
    if (kStartupForms[i].Create && kStartupForms[i].Free) kStartupForms[i].Free();
  Free(FormFindEx);
  Free(FormGo);
  Free(FormInputName);
  Free(FormListBox);
  Free(FormMemoEdit);
  Free(FormProgress);
  Free(FormMemAllocation);
  Free(FormClearPLC);
  Free(FormFlashWrite);
  Free(FormFlashWait);
  Free(FormFlashItem);
  Free(FormFlash);
  Free(FormDockUseCheck);
  Free(FormPLCRegInf);
  Free(FormROR);
  Free(FormFunSelect);
  Free(FormDiscrete);
  Free(FormEditSectionQ);
  Free(FormFun);
  Free(FormFunTC);
  Free(FormRegQ);
  // These go with the main form when it owns them, and forget themselves.
  Free(FormPLCStatus);
  Free(FormOnline);
  Free(FormStationNum);
}

}  // namespace process_forms
