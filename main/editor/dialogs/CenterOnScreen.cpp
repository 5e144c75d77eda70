/*
 * Fits a form to its contents before centring it, since the offset is half its final size.
 */
#include "editor/dialogs/CenterOnScreen.h"

#include <QScreen>
#include <QWidget>

void CenterOnScreen(QWidget* form) {
  const QScreen* screen = form->screen();
  if (!screen) return;
  form->adjustSize();
  const QRect area = screen->availableGeometry();
  form->move(area.center() - QPoint(form->width() / 2, form->height() / 2));
}
