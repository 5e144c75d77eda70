#pragma once
// Operand fields take their letters in upper case, typed or pasted.
#include <QValidator>

class UpperCaseValidator final : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    input = input.toUpper();
    return Acceptable;
  }
};
