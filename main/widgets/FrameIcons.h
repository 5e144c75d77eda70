#pragma once
// Pictures of the main form's image lists, drawn at run time: the program
// icon and the OEM variants chosen by OEM number.
#include <QIcon>

// The program icon: a ladder rung with a contact and a coil.
QIcon ProgramIcon();
// Picture number n of the OEM image list: the program icon in the OEM's
// colour with its number.
QIcon OemProgramIcon(int number);
// Pictures n of the OEM link-state lists: online (link healthy) and offline.
QIcon OemOnLineIcon(int number);
QIcon OemOffLineIcon(int number);
