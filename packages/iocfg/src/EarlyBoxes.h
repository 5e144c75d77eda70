#pragma once
// Controls the early main units' dialogs build alike: pick-only boxes, the
// polarity group of the counters and grey painting of a disabled box.
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>

namespace iocfg {

// A pick-only box named name with items (UTF-8), nothing selected yet.
inline QComboBox* NewPickBox(const char* name, std::initializer_list<const char*> items) {
  auto* box = new QComboBox;
  box->setObjectName(name);
  for (const char* item : items) box->addItem(QString::fromUtf8(item));
  return box;
}

inline QComboBox* NewPolarityBox(const char* name) { return NewPickBox(name, {"倒相", "正相"}); }

// A group of labelled boxes, one row each.
struct LabelledBox {
  const char* label;  // UTF-8
  QComboBox* box;
};
inline QGroupBox* NewBoxGroup(const char* name, const char* title, std::initializer_list<LabelledBox> rows) {
  auto* group = new QGroupBox(QString::fromUtf8(title));
  group->setObjectName(name);
  auto* grid = new QGridLayout(group);
  int r = 0;
  for (const LabelledBox& row : rows) {
    grid->addWidget(new QLabel(QString::fromUtf8(row.label)), r, 0);
    grid->addWidget(row.box, r++, 1);
  }
  grid->setColumnStretch(2, 1);
  return group;
}

// Selects an item without raising the box's change handler.
inline void SelectQuietly(QComboBox* box, int item) {
  const QSignalBlocker quiet(box);
  box->setCurrentIndex(item);
}

// Enables a box, painted in the window colour, or disables it in the button face colour.
inline void PaintEnabled(QComboBox* box, bool enabled) {
  box->setEnabled(enabled);
  QPalette palette = box->palette();
  palette.setColor(QPalette::Base,
                   QApplication::palette(box).color(enabled ? QPalette::Base : QPalette::Button));
  box->setPalette(palette);
}

}  // namespace iocfg
