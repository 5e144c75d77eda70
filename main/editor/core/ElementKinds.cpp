/*
 * Looks up element kinds in the header's tables and checks an operand text against a kind.
 */
#include "editor/core/ElementKinds.h"

#include "quillcore/Quillcore18.h"
#include "tvutil/OperandRef.h"

int ElementImageOf(int kind) {
  return kind >= 0 && kind < int(kKindToImage.size()) ? kKindToImage[size_t(kind)] : -1;
}

int NextElementKind(int kind) {
  // Stops before the last row, so kind 19 finds no successor and falls through to the first row's
  // kind, 3, as an unknown kind does.
  for (size_t i = 0; i + 1 < kElementKinds.size(); ++i)
    if (kElementKinds[i].kind == kind) return kElementKinds[i + 1].kind;
  return kElementKinds[0].kind;
}

int ElementKindOfKey(char key) {
  for (const TElementKindRow& row : kElementKinds)
    if (row.key == key) return row.kind;
  return -1;
}

bool IsTypeAllowedForKind(int kind, unsigned char type) {
  const bool coilType = type == otY || IsMType(type) || type == otS;
  switch (kind) {
    case 3:
    case 4:
    case 5:
    case 6:
      return coilType || type == otX || type == otTC || type == otCC || type == otTV || type == otCV ||
             type == otC32;
    case 7:
    case 8:
    case 18:
    case 19:
      return coilType;
    default:
      return false;
  }
}

bool CheckElementText(const char* text, int kind, const TLadderParams& params, char* canonical) {
  unsigned char type = 0;
  uint32_t number = 0;
  // Parsing comes first because it yields the type and number used below; a nonzero
  // CheckNodeParaEx result refuses the text. The canonical buffer is written only once these
  // checks have passed.
  if (!StrToType(text, type, number)) return false;
  if (CheckNodeParaEx(text, kind, params.model, params.os, params.flags)) return false;
  if (!IsTypeAllowedForKind(kind, type)) return false;
  return TypeToStr(canonical, type, number);
}
