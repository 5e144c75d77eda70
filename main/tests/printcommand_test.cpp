// The File menu's print commands on the real main form with the fixture
// project: the print list the dialog shows, the printer set-up, and two
// chosen listings printed into a PDF.
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "frame/core/ProgramState.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "print/GlobalPrinter.h"
#include "print/TFormPrintEx.h"
#include "support/MainFormDriver.h"
#include "support/PrintForms.h"
#include "support/QtPrint.h"
#include "tvwin/BtnPanel.h"

namespace {

using main_form_test::MainFormDriver;

class PrintCommandTest : public MainFormDriver {
 protected:
  QAction* Action(const char* name) const { return Form().findChild<QAction*>(name); }
  // "打印" in the File menu; the print dialog's lists by kind as it showed them, then Cancel
  // (or what act does with the dialog).
  std::vector<QStringList> PrintLists(const std::function<void(TFormPrintEx&)>& act = {}) {
    std::vector<QStringList> lists;
    OnModal = [&](QDialog& d) {
      auto* print = dynamic_cast<TFormPrintEx*>(&d);
      if (print == nullptr) return OnPrinterSetup ? OnPrinterSetup(d) : int(QDialog::Rejected);
      for (QTreeWidget* list : print->SelectionLists) {
        QStringList captions;
        for (int i = 0; i < list->topLevelItemCount(); ++i) captions << list->topLevelItem(i)->text(1);
        lists.push_back(captions);
      }
      if (!act) return int(QDialog::Rejected);
      act(*print);
      return d.result();
    };
    ClickMenu(Form().MMFile, Action("ActionPrint"));
    OnModal = nullptr;
    return lists;
  }
  static QStringList Units(const SectionList& units) {
    QStringList names;
    for (int i = 0; i < units.Count(); ++i) names << FromGbk(units.Strings(i));
    return names;
  }
  std::function<int(QDialog&)> OnPrinterSetup;
};

TEST_F(PrintCommandTest, CommandsNeedAProject) {
  Form().UpdateActions();
  EXPECT_FALSE(Action("ActionPrint")->isEnabled());
  EXPECT_FALSE(Action("ActionSetupPrint")->isEnabled());
  Key(Qt::Key_P, Qt::ControlModifier);
  EXPECT_TRUE(Dialogs.isEmpty());
  ASSERT_NO_FATAL_FAILURE(OpenRoadProject());
  Form().UpdateActions();
  EXPECT_TRUE(Action("ActionPrint")->isEnabled());
  EXPECT_EQ(Action("ActionPrint")->text(), QString::fromUtf8("打印"));
  Dialogs.clear();
  Key(Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(Dialogs, QStringList{"FormPrintEx"}) << "Ctrl+P";
  Dialogs.clear();
  ClickMenu(Form().MMFile, Action("ActionSetupPrint"));
  EXPECT_EQ(Dialogs, QStringList{"PrinterSetupDialog"});
}

TEST_F(PrintCommandTest, DialogOffersTheProjectsListings) {
  ASSERT_NO_FATAL_FAILURE(OpenRoadProject());
  const QStringList units = Units(PLC->MainSections) + Units(PLC->SubSections);
  ASSERT_FALSE(units.isEmpty());
  std::vector<QStringList> lists = PrintLists();
  ASSERT_EQ(lists.size(), 5u);
  EXPECT_EQ(lists[0], units);
  EXPECT_EQ(lists[1].size(), 1 + units.size() + 14);
  EXPECT_EQ(lists[1].mid(1, units.size()), units);
  EXPECT_EQ(lists[4].size(), 7);
  EXPECT_EQ(lists[4].first(), QString::fromUtf8("I/O组态"));

  // Whole networks selected in the editor: their item leads the ladder list.
  Edit().SetNetSelectMode(true);
  lists = PrintLists();
  ASSERT_FALSE(lists.empty());
  EXPECT_EQ(lists[0].first(), QString::fromUtf8("选取阶梯图"));
  EXPECT_EQ(lists[0].mid(1), units);
  Edit().SetNetSelectMode(false);

  // The program password not entered: no ladder, the rest as before.
  PLC->PasswordFlags[kProgramPassword] = true;
  lists = PrintLists();
  ASSERT_FALSE(lists.empty());
  EXPECT_TRUE(lists[0].isEmpty());
  EXPECT_EQ(lists[1].size(), 1 + units.size() + 14);
  EXPECT_EQ(lists[4].size(), 7);
  PLC->PasswordFlags[kProgramPassword] = false;
}

TEST_F(PrintCommandTest, TwoChosenListingsPrintIntoAPdf) {
  ASSERT_NO_FATAL_FAILURE(OpenRoadProject());
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QPrinter& printer = GlobalPrinter();
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath("project.pdf"));
  printer.setResolution(300);
  printer.setPageSize(QPageSize(QPageSize::A4));
  OnPrinterSetup = [](QDialog&) { return int(QDialog::Accepted); };
  const QString unit = FromGbk(PLC->MainSections.Strings(0));
  PrintLists([](TFormPrintEx& print) {
    for (int kind : {0, 4}) {
      QTreeWidget* list = print.SelectionLists[size_t(kind)];
      list->clearSelection();
      list->topLevelItem(0)->setSelected(true);
      print.AddSelected(list);
    }
    ASSERT_EQ(print.ListViewPrintItem->topLevelItemCount(), 2);
    QTest::mouseClick(print.TvBtnPanel->OkButton(), Qt::LeftButton);
  });
  EXPECT_TRUE(Dialogs.contains("PrinterSetupDialog"));
  const QString text = print_forms_test::PdfWords(dir.filePath("project.pdf"));
  EXPECT_TRUE(text.contains(unit)) << text.left(400).toStdString();
  EXPECT_TRUE(text.contains(QString::fromUtf8("打印项目: I/O组态"))) << text.left(400).toStdString();
  printer.setOutputFileName({});
}

}  // namespace
