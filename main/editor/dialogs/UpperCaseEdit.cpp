/*
 * Turns a line edit's text to upper case through a validator that rewrites the input in place and
 * accepts every result.
 */
#include "editor/dialogs/UpperCaseEdit.h"

#include <QLineEdit>
#include <QValidator>

namespace {

class UpperCaseValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    input = input.toUpper();
    return Acceptable;
  }
};

}  // namespace

void MakeUpperCaseEdit(QLineEdit* edit) { edit->setValidator(new UpperCaseValidator(edit)); }
