// The module database shipped beside the program, on the main form as the
// program starts it: "增加模块" offers the expansion modules of the project's
// series and lists what was added with its elements, the module order dialog
// says what it orders, and the power calculator has modules to add.
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <algorithm>
#include <cstdlib>

#include "frame/TFormDockProjView.h"
#include "frame/TFormProject.h"
#include "frame/TFormSectionSeq.h"
#include "hardware/TFormPowCalcu.h"
#include "hardware/TFormSetModul.h"
#include "hardware/core/PowerGrid.h"
#include "support/MainFormDriver.h"
#include "tvwin/BtnPanel.h"

namespace {

QStringList Items(const QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  return items;
}

QStringList Sorted(QStringList list) {
  list.sort();
  return list;
}

// The item of that text chosen with the keys, as from the open list.
void ChooseItem(QComboBox* box, const QString& text) {
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Home);
  for (int i = 0; i < box->count() && box->currentText() != text; ++i) QTest::keyClick(box, Qt::Key_Down);
  ASSERT_EQ(box->currentText(), text);
}

class ShippedModules : public main_form_test::MainFormDriver {
 protected:
  // A new project on that main unit by Ctrl+N.
  void NewProject(const char* model) {
    // The main window active again, as after a dialog closed.
    Form().activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == &Form(); }, 2000));
    Form().NewProjectModel = model;
    OnModal = [](QDialog& d) {
      auto* project = dynamic_cast<TFormProject*>(&d);
      if (project == nullptr) return int(QDialog::Rejected);
      QTest::mouseClick(project->TvBtnPanel->OkButton(), Qt::LeftButton);
      return project->result();
    };
    QTest::keyClick(&Form(), Qt::Key_N, Qt::ControlModifier);
    Idle();
    ASSERT_EQ(Form().ModelName, model);
  }
  // 专案 > 增加模块, choosing name; the names the dialog offered.
  QStringList AddModule(const QString& name) {
    QStringList offered;
    OnModal = [&](QDialog& d) {
      auto* add = dynamic_cast<TFormSetModul*>(&d);
      if (add == nullptr) return int(QDialog::Rejected);
      offered = Items(add->ComboBoxName);
      if (std::getenv("QUILLON_SHOT_DIR")) {
        add->ComboBoxName->showPopup();
        ScreenShot(("add-module-" + Form().ModelName).c_str());
        add->ComboBoxName->hidePopup();
      }
      ChooseItem(add->ComboBoxName, name);
      QTest::mouseClick(add->BitBtnOK, Qt::LeftButton);
      return add->result();
    };
    ClickMenu(Form().MMProject, Form().ActionAddModul);
    return offered;
  }
  // The project's I/O list in the tree: each line's caption and its ranges.
  QStringList ProjectIOList() const {
    QStringList lines;
    const QTreeWidgetItem* list = FormDockProjView->FindFixedNode(22);
    for (int i = 0; list && i < list->childCount(); ++i) {
      QString line = list->child(i)->text(0);
      for (int j = 0; j < list->child(i)->childCount(); ++j) line += " " + list->child(i)->child(j)->text(0);
      lines << line;
    }
    return lines;
  }
};

TEST_F(ShippedModules, AddingAModuleOffersTheModulesOfTheProjectsSeries) {
  const QStringList vks = {"Vks-16EAR", "Vks-1LC",   "Vks-2ARTD4", "Vks-2ATC4", "Vks-2LC",  "Vks-2LCH",
                           "Vks-2LCHH", "Vks-3SSI",  "Vks-4A2D",   "Vks-4PT",   "Vks-6AD",  "Vks-8EX",
                           "Vks-8EYR",  "Vks-8EYT",  "Vks-B2A1D",  "Vks-B2DA",  "Vks-B4AD", "Vks-NTC16",
                           "Vks-NTC6",  "Vks-RTD16", "Vks-RTD6",   "Vks-TC16",  "Vks-TC2",  "Vks-TC6"};
  const QStringList jqz = {"Jqz-16EAR", "Jqz-8EX", "Jqz-8EYR", "Jqz-8EYT"};
  const QStringList jq = {"Jq-16EAR", "Jq-6AD",   "Jq-6RTD",  "Jq-6TC",  "Jq-8EX",  "Jq-8EYR",
                          "Jq-8EYT",  "Jq-L2A1D", "Jq-L2A2D", "Jq-L2DA", "Jq-L4AD", "Jq-L4NTC"};
  struct Case {
    const char* mainUnit;
    const QStringList& offered;
    const char* chosen;
    QStringList list;  // the project's I/O list afterwards
  };
  const Case kCases[] = {
      {"Vks-20MA", vks, "Vks-6AD", {"0.Vks-20MA : DI:X0~X11 DO:Y0~Y7", "1.Vks-6AD : IR:R3840~R3845"}},
      {"Vks-20MC",
       vks,
       "Vks-4A2D",
       {"0.Vks-20MC : DI:X0~X11 DO:Y0~Y7", "1.Vks-4A2D : IR:R3840~R3843 OR:R3904~R3905"}},
      {"Jqz-20M", jqz, "Jqz-16EAR", {"0.Jqz-20M : DI:X0~X11 DO:Y0~Y7", "1.Jqz-16EAR : DI:X12~X19 DO:Y8~Y15"}},
      {"Jq-20M", jq, "Jq-6TC", {"0.Jq-20M : DI:X0~X11 DO:Y0~Y7", "1.Jq-6TC : IR:R3840"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mainUnit);
    Answer = QMessageBox::No;
    NewProject(c.mainUnit);
    EXPECT_EQ(Sorted(AddModule(c.chosen)), c.offered);
    EXPECT_EQ(ProjectIOList(), c.list);
  }
}

// Two modules: their order is set in a dialog that says what it orders; the
// power calculator offers the modules of its main unit to add.
TEST_F(ShippedModules, TheModuleOrderAndThePowerCalculator) {
  NewProject("Vks-20MA");
  AddModule("Vks-8EX");
  AddModule("Vks-TC6");
  QString orderCaption;
  QStringList ordered;
  OnModal = [&](QDialog& d) {
    auto* order = dynamic_cast<TFormSectionSeq*>(&d);
    if (order == nullptr) return int(QDialog::Rejected);
    orderCaption = order->windowTitle();
    for (int i = 0; i < order->ListBoxItem->count(); ++i) ordered << order->ListBoxItem->item(i)->text();
    return int(QDialog::Rejected);
  };
  ClickMenu(Form().MMProject, Form().ActionAdjModul);
  EXPECT_EQ(orderCaption, QString::fromUtf8("模块排列顺序"));
  EXPECT_EQ(ordered, (QStringList{"1.Vks-8EX", "2.Vks-TC6"}));

  QStringList offered, rows;
  OnModal = [&](QDialog& d) {
    if (auto* add = dynamic_cast<TFormSetModul*>(&d)) {
      offered = Items(add->ComboBoxName);
      ChooseItem(add->ComboBoxName, "Vks-16EAR");
      QTest::mouseClick(add->BitBtnOK, Qt::LeftButton);
      return add->result();
    }
    auto* calculator = dynamic_cast<TFormPowCalcu*>(&d);
    if (calculator == nullptr) return int(QDialog::Rejected);
    QComboBox* unit = calculator->ComboBoxMainUnit;
    unit->setFocus();
    unit->lineEdit()->selectAll();
    QTest::keyClicks(unit, "Vks-20MA");
    // The main unit's row, its popup menu, "下方增加模块".
    QTableWidget* grid = calculator->StringGridExp;
    const QPoint at = grid->visualRect(grid->model()->index(0, pcName)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &menu);
    if (!QTest::qWaitFor([calculator] { return calculator->PopupMenu->isVisible(); }, 2000))
      return int(QDialog::Rejected);
    QMenu* popup = calculator->PopupMenu;
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(calculator->PMAddModule).center());
    Idle();
    for (int r = 0; r < grid->rowCount(); ++r)
      rows << (grid->item(r, pcName) ? grid->item(r, pcName)->text() : "");
    return int(QDialog::Rejected);
  };
  ClickMenu(Form().MMProject, Form().ActionPowerCalculate);
  EXPECT_TRUE(offered.contains("Vks-16EAR"));
  EXPECT_TRUE(offered.contains("Vks-6AD"));
  EXPECT_EQ(rows, (QStringList{"Vks-20MA", "Vks-16EAR"}));
}

}  // namespace
