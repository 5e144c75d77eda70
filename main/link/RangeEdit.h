#pragma once
// Number edits of the link dialogs that show whether their value is in
// range: green (colour value 0x8000) inside, red (255) outside; a text that
// is not a number counts as 0.
#include <QColor>
#include <QLineEdit>
#include <QPalette>

struct EditRange {
  int low, high;
  bool Holds(int v) const { return v >= low && v <= high; }
};

inline int EditValue(const QLineEdit* edit) {
  bool ok = false;
  const int v = edit->text().trimmed().toInt(&ok);
  return ok ? v : 0;
}

inline void ColourByRange(QLineEdit* edit, EditRange range) {
  constexpr QRgb kInRange = 0x008000, kOutOfRange = 0xFF0000;
  QPalette p = edit->palette();
  p.setColor(QPalette::Text, QColor(range.Holds(EditValue(edit)) ? kInRange : kOutOfRange));
  edit->setPalette(p);
}
