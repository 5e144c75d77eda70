#pragma once
// Names that key the project's lists (data tables, status and diagnosis
// pages). They are compared without regard to letter case, as the user's
// locale compares text: ASCII letters fold, a GBK double-byte character
// compares byte for byte (its trail byte may look like an ASCII letter but
// never folds).
#include <functional>

#include "platform/AnsiString.h"

// Negative, 0 or positive as a sorts before, equal to or after b.
int CompareNamesNoCase(const AnsiString& a, const AnsiString& b);
bool SameNameNoCase(const AnsiString& a, const AnsiString& b);

// The name itself when taken(name) is false; else the name followed by the
// first counter 0, 1, 2 ... 99999 that gives a free name ("%s%d"); "???" when
// all of them are taken ("???" itself is not tested).
AnsiString UniqueNumberedName(const AnsiString& name, const std::function<bool(const AnsiString&)>& taken);
