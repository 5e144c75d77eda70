// The print preview on the real form offscreen: zoom choices by shortcut and
// list, pages by tool-bar buttons, coalesced drawing, status panels, the
// printer change and printing from the preview.
#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QToolBar>

#include "platform/QtGbk.h"
#include "print/GlobalPrinter.h"
#include "print/TFormPreview.h"
#include "support/PrintForms.h"

namespace {

using print_forms_test::PrintFormTest;

class PrintPreview : public PrintFormTest {
 protected:
  // The same item is queued three times to have at least three pages, which the paging tests need.
  // The form is sized and shown before it receives the report, so its layout works with a real
  // view size.
  void SetUp() override {
    PrintFormTest::SetUp();
    AddIoConfigJob(report);
    for (int i = 0; i < 2; ++i) report.Jobs.push_back(report.Jobs.front());
    form = new TFormPreview(nullptr);
    form->resize(900, 700);
    form->show();
    form->SetReport(&report);
    Settle();
  }
  // The form goes first: it was given a pointer to `report`, which as a member outlives this call,
  // and it must not outlast the application state that the base class takes down.
  void TearDown() override {
    delete form;
    PrintFormTest::TearDown();
  }
  // Lets pending paint requests run.
  void Settle() {
    // qWait runs the event loop. Several short waits also catch paint requests that are posted
    // only while an earlier one is handled.
    for (int i = 0; i < 5; ++i) QTest::qWait(5);
  }
  // A real click on the tool-bar button instead of a trigger of the action, so a button that is
  // missing or disabled does not pass unnoticed.
  void Press(QAction* action) { QTest::mouseClick(form->tlbMain->widgetForAction(action), Qt::LeftButton); }
  QSize PageSize() const {
    const ReportRect r = form->Layout().Page;
    return {r.right - r.left, r.bottom - r.top};
  }

  TTvReportEx report;
  TFormPreview* form = nullptr;
};

TEST_F(PrintPreview, OpensAtSeventyFivePercentOnPageOne) {
  ASSERT_GE(form->PageCount(), 3);
  EXPECT_EQ(form->CurrentPage(), 1);
  EXPECT_EQ(form->cbxScale->currentText(), "75%");
  // Page pixels are brought to 96 dpi and then scaled: 4960 x 96 / 600 x 0.75 = 595.2 and 7016 x
  // 96 / 600 x 0.75 = 841.9, with the fractions dropped.
  EXPECT_EQ(PageSize(), QSize(595, 841));  // 600 dpi A4: 4960 x 7016
  // Scroll range page + 40, or the view where that is larger.
  EXPECT_EQ(form->pbxView->size(), QSize(std::max(635, form->sbxView->viewport()->width()), 881));
  EXPECT_EQ(form->PanelText(1), QString::fromUtf8("第1页/共%1页").arg(form->PageCount()));
  EXPECT_EQ(form->PanelText(3), FromGbk(report.Printer->GetPaperSizeText()));
  EXPECT_EQ(form->PanelText(5), "75%");
  EXPECT_EQ(form->PanelText(0), QString::fromUtf8("页面"));
  EXPECT_GE(form->DrawCount(), 1);
}

// The device has 600 dpi across and 300 down. Each axis must use its own resolution: 4960 x 96 /
// 600 = 793.6 and 3508 x 96 / 300 = 1122.6 give an upright page, although the pixel counts alone
// describe a wide one.
TEST_F(PrintPreview, PageRectangleOfAMixedResolutionDevice) {
  report.Printer->SetDevice({4960, 3508, 0, 0, 4960, 3508, 600, 300}, nullptr);
  // The report is handed over again so that the form works from the new device metrics.
  form->SetReport(&report);
  form->cbxScale->setCurrentIndex(2);  // "100%"
  Settle();
  EXPECT_EQ(PageSize(), QSize(793, 1122));
  EXPECT_EQ(form->PanelText(5), "100%");
}

TEST_F(PrintPreview, PagesMoveByButtonsAndIgnoreOtherRequests) {
  const int count = form->PageCount();
  EXPECT_FALSE(form->actFirst->isEnabled());
  EXPECT_FALSE(form->actPrior->isEnabled());
  Press(form->actNext);
  EXPECT_EQ(form->CurrentPage(), 2);
  Press(form->actLast);
  EXPECT_EQ(form->CurrentPage(), count);
  EXPECT_FALSE(form->actNext->isEnabled());
  EXPECT_FALSE(form->actLast->isEnabled());
  Press(form->actPrior);
  EXPECT_EQ(form->CurrentPage(), count - 1);
  // Requests outside 1 to count are ignored, not moved to the nearest page. The test stands on the
  // last page but one, where a jump to either end would be noticed.
  for (int page : {0, -1, count + 1, 1000}) {
    form->GoToPage(page);
    EXPECT_EQ(form->CurrentPage(), count - 1) << page;
  }
  Press(form->actFirst);
  EXPECT_EQ(form->CurrentPage(), 1);
  Settle();
  EXPECT_EQ(form->PanelText(1), QString::fromUtf8("第1页/共%1页").arg(count));
}

TEST_F(PrintPreview, ZoomStepsByShortcutStopWhereTheyShould) {
  struct Row {
    int item;
    bool in, out;
  };
  // Items 0 and 5 are the ends of the percentage steps, 400% and 25%; items 6 and 7 lie outside
  // the steps, so both actions are off. Item 3 comes last on purpose: it leaves the list at 75%,
  // where the key presses below begin.
  for (const Row& r : {Row{0, false, true}, Row{5, true, false}, Row{6, false, false}, Row{7, false, false},
                       Row{3, true, true}}) {
    form->cbxScale->setCurrentIndex(r.item);
    EXPECT_EQ(form->actZoomIn->isEnabled(), r.in) << r.item;
    EXPECT_EQ(form->actZoomOut->isEnabled(), r.out) << r.item;
  }
  QTest::keyClick(form, Qt::Key_I, Qt::ControlModifier);
  EXPECT_EQ(form->cbxScale->currentText(), "100%");
  QTest::keyClick(form, Qt::Key_I, Qt::ControlModifier);
  QTest::keyClick(form, Qt::Key_I, Qt::ControlModifier);
  QTest::keyClick(form, Qt::Key_I, Qt::ControlModifier);  // stays at 400%
  EXPECT_EQ(form->cbxScale->currentText(), "400%");
  // Five steps lead from 400% down to 25%; the sixth press has to change nothing.
  for (int i = 0; i < 6; ++i) QTest::keyClick(form, Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(form->cbxScale->currentText(), "25%");
  Settle();
  EXPECT_EQ(form->PanelText(5), "25%");
}

TEST_F(PrintPreview, WholePageFitsAndSmallPagesAreCentred) {
  form->cbxScale->setCurrentIndex(7);  // "整页"
  Settle();
  const QSize client = form->sbxView->viewport()->size();
  const ReportRect r = form->Layout().Page;
  // Only the tighter direction has to fit closely. It keeps about 20 px on either side, and 42
  // leaves 2 px for rounding.
  EXPECT_LE(std::min(client.width() - (r.right - r.left), client.height() - (r.bottom - r.top)), 42);
  EXPECT_GE(r.top, 19);
  EXPECT_GE(r.left, 19);
  EXPECT_EQ(form->pbxView->size(), client);  // no scrolling needed
  form->cbxScale->setCurrentIndex(5);        // "25%": the view is larger than page + 40
  Settle();
  const ReportRect s = form->Layout().Page;
  // For a centred page the left gap equals the right one, so left + right is the view width; the
  // tolerance of 1 covers an odd remainder.
  EXPECT_NEAR(s.left + s.right, client.width(), 1);
  EXPECT_NEAR(s.top + s.bottom, client.height(), 1);
}

// Direct calls of the paint handler and update requests to the widget are both merged until the
// event loop runs. Settle between the two bursts is what keeps them apart, so each adds exactly
// one drawing.
TEST_F(PrintPreview, ABurstOfPaintRequestsDrawsOnce) {
  const int before = form->DrawCount();
  for (int i = 0; i < 10; ++i) form->pbxViewPaint();
  Settle();
  EXPECT_EQ(form->DrawCount(), before + 1);
  for (int i = 0; i < 10; ++i) form->pbxView->update();
  Settle();
  EXPECT_EQ(form->DrawCount(), before + 2);
}

TEST_F(PrintPreview, PageIsDrawnFromItsRecordedPicture) {
  QImage image(form->pbxView->size(), QImage::Format_RGB32);
  // Red is none of the colours expected below, so a checked pixel that was never painted is found.
  image.fill(Qt::red);
  QPainter painter(&image);
  form->DrawPage(painter);
  // The painter has to be finished before the image's pixels are read.
  painter.end();
  const ReportRect r = form->Layout().Page;
  EXPECT_EQ(image.pixel(r.left, r.top + 100), qRgb(0, 0, 0));              // frame
  EXPECT_EQ(image.pixel(r.right, r.top + 100), qRgb(0x80, 0x80, 0x80));    // shadow
  EXPECT_EQ(image.pixel(r.right - 5, r.bottom - 5), qRgb(255, 255, 255));  // paper
  int ink = 0;
  // The loops stay one pixel inside the page rectangle, so the black frame is not counted as text.
  for (int y = r.top + 1; y < r.bottom - 1; ++y)
    for (int x = r.left + 1; x < r.right - 1; ++x) ink += qGray(image.pixel(x, y)) < 128;
  EXPECT_GT(ink, 200);  // the listing's text
}

TEST_F(PrintPreview, PrinterChangeRecomputesAndReturnsToPageOne) {
  QTemporaryDir dir;
  QPrinter& printer = GlobalPrinter();
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath("setup.pdf"));
  printer.setResolution(300);
  printer.setPageSize(QPageSize(QPageSize::A4));
  Press(form->actNext);
  ASSERT_EQ(form->CurrentPage(), 2);
  // The stub stands in for the user's answer. After a rejection page and resolution must stay as
  // they were, even though the shared printer has already been set to 300 dpi.
  OnDialog["PrinterSetupDialog"] = [](QDialog&) { return int(QDialog::Rejected); };
  Press(form->actPrintSetup);
  EXPECT_EQ(form->CurrentPage(), 2);
  EXPECT_EQ(report.Printer->DpiX, 600);
  OnDialog["PrinterSetupDialog"] = [](QDialog&) { return int(QDialog::Accepted); };
  // Only the accepted dialog makes the report take over the printer: the metrics change to 300
  // dpi, the pages are built anew and the view returns to page one.
  Press(form->actPrintSetup);
  EXPECT_EQ(Dialogs.count("PrinterSetupDialog"), 2);
  EXPECT_EQ(form->CurrentPage(), 1);
  EXPECT_EQ(report.Printer->DpiX, 300);
  EXPECT_EQ(form->PageCount(), report.TotalPages);
  Settle();
  EXPECT_NEAR(PageSize().width(), 595, 1);  // the same paper at 300 dpi
  EXPECT_NEAR(PageSize().height(), 841, 1);

  // Printing from the preview writes the document and keeps the pages shown.
  Press(form->actLast);
  const int last = form->CurrentPage();
  Press(form->actPrint);
  EXPECT_TRUE(QFile::exists(dir.filePath("setup.pdf")));
  EXPECT_EQ(form->CurrentPage(), last);
  EXPECT_TRUE(print_forms_test::PdfWords(dir.filePath("setup.pdf")).contains(QString::fromUtf8("I/O组态")));
}

TEST_F(PrintPreview, PrintingToAPrinterThatRefusesSaysSoAndKeepsThePages) {
  QTemporaryDir dir;
  QPrinter& printer = GlobalPrinter();
  printer.setOutputFormat(QPrinter::PdfFormat);
  // The folder does not exist, so the PDF file cannot be opened and printing fails at its start.
  const QString output = dir.filePath("no-such-folder/out.pdf");
  printer.setOutputFileName(output);
  OnDialog["PrinterSetupDialog"] = [](QDialog&) { return int(QDialog::Accepted); };
  Press(form->actPrintSetup);
  // Page two is chosen so that the check after the failed print can tell a kept position from a
  // reset one.
  Press(form->actNext);
  const int pages = form->PageCount();
  QStringList captions;
  // The handler notes text and title and answers at once, so the message box does not hold up the
  // test.
  SetMsgBoxAnswer([&](QMessageBox& box) {
    Boxes << box.text();
    captions << box.windowTitle();
    return QMessageBox::Ok;
  });
  Press(form->actPrint);
  EXPECT_EQ(Boxes, QStringList{QString::fromUtf8("无法开始打印,请检查打印机设定!")});
  EXPECT_EQ(captions, QStringList{QString::fromUtf8("打印/预览")});
  EXPECT_FALSE(QFile::exists(output));
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->CurrentPage(), 2);
  EXPECT_EQ(form->PageCount(), pages);
}

}  // namespace
