#pragma once
// What the keys and tools of the ladder panel mean: the one table from Qt's
// keys to the virtual-key codes the panel's handler works with, the letter
// keys with the tool each selects and what each does with the cursor tool,
// and the action of a click with each tool.
#include <cstdint>
#include <optional>

// The virtual-key code of a Qt key (Qt::Key); 0 for a key the panel ignores.
uint16_t VirtualKeyOf(int qtKey);

// Virtual-key codes the handler tells apart.
inline constexpr uint16_t VK_BACK = 0x08;
inline constexpr uint16_t VK_TAB = 0x09;
inline constexpr uint16_t VK_RETURN = 0x0D;
inline constexpr uint16_t VK_ESCAPE = 0x1B;
inline constexpr uint16_t VK_SPACE = 0x20;
inline constexpr uint16_t VK_INSERT = 0x2D;
inline constexpr uint16_t VK_DELETE = 0x2E;
inline constexpr uint16_t VK_OEM_COMMA = 0xBC;
inline constexpr uint16_t VK_OEM_PERIOD = 0xBE;
inline constexpr uint16_t VK_OEM_2 = 0xBF;  // the slash key

// What a letter key does with the cursor tool.
enum class TLetterAction : uint8_t {
  Element,       // PlaceElement(mask, kind, letter)
  OperandOrBox,  // none: an element of the last contact kind with the letter typed;
                 // Shift: on an empty cell or a line the box, on an element its kind kept
  OperandOrRst,  // none: as OperandOrBox; Shift: RST
  Operand,       // any modifier: an element of the last contact kind with the letter typed
  Picker,        // none: the instruction picker; Shift: its present choice
  Line,          // PlaceHorizontalLine(mask, move right)
  Link,          // ToggleVerticalLink(mask)
  TableOrKeyed,  // none: the data table of the box; Shift: the instruction of the key
  Keyed,         // the instruction of the key, any modifier
};

// A letter key's tool in tool mode: a TLadderTool, or one of these.
inline constexpr int16_t kToolBeep = -1;     // beeps while a tool is selected
inline constexpr int16_t kToolNoCheck = -2;  // acts as with the cursor tool

struct TLetterKey {
  uint16_t key;  // virtual-key code
  int16_t tool;
  TLetterAction action;
  uint8_t kind;  // Element: the cell kind; OperandOrBox: the box's basic code
};

// The row of a virtual-key code from 0x30 up; none for a key without one.
std::optional<TLetterKey> LetterKeyOf(uint16_t key);

// What a left click over the cells does with a tool selected.
enum class TToolAction : uint8_t {
  None,
  Element,       // PlaceToolElement(full mask, kind)
  Line,          // PlaceHorizontalLine(mask, false)
  Link,          // ToggleVerticalLink(mask)
  BasicBox,      // EnterBasicFunction(mask, basic, kind)
  TimerCounter,  // EnterTimerCounter(mask, kind)
  Picker,        // EnterFunction(full mask, 0)
  DeleteNode,    // left: DeleteCurrent; left with Shift: DeleteVerticalLink
  DeleteLink,    // DeleteVerticalLink
  LineRight,     // PlaceHorizontalLine(Shift, false)
  DeleteLines,   // DeleteLines(Shift)
};

struct TToolClick {
  TToolAction action;
  uint8_t kind;
};

// The click of tool (TLadderTool 0-23); None for the cursor tool.
TToolClick ToolClickOf(uint16_t tool);
