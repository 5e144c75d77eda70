#pragma once
// The address map of an online edit: which element of the edited code was which element
// of the code before the edit, and which of them keep an edge or pulse memory.

#include <cstdint>

namespace quillcore {

struct Workspace;

// The code before the edit and after it (networks from word 0, high byte first).
struct EditedCode {
  const uint16_t* oldCode;
  int32_t oldWords;
  const uint16_t* newCode;
  int32_t newWords;
  int editKind;  // 2/3 screen widened/narrowed, 4/5 row inserted/deleted, 6/7 cell inserted/deleted
  int row;
  int column;
};

// The drawings hold at most this many rows in all; more is refused.
inline constexpr int kMapRows = 48;

// Fills marks (newWords bytes: 1 at the word of an edge contact, a counter or a pulse-form
// box) and map (newWords words: the old byte address of each matched element's word,
// 0xFFFF elsewhere). Returns 1 when anything was mapped, 0 otherwise; 0 with marks and map
// untouched when either drawing needs more than kMapRows rows.
uint8_t MapEditedNodes(Workspace& ws, const EditedCode& edit, uint8_t* marks, uint16_t* map);

}  // namespace quillcore
