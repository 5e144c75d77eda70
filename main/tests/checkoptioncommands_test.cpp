// The main window's side of the syntax check's dialogs: the options go into
// TFormOption and come back on OK only; the counts dialog shows the numbers.
#include "editor/CheckOptionCommands.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "editor/dialogs/TFormCheck.h"
#include "editor/dialogs/TFormOption.h"
#include "tvwin/BtnPanel.h"
#include "widgets/ModalHook.h"

namespace {

class CheckOptionCommandsTest : public testing::Test {
 protected:
  void TearDown() override {
    SetModalAnswer(previous);
    delete FormOption;
    FormOption = nullptr;
    delete FormCheck;
    FormCheck = nullptr;
  }
  // The options dialog answered by edit, then OK (or Cancel).
  void Answer(std::function<void(TFormOption&)> edit, bool ok = true) {
    Install([edit, ok](QDialog& d) {
      auto& form = static_cast<TFormOption&>(d);
      edit(form);
      (ok ? form.TvBtnPanel->OkButton() : form.TvBtnPanel->CancelButton())->click();
      return form.result();
    });
  }
  // Dialogs answered by answer from now on; the answer found before the
  // first goes back when the test ends, so that none left here, which may
  // hold the test's own locals, answers a later test's dialog.
  void Install(TModalAnswer answer) {
    TModalAnswer before = SetModalAnswer(std::move(answer));
    if (!installed) previous = std::move(before);
    installed = true;
  }
  TModalAnswer previous;
  bool installed = false;
};

TEST_F(CheckOptionCommandsTest, ValuesGoInAndComeBackOnOk) {
  int options = 0x40000000 | 0x1, errors = 7, warnings = 9;
  QStringList seen;
  Answer([&](TFormOption& f) {
    seen << f.EditE->text() << f.EditW->text() << (f.CheckBox("CheckBox1")->isChecked() ? "1" : "0");
    f.CheckBox("CheckBox1")->setChecked(false);
    f.CheckBox("CheckBox18")->setChecked(true);
    f.EditE->setText("abc");
    f.EditW->setText("0");
  });
  EXPECT_TRUE(EditCheckOptions(nullptr, options, errors, warnings));
  EXPECT_EQ(seen, (QStringList{"7", "9", "1"}));
  EXPECT_EQ(options, 0x20000) << "only the open-contact box; the bit of no box is lost";
  EXPECT_EQ(errors, 25);
  EXPECT_EQ(warnings, 0);
  ASSERT_NE(FormOption, nullptr);
  TFormOption* made = FormOption;
  Answer([](TFormOption& f) { f.EditE->setText("51"); }, false);
  EXPECT_FALSE(EditCheckOptions(nullptr, options, errors, warnings));
  EXPECT_EQ(errors, 25);
  EXPECT_EQ(warnings, 0) << "cancel changes nothing";
  EXPECT_EQ(FormOption, made) << "made once and kept";
}

TEST_F(CheckOptionCommandsTest, CountsAreShownAsPassed) {
  QStringList shown;
  Install([&shown](QDialog& d) {
    auto& form = static_cast<TFormCheck&>(d);
    shown << form.PanelError->text() << form.PanelWarring->text();
    return int(QDialog::Accepted);
  });
  ShowCheckCounts(0, 12);
  ShowCheckCounts(3, 0);
  EXPECT_EQ(shown, (QStringList{"0", "12", "3", "0"}));
}

}  // namespace
