#pragma once
// Form helpers: the shift state as a bit mask, placing a pop-up form next to
// a rectangle, and hex dumps appended to a string list.
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <initializer_list>

class QWidget;
class TStrings;

// The keys and mouse buttons held during an input event.
enum TShiftStateItem : uint8_t { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };

class TShiftState {
 public:
  constexpr TShiftState() = default;
  constexpr TShiftState(std::initializer_list<TShiftStateItem> items) {
    for (TShiftStateItem i : items) bits_ |= uint16_t(1u << i);
  }
  constexpr bool Contains(TShiftStateItem i) const { return bits_ & (1u << i); }
  TShiftState& operator<<(TShiftStateItem i) {
    bits_ |= uint16_t(1u << i);
    return *this;
  }

 private:
  uint16_t bits_ = 0;
};

// The shift state of a Qt input event.
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons, bool doubleClick);

// Shift 1, Alt 2, Ctrl 4, left button 8, right 0x10, middle 0x20, double click 0x40.
unsigned short ShiftKey(TShiftState state);

enum TAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient };

// Places form next to rect (moved by origin into screen coordinates; its
// right and bottom edges are x + width and y + height): alTop above it
// (below when there is no room), alBottom below it (above when there is no
// room), both starting at its left edge but kept left of the primary
// screen's right edge; alClient covers it; other values leave the form.
// A form above the top of the screen then gets Top 0.
void AlignForm(QPoint origin, QRect rect, TAlign where, QWidget* form);

// Append hex dump rows to lines: 16 bytes per row, 76 characters
// (":" index, hex bytes, the bytes as characters), or 8 words per row, 70
// characters (each word's high byte first). A short last row is padded with
// blanks. False for a null list, or null data with a positive count.
bool MemDump(TStrings* lines, const unsigned char* data, int count);
bool WordMemDump(TStrings* lines, const unsigned short* data, int count);
