/*
 * Takes full copies of the flag table and the program image, so later edits to the project cannot
 * alter them.
 */
#include "model/CommentKeeping.h"

#include <algorithm>

#include "model/TTvPLC.h"

CommentKeeping::CommentKeeping(const TTvPLC& plc)
    : flags_(plc.DocFlagTable), image_(plc.ProjectMem->Image, plc.ProjectMem->Image + TPLCMem::kImageSize) {}

bool CommentKeeping::Changed(const TTvPLC& plc) const {
  return plc.DocFlagTable != flags_ || !std::equal(image_.begin(), image_.end(), plc.ProjectMem->Image);
}
