#pragma once
// JPEG pictures for the forms: decoded with libjpeg (frame/core/JpegPicture)
// into a pixmap, from bytes or from a file, and the built-in splash picture.
#include <QPixmap>
#include <QString>
#include <cstdint>
#include <span>

// False (pixmap untouched) when the bytes don't decode.
bool JpegPixmap(std::span<const uint8_t> data, QPixmap& pixmap);
// False (pixmap untouched) when the file can't be read, is too large or doesn't decode.
bool JpegFilePixmap(const QString& path, QPixmap& pixmap);
// The splash picture compiled into the program.
std::span<const uint8_t> BuiltInSplash();
