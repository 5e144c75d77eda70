#pragma once
// The backup, restore and register commands against a controller in this
// process (InProcessRoad.h) with the diagnosis page at hand: its window
// opened from the View menu, a reference typed into its grid, its refresh
// period set from its pop-up menu.
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <functional>

#include "editor/dialogs/TFormInputName.h"
#include "monitor/StatusGridModel.h"
#include "monitor/TFormDockSysCdMoniPage.h"
#include "support/InProcessRoad.h"

namespace controller_road {

class DiagnosisRoad : public InProcessRoad {
 protected:
  // The diagnosis page window with a page, its grid's cursor on a place.
  TFormDockSysCdMoniPage& DiagnosisPage() {
    if (FormDockSysCdMoniPage == nullptr || FormDockSysCdMoniPage->Pages.Count() == 0)
      ClickMenu(Form().MMView, Form().ActionSysCdMoniPage);
    TFormDockSysCdMoniPage& page = *FormDockSysCdMoniPage;
    page.show();
    page.StringGrid->setFocus();
    return page;
  }
  // Typed into the grid at a place: the key opens the entry dialog, more
  // is typed there and accepted.
  void TypeIntoPage(int col, int row, const char* key, const char* more) {
    TFormDockSysCdMoniPage& page = DiagnosisPage();
    page.StringGrid->setCurrentIndex(page.GridModel->PageIndex(col, row));
    AnswerInput([key, more](TFormInputName& input) {
      EXPECT_TRUE(QTest::qWaitFor([&] { return input.EditName->text() == key; }, 2000));
      input.EditName->deselect();
      QTest::keyClicks(input.EditName, more);
    });
    QTest::keyClicks(page.StringGrid, key);
    answerDialog = [this](QDialog& d) { return AnswerBackupDialogs(d); };
  }
  // The refresh period set from the page's pop-up menu; seconds typed over
  // the period shown, or the period left as it is.
  void SetRefreshPeriod(TFormDockSysCdMoniPage& page, const char* seconds = nullptr) {
    AnswerInput([seconds](TFormInputName& input) {
      if (seconds == nullptr) return;
      input.EditName->selectAll();
      QTest::keyClicks(input.EditName, seconds);
    });
    QTableView& grid = *page.StringGrid;
    const QPoint at = grid.visualRect(page.GridModel->PageIndex(0, 1)).center();
    QTimer::singleShot(0, &page, [&page] {
      QMenu& menu = *page.PopupMenu;
      if (QTest::qWaitFor([&] { return menu.isVisible(); }, 2000))
        QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(page.ActionSetRefreshTime).center());
    });
    emit grid.customContextMenuRequested(at);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !page.PopupMenu->isVisible(); }, 3000));
    answerDialog = [this](QDialog& d) { return AnswerBackupDialogs(d); };
  }

 private:
  // The next entry dialog: typed into by type, accepted.
  void AnswerInput(const std::function<void(TFormInputName&)>& type) {
    answerDialog = [type](QDialog& d) {
      auto* input = dynamic_cast<TFormInputName*>(&d);
      if (input == nullptr) return -1;
      type(*input);
      return int(QDialog::Accepted);
    };
  }
};

}  // namespace controller_road
