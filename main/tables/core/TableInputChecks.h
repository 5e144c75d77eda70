#pragma once
// What the table editors' shared input checks accept. The editors read an
// edit's text, colour it by the answer (green valid, red not) and keep the
// answer for their OK checks.
#include <cstdint>

#include "platform/AnsiString.h"

// An integer constant with minimum <= value <= maximum, as signed 32-bit values.
bool IsConstantWithin(const AnsiString& text, int32_t minimum, int32_t maximum);
// The same, compared as unsigned 32-bit values.
bool IsConstantWithinUnsigned(const AnsiString& text, uint32_t minimum, uint32_t maximum);
// A link command's element: R0-R3839 or a D register; with highSpeed clear and
// command 0 or 1 also a bit element (X, Y, M below M1912, S, timer or counter
// contact), a word group (WX, WY, WM, WS) or a timer or counter value.
bool IsLinkRef(const AnsiString& text, int command, bool highSpeed);
// True when both texts parse and are both bit elements or both word elements
// (word groups, timer and counter values, R0-R3839, R5000-R8071, D).
// M1912-M2001, R3840-R4167 and every other kind belong to neither.
bool SameRefFamily(const AnsiString& first, const AnsiString& second);
