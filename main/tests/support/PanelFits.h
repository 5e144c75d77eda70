#pragma once
// Finds the OK/Cancel/Help buttons a shown dialog doesn't show whole.
#include <QDialog>
#include <QPushButton>
#include <string>
#include <vector>

#include "support/TextFits.h"
#include "tvwin/BtnPanel.h"

// "button: where" for every shown button of a panel that isn't wholly inside
// its panel and the dialog, and every caption cut by its button.
inline std::vector<std::string> CutPanelButtons(const QDialog& dialog) {
  std::vector<std::string> cut;
  for (const QWidget* w : dialog.findChildren<QWidget*>()) {
    // The panel has no meta-object of its own.
    const auto* panel = dynamic_cast<const TTvBtnPanel*>(w);
    if (panel == nullptr) continue;
    for (const QPushButton* b : {panel->OkButton(), panel->CancelButton(), panel->HelpButton()}) {
      if (!b->isVisibleTo(&dialog)) continue;
      const QRect inDialog(b->mapTo(&dialog, QPoint(0, 0)), b->size());
      if (panel->rect().contains(b->geometry()) && dialog.rect().contains(inDialog)) continue;
      cut.push_back(QString("%1: %2,%3 %4x%5 in %6x%7")
                        .arg(b->text())
                        .arg(inDialog.x())
                        .arg(inDialog.y())
                        .arg(b->width())
                        .arg(b->height())
                        .arg(dialog.width())
                        .arg(dialog.height())
                        .toStdString());
    }
    for (const std::string& text : ClippedTexts(*panel)) cut.push_back(text);
  }
  return cut;
}
