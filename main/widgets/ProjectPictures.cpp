#include "widgets/ProjectPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <algorithm>
#include <iterator>

#include "widgets/FrameIcons.h"

namespace {

enum class Shape : uint8_t { Badge, Folder, Chip, Dot, Play, Stop, Pause, Program };

struct PictureRow {
  int number;
  Shape shape;
  QRgb colour;
  const char* text;  // one or two letters on the picture
};

// clang-format off
constexpr PictureRow kStatusRows[] = {
  {0,  Shape::Badge, 0x5A6B7D, "E"},   // offline editing
  {1,  Shape::Badge, 0x2E7D32, "S"},   // serial link
  {2,  Shape::Badge, 0x00838F, "M"},   // modem
  {3,  Shape::Badge, 0x1565C0, "N"},   // UDP and TCP
  {4,  Shape::Badge, 0xE65100, "*"},   // modified
  {5,  Shape::Dot,   0x43A047, ""},    // link healthy
  {6,  Shape::Dot,   0xE53935, ""},    // link error
  {7,  Shape::Play,  0x2E7D32, ""},    // PLC running
  {8,  Shape::Stop,  0xC62828, ""},    // PLC stopped
  {9,  Shape::Dot,   0xF9A825, ""},    // updating
  {10, Shape::Play,  0x43A047, ""},    // simulator running
  {11, Shape::Pause, 0xF9A825, ""},    // simulator held
  {12, Shape::Stop,  0xC62828, ""},    // simulator stopped
};

constexpr PictureRow kTreeRows[] = {
  {0,  Shape::Program, 0,        ""},
  {1,  Shape::Folder, 0x607D8B, ""},   // system configuration
  {2,  Shape::Folder, 0x43A047, ""},   // ladder
  {3,  Shape::Folder, 0xEF6C00, ""},   // tables
  {4,  Shape::Folder, 0xF9A825, ""},   // comments
  {5,  Shape::Folder, 0x8E24AA, ""},   // element states
  {6,  Shape::Badge,  0x00897B, "IO"}, // I/O configuration
  {7,  Shape::Badge,  0x546E7A, "M"},  // memory
  {8,  Shape::Badge,  0x6D4C41, "R"},  // read-only registers
  {9,  Shape::Folder, 0x2E7D32, ""},   // main program area
  {10, Shape::Folder, 0x7CB342, ""},   // subroutine area
  {11, Shape::Folder, 0xFB8C00, ""},   // table kinds
  {12, Shape::Folder, 0xFB8C00, ""},
  {13, Shape::Folder, 0xFB8C00, ""},
  {14, Shape::Folder, 0xFB8C00, ""},
  {15, Shape::Badge,  0xC0A000, "U"},  // unit comments
  {16, Shape::Badge,  0xC0A000, "N"},  // network comments
  {17, Shape::Badge,  0xC0A000, "E"},  // element comments
  {45, Shape::Badge,  0x2E7D32, "U"},  // program unit
  {46, Shape::Badge,  0x1E88E5, "L"},  // label
  {48, Shape::Badge,  0x7B1FA2, "V"},  // system vector
  {49, Shape::Badge,  0x8E24AA, "P"},  // status page
  {50, Shape::Badge,  0xEF6C00, "A"},  // text table
  {51, Shape::Badge,  0xD84315, "L"},  // link table
  {52, Shape::Badge,  0xAD1457, "P"},  // servo parameters
  {53, Shape::Badge,  0x6A1B9A, "C"},  // servo or multi-axis commands
  {54, Shape::Badge,  0xBF360C, "H"},  // high-speed link table
  {55, Shape::Badge,  0x00695C, "S"},  // step network
  {56, Shape::Badge,  0x00897B, "S"},  // step network, second form
  {57, Shape::Folder, 0xFB8C00, ""},
  {58, Shape::Folder, 0xFB8C00, ""},
  {59, Shape::Folder, 0xFB8C00, ""},
  {60, Shape::Badge,  0x5D4037, "G"},  // general communication table
  {61, Shape::Badge,  0x455A64, "R"},  // register table
  {62, Shape::Badge,  0x283593, "B"},  // Modbus master table
  {70, Shape::Folder, 0x00897B, ""},   // I/O numbering
  {71, Shape::Badge,  0x43A047, "I"},  // DI range
  {72, Shape::Badge,  0xE53935, "O"},  // DO range
  {73, Shape::Badge,  0x7CB342, "i"},  // IR range
  {74, Shape::Badge,  0xEF5350, "o"},  // OR range
  {75, Shape::Chip,   0x1565C0, ""},   // main unit
  {76, Shape::Chip,   0x78909C, ""},   // module or board
  {77, Shape::Folder, 0x00897B, ""},   // project I/O list
  {78, Shape::Folder, 0x1565C0, ""},   // PLC I/O list
  {79, Shape::Chip,   0xE53935, "!"},  // differs from the PLC
  {80, Shape::Chip,   0xFB8C00, "^"},  // needs a newer OS
  {81, Shape::Chip,   0x9E9E9E, "?"},  // unknown to the OEM list
  {82, Shape::Chip,   0x9E9E9E, "?"},
};

// Menu items: units, pages and the tables by kind, drawn as in the tree.
struct MenuRow {
  int number;
  int treeNumber;
};
constexpr MenuRow kMenuRows[] = {
  {71, 45}, {80, 49}, {81, 50}, {82, 51}, {83, 52}, {84, 53}, {86, 54}, {96, 60}, {97, 61}, {98, 62},
};
// clang-format on

void DrawShape(QPainter& p, const PictureRow& row, int size) {
  const QColor c = QColor::fromRgb(row.colour);
  const qreal u = size / 16.0;
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  switch (row.shape) {
    case Shape::Badge:
      p.drawRoundedRect(QRectF(1 * u, 1 * u, 14 * u, 14 * u), 3 * u, 3 * u);
      break;
    case Shape::Folder: {
      QPainterPath path;
      path.moveTo(1 * u, 4 * u);
      path.lineTo(6 * u, 4 * u);
      path.lineTo(7.5 * u, 2.5 * u);
      path.lineTo(15 * u, 2.5 * u);
      path.lineTo(15 * u, 13.5 * u);
      path.lineTo(1 * u, 13.5 * u);
      path.closeSubpath();
      p.setBrush(c.darker(115));
      p.drawPath(path);
      p.setBrush(c);
      p.drawRect(QRectF(1 * u, 5.5 * u, 14 * u, 8 * u));
      break;
    }
    case Shape::Chip:
      p.drawRect(QRectF(3 * u, 3 * u, 10 * u, 10 * u));
      p.setPen(QPen(c.darker(140), std::max<qreal>(1, u)));
      for (int i = 0; i < 3; ++i) {
        const qreal y = (5 + 3 * i) * u;
        p.drawLine(QPointF(0.5 * u, y), QPointF(3 * u, y));
        p.drawLine(QPointF(13 * u, y), QPointF(15.5 * u, y));
      }
      p.setPen(Qt::NoPen);
      break;
    case Shape::Dot:
      p.setPen(QPen(c.darker(150), u));
      p.drawEllipse(QRectF(2.5 * u, 2.5 * u, 11 * u, 11 * u));
      break;
    case Shape::Play:
      p.drawPolygon(QPolygonF({QPointF(4 * u, 2 * u), QPointF(14 * u, 8 * u), QPointF(4 * u, 14 * u)}));
      break;
    case Shape::Stop:
      p.drawRect(QRectF(3 * u, 3 * u, 10 * u, 10 * u));
      break;
    case Shape::Pause:
      p.drawRect(QRectF(3 * u, 2.5 * u, 3.5 * u, 11 * u));
      p.drawRect(QRectF(9.5 * u, 2.5 * u, 3.5 * u, 11 * u));
      break;
    case Shape::Program:
      break;
  }
  if (*row.text) {
    QFont f = p.font();
    f.setPixelSize(int((row.text[1] ? 8.5 : 11) * u));
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, QString::fromLatin1(row.text));
  }
}

QIcon Picture(const PictureRow& row) {
  if (row.shape == Shape::Program) return ProgramIcon();
  QIcon icon;
  for (int size : {16, 32}) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    DrawShape(p, row, size);
    p.end();
    icon.addPixmap(pm);
  }
  return icon;
}

template <size_t N>
QIcon FromRows(const PictureRow (&rows)[N], int number) {
  const PictureRow* row = std::find_if(std::begin(rows), std::end(rows),
                                       [number](const PictureRow& r) { return r.number == number; });
  return row == std::end(rows) ? QIcon() : Picture(*row);
}

}  // namespace

QIcon StatusPicture(int number) { return FromRows(kStatusRows, number); }

QIcon TreePicture(int number) { return FromRows(kTreeRows, number); }

QIcon MenuPicture(int number) {
  for (const MenuRow& r : kMenuRows)
    if (r.number == number) return TreePicture(r.treeNumber);
  return QIcon();
}
