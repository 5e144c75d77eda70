#pragma once
// A string-table text used as a printf format.
#include "platform/AnsiString.h"

AnsiString FormatStrId(int id, ...);
