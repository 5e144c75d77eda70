#pragma once
// Order of names that ignores ASCII letter case, as the databases look names up.
#include <strings.h>

#include "platform/AnsiString.h"

struct TNameLess {
  bool operator()(const AnsiString& a, const AnsiString& b) const {
    return ::strcasecmp(a.c_str(), b.c_str()) < 0;
  }
};
