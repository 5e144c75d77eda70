#pragma once
// TFormSplash: the picture shown while the program starts, borderless and
// centred: the built-in picture, or the OEM's splash file when the OEM
// configuration names one and it decodes.
#include <QWidget>

class QLabel;

class TFormSplash : public QWidget {
 public:
  explicit TFormSplash(QWidget* owner = nullptr);

  QLabel* Image;  // 300 x 200

  // The OEM's splash file; false (the built-in picture stays) when it can't
  // be read or doesn't decode.
  bool LoadPictureFile(const QString& path);
};

extern TFormSplash* FormSplash;
