#pragma once
// Makes every dialog of the application at least as wide as its caption
// needs on a window frame: a dialog sized to narrow contents would show its
// caption cut ("资…"). It widens a dialog as it is shown, before the window
// system maps it; message boxes and frameless windows size themselves.
#include <QObject>

class QDialog;

class CaptionRoom : public QObject {
 public:
  // Watches every dialog of the application while it lives.
  explicit CaptionRoom(QObject* owner);
  ~CaptionRoom() override;

  // The width a window frame needs for dialog's caption: the caption's text
  // in a bold face, with room for the frame's icon and buttons.
  static int CaptionWidth(const QDialog& dialog);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};
