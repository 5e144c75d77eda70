#pragma once
// The image's comment area as the comment commands rebuild it: emptied, or
// filled again from the project's comment list, records laid one below the
// other from the area's end down. Sums are recomputed; sending the image to
// a connected controller is the caller's.
#include <cstdint>
#include <map>

#include "model/TvDocInf.h"
#include "platform/AnsiString.h"

class TPLCMem;
class TTvPLC;

// Every byte from the head up to the area's closing bytes becomes 0xFF and
// the head moves up to them. False, nothing written, when the image's words
// describe no comment area.
bool EmptyCommentArea(TPLCMem& image);

struct CommentStoreResult {
  int stored = 0;        // records laid into the area
  bool complete = true;  // false when a comment didn't fit above the area's lower limit
};

// Empties the area, then lays the record of every comment that belongs in the
// program (a valid reference, a comment text, its element kept in the program)
// in list order, each below the last, and stops at the first that would pass
// the area's lower limit: what fits stays.
CommentStoreResult StoreCommentsInArea(TTvPLC& plc);

// The room in bytes that storing every comment of the list takes: the sum of
// (comment length + 3).
uint32_t CommentAreaNeed(const std::map<AnsiString, TvDocInf>& docs);
