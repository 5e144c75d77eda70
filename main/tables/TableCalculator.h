#pragma once
// The table editors' calculator action: starts, detached, the calculator
// command kept in the settings store (key "\Tables", value "Calculator", a
// command line), else the first desktop calculator found on PATH
// (gnome-calculator, kcalc, galculator, qalculate-gtk, xcalc). When none
// starts, a warning box says which calculator was looked for.
void RunTableCalculator();
