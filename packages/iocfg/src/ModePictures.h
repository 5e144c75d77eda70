#pragma once
// The pictures of the eight counting modes (100 x 50), drawn in code.
#include <QPixmap>

namespace iocfg {
// Picture 0-7: U/D, U/D*2, P/R, P/R*2, A/B, A/B*2, A/B*3, A/B*4; a white
// picture for any other number.
QPixmap ModePicture(int index);
}  // namespace iocfg
