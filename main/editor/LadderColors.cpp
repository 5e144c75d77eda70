/*
 * Both overloads hand the colour to ColorToQColor, with or without a palette.
 */
#include "editor/LadderColors.h"

#include "tvwin/SysColors.h"

QColor LadderQColor(TColor color, const QPalette& palette) { return ColorToQColor(color, palette); }

QColor LadderQColor(TColor color) { return ColorToQColor(color); }
