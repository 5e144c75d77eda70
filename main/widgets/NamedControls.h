#pragma once
// Labels and buttons made in code carry their form's control names as object
// names (tests and layouts find them by it) and their UTF-8 captions.
#include <QLabel>
#include <QPushButton>
#include <QString>

namespace named_controls {

inline QLabel* NewLabel(QWidget* owner, const char* name, const char* caption) {
  auto* label = new QLabel(QString::fromUtf8(caption), owner);
  label->setObjectName(name);
  return label;
}

inline QPushButton* NewButton(QWidget* owner, const char* name, const char* caption) {
  auto* button = new QPushButton(QString::fromUtf8(caption), owner);
  button->setObjectName(name);
  return button;
}

}  // namespace named_controls
