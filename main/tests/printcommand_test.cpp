// The File menu's print commands on the real main form with the fixture
// project: the print list the dialog shows, the printer set-up, and two
// chosen listings printed into a PDF.
#include <QImage>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <map>
#include <set>
#include <string>

#include "frame/core/ProgramState.h"
#include "model/TableType.h"
#include "monitor/TFormDockStatusPage.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "print/GlobalPrinter.h"
#include "print/TFormPreview.h"
#include "print/TFormPrintEx.h"
#include "support/MainFormDriver.h"
#include "support/PrintForms.h"
#include "support/RoadSteps.h"
#include "tables/core/TTableInfs.h"
#include "tvwin/BtnPanel.h"
#include "widgets/ProjectPictures.h"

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
  // The first entry of the dialog's list of that kind added to the print list.
  static void ChooseFirst(TFormPrintEx& print, int kind) {
    QTreeWidget* list = print.SelectionLists[size_t(kind)];
    list->clearSelection();
    list->topLevelItem(0)->setSelected(true);
    print.AddSelected(list);
  }
  // The printer writes A4 pages at 300 dpi into the PDF file name of a
  // folder of the test's own, which it returns; the printer set-up accepts.
  QString PrintIntoPdf(const char* name) {
    EXPECT_TRUE(pdfDir_.isValid());
    QPrinter& printer = GlobalPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfDir_.filePath(name));
    printer.setResolution(300);
    printer.setPageSize(QPageSize(QPageSize::A4));
    OnPrinterSetup = [](QDialog&) { return int(QDialog::Accepted); };
    return pdfDir_.filePath(name);
  }
  void TearDown() override {
    GlobalPrinter().setOutputFileName({});
    MainFormDriver::TearDown();
  }
  std::function<int(QDialog&)> OnPrinterSetup;

 private:
  QTemporaryDir pdfDir_;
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

// Every entry of the dialog's lists shows the project tree's picture of its
// kind; the selected networks and the cross references show none.
TEST_F(PrintCommandTest, EveryEntryShowsThePictureOfItsKind) {
  ASSERT_NO_FATAL_FAILURE(OpenRoadProject());
  const uint32_t types[] = {ttASCII, ttLinkTable, ttHSLinkTable, ttMotionP, ttMotionC,
                            ttULink, ttUReg,      ttMBus,        ttMotionM};
  for (uint32_t type : types)
    ASSERT_NE(Form().Tables.NewTable(tfNoDialog, type, "T" + std::to_string(Form().Tables.Count()), "R100"),
              nullptr);
  ASSERT_NE(Form().StatusPageForm().AddPage("Page"), nullptr);
  Edit().SetNetSelectMode(true);
  // The project tree's picture by listing code; -1: none.
  const std::map<uint16_t, int> pictures = {
      {0x0000, 45}, {0x0001, 45}, {0x0002, -1}, {0x1000, 15}, {0x1001, 16}, {0x1002, 17}, {0x2000, 50},
      {0x2001, 51}, {0x2002, 54}, {0x2003, 52}, {0x2004, 53}, {0x2005, 60}, {0x2006, 61}, {0x2007, 62},
      {0x2008, 53}, {0x3000, 49}, {0x4000, 6},  {0x4001, 7},  {0x4002, 8},  {0x4003, -1}};
  const auto image = [](const QIcon& icon) { return icon.pixmap(16).toImage(); };
  std::set<uint16_t> seen;
  PrintLists([&](TFormPrintEx& print) {
    for (QTreeWidget* list : print.SelectionLists)
      for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* entry = list->topLevelItem(i);
        const uint16_t code = TFormPrintEx::ItemOf(entry)->Code;
        SCOPED_TRACE(entry->text(1).toStdString() + " " + std::to_string(code));
        seen.insert(code);
        ASSERT_EQ(pictures.count(code), 1u);
        const int picture = pictures.at(code);
        if (picture < 0)
          EXPECT_TRUE(entry->icon(0).isNull());
        else
          EXPECT_EQ(image(entry->icon(0)), image(TreePicture(picture)));
      }
    // A chosen entry keeps its picture.
    ChooseFirst(print, 3);
    ASSERT_EQ(print.ListViewPrintItem->topLevelItemCount(), 1);
    EXPECT_EQ(image(print.ListViewPrintItem->topLevelItem(0)->icon(0)), image(TreePicture(49)));
  });
  Edit().SetNetSelectMode(false);
  EXPECT_EQ(seen.size(), pictures.size()) << "every kind of entry was listed";
}

TEST_F(PrintCommandTest, TwoChosenListingsPrintIntoAPdf) {
  ASSERT_NO_FATAL_FAILURE(OpenRoadProject());
  const QString pdf = PrintIntoPdf("project.pdf");
  const QString unit = FromGbk(PLC->MainSections.Strings(0));
  PrintLists([](TFormPrintEx& print) {
    for (int kind : {0, 4}) ChooseFirst(print, kind);
    ASSERT_EQ(print.ListViewPrintItem->topLevelItemCount(), 2);
    QTest::mouseClick(print.TvBtnPanel->OkButton(), Qt::LeftButton);
  });
  EXPECT_TRUE(Dialogs.contains("PrinterSetupDialog"));
  const QString text = print_forms_test::PdfWords(pdf);
  EXPECT_TRUE(text.contains(unit)) << text.left(400).toStdString();
  EXPECT_TRUE(text.contains(QString::fromUtf8("打印项目: I/O组态"))) << text.left(400).toStdString();
}

// The user leaves the dialog on its format page, picks A3 paper in the File
// menu's printer set-up and prints again: the dialog opens on that page with
// the new paper's size and margin ranges, not those it showed before.
TEST_F(PrintCommandTest, TheFormatPageFollowsAPrinterChangedMeanwhile) {
  ASSERT_NO_FATAL_FAILURE(OpenRoadProject());
  QPrinter& printer = GlobalPrinter();
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setResolution(300);
  printer.setPageSize(QPageSize(QPageSize::A4));
  QString shownA4;
  PrintLists([&shownA4](TFormPrintEx& print) {
    QTabBar* tabs = print.PageControl->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(5).center());
    ASSERT_EQ(print.PageControl->currentWidget(), print.TabSheetSetup);
    shownA4 = print.LabelPagesize->text();
  });
  // The printer's sheets are whole points: A4 is 595 x 842 pt, A3 842 x 1191.
  EXPECT_EQ(shownA4, QString("209.9mm * 297.0mm"));

  OnModal = [&printer](QDialog&) {
    printer.setPageSize(QPageSize(QPageSize::A3));
    return int(QDialog::Accepted);
  };
  ClickMenu(Form().MMFile, Action("ActionSetupPrint"));
  OnModal = nullptr;
  QString paper;
  int topMax = 0, topAllowed = 0;
  PrintLists([&](TFormPrintEx& print) {
    paper = print.LabelPagesize->text();
    ScreenShot("print-format-page");
    topMax = print.EditLimitT->maximum();
    int min = 0;
    print.Report->Printer->GetMarginRange(1, min, topAllowed);
  });
  EXPECT_EQ(paper, QString("297.0mm * 420.2mm"));
  EXPECT_EQ(topMax, topAllowed) << "the top margin's range of the A3 sheet";
  printer.setPageSize(QPageSize(QPageSize::A4));
}

// True when a line runs through the middle of a word's box: a row dark just
// left and right of the box and nearly all the way across it.
bool StruckThrough(const QImage& page, const QRect& box) {
  auto dark = [&page](int x, int y) { return qGray(page.pixel(x, y)) < 160; };
  for (int y = box.top() + box.height() / 4; y <= box.bottom() - box.height() / 4; ++y) {
    if (!dark(box.left() - 2, y) || !dark(box.right() + 2, y)) continue;
    int across = 0;
    for (int x = box.left() + 1; x < box.right(); ++x) across += dark(x, y);
    if (across >= 0.9 * (box.width() - 2)) return true;
  }
  return false;
}

// A ladder with a timer and a MOV, printed from the File menu: the labels
// that sit on lines (pin labels, box captions, the timer's unit) lie on the
// paper's white and are not struck through, nor is any other word of the page.
TEST_F(PrintCommandTest, PrintedLadderLabelsAreNotStruckThrough) {
  ASSERT_NO_FATAL_FAILURE(OpenRoadProject());
  ASSERT_TRUE(main_form_test::PlaceTimer("5", "100"));
  for (int i = 0; i < 10 && Edit().NetIndex == 0; ++i) Key(Qt::Key_Down);
  ASSERT_EQ(Edit().NetIndex, 1);
  Key(Qt::Key_Home);
  main_form_test::PickFunction("MOV", {"R0", "R1"});
  ASSERT_GT(Edit().Section->Nets[1]->Length, 0);

  const QString pdf = PrintIntoPdf("ladder.pdf");
  PrintLists([](TFormPrintEx& print) {
    ChooseFirst(print, 0);
    QTest::mouseClick(print.TvBtnPanel->OkButton(), Qt::LeftButton);
  });

  constexpr int kDpi = 150;
  const QImage page = print_forms_test::PdfPageImage(pdf, 1, kDpi);
  ASSERT_FALSE(page.isNull());
  if (const char* shots = std::getenv("QUILLON_SHOT_DIR")) page.save(QString(shots) + "/printed-ladder.png");
  QStringList labels;
  for (const print_forms_test::PdfWord& w : print_forms_test::PdfWordBoxes(pdf)) {
    if (w.page != 1 || w.text.size() < 2) continue;
    labels << w.text;
    const double k = kDpi / 72.0;
    const QRect box = QRectF(w.box.topLeft() * k, w.box.bottomRight() * k).toAlignedRect();
    EXPECT_FALSE(StruckThrough(page, box)) << w.text.toStdString();
  }
  for (const char* label : {"EN", "TUP", "08.MOV", ".01S"})
    EXPECT_TRUE(labels.contains(label)) << label << " in " << labels.join(" ").toStdString();
}

// A header caption too tall for the page: the preview warns once per pass,
// and its print button, whose counting pass fails, warns once more and keeps
// the pages shown without drawing them again.
TEST_F(PrintCommandTest, APrintThatFailsInThePreviewKeepsItsPages) {
  ASSERT_NO_FATAL_FAILURE(OpenRoadProject());
  const QString pdf = PrintIntoPdf("tall.pdf");
  const QString tooTall = QString::fromUtf8("标题超出可打印范围,打印不正确!");
  TTvReportEx* report = nullptr;
  std::vector<const PreviewPage*> shownPages, pagesAfterPrint;
  QStringList boxesShown, boxesAfterPrint;
  auto pages = [&report] {
    std::vector<const PreviewPage*> p;
    for (const auto& page : report->Printer->Pages) p.push_back(page.get());
    return p;
  };
  OnPrinterSetup = [&](QDialog& d) {
    auto* preview = dynamic_cast<TFormPreview*>(&d);
    if (preview == nullptr) return int(QDialog::Accepted);
    shownPages = pages();
    boxesShown = Boxes;
    QTest::mouseClick(preview->tlbMain->widgetForAction(preview->actPrint), Qt::LeftButton);
    boxesAfterPrint = Boxes;
    pagesAfterPrint = pages();
    EXPECT_EQ(preview->CurrentPage(), 1);
    return int(QDialog::Rejected);
  };
  PrintLists([&report](TFormPrintEx& print) {
    report = print.Report.get();
    ChooseFirst(print, 4);
    print.Report->Header.Option = 1;  // the caption block
    print.Report->Header.Caption = "Plant";
    print.Report->Fonts[5].SetSize(1000);
    QTest::mouseClick(print.BitBtnPreview, Qt::LeftButton);
  });
  EXPECT_EQ(boxesShown, QStringList(2, tooTall))
      << "once per pass of the preview: " << boxesShown.join("|").toStdString();
  EXPECT_EQ(boxesAfterPrint, QStringList(3, tooTall))
      << "once for the print's counting pass: " << boxesAfterPrint.join("|").toStdString();
  EXPECT_FALSE(shownPages.empty());
  EXPECT_EQ(pagesAfterPrint, shownPages) << "the pages shown, not drawn again";
  EXPECT_FALSE(QFile::exists(pdf)) << "nothing went to the printer";
}

}  // namespace
