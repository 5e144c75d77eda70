#pragma once
// Finds the texts of a shown form that don't fit their widgets: labels,
// check boxes, buttons and group box titles narrower or lower than their
// text needs.
#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionButton>
#include <string>
#include <vector>

// "objectName: text" of every visible text that is cut.
inline std::vector<std::string> ClippedTexts(const QWidget& form) {
  std::vector<std::string> clipped;
  auto note = [&clipped](const QWidget* w, const QString& text) {
    clipped.push_back((w->objectName() + ": " + text).toStdString());
  };
  for (const QWidget* w : form.findChildren<QWidget*>()) {
    if (!w->isVisibleTo(&form)) continue;
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
      if (label->text().isEmpty() || label->wordWrap()) continue;
      const QSize need = label->minimumSizeHint();
      if (label->width() < need.width() || label->height() < need.height()) note(w, label->text());
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
      if (button->text().isEmpty()) continue;
      const QFontMetrics fm(button->font());
      int need = fm.horizontalAdvance(button->text());
      if (!button->icon().isNull()) need += button->iconSize().width() + 4;
      if (qobject_cast<const QCheckBox*>(w))
        need += w->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w) +
                w->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
      if (button->width() < need || button->height() < fm.height()) note(w, button->text());
    } else if (const auto* group = qobject_cast<const QGroupBox*>(w)) {
      if (group->width() < group->minimumSizeHint().width()) note(w, group->title());
    }
  }
  return clipped;
}
