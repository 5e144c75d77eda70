#include "frame/CaptionRoom.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QEvent>
#include <QMessageBox>
#include <QStyle>

namespace {

// The frame's icon and its buttons, each about a title bar high, with the
// space around them.
constexpr int kFrameButtonRoom = 6;

// Widens dialog to width before it is mapped: a vertical box layout takes the
// width as a strut (so a fixed-size layout keeps it), any other dialog as its
// minimum width.
void Widen(QDialog& dialog, int width) {
  auto* box = qobject_cast<QBoxLayout*>(dialog.layout());
  if (box != nullptr &&
      (box->direction() == QBoxLayout::TopToBottom || box->direction() == QBoxLayout::BottomToTop)) {
    const QMargins m = box->contentsMargins();
    box->addStrut(width - m.left() - m.right());
    box->activate();
  } else {
    dialog.setMinimumWidth(width);
  }
  if (dialog.width() < width) dialog.resize(width, dialog.height());
}

}  // namespace

CaptionRoom::CaptionRoom(QObject* owner) : QObject(owner) { qApp->installEventFilter(this); }

CaptionRoom::~CaptionRoom() { qApp->removeEventFilter(this); }

int CaptionRoom::CaptionWidth(const QDialog& dialog) {
  QFont bold = dialog.font();
  bold.setBold(true);
  const int text = QFontMetrics(bold).horizontalAdvance(dialog.windowTitle());
  return text + kFrameButtonRoom * dialog.style()->pixelMetric(QStyle::PM_TitleBarHeight);
}

bool CaptionRoom::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Show) return false;
  auto* dialog = qobject_cast<QDialog*>(watched);
  if (dialog == nullptr || !dialog->isWindow() || qobject_cast<QMessageBox*>(dialog) ||
      (dialog->windowFlags() & Qt::FramelessWindowHint) || dialog->windowTitle().isEmpty())
    return false;
  const int width = CaptionWidth(*dialog);
  if (dialog->width() < width) Widen(*dialog, width);
  return false;
}
