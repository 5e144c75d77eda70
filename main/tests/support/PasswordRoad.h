#pragma once
// The user's road with protected projects on the real main form: passwords
// set from the 密码设定 menu, and commands run while a timer answers the
// password dialog they ask.
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <functional>
#include <vector>

#include "editor/dialogs/TFormPassword.h"
#include "editor/dialogs/TFormPwd.h"
#include "support/LinkRoad.h"
#include "tvwin/BtnPanel.h"

namespace password_road {

class PasswordRoad : public link_road::LinkRoad {
 protected:
  // The project's locks: program, main program, subprograms, data.
  static std::vector<bool> Locks() { return std::vector<bool>(PLC->PasswordFlags, PLC->PasswordFlags + 4); }

  // The field set through its change dialog, from the 密码设定 menu.
  void SetField(QAction* command, const char* value, const char* done) {
    main_form_test::OnNextDialog([value](QDialog& d) {
      auto& f = static_cast<TFormPwd&>(d);
      QTest::keyClicks(f.EditNewPwd, value);
      QTest::keyClicks(f.EditVerify, value);
      f.BitBtnOK->click();
    });
    Form().UpdateActions();
    ClickMenu(Form().MMProject, command, Form().findChild<QMenu*>("MMProtection"));
    EXPECT_TRUE(WasShown(done)) << shown.join("|").toStdString();
  }

  // Runs command; the password dialog it asks gets typed and OK. Its
  // caption, empty when none was asked. Another dialog that runs a modal
  // loop of its own meanwhile goes to other (closed unseen without it).
  static QString Asked(const std::function<void()>& command, const char* typed,
                       const std::function<void(QDialog&)>& other = {}) {
    QString caption;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      auto* entry = dynamic_cast<TFormPassword*>(modal);
      if (entry == nullptr) {
        if (auto* d = qobject_cast<QDialog*>(modal)) other ? other(*d) : d->reject();
        return;
      }
      if (!caption.isEmpty()) return;
      caption = entry->windowTitle();
      QTest::keyClicks(entry->Edit1, typed);
      entry->TvBtnPanel->OkButton()->click();
    });
    poll.start(5);
    command();
    return caption;
  }
};

}  // namespace password_road
