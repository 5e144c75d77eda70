/*
 * Answers three lookups for the ladder panel from constant tables: Qt key to virtual-key code,
 * virtual-key code to letter row, and tool number to click action. The first two chain, since the
 * code from VirtualKeyOf is what LetterKeyOf compares with its rows; a letter therefore needs an
 * entry in both tables. A miss gives 0, an empty optional or a None click. The tables are never
 * written, so the calls keep no state and can come in any order.
 */
#include "editor/LadderKeys.h"

#include <Qt>
#include <array>

namespace {

// Qt keys first..last map to consecutive virtual-key codes from vk (one key
// when first is last).
struct TKeyRange {
  // Both ends are inclusive. They are int because Qt numbers its non-character keys from
  // 0x01000000 up, which a uint16_t could not hold.
  int first, last;
  // Code of first. Later keys add their distance from it, so a range is valid only where both
  // numberings run without gaps.
  uint16_t vk;
};

// clang-format off
constexpr TKeyRange kKeys[] = {
  // Qt key first        Qt key last         virtual key
  {Qt::Key_Backspace,    Qt::Key_Backspace,  0x08},
  {Qt::Key_Tab,          Qt::Key_Tab,        0x09},
  {Qt::Key_Backtab,      Qt::Key_Backtab,    0x09},
  {Qt::Key_Return,       Qt::Key_Return,     0x0D},
  {Qt::Key_Enter,        Qt::Key_Enter,      0x0D},
  {Qt::Key_Shift,        Qt::Key_Shift,      0x10},
  {Qt::Key_Control,      Qt::Key_Control,    0x11},
  {Qt::Key_Alt,          Qt::Key_Alt,        0x12},
  {Qt::Key_Pause,        Qt::Key_Pause,      0x13},
  {Qt::Key_CapsLock,     Qt::Key_CapsLock,   0x14},
  {Qt::Key_Escape,       Qt::Key_Escape,     0x1B},
  {Qt::Key_Space,        Qt::Key_Space,      0x20},
  {Qt::Key_PageUp,       Qt::Key_PageUp,     0x21},
  {Qt::Key_PageDown,     Qt::Key_PageDown,   0x22},
  {Qt::Key_End,          Qt::Key_End,        0x23},
  {Qt::Key_Home,         Qt::Key_Home,       0x24},
  {Qt::Key_Left,         Qt::Key_Left,       0x25},
  {Qt::Key_Up,           Qt::Key_Up,         0x26},
  {Qt::Key_Right,        Qt::Key_Right,      0x27},
  {Qt::Key_Down,         Qt::Key_Down,       0x28},
  {Qt::Key_Insert,       Qt::Key_Insert,     0x2D},
  {Qt::Key_Delete,       Qt::Key_Delete,     0x2E},
  {Qt::Key_0,            Qt::Key_9,          0x30},
  {Qt::Key_A,            Qt::Key_Z,          0x41},
  {Qt::Key_F1,           Qt::Key_F24,        0x70},
  {Qt::Key_Semicolon,    Qt::Key_Semicolon,  0xBA},
  {Qt::Key_Colon,        Qt::Key_Colon,      0xBA},
  {Qt::Key_Equal,        Qt::Key_Equal,      0xBB},
  {Qt::Key_Plus,         Qt::Key_Plus,       0xBB},
  {Qt::Key_Comma,        Qt::Key_Comma,      0xBC},
  {Qt::Key_Less,         Qt::Key_Less,       0xBC},
  {Qt::Key_Minus,        Qt::Key_Minus,      0xBD},
  {Qt::Key_Underscore,   Qt::Key_Underscore, 0xBD},
  {Qt::Key_Period,       Qt::Key_Period,     0xBE},
  {Qt::Key_Greater,      Qt::Key_Greater,    0xBE},
  {Qt::Key_Slash,        Qt::Key_Slash,      0xBF},
  {Qt::Key_Question,     Qt::Key_Question,   0xBF},
};

namespace letters {
using enum TLetterAction;
// Found by key, so row order carries no meaning. The letters stand for themselves because
// virtual-key codes of A to Z equal their character codes. Some numbers must agree with
// kToolClicks: 'C' has tool 16 and kind 3, and entry 16 there also carries 3.
constexpr TLetterKey kLetters[] = {
  // key            tool           action         kind / code
  {'A',             1,             Element,       3},
  {'B',             2,             Element,       4},
  {'C',             16,            OperandOrBox,  3},   // Shift: 16-bit counter
  {'D',             4,             Element,       6},
  {'E',             13,            Element,       18},
  {'F',             17,            Picker,        0},
  {'H',             11,            Line,          0},
  {'I',             8,             Element,       17},
  {'L',             kToolNoCheck,  TableOrKeyed,  0},   // Shift: LBL
  {'M',             kToolBeep,     Operand,       0},
  {'N',             10,            Element,       16},
  {'O',             5,             Element,       7},
  {'P',             9,             Element,       15},
  {'Q',             6,             Element,       8},
  {'R',             14,            OperandOrRst,  6},
  {'S',             13,            OperandOrBox,  5},   // Shift: SET
  {'T',             15,            OperandOrBox,  0},   // Shift: 0.01 s timer
  {'U',             3,             Element,       5},
  {'V',             12,            Link,          0},
  {'X',             kToolBeep,     Operand,       0},
  {'Y',             kToolBeep,     Operand,       0},
  {'Z',             kToolNoCheck,  TableOrKeyed,  0},   // Shift: STPEND
  {VK_OEM_COMMA,    kToolNoCheck,  Keyed,         0},   // FROM
  {VK_OEM_PERIOD,   kToolNoCheck,  Keyed,         0},   // TO
  {VK_OEM_2,        kToolNoCheck,  Keyed,         0},   // STPI
};
}  // namespace letters

namespace tools {
using enum TToolAction;
// The tool number is the index, so a row inserted in the middle shifts the tools after it. A 25th
// row would not compile, but a missing one would silently leave {None, 0} at the end.
constexpr std::array<TToolClick, 24> kToolClicks = {{
  // by TLadderTool
  {None, 0},          // 0 cursor
  {Element, 3},       // 1 GateA
  {Element, 4},       // 2 GateB
  {Element, 5},       // 3 GateUp
  {Element, 6},       // 4 GateDown
  {Element, 7},       // 5 Out
  {Element, 8},       // 6 OutNot
  {Element, 9},       // 7 OutLatch
  {Element, 17},      // 8 LineNot
  {Element, 15},      // 9 LineUp
  {Element, 16},      // 10 LineDown
  {Line, 0},          // 11 Line
  {Link, 0},          // 12 Short
  {BasicBox, 5},      // 13 Set
  {BasicBox, 6},      // 14 Rst
  {TimerCounter, 0},  // 15 Timer
  {TimerCounter, 3},  // 16 Counter
  {Picker, 0},        // 17 Function
  {DeleteNode, 0},    // 18 DeleteNode
  {DeleteLink, 0},    // 19 DeleteVLine
  {Element, 18},      // 20 OutSet
  {Element, 19},      // 21 OutRst
  {LineRight, 0},     // 22 LineS
  {DeleteLines, 0},   // 23 DeleteLines
}};
}  // namespace tools
// clang-format on

}  // namespace

// Several Qt keys may share one code: Qt reports a shifted character as a key of its own, so both
// Key_Semicolon and Key_Colon give 0xBA.
uint16_t VirtualKeyOf(int qtKey) {
  // The offset within the range carries over to the code: Key_F5 is 4 past Key_F1, so it gives
  // 0x70 + 4 = 0x74.
  for (const TKeyRange& r : kKeys)
    if (qtKey >= r.first && qtKey <= r.last) return uint16_t(r.vk + (qtKey - r.first));
  // No row has code 0, so the result cannot be confused with a mapped key.
  return 0;
}

std::optional<TLetterKey> LetterKeyOf(uint16_t key) {
  for (const TLetterKey& row : letters::kLetters)
    if (row.key == key) return row;
  // Reached also by keys that do have a virtual-key code, such as the digits: 0x35 has no row
  // here.
  return std::nullopt;
}

TToolClick ToolClickOf(uint16_t tool) {
  // The index is unsigned, so one upper bound is enough: -1 passed in becomes 65535 and fails it.
  // TToolClick{} is zeroed, and None is enumerator 0, so an unknown tool acts like the cursor
  // tool.
  return tool < tools::kToolClicks.size() ? tools::kToolClicks[tool] : TToolClick{};
}
