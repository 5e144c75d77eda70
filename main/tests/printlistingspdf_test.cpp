// The text listings of a small project printed to one PDF: every title reads
// back through pdftotext, and Report.txt holds the listings' lines in job order.
#include <gtest/gtest.h>

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "editor/core/tests/support/EditorPrograms.h"
#include "model/TPLCMem.h"
#include "model/TTvNet.h"
#include "model/TTvPLC.h"
#include "model/TTvSection.h"
#include "monitor/core/TTvPageList.h"
#include "monitor/core/TTvStatusPage.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "print/TTvReportEx.h"

namespace {

using namespace editor_test;
using Listing = bool (TTvReportEx::*)(TPrintListItem*, TStringList*, bool);

QString PdfWords(const QString& pdf) {
  QProcess p;
  p.start("pdftotext", {"-layout", pdf, "-"});
  if (!p.waitForFinished(60000)) return {};
  QString text = QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
  // The font draws 页 with its radical form, which NFKC leaves alone.
  text.replace(QChar(0x2EDA), QChar(0x9875));
  return text.replace(QRegularExpression("[ \\t]+"), " ");
}

TEST(ListingsPdf, EveryListingTitlePrintsAndReportTxtHoldsTheirLines) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  qputenv("QUILLON_PROGRAM_DIR", dir.path().toLocal8Bit());
  TTvPLC plc;
  ASSERT_TRUE(BuildProgram(plc, 0x471, {SeriesNet(2), SeriesNet(3)}));
  TTvSection* unit = plc.MainSections.Objects(0);
  unit->Comment = ToGbk(QString::fromUtf8("启动程序"));
  unit->Nets[1]->Comment = "second network";
  ASSERT_TRUE(plc.SetDoc("X1", "start button", "pressed by hand"));
  plc.ProjectMem->SetRORSize(2);
  TTvPageList<TTvStatusPage> pages;
  pages.AddPage("P1")->AddItem("X1", 0, 1);

  TTvReportEx report;
  QPrinter printer(QPrinter::HighResolution);
  const QString pdf = dir.filePath("all.pdf");
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  printer.setResolution(300);
  printer.setPageSize(QPageSize(QPageSize::A4));
  report.Printer->SetPrinter(&printer);
  report.Plc = &plc;
  report.Image = plc.ProjectMem.get();
  report.FindStatusPage = [&](const AnsiString& name) { return pages.FindPage(name); };
  report.FileName = "all.qxm";
  for (TFont& font : report.Fonts) font.Name = "Noto Sans Mono CJK SC";
  struct Job {
    int16_t kind;
    uint16_t code;
    int16_t param;
    AnsiString caption;
    Listing listing;
    const char* title;
  };
  const Job jobs[] = {
      {1, 0x1000, 0, "", &TTvReportEx::ListUnitComments, "程序单元批注"},
      {1, 0x1001, 0, unit->Name, &TTvReportEx::ListNetComments, "程序网络批注"},
      {1, 0x1002, 32, "X", &TTvReportEx::ListElementComments, "组件批注 - [X]"},
      {3, 0x3000, 0, "P1", &TTvReportEx::ListStatusPage, "监视页 - [P1]"},
      {4, 0x4000, 0, "", &TTvReportEx::ListIOConfig, "I/O组态"},
      {4, 0x4001, 0, "", &TTvReportEx::ListMemoryAllocation, "内存配置"},
      {4, 0x4002, 0, "", &TTvReportEx::ListROR, "只读缓存器"},
      {4, 0x4003, 1, "", &TTvReportEx::ListCrossReference, "接点变量[号码]"},
  };
  for (const Job& j : jobs) {
    report.AddItem(j.kind, j.code, j.param, j.code == 0x1002 ? 1 : 0, j.caption);
    report.Items.back()->LineSpacing = 140;
    report.Jobs.push_back(report.Items.back().get());
  }
  ASSERT_TRUE(report.Print());
  const QString text = PdfWords(pdf);
  for (const Job& j : jobs)
    EXPECT_TRUE(text.contains(QString::fromUtf8("打印项目: ") + QString::fromUtf8(j.title))) << j.title;
  EXPECT_TRUE(text.contains("X1 start button"));
  EXPECT_TRUE(text.contains("N0001 second network"));

  // The same listings once more on preview pages of the same device.
  TStringList all;
  report.Printer->Preview = true;
  report.Printer->BeginDoc();
  report.StartPage();
  for (size_t i = 0; i < std::size(jobs); ++i) {
    TStringList lines;
    (report.*jobs[i].listing)(report.Items[i].get(), &lines, true);
    for (int k = 0; k < lines.Count(); ++k) all.Add(lines[k]);
  }
  report.Printer->EndDoc();
  QFile file(dir.filePath("Report.txt"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll().toStdString(), all.GetText());
  qunsetenv("QUILLON_PROGRAM_DIR");
}

}  // namespace
