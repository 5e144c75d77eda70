#pragma once
// The File menu's "打印设定" (the printer set-up) and "打印" (Ctrl+P): the
// print list of the project's listings into the print dialog.
class TQuillon;
struct PrintListSource;

// Makes both commands (found by their names) above "离开"; once with the form.
void CreatePrintCommands(TQuillon& form);
// Both are enabled while a project is open.
void UpdatePrintCommands(TQuillon& form);
// What of the open project the print list offers.
PrintListSource PrintSourceOf(TQuillon& form);
