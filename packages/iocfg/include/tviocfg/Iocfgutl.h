#pragma once
// The point-definition functions as the dialogs call them: the Qt-free
// coding and texts of IoPoints.h, and the fillers of the dialogs' widgets
// (list views as QTreeWidget, combo boxes, check boxes and check lists as
// QListWidget with check states). A parameter box tells its counter role by
// its "Tag" property. Fillers change their widget with its signals blocked,
// so change handlers see only what the user does; check boxes keep theirs.
#include "tviocfg/IoPoints.h"

class QCheckBox;
class QComboBox;
class QListWidget;
class QTreeWidget;

// Frees every input byte below count that defines counter n (writes value),
// then refills view; true.
bool ClearHSCTDef(unsigned char* block, int count, int n, QTreeWidget* view, unsigned char value);
// Selects the "X%d" item of the input serving counter n in the box's role, item 0 when none; true.
bool SetHSCTDefault(unsigned char* block, int count, int n, unsigned char kind, QComboBox* box);
// Fills the parameter box of counter n for the box's role, enables it (the
// B input of an A/B counter is disabled and painted as a button face) and
// selects the current input; true.
bool SetHSC(unsigned char generation, unsigned char* block, int count, bool hardware, int n,
            unsigned char kind, QComboBox* box);

// Shows whether input n is an interrupt (box) and its edge (edge, when
// given: enabled with the edge selected, or item 0 and disabled); false only
// when n has no byte. count is not used.
bool GetXIntDef(unsigned char* block, int count, int n, QCheckBox* box, QComboBox* edge);
// Makes input n an interrupt with the edge and refills view with the inputs;
// false, changing nothing, when the input serves a counter or has no byte.
bool SetXIntDef(unsigned char* block, int count, int n, unsigned char edge, QTreeWidget* view);
// The same, refilling view with the inputs and outputs.
bool SetXYIntDef(unsigned char* block, int count, int ycount, int n, unsigned char edge, QTreeWidget* view);
// Writes value when input n is an interrupt and refills view; false only when n has no byte.
bool ClearIntDef(unsigned char* block, int count, int n, QTreeWidget* view, unsigned char value);
bool ClearXYIntDef(unsigned char* block, int count, int ycount, int n, QTreeWidget* view,
                   unsigned char value);

// True when the input named by text is free; when it is in use, warns with
// text 9001 under caption 9003 and returns false; false without a message
// when text names no input below count.
bool CheckResource(unsigned char* block, int count, const char* text);
// The same for the named input and the next one.
bool CheckResourceEx(unsigned char* block, int count, const char* text);

// Rows "X%d" with the definition text of inputs 0..count-1; true.
bool CodeToXDef(unsigned char* block, int count, QTreeWidget* view);
// The input rows, a separator row and rows "Y%d" of outputs 0..ycount-1; true.
bool CodeToXYDef(unsigned char* block, int count, int ycount, QTreeWidget* view);
// Items "Y%d" of outputs 0..count-1 (at most 256), checked where retentive; true.
bool CodeToLatchCoil(unsigned char* block, QListWidget* box, int count);
// The first count / 8 LatchCoil bytes from the check states (an output
// without an item keeps its bit); true.
bool LatchCoilToCode(unsigned char* block, QListWidget* box, int count);
// Checks box when bit of XFilt byte k marks a capture input; false for k
// outside 0-4 or bit outside 0-7.
bool GetXFiltDef(unsigned char* block, int k, int bit, QCheckBox* box);
