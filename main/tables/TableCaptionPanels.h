/*
 * Passes a table's caption and panel texts on to Qt widgets, converting them from GBK; the form
 * and the label array are only referred to and must outlive the object.
 */
#pragma once
// A table editor's caption and status bar panels as TTableInf::ShowCaption
// fills them.
#include <QLabel>
#include <QWidget>

#include "platform/QtGbk.h"
#include "tables/core/TableUI.h"

class TableCaptionPanels final : public TTableCaptionView {
 public:
  TableCaptionPanels(QWidget& form, QLabel* const* panels, int count)
      : form_(form), panels_(panels), count_(count) {}
  void SetCaption(const AnsiString& text) override { form_.setWindowTitle(FromGbk(text)); }
  void SetPanelText(int panel, const AnsiString& text) override {
    // With a count of 3, panels 0 to 2 are written and other numbers are ignored.
    if (panel >= 0 && panel < count_) panels_[panel]->setText(FromGbk(text));
  }

 private:
  QWidget& form_;
  QLabel* const* panels_;
  int count_;
};
