// The gates of a protected project on the real main form: the project tree's
// fixed nodes ask for the program's passwords before their commands run, and
// deleting, adding and printing data tables ask for the data password, while
// the ladder prints without it. A wrong entry opens nothing.
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "editor/dialogs/TFormListItem.h"
#include "frame/TFormDockProjView.h"
#include "frame/core/ProgramState.h"
#include "model/TableType.h"
#include "monitor/TFormDockComQ.h"
#include "platform/QtGbk.h"
#include "print/GlobalPrinter.h"
#include "print/TFormPrintEx.h"
#include "support/MenuPick.h"
#include "support/PasswordRoad.h"
#include "support/PrintForms.h"
#include "tables/core/TTableInfs.h"
#include "tvwin/BtnPanel.h"

namespace {

constexpr char kMainText[] = "MAIN7", kDataText[] = "DATA7";

class PasswordGatesRoad : public password_road::PasswordRoad {
 protected:
  void SetUp() override {
    PasswordRoad::SetUp();
    // Every dialog a command opens is named and closed; the print dialog
    // prints what printKinds chooses.
    answerDialog = [this](QDialog& d) {
      if (auto* print = dynamic_cast<TFormPrintEx*>(&d)) {
        ChoosePrintEntries(*print);
        QTest::mouseClick(preview ? print->BitBtnPreview : print->TvBtnPanel->OkButton(), Qt::LeftButton);
        return d.result();
      }
      if (d.objectName() == "PrinterSetupDialog") {
        printed = true;
        return int(QDialog::Accepted);
      }
      opened << d.objectName();
      return int(QDialog::Rejected);
    };
    // The printer writes its pages into a PDF of the test's own.
    QPrinter& printer = GlobalPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfDir.filePath("print.pdf"));
    printer.setPageSize(QPageSize(QPageSize::A4));
  }
  void TearDown() override {
    GlobalPrinter().setOutputFileName({});
    PasswordRoad::TearDown();
  }

  // Saved and opened again as a user does: Ctrl+S, Ctrl+O of the same file.
  void SaveAndReopen() {
    Key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_FALSE(Form().Modified);
    Key(Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(Form().LinkState, 1);
  }

  // In the print dialog, the first entry of each kind of printKinds goes to the print list.
  void ChoosePrintEntries(TFormPrintEx& print) const {
    for (int kind : printKinds) {
      QTreeWidget* list = print.SelectionLists[size_t(kind)];
      list->clearSelection();
      list->topLevelItem(0)->setSelected(true);
      print.AddSelected(list);
    }
  }
  // 打印 from the File menu, the first entry of each of these kinds chosen,
  // then 打印 or the preview.
  void Print(std::vector<int> kinds, bool previewed = false) {
    printKinds = std::move(kinds);
    preview = previewed;
    printed = false;
    QFile::remove(pdfDir.filePath("print.pdf"));
    ClickMenu(Form().MMFile, Form().findChild<QAction*>("ActionPrint"));
  }
  QString PrintedWords() const { return print_forms_test::PdfWords(pdfDir.filePath("print.pdf")); }
  // 表格 -> 伺服参数表格 -> 新增... or 删除....
  void ServoParameterTables(QAction* command) { menu_pick::Pick(Form().ActionMotionP->menu(), command); }

  // Runs command with entry typed into the password dialog it asks; other
  // dialogs with a modal loop of their own are named in opened and closed.
  QString AskedDuring(const std::function<void()>& command, const char* entry) {
    return Asked(command, entry, [this](QDialog& d) {
      opened << d.objectName();
      d.reject();
    });
  }

  QTemporaryDir pdfDir;
  QStringList opened;           // the dialogs the commands opened
  std::vector<int> printKinds;  // the print dialog's kinds chosen (0 ladder, 2 tables)
  bool preview = false;         // the print dialog's preview button, not 打印
  bool printed = false;         // the printer set-up came: the print went ahead
};

TEST_F(PasswordGatesRoad, TheDataPasswordIsAskedBeforeATableIsDeletedAddedOrPrinted) {
  Then("a servo parameter table and the data password saved with the project", [&] {
    OpenFixtureProject("counter.qxl");
    TTableInf* axis = Form().Tables.NewTable(tfNoDialog, ttMotionP, "Axis", "R10");
    ASSERT_NE(axis, nullptr);
    StoreRecordWords(axis->Data, std::vector<uint16_t>(24, 7));
    StoreRecordWords(axis->Source, std::vector<uint16_t>(24, 7));
    Form().RefreshTables();
    SetField(Form().ActionDataPsw, kDataText, "变更数据密码完成!");
    ASSERT_NO_FATAL_FAILURE(SaveAndReopen());
    ASSERT_TRUE(PLC->PasswordFlags[kDataPassword]);
    ASSERT_NE(Form().Tables.FindTable("Axis"), nullptr);
  });
  Then("a wrong password: nothing is deleted, added or printed, nothing opens", [&] {
    const struct {
      const char* name;
      std::function<void()> command;
    } commands[] = {
        {"删除...", [&] { ServoParameterTables(Form().ActionDelMotionP); }},
        {"新增...", [&] { ServoParameterTables(Form().ActionAddMotionP); }},
        {"打印 the table", [&] { Print({2}); }},
        {"打印 the ladder and the table",
         [&] {
           Print({0, 2});
         }},
        {"打印预览 of the table", [&] { Print({2}, true); }},
    };
    for (const auto& c : commands) {
      SCOPED_TRACE(c.name);
      shown.clear();
      opened.clear();
      EXPECT_EQ(AskedDuring(c.command, "WRONG1"), QString::fromUtf8("数据密码"));
      EXPECT_EQ(shown, QStringList{QString::fromUtf8("程序密码错误!")});
      EXPECT_EQ(opened, QStringList{});
      EXPECT_FALSE(printed);
      EXPECT_EQ(Form().Tables.Count(), 1);
      EXPECT_TRUE(PLC->PasswordFlags[kDataPassword]);
    }
  });
  Then("the ladder alone prints without it", [&] {
    shown.clear();
    EXPECT_EQ(AskedDuring([&] { Print({0}); }, kDataText), QString());
    EXPECT_TRUE(printed);
    EXPECT_TRUE(PrintedWords().contains(FromGbk(PLC->MainSections.Strings(0))));
    EXPECT_TRUE(PLC->PasswordFlags[kDataPassword]);
  });
  Then("the right password once: the table prints, then 删除... lists it and deletes it", [&] {
    shown.clear();
    EXPECT_EQ(AskedDuring([&] { Print({2}); }, kDataText), QString::fromUtf8("数据密码"));
    EXPECT_TRUE(printed);
    EXPECT_TRUE(PrintedWords().contains("Axis")) << PrintedWords().left(300).toStdString();
    EXPECT_FALSE(PLC->PasswordFlags[kDataPassword]);

    answers["请确定是否删除 Axis 表格"] = QMessageBox::Yes;
    QStringList listed;
    const QString asked = Asked([&] { ServoParameterTables(Form().ActionDelMotionP); }, kDataText,
                                [&listed](QDialog& d) {
                                  auto& list = dynamic_cast<TFormListItem&>(d);
                                  for (int i = 0; i < list.ListBox->count(); ++i)
                                    listed << list.ListBox->item(i)->text();
                                  list.ListBox->setCurrentRow(0);
                                  d.accept();
                                });
    EXPECT_EQ(asked, QString()) << "given once, it is not asked again";
    EXPECT_EQ(listed, QStringList{"Axis"});
    EXPECT_TRUE(WasShown("请确定是否删除 Axis 表格")) << shown.join("|").toStdString();
    EXPECT_EQ(Form().Tables.FindTable("Axis"), nullptr);
    EXPECT_TRUE(Form().Modified);

    opened.clear();
    EXPECT_EQ(AskedDuring([&] { ServoParameterTables(Form().ActionAddMotionP); }, kDataText), QString());
    EXPECT_EQ(opened, QStringList{"FormTableEdit"}) << "新增... goes on to the new table's settings";
  });
}

TEST_F(PasswordGatesRoad, TheProjectTreesFixedNodesAskForTheProgramsPasswordsFirst) {
  Then("the main-program password saved with the project", [&] {
    OpenFixtureProject("counter.qxl");
    SetField(Form().ActionMainPsw, kMainText, "变更主程序密码完成!");
    ASSERT_NO_FATAL_FAILURE(SaveAndReopen());
    ASSERT_TRUE(PLC->PasswordFlags[kMainPassword]);
  });
  Then("a wrong password: no node's command runs", [&] {
    // I/O组态, 内存配置, 只读缓存器, 程序区域, 解题网络, 组件批注.
    for (int node : {7, 8, 9, 19, 20, 21}) {
      SCOPED_TRACE(node);
      shown.clear();
      opened.clear();
      EXPECT_EQ(AskedDuring([node] { DoubleClickNode(FormDockProjView->FindFixedNode(node)); }, "WRONG1"),
                QString::fromUtf8("输入主程序密码"));
      EXPECT_EQ(shown, QStringList{QString::fromUtf8("程序密码错误!")});
      EXPECT_EQ(opened, QStringList{});
      EXPECT_FALSE(FormDockComQ != nullptr && FormDockComQ->isVisible());
      EXPECT_TRUE(PLC->PasswordFlags[kMainPassword]);
    }
  });
  Then("the right one: 内存配置 opens, and the nodes run without asking again", [&] {
    opened.clear();
    EXPECT_EQ(AskedDuring([] { DoubleClickNode(FormDockProjView->FindFixedNode(8)); }, kMainText),
              QString::fromUtf8("输入主程序密码"));
    EXPECT_FALSE(opened.isEmpty()) << "the memory allocation's dialog";
    EXPECT_FALSE(PLC->PasswordFlags[kMainPassword]);
    EXPECT_EQ(AskedDuring([] { DoubleClickNode(FormDockProjView->FindFixedNode(21)); }, kMainText),
              QString());
    EXPECT_TRUE(FormDockComQ != nullptr && FormDockComQ->isVisible());
  });
}

}  // namespace
