#pragma once
// The font colour by which the hardware dialogs show whether a field holds a
// valid entry, set on the control and the edit inside it alike.
#include "tvwin/SysColors.h"

class QWidget;

inline constexpr TColor kValidGreen = 0x8000;
inline constexpr TColor kInvalidRed = 255;

void SetFontColour(QWidget* control, TColor colour);
// The colour a control's text is drawn in.
TColor FontColour(const QWidget* control);
