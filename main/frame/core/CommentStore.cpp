/*
 * Erases the comment area of a project image and lays the project's comments into it again.
 * Erasing comes first because it resets the head below which the new records are placed.
 */
#include "frame/core/CommentStore.h"

#include <cstring>

#include "model/DocArea.h"
#include "model/TTvPLC.h"
#include "tvutil/RefCodes.h"

bool EmptyCommentArea(TPLCMem& m) {
  DocAreaRange area;
  if (!DocAreaOf(m, area)) return false;
  std::memset(m.Image + area.head, 0xFF, area.scanEnd - area.head);
  m.SetDocHead(uint16_t(area.scanEnd));
  m.UpdateChecksums(false);
  return true;
}

CommentStoreResult StoreCommentsInArea(TTvPLC& plc) {
  CommentStoreResult result;
  TPLCMem& m = *plc.ProjectMem;
  const bool emptied = EmptyCommentArea(m);
  for (const auto& [ref, doc] : plc.DocList) {
    uint16_t docRef = 0;
    if (!StrToDocRef(ref.c_str(), docRef) || doc.Comment.empty() || !plc.IsDocInProgram(ref)) continue;
    // The area was emptied, so every record goes below the last one.
    uint32_t at = 0;
    // Without an area, the first comment that qualifies ends the loop as incomplete; when none
    // qualifies, the result stays complete.
    if (!emptied || !PutDocEntry(m, docRef, doc.Comment, at)) {
      result.complete = false;
      break;
    }
    ++result.stored;
  }
  m.UpdateChecksums(false);
  return result;
}

uint32_t CommentAreaNeed(const std::map<AnsiString, TvDocInf>& docs) {
  uint32_t need = 0;
  // Comments of 5 and 8 bytes need 8 + 11 = 19; an empty one still counts 3.
  for (const auto& entry : docs) need += uint32_t(entry.second.Comment.size()) + 3;
  return need;
}
