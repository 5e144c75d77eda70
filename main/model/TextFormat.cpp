/*
 * Formats variadic arguments with a string-table text, held in a local so its buffer outlives
 * FormatV.
 */
#include "model/TextFormat.h"

#include <cstdarg>

#include "platform/StringTable.h"

AnsiString FormatStrId(int id, ...) {
  const AnsiString format = LoadStr(id);
  va_list args;
  va_start(args, id);
  AnsiString text = FormatV(format.c_str(), args);
  va_end(args);
  return text;
}
