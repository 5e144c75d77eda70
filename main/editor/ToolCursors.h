#pragma once
// The mouse cursors of the ladder tools: slot n (1..23) holds the cursor of
// tool n, loaded once by the main window at start-up, so each drawing tool
// shows what it places where the mouse aims.
#include <QCursor>
#include <cstdint>

// Fills the 23 tool slots; a second call keeps what is there.
void LoadLadderCursors();
// The arrow for the cursor tool 0; the slot's cursor for tools 1..23 once
// loaded; the cross for any other tool or before the load.
QCursor LadderCursor(uint16_t tool);
