#pragma once
// Multi-line comment texts between the program (GBK, lines ending in CR LF)
// and a memo field.
#include <QPlainTextEdit>

#include "platform/QtGbk.h"

inline AnsiString MemoText(const QPlainTextEdit* memo) {
  return ToGbk(memo->toPlainText().replace("\r\n", "\n").replace("\n", "\r\n"));
}

inline void SetMemoText(QPlainTextEdit* memo, const AnsiString& text) {
  memo->setPlainText(FromGbk(text).replace("\r\n", "\n"));
}
