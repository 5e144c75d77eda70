/*
 * Sets one colour for the three palette roles that edits, buttons and labels draw their text with,
 * and reads it back from the Text role.
 */
#include "hardware/FontColour.h"

#include <QWidget>

void SetFontColour(QWidget* control, TColor colour) {
  QPalette palette = control->palette();
  const QColor c = ColorToQColor(colour, palette);
  palette.setColor(QPalette::Text, c);
  palette.setColor(QPalette::ButtonText, c);
  palette.setColor(QPalette::WindowText, c);
  control->setPalette(palette);
}

TColor FontColour(const QWidget* control) { return QColorToColor(control->palette().color(QPalette::Text)); }
