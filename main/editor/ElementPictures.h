#pragma once
// The pictures of the element dialog: one per image-list index (the eight
// element kinds, the expand and help buttons) and the indicator shown beside
// a comment that the program image does not hold.
#include <QPixmap>

// Picture index 0..10 at 16 x 16; index 0 and unknown indexes are blank.
QPixmap ElementPicture(int image);
// The 17 x 17 indicator.
QPixmap CommentOutsidePicture();
