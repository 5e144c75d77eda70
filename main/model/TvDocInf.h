#pragma once
// The comment and description of one PLC element.
#include "platform/AnsiString.h"

struct TvDocInf {
  AnsiString Comment;      // at most 16 characters
  AnsiString Description;  // never stored in the image
};
