#pragma once
// The find dialog (Ctrl+F, Ctrl+F3) as a user answers it: the text typed, OK clicked.
#include <QTest>

#include "editor/TFormFindEx.h"
#include "support/EditWindow.h"
#include "tvwin/BtnPanel.h"

namespace main_form_test {

// The next find dialog is answered with text.
inline void AnswerFind(const QString& text) {
  edit_window_test::OnNextDialog([text](QDialog&) {
    QTest::keyClick(FormFindEx->EditFindStr, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(FormFindEx->EditFindStr, text);
    QTest::mouseClick(FormFindEx->TvBtnPanel->OkButton(), Qt::LeftButton);
  });
}

}  // namespace main_form_test
