#pragma once
// Ladder colours on Qt. A colour 0x00BBGGRR stands as it is; a system colour
// (0x80000000 plus its index) takes the palette colour of the role that stands
// for it. The drawing converts every colour of EditConfig here.
#include <QColor>
#include <QPalette>

#include "editor/core/EditConfig.h"

// The palette group and role standing for a system colour; false for an RGB
// colour or an index no role stands for.
bool SystemColorRole(TColor color, QPalette::ColorGroup& group, QPalette::ColorRole& role);
// color as an opaque QColor; a system colour from palette, black when no role
// stands for it.
QColor LadderQColor(TColor color, const QPalette& palette);
// The same against the application's palette.
QColor LadderQColor(TColor color);
