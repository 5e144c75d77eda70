#include "editor/LadderColors.h"

#include <QGuiApplication>
#include <array>

namespace {

constexpr uint32_t kSystemBit = 0x80000000u;

struct SystemColorRow {
  uint8_t index;  // the system colour index
  QPalette::ColorGroup group;
  QPalette::ColorRole role;
};

// clang-format off
constexpr std::array<SystemColorRow, 20> kSystemColors = {{
  // index  group                 role
  {0x01, QPalette::Active,   QPalette::Window},           // desktop
  {0x02, QPalette::Active,   QPalette::Highlight},        // active title bar
  {0x03, QPalette::Inactive, QPalette::Highlight},        // inactive title bar
  {0x04, QPalette::Active,   QPalette::Window},           // menu
  {0x05, QPalette::Active,   QPalette::Base},             // window
  {0x06, QPalette::Active,   QPalette::Shadow},           // window frame
  {0x07, QPalette::Active,   QPalette::WindowText},       // menu text
  {0x08, QPalette::Active,   QPalette::Text},             // window text
  {0x09, QPalette::Active,   QPalette::HighlightedText},  // title bar text
  {0x0D, QPalette::Active,   QPalette::Highlight},        // selection
  {0x0E, QPalette::Active,   QPalette::HighlightedText},  // selected text
  {0x0F, QPalette::Active,   QPalette::Button},           // button face
  {0x10, QPalette::Active,   QPalette::Dark},             // button shadow
  {0x11, QPalette::Disabled, QPalette::Text},             // grey text
  {0x12, QPalette::Active,   QPalette::ButtonText},       // button text
  {0x14, QPalette::Active,   QPalette::Light},            // button highlight
  {0x15, QPalette::Active,   QPalette::Shadow},           // dark 3D shadow
  {0x16, QPalette::Active,   QPalette::Midlight},         // 3D light
  {0x17, QPalette::Active,   QPalette::ToolTipText},      // tooltip text
  {0x18, QPalette::Active,   QPalette::ToolTipBase},      // tooltip background
}};
// clang-format on

}  // namespace

bool SystemColorRole(TColor color, QPalette::ColorGroup& group, QPalette::ColorRole& role) {
  const uint32_t value = uint32_t(color);
  if ((value & kSystemBit) == 0 || (value & 0x7FFFFF00u) != 0) return false;
  for (const SystemColorRow& row : kSystemColors) {
    if (row.index == (value & 0xFF)) {
      group = row.group;
      role = row.role;
      return true;
    }
  }
  return false;
}

QColor LadderQColor(TColor color, const QPalette& palette) {
  const uint32_t value = uint32_t(color);
  if (value & kSystemBit) {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
    if (!SystemColorRole(color, group, role)) return QColor(Qt::black);
    QColor c = palette.color(group, role);
    c.setAlpha(255);
    return c;
  }
  return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QColor LadderQColor(TColor color) { return LadderQColor(color, QGuiApplication::palette()); }
