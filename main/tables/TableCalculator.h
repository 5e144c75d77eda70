#pragma once
// The table editors' calculator action: starts the calculator command kept
// in the settings store (key "\Tables", value "Calculator", a command line),
// detached and unchecked; without a command it does nothing.
void RunTableCalculator();
