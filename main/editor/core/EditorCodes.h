#pragma once
// Codes the section editor shares with its callers: the string-table texts it
// shows, the keys its cursor moves by, the places a cursor can be on and the
// editor's marks in TTvNet::EditFlags.
#include <cstdint>

// String-table texts.
inline constexpr int kTextUnitComment = 4046;     // "程序单元批注"
inline constexpr int kTextInsertMode = 4176;      // "插入"
inline constexpr int kTextOverwriteMode = 4177;   // "覆盖"
inline constexpr int kTextNetComment = 4178;      // "解题网络批注"
inline constexpr int kTextCompileCaption = 4179;  // "网络编译"
inline constexpr int kTextCompileError = 4180;    // "编译发生错误!"
inline constexpr int kTextProgramFull = 4189;     // "程序容量不足!"
inline constexpr int kTextRunEditTooLong = 4244;  // "超过128个字组"
inline constexpr int kTextRunEditCaption = 4245;  // "运转中编辑"
inline constexpr int kTextOutsideRunEdit = 4246;  // "光标脱离编辑设定范围,..."

// Win32 virtual-key codes of the cursor keys.
inline constexpr uint16_t VK_PRIOR = 0x21;
inline constexpr uint16_t VK_NEXT = 0x22;
inline constexpr uint16_t VK_END = 0x23;
inline constexpr uint16_t VK_HOME = 0x24;
inline constexpr uint16_t VK_LEFT = 0x25;
inline constexpr uint16_t VK_UP = 0x26;
inline constexpr uint16_t VK_RIGHT = 0x27;
inline constexpr uint16_t VK_DOWN = 0x28;

// Bits of a shift state as ShiftKey gives them.
inline constexpr uint16_t kShiftBit = 0x01;
inline constexpr uint16_t kAltBit = 0x02;
inline constexpr uint16_t kCtrlBit = 0x04;

// TTvSectionEdit::CursorPlace.
enum TCursorPlace : uint16_t {
  cpNothing = 0,
  cpCell = 1,
  cpUnitComment = 2,
  cpNetComment = 3,
};

// Indexes of the editor's marks in TTvNet::EditFlags.
enum TNetEditFlag : int {
  efSelected = 0,  // selected in whole-network mode
  efSaved = 1,     // saved when the RUN-mode edit block was opened
  efInBlock = 2,   // member of the open RUN-mode edit block
  efChanged = 3,   // changed in the block
};
