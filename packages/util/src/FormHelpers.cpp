/*
 * Packs Qt keyboard and mouse state into a shift set and then a bit mask, and places a form beside
 * or over a rectangle.
 */
#include "tvutil/FormHelpers.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons, bool doubleClick) {
  TShiftState s;
  if (modifiers & Qt::ShiftModifier) s << ssShift;
  if (modifiers & Qt::AltModifier) s << ssAlt;
  if (modifiers & Qt::ControlModifier) s << ssCtrl;
  if (buttons & Qt::LeftButton) s << ssLeft;
  if (buttons & Qt::RightButton) s << ssRight;
  if (buttons & Qt::MiddleButton) s << ssMiddle;
  if (doubleClick) s << ssDouble;
  return s;
}

// The bit number is the item's enum value, so reordering the enum changes the masks.
unsigned short ShiftKey(TShiftState state) {
  unsigned short mask = 0;
  for (TShiftStateItem i : {ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble})
    if (state.Contains(i)) mask |= static_cast<unsigned short>(1u << i);
  return mask;
}

void AlignForm(QPoint origin, QRect rect, TAlign where, QWidget* form) {
  if (!form) return;
  const int left = rect.x() + origin.x(), top = rect.y() + origin.y();
  const int bottom = top + rect.height();
  QScreen* screen = QGuiApplication::primaryScreen();
  const QSize screenSize = screen ? screen->geometry().size() : QSize();
  const QSize size = form->frameGeometry().size();

  if (where == alTop || where == alBottom) {
    // Only a form passing the right edge is shifted: left 1700 and width 300 on a 1920 screen give
    // x 1620.
    int x = left + size.width() > screenSize.width() ? screenSize.width() - size.width() : left;
    int y;
    if (where == alTop) {
      // The frame ends just above the rectangle; without room there, the form goes below it
      // instead.
      y = top - size.height() - 1;
      if (y < 0) y = bottom;
    } else {
      y = bottom;
      if (y + size.height() > screenSize.height()) y = top - size.height() - 1;
    }
    form->move(x, y);
  } else if (where == alClient) {
    // The whole window, frame included, covers the rectangle, as the form's
    // size is taken with its frame above.
    form->move(left, top);
    form->resize(rect.size() - (size - form->size()));
  }
  // This runs for the other alignments too, so even a form not moved above is brought down to y 0.
  if (form->y() < 0) form->move(form->x(), 0);
}
