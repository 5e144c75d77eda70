/*
 * Draws small symbols in code with QPainter instead of loading image files. An index picks a
 * symbol and a mark, and one shared routine paints the leads, the symbol and then the mark over
 * it, so a new combination needs just another case. Each picture starts out transparent, which
 * leaves the background of the widget visible around the strokes.
 */
#include "editor/ElementPictures.h"

#include <QPainter>
#include <QPainterPath>

#include "editor/core/ElementKinds.h"

namespace {

constexpr int kSide = 16;
const QColor kInk(0, 0, 0);
const QColor kMark(0, 0, 160);

enum class Symbol { Contact, Coil };
enum class Mark { None, Slash, Up, Down, Set, Reset };

// A contact -| |- or a coil -( )- across the middle of the picture, with its
// mark between the bars. Drawn pixel by pixel: at 16 x 16 smoothing blurs it.
void DrawElement(QPainter& p, Symbol symbol, Mark mark) {
  // The leads cover columns 0 to 3 and 12 to 15, which leaves columns 4 to 11 for the symbol and
  // its mark.
  constexpr int mid = 8;
  p.setPen(QPen(kInk, 1));
  p.drawLine(0, mid, 3, mid);
  p.drawLine(12, mid, kSide - 1, mid);
  if (symbol == Symbol::Contact) {
    p.drawLine(4, 3, 4, 13);
    p.drawLine(11, 3, 11, 13);
  } else {
    // The step from {4, 5} to {4, 11} is the straight side of the bracket. The right bracket
    // mirrors each x as 15 - x, so 6 becomes 9 and 4 becomes 11; a change to one list needs the
    // same change in the other.
    const QPoint left[] = {{6, 3}, {5, 4}, {4, 5}, {4, 11}, {5, 12}, {6, 13}};
    const QPoint right[] = {{9, 3}, {10, 4}, {11, 5}, {11, 11}, {10, 12}, {9, 13}};
    p.drawPolyline(left, 6);
    p.drawPolyline(right, 6);
  }
  p.setPen(QPen(kMark, 1));
  p.setBrush(kMark);
  switch (mark) {
    case Mark::Slash:
      p.drawLine(10, 4, 5, 12);
      break;
    case Mark::Up: {
      // With 16 columns the middle falls between 7 and 8, so the tip and the shaft are both two
      // pixels wide.
      const QPoint head[] = {{7, 4}, {8, 4}, {10, 7}, {5, 7}};
      p.drawPolygon(head, 4);
      p.drawLine(7, 8, 7, 12);
      p.drawLine(8, 8, 8, 12);
      break;
    }
    case Mark::Down: {
      const QPoint head[] = {{7, 12}, {8, 12}, {10, 9}, {5, 9}};
      p.drawPolygon(head, 4);
      p.drawLine(7, 4, 7, 8);
      p.drawLine(8, 4, 8, 8);
      break;
    }
    case Mark::Set:
    case Mark::Reset: {
      QFont font;
      font.setPixelSize(9);
      font.setBold(true);
      p.setFont(font);
      p.drawText(QRect(4, 3, 8, 11), Qt::AlignCenter, mark == Mark::Set ? "S" : "R");
      break;
    }
    case Mark::None:
      break;
  }
}

// Two chevrons pointing down: the panel below folds out.
void DrawExpand(QPainter& p) {
  p.setPen(QPen(kInk, 1));
  // Each chevron is four rows high, so tops 4 and 8 fill rows 4 to 7 and 8 to 11. The second pair
  // of lines thickens the stroke on its inner side.
  for (int top : {4, 8}) {
    p.drawLine(4, top, 7, top + 3);
    p.drawLine(8, top + 3, 11, top);
    p.drawLine(5, top, 7, top + 2);
    p.drawLine(8, top + 2, 10, top);
  }
}

void DrawHelp(QPainter& p) {
  QFont font;
  font.setPixelSize(13);
  font.setBold(true);
  p.setFont(font);
  p.setPen(kMark);
  p.drawText(QRect(0, 0, kSide, kSide), Qt::AlignCenter, "?");
}

}  // namespace

QPixmap ElementPicture(int image) {
  QPixmap picture(kSide, kSide);
  // A new pixmap has undefined contents, so it is cleared before painting; an index with no case
  // returns it in this state.
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  switch (image) {
    case 1:
      DrawElement(p, Symbol::Contact, Mark::None);
      break;
    case 2:
      DrawElement(p, Symbol::Contact, Mark::Slash);
      break;
    case 3:
      DrawElement(p, Symbol::Contact, Mark::Up);
      break;
    case 4:
      DrawElement(p, Symbol::Contact, Mark::Down);
      break;
    case 5:
      DrawElement(p, Symbol::Coil, Mark::None);
      break;
    case 6:
      DrawElement(p, Symbol::Coil, Mark::Slash);
      break;
    case kExpandImage:
      DrawExpand(p);
      break;
    case kHelpImage:
      DrawHelp(p);
      break;
    case 9:
      DrawElement(p, Symbol::Coil, Mark::Set);
      break;
    case 10:
      DrawElement(p, Symbol::Coil, Mark::Reset);
      break;
    default:
      break;
  }
  return picture;
}

QPixmap CommentOutsidePicture() {
  // A small screen: the comment is kept with the project on the PC only.
  QPixmap picture(17, 17);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setPen(QPen(kInk, 1));
  p.setBrush(QColor(200, 224, 255));
  // With a one-pixel pen the outline reaches x 14 and y 11, one more than width and height
  // suggest, so the stand starts at row 12.
  p.drawRect(2, 2, 12, 9);
  p.drawLine(8, 12, 8, 13);
  p.drawLine(5, 14, 11, 14);
  return picture;
}
