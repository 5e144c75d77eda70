#pragma once
// Ladder colours on Qt: EditConfig's colours (0x00BBGGRR, or a system colour)
// through the one conversion of the visual components.
#include <QColor>
#include <QPalette>

#include "editor/core/EditConfig.h"

// color as an opaque QColor; a system colour from palette, black when the
// system defines no such colour.
QColor LadderQColor(TColor color, const QPalette& palette);
// The same against the application's palette.
QColor LadderQColor(TColor color);
