/*
 * Keeps an edit's validity in its text colour instead of a separate flag: each check tests the
 * text with a core function, and Coloured paints the answer and returns it.
 */
#include "tables/TableEditChecks.h"

#include <QLineEdit>
#include <QPalette>

#include "platform/QtGbk.h"
#include "tables/core/TableInputChecks.h"
#include "tvwin/SysColors.h"

namespace {

// TColor holds red in its lowest byte and green in the next, so 0x8000 is green 128 and 255 is
// full red.
constexpr TColor kValidColour = 0x8000;
constexpr TColor kInvalidColour = 255;

AnsiString TextOf(const QLineEdit* edit) { return ToGbk(edit->text()); }

bool Coloured(QLineEdit* edit, bool valid) {
  ColourTableEdit(edit, valid);
  return valid;
}

}  // namespace

void ColourTableEdit(QLineEdit* edit, bool valid) {
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Text, ColorToQColor(valid ? kValidColour : kInvalidColour));
  edit->setPalette(palette);
}

// An exact colour comparison: an edit no check has painted yet normally counts as not valid.
bool TableEditValid(const QLineEdit* edit) {
  return edit->palette().color(QPalette::Text) == ColorToQColor(kValidColour);
}

bool CheckConstEdit(QLineEdit* edit, int32_t minimum, int32_t maximum) {
  return Coloured(edit, IsConstantWithin(TextOf(edit), minimum, maximum));
}

bool CheckConstEditUnsigned(QLineEdit* edit, uint32_t minimum, uint32_t maximum) {
  return Coloured(edit, IsConstantWithinUnsigned(TextOf(edit), minimum, maximum));
}

bool CheckLinkRefEdit(QLineEdit* edit, int command, bool highSpeed) {
  return Coloured(edit, IsLinkRef(TextOf(edit), command, highSpeed));
}
