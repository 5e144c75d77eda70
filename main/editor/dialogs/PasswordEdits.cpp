#include "editor/dialogs/PasswordEdits.h"

#include <QLineEdit>
#include <QProxyStyle>
#include <QValidator>

#include "editor/core/dialogs/PasswordField.h"

namespace {

class XEchoStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* ret) const override {
    if (hint == SH_LineEdit_PasswordCharacter) return 'X';
    return QProxyStyle::styleHint(hint, option, widget, ret);
  }
};

class PasswordValidator : public QValidator {
 public:
  PasswordValidator(bool filtered, QObject* parent) : QValidator(parent), filtered_(filtered) {}
  State validate(QString& input, int&) const override {
    input = input.toUpper();
    if (filtered_)
      for (const QChar c : input)
        if (!IsPasswordChar(c.unicode())) return Invalid;
    return Acceptable;
  }

 private:
  bool filtered_;
};

}  // namespace

void MakeMaskedEdit(QLineEdit* edit) {
  // A widget doesn't own its style, and a style that is the edit's own child
  // would go before the edit is done with it: the form owns it, and it
  // comes after the edit among the form's children.
  auto* style = new XEchoStyle();
  style->setParent(edit->parentWidget() ? static_cast<QObject*>(edit->parentWidget()) : edit);
  edit->setStyle(style);
  edit->setEchoMode(QLineEdit::Password);
}

void MakePasswordEdit(QLineEdit* edit, bool filtered) {
  MakeMaskedEdit(edit);
  edit->setValidator(new PasswordValidator(filtered, edit));
}
