// Cross-reference export.
#include "crossref/CrossRef.h"

#include <algorithm>

#include "check/Findings.h"
#include "frame/CopyIn.h"
#include "frame/Workspace.h"
#include "image/ImageHeader.h"
#include "quillcore/Quillcore18.h"

using namespace quillcore;

namespace {

// The table of the last call; rebuilt by every call.
CrossRefTable gTable;

}  // namespace

extern "C" {

uint8_t GetCrossRefViewT(const uint16_t* image, int32_t words, uint8_t options, int32_t linesPerPage,
                         int32_t maxLength, const UnitList* mainUnits, const UnitList* subUnits, char* out,
                         int32_t* outLength) {
  Workspace& ws = EngineWorkspace();
  LoadImage(ws.image, image, words);
  ResetCheckState(ws.check);
  // This 0 leaves outLength as the caller set it, while a 0 at the end comes with an updated
  // position.
  if (CheckImageHeader(ws) != 0) return 0;
  CollectCrossRefs(ws, gTable, options, ws.network);
  OrderCrossRefs(gTable, options, mainUnits, subUnits);
  // outLength works both ways: the caller sets it before the call, a negative value or a null
  // pointer counts as 0, and the position reached is stored back below. Negative maxLength also
  // becomes 0.
  const CrossRefPage page{options, linesPerPage, out, std::max(maxLength, 0),
                          outLength != nullptr ? std::max(*outLength, 0) : 0};
  const CrossRefWritten written = WriteCrossRefs(gTable, page, mainUnits, subUnits);
  if (outLength != nullptr) *outLength = written.position;
  return written.ended ? 1 : 0;
}

}  // extern "C"
