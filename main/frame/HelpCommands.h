#pragma once
// The main form's help: the function help of the ladder editor's instruction
// dialogs and the Help menu's "功能指令说明", both through the help hook the
// form makes on the first request, else the help file opened as it is.
#include <cstdint>
#include <string>

class THookHelpSystem;
class TQuillon;

// The Help menu's function-help and register-help commands and the View
// menu's "除错" (seen only in debug mode; it does nothing), made once with the form.
void CreateHelpActions(TQuillon& form);
// The help page of a function instruction's context.
void ShowFunctionHelp(TQuillon& form, int32_t context);

// The hook of the main form's help file, while help is started.
THookHelpSystem* MainHelpHook();
// Makes the hook for helpFile when the viewer is loaded (loading it when it
// is not); true when the hook exists afterwards.
bool StartHelpHook(const std::string& helpFile, bool debugMode);
void StopHelpHook();
