/*
 * Defines both global form pointers, initially null, and names the forms.
 */
#include "frame/HelpForms.h"

TFormDebugFile* FormDebugFile = nullptr;
TFormZoomFun* FormZoomFun = nullptr;

TFormDebugFile::TFormDebugFile() { setObjectName("FormDebugFile"); }

TFormZoomFun::TFormZoomFun() { setObjectName("FormZoomFun"); }
