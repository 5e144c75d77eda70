#pragma once
// The string table compiled into the binary (resources/strings.tsv).
#include "platform/AnsiString.h"

// The text of id as GBK bytes; an id without a text gives an empty text.
AnsiString LoadStr(int id);
// The same text as UTF-8.
std::string LoadStrUtf8(int id);
