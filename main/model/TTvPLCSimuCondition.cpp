// The simulator's break condition: stored in its break block, told as text,
// and the drawing cell of the instruction where it stopped the scan.
#include <algorithm>
#include <bit>
#include <cstring>

#include "model/ImageBytes.h"
#include "model/TTvPLC.h"
#include "quillcore/Quillcore18.h"
#include "simvane/Simvane.h"

namespace {

// " NOT SET " goes here too; the callers show every text in panel 16.
constexpr int kConditionPanel = 15;
// The engine's list of instruction positions: one byte offset per instruction.
constexpr int kPositionSlots = 194;

uint32_t Get32(const uint8_t* p) { return uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24); }
void Set32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

// The name of a bit of the bit area.
AnsiString BitName(uint32_t bit) {
  struct Range {
    uint32_t first, end;
    char letter;
  };
  static constexpr Range kRanges[] = {{0, 256, 'X'},    {256, 512, 'Y'},   {512, 768, 'T'},
                                      {768, 1024, 'C'}, {1024, 1064, '@'}, {1064, 2064, 'S'}};
  for (const Range& r : kRanges)
    if (bit >= r.first && bit < r.end) return Format("%c%u", r.letter, bit - r.first);
  return Format("M%u", bit - 2064);
}

}  // namespace

void TTvPLC::SetBreakCondition(uint8_t condition, uint8_t kind, uint32_t width, uint32_t value,
                               uint16_t element) {
  uint8_t* img = SimImage();
  if (img == nullptr) return;
  img[simvane::kConditionKind] = condition;
  img[simvane::kWatchKind] = kind;
  img[simvane::kWatchIndex] = uint8_t(element);
  img[simvane::kWatchIndex + 1] = uint8_t(element >> 8);
  Set32(img + simvane::kCompareValue, value);
  Set32(img + simvane::kCompareMask, width);
}

AnsiString TTvPLC::ShowBreakCondition(uint16_t address) {
  const uint8_t* img = SimImage();
  const uint8_t condition = img != nullptr ? img[simvane::kConditionKind] : 0;
  if (condition == 0) {
    SetPanel(kConditionPanel, " NOT SET ");
    return " NOT SET ";
  }
  const uint8_t kind = img[simvane::kWatchKind];
  const uint32_t element = uint32_t(img[simvane::kWatchIndex] | img[simvane::kWatchIndex + 1] << 8);
  const uint32_t value = Get32(img + simvane::kCompareValue);
  const uint32_t width = Get32(img + simvane::kCompareMask);
  const bool wide = width == 0xFFFFFFFFu;
  AnsiString text;
  if (kind == 0) {
    // Word and double-word groups start on their byte; only a single bit adds
    // its position, the place of its mask's bit.
    const bool group = wide || width == 0xFFFF;
    const AnsiString name =
        BitName(element * 8 + (group || width == 0 ? 0 : uint32_t(std::countr_zero(width))));
    text = (wide ? "DW" : width == 0xFFFF ? "W" : "") + name;
  } else {
    static constexpr char kLetters[] = "?RDTCCF";
    const uint32_t number = kind == 5 ? element + 200 : element;
    text = Format("%s%c%u", wide && kind != 5 ? "D" : "", kind <= 6 ? kLetters[kind] : '?', number);
  }
  static constexpr const char* kWords[] = {" EQU ", " NEQ ", " CHG "};
  if (condition > 3) return text;
  text += kWords[condition - 1];
  if (condition != 3) {
    const uint32_t shown = kind == 0 && width != 0xFFFF && !wide && value != 0 ? 1 : value;
    text += wide ? Format("%d(%08XH)", int32_t(shown), shown)
                 : Format("%d(%04XH)", int(shown & 0xFFFF), shown & 0xFFFF);
  }
  if (address != 0) text += Format("[%04XH]", address);
  return text;
}

bool TTvPLC::FindCellOfAddress(const uint8_t* code, int length, uint16_t address, uint16_t netStart, int& row,
                               int& col) const {
  if (length <= 0 || address < netStart) return false;
  CellAddrTable cells;
  int32_t positions[kPositionSlots] = {};
  int32_t rowCount = 0, count = 0;
  if (CodeTranXYAddrTab(CodeWords(code), length / 2, &cells, &rowCount, positions, &count) != 0) return false;
  const int32_t offset = address - netStart;
  const int32_t* end = positions + std::clamp<int32_t>(count, 0, kPositionSlots);
  const int32_t* at =
      std::find_if(static_cast<const int32_t*>(positions), end, [offset](int32_t p) { return p >= offset; });
  if (at == end) return false;
  for (int r = 0; r < std::clamp<int32_t>(rowCount, 0, quillcore::kMaxRows); ++r) {
    for (int c = 0; c < quillcore::kColumns; ++c) {
      if (cells[r][c] != *at) continue;
      row = r;
      col = c;
      return true;
    }
  }
  return false;
}
