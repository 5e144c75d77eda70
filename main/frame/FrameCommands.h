#pragma once
// The main window's own commands around the editors: the tool bars shown or
// hidden, the arrangement of the editor windows, a further window on the
// active unit, and the syntax check's options.
#include <QRect>
#include <vector>

class TQuillon;

// Makes the commands (found by their names) and puts them into the View,
// Window and Tools menus; made once with the form.
void CreateFrameCommands(TQuillon& form);
// Their Update handlers: tool bars, options and the further window while a
// project is open, the arrangement while an editor window is open.
void UpdateFrameCommands(TQuillon& form);

// count windows side by side in area: stacked one above the other, each as
// wide as the area (horizontal), or next to each other, each as high as it.
// The last one takes what the division leaves.
std::vector<QRect> TileRects(const QRect& area, int count, bool horizontal);
