/*
 * Turns JPEG bytes into a pixmap; a file takes the same path once it has been opened, size-checked
 * and read whole.
 */
#include "frame/JpegPixmap.h"

#include <QFile>
#include <QImage>

#include "frame/core/JpegPicture.h"

extern const unsigned char kSplashJpg[];
extern const std::size_t kSplashJpg_SIZE;

namespace {

// A picture file larger than this is no picture of ours.
constexpr qint64 kMostFileBytes = 8 * 1024 * 1024;

}  // namespace

bool JpegPixmap(std::span<const uint8_t> data, QPixmap& pixmap) {
  const jpeg_picture::Decoded d = jpeg_picture::Decode(data);
  if (!d.ok) return false;
  const jpeg_picture::Picture& p = d.picture;
  // The stride is given because the rows are packed: 5 pixels take 15 bytes, where QImage would
  // otherwise assume 16.
  const QImage image(p.rgb.data(), int(p.width), int(p.height), int(p.width) * 3, QImage::Format_RGB888);
  // The QImage only borrows the decoded buffer, which goes with d on return, so the pixels are
  // copied.
  pixmap = QPixmap::fromImage(image.copy());
  return true;
}

bool JpegFilePixmap(const QString& path, QPixmap& pixmap) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() > kMostFileBytes) return false;
  const QByteArray bytes = file.readAll();
  return JpegPixmap({reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())}, pixmap);
}

std::span<const uint8_t> BuiltInSplash() { return {kSplashJpg, kSplashJpg_SIZE}; }
