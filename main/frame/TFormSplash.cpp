/*
 * Shows a frameless start-up window of fixed size with a picture, centred on the primary screen.
 * The constructor loads the built-in picture, and LoadPictureFile can replace it later.
 */
#include "frame/TFormSplash.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "frame/JpegPixmap.h"

TFormSplash* FormSplash = nullptr;

namespace {

constexpr int kWidth = 300, kHeight = 200;

}  // namespace

TFormSplash::TFormSplash(QWidget* owner) : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName("FormSplash");
  Image = new QLabel(this);
  Image->setObjectName("Image");
  Image->setFixedSize(kWidth, kHeight);
  // Pictures are stretched to the label, so one of another size doesn't change the window.
  Image->setScaledContents(true);
  auto* panel = new QVBoxLayout(this);
  panel->setContentsMargins(0, 0, 0, 0);
  panel->addWidget(Image);
  panel->setSizeConstraint(QLayout::SetFixedSize);
  QPixmap picture;
  if (JpegPixmap(BuiltInSplash(), picture)) Image->setPixmap(picture);
  adjustSize();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame = geometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
}

// Decodes into a local pixmap first, so a failure leaves the present picture in place.
bool TFormSplash::LoadPictureFile(const QString& path) {
  QPixmap picture;
  if (!JpegFilePixmap(path, picture)) return false;
  Image->setPixmap(picture);
  return true;
}
