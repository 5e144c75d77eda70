#include "editor/ToolCursors.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPixmap>
#include <array>
#include <iterator>

#include "editor/ElementPictures.h"

namespace {

// The delete tools draw in red; those that delete a line strike it through.
enum Ink { kBlack, kRed, kStruck };

struct CursorRow {
  const char* name;
  int picture;        // element picture, 0: the glyph stands for the tool
  const char* glyph;  // UTF-8; drawn when picture is 0
  Ink ink;
};

// clang-format off
// Slot = position + 1 = the tool's code.
constexpr CursorRow kCursors[] = {
  {"CR_GA",       1, "",  kBlack}, {"CR_GB",       2, "",  kBlack},
  {"CR_GU",       3, "",  kBlack}, {"CR_GD",       4, "",  kBlack},
  {"CR_OUT",      5, "",  kBlack}, {"CR_OUTNOT",   6, "",  kBlack},
  {"CR_OUTLATCH", 0, "L", kBlack}, {"CR_NOT",      0, "/", kBlack},
  {"CR_LU",       0, "↑", kBlack}, {"CR_LD",       0, "↓", kBlack},
  {"CR_LINE",     0, "─", kBlack}, {"CR_SHORT",    0, "│", kBlack},
  {"CR_SET",      0, "S", kBlack}, {"CR_RST",      0, "R", kBlack},
  {"CR_TIMER",    0, "T", kBlack}, {"CR_COUNTER",  0, "C", kBlack},
  {"CR_FUNCTION", 0, "F", kBlack}, {"CR_DELETE",   0, "×", kRed},
  {"CR_DELETEVS", 0, "│", kStruck}, {"CR_OUTS",    9, "",  kBlack},
  {"CR_OUTR",    10, "",  kBlack}, {"CR_LINES",    0, "═", kBlack},
  {"CR_DELETELS", 0, "═", kStruck},
};
// clang-format on
constexpr size_t kSlots = std::size(kCursors);
static_assert(kSlots == 23);

constexpr int kSide = 32;
constexpr int kHot = 7;  // the cross's centre is where the tool aims

// The screen's cursor slots; index 0 stays empty (the cursor tool's arrow).
// They go with the application, while its display is still there.
using Slots = std::array<QCursor, kSlots + 1>;
Slots* cursorSlots = nullptr;

void FreeSlots() {
  delete cursorSlots;
  cursorSlots = nullptr;
}

// A cross-hair at the hot spot, and below right of it a white badge with
// the tool's picture, outlined so that it reads on any background.
QCursor DrawCursor(const CursorRow& row) {
  QPixmap pixmap(kSide, kSide);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  for (const auto& [colour, width] : {std::pair{QColor(Qt::white), 3}, std::pair{QColor(Qt::black), 1}}) {
    p.setPen(QPen(colour, width));
    p.drawLine(kHot, 0, kHot, 2 * kHot);
    p.drawLine(0, kHot, 2 * kHot, kHot);
  }
  const QRect badge(kSide / 2 - 1, kSide / 2 - 1, kSide / 2, kSide / 2);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::white);
  p.drawRect(badge.adjusted(0, 0, -1, -1));
  if (row.picture != 0) {
    p.drawPixmap(badge.topLeft(), ElementPicture(row.picture));
  } else {
    QFont font;
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    p.setPen(row.ink == kBlack ? QColor(Qt::black) : QColor(Qt::red));
    p.drawText(badge, Qt::AlignCenter, QString::fromUtf8(row.glyph));
    if (row.ink == kStruck) p.drawLine(badge.topLeft() + QPoint(3, 3), badge.bottomRight() - QPoint(3, 3));
  }
  p.end();
  return QCursor(pixmap, kHot, kHot);
}

}  // namespace

void LoadLadderCursors() {
  if (cursorSlots != nullptr) return;
  cursorSlots = new Slots;
  for (size_t i = 0; i < kSlots; ++i) (*cursorSlots)[i + 1] = DrawCursor(kCursors[i]);
  qAddPostRoutine(FreeSlots);
}

QCursor LadderCursor(uint16_t tool) {
  if (tool == 0) return Qt::ArrowCursor;
  if (cursorSlots == nullptr || tool > kSlots) return Qt::CrossCursor;
  return (*cursorSlots)[tool];
}
