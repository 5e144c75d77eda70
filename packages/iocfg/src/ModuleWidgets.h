#pragma once
// Controls shared by the temperature, load-cell and SSI pages: the start
// edits with their range labels, and the rows of module labels and boxes.
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QValidator>
#include <functional>

#include "platform/QtGbk.h"
#include "tviocfg/ModuleAddr.h"

class QTreeWidget;

namespace iocfg {

// A hidden-header list of modules: place, name and the register column.
QTreeWidget* NewModuleList(const char* name, const char* registerHead);

// Register texts are typed in upper case.
class UpperCase : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    input = input.toUpper();
    return Acceptable;
  }
};

inline constexpr const char* kStartHint = "R0~R3839;R5000~R8071;D0~D3999";

// A start edit under its caption in row `row` of grid, its range label beside it.
inline QLineEdit* NewStartEdit(QGridLayout* grid, int row, const char* name, const char* caption,
                               const char* labelName, QLabel*& label, QObject* context,
                               std::function<void(QLineEdit*)> handler) {
  auto* edit = new QLineEdit;
  edit->setObjectName(name);
  edit->setToolTip(QString::fromLatin1(kStartHint));
  edit->setValidator(new UpperCase(edit));
  edit->setMaximumWidth(80);
  QObject::connect(edit, &QLineEdit::textChanged, context, [edit, handler] { handler(edit); });
  label = new QLabel;
  label->setObjectName(labelName);
  label->setMinimumWidth(110);
  grid->addWidget(new QLabel(QString::fromUtf8(caption)), row, 0);
  grid->addWidget(edit, row, 1);
  grid->addWidget(label, row, 2);
  return edit;
}

// The edit's text in the window-text colour when a table may start there, else red.
inline void ColourStartEdit(QLineEdit* edit) {
  QPalette palette = edit->palette();
  const bool valid = EditThAddrChk(0, ToGbk(edit->text()).c_str());
  palette.setColor(QPalette::Text,
                   valid ? QApplication::palette(edit).color(QPalette::Text) : QColor(Qt::red));
  edit->setPalette(palette);
}

// A named label of a module row.
inline QLabel* NewRowLabel(const QString& name, int minWidth) {
  auto* label = new QLabel;
  label->setObjectName(name);
  label->setMinimumWidth(minWidth);
  return label;
}

// A named box of a module row with its items; its choice is read when the page is stored.
inline QComboBox* NewRowBox(const QString& name, const QStringList& items) {
  auto* box = new QComboBox;
  box->setObjectName(name);
  box->addItems(items);
  box->setCurrentIndex(-1);
  return box;
}

// Selects item i, or none when the box has no such item.
inline void SelectItem(QComboBox* box, int i) { box->setCurrentIndex(i >= 0 && i < box->count() ? i : -1); }

// The heads of the module rows, then "模块1:" ... in column 0 of rows 1 on.
inline void AddRowHeads(QGridLayout* grid, const QStringList& heads, int rows) {
  for (int c = 0; c < heads.size(); ++c) grid->addWidget(new QLabel(heads[c]), 0, c + 1);
  for (int i = 0; i < rows; ++i)
    grid->addWidget(new QLabel(QString::fromUtf8("模块%1:").arg(i + 1)), i + 1, 0);
}

template <class Array>
auto RowOf(const Array& controls, int row) -> typename Array::value_type {
  return row >= 0 && row < int(controls.size()) ? controls[size_t(row)] : nullptr;
}

}  // namespace iocfg
