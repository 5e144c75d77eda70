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
#include "tables/core/TTableInfs.h"

namespace {

using namespace editor_test;
using Listing = bool (TTvReportEx::*)(TPrintListItem*, TStringList*, bool);

// A tool that fails to start or to finish within 60 s gives an empty string, so the searches for
// titles fail instead of waiting on.
QString PdfWords(const QString& pdf) {
  QProcess p;
  p.start("pdftotext", {"-layout", pdf, "-"});
  if (!p.waitForFinished(60000)) return {};
  QString text = QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
  // The font draws 页 with its radical form, which NFKC leaves alone.
  text.replace(QChar(0x2EDA), QChar(0x9875));
  // -layout pads columns with blanks; with each run cut to one blank the expected strings need not
  // know the column widths. Line breaks are kept, so a match cannot reach across two lines.
  return text.replace(QRegularExpression("[ \\t]+"), " ");
}

TEST(ListingsPdf, EveryListingTitlePrintsAndReportTxtHoldsTheirLines) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  qputenv("QUILLON_PROGRAM_DIR", dir.path().toLocal8Bit());
  TTvPLC plc;
  // Two nets are needed because the comment below is set on the net with index 1, which the
  // listing shows as N0001.
  ASSERT_TRUE(BuildProgram(plc, 0x471, {SeriesNet(2), SeriesNet(3)}));
  TTvSection* unit = plc.MainSections.Objects(0);
  unit->Comment = ToGbk(QString::fromUtf8("启动程序"));
  unit->Nets[1]->Comment = "second network";
  ASSERT_TRUE(plc.SetDoc("X1", "start button", "pressed by hand"));
  plc.ProjectMem->SetRORSize(2);
  TTvPageList<TTvStatusPage> pages;
  pages.AddPage("P1")->AddItem("X1", 0, 1);
  TTableInfs tables;
  // The position in this array is part of the table name: entry k becomes "t" + k. The jobs look
  // their tables up by these names, so entries must stay in step with the captions t0 to t8 below.
  const std::pair<uint32_t, std::vector<uint16_t>> kinds[] = {
      {ttASCII, {0x4241}},
      {ttLinkTable, {1, 5, 1, 4, 12, 100, 13, 200}},
      {ttHSLinkTable, {1, 3, 2, 16, 12, 500, 0, 0}},
      {ttMotionP, std::vector<uint16_t>(24, 1)},
      {ttMotionC, {0xA55A, 1, 0, 100, 0, 0x0109, 500, 0, 0, 10, 0}},
      {ttULink, {1, 0x0203, 2, 65, 66}},
      {ttUReg, {1, 2}},
      {ttMBus, {0xA550, 0x0701, 1, 1, 2, 12, 10, 3, 12, 0}},
      {ttMotionM, {0xA55C, 1, 0, 100, 0, 0xF008, 1000, 0, 0xFE0C, 0xFFFF, 0, 0, 0, 0, 255, 0, 0}},
  };
  for (size_t k = 0; k < std::size(kinds); ++k)
    StoreRecordWords(tables.NewTable(tfNoDialog, kinds[k].first, "t" + std::to_string(k), "R1000")->Data,
                     kinds[k].second);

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
  // The report finds status pages by name through this callback. It captures `pages` by reference,
  // so the page list has to live as long as the report may call it.
  report.FindStatusPage = [&](const AnsiString& name) { return pages.FindPage(name); };
  report.Tables = &tables;
  report.FileName = "all.qxm";
  for (TFont& font : report.Fonts) font.Name = "Noto Sans Mono CJK SC";
  // kind, code, param and caption make up the report item for Print. listing is the member
  // function that is called directly in the second pass, and title is the text expected after the
  // label in the PDF.
  struct Job {
    int16_t kind;
    uint16_t code;
    int16_t param;
    AnsiString caption;
    Listing listing;
    const char* title;
  };
  // The order matters twice: it is the order in which Report.txt receives the lines, and entry i
  // must describe report.Items[i].
  const Job jobs[] = {
      {1, 0x1000, 0, "", &TTvReportEx::ListUnitComments, "程序单元批注"},
      {1, 0x1001, 0, unit->Name, &TTvReportEx::ListNetComments, "程序网络批注"},
      {1, 0x1002, 32, "X", &TTvReportEx::ListElementComments, "组件批注 - [X]"},
      {3, 0x3000, 0, "P1", &TTvReportEx::ListStatusPage, "监视页 - [P1]"},
      {4, 0x4000, 0, "", &TTvReportEx::ListIOConfig, "I/O组态"},
      {4, 0x4001, 0, "", &TTvReportEx::ListMemoryAllocation, "内存配置"},
      {4, 0x4002, 0, "", &TTvReportEx::ListROR, "只读缓存器"},
      {4, 0x4003, 1, "", &TTvReportEx::ListCrossReference, "接点变量[号码]"},
      {2, 0x2000, 0, "t0", &TTvReportEx::ListTextTable, "文字表格 - [t0]"},
      {2, 0x2001, 0, "t1", &TTvReportEx::ListLinkTable, "一般联机表格 - [t1]"},
      {2, 0x2002, 0, "t2", &TTvReportEx::ListLinkTable, "高速联机表格 - [t2]"},
      {2, 0x2003, 0, "t3", &TTvReportEx::ListServoParamTable, "伺服参数表格 - [t3]"},
      {2, 0x2004, 0, "t4", &TTvReportEx::ListServoCmdTable, "伺服命令表格 - [t4]"},
      {2, 0x2005, 0, "t5", &TTvReportEx::ListGeneralCommTable, "泛用通讯表格 - [t5]"},
      {2, 0x2006, 0, "t6", &TTvReportEx::ListRegisterTable, "缓存器表格 - [t6]"},
      {2, 0x2007, 0, "t7", &TTvReportEx::ListModbusTable, "ModBus Master表格 - [t7]"},
      {2, 0x2008, 0, "t8", &TTvReportEx::ListMultiAxisTable, "多轴命令表格 - [t8]"},
  };
  // Items are added and queued in the order of the array. Jobs receives plain pointers to items
  // that Items owns, and just two codes, 0x1002 and 0x2006, are given an option value of 1.
  for (const Job& j : jobs) {
    report.AddItem(j.kind, j.code, j.param, (j.code == 0x1002 || j.code == 0x2006) ? 1 : 0, j.caption);
    report.Items.back()->LineSpacing = 140;
    report.Jobs.push_back(report.Items.back().get());
  }
  ASSERT_TRUE(report.Print());
  const QString text = PdfWords(pdf);
  // Every title is looked for together with its label, so a table name that turns up elsewhere in
  // the text does not count.
  for (const Job& j : jobs)
    EXPECT_TRUE(text.contains(QString::fromUtf8("打印项目: ") + QString::fromUtf8(j.title))) << j.title;
  EXPECT_TRUE(text.contains("X1 start button"));
  EXPECT_TRUE(text.contains("N0001 second network"));
  EXPECT_TRUE(text.contains("DRV ABS,-, 500,Ps"));
  // Positions are stored as two words, low word first. In the record of t8 the words 1000, 0 read
  // as 1000, and 0xFE0C, 0xFFFF form 0xFFFFFE0C, which is -500 as a signed 32-bit number.
  EXPECT_TRUE(text.contains("LIN ADR, 1000, -500, , ,Ps"));

  // The same listings once more on preview pages of the same device.
  TStringList all;
  // Preview is switched on before BeginDoc, so this pass opens preview pages and does not write
  // the PDF a second time.
  report.Printer->Preview = true;
  report.Printer->BeginDoc();
  report.StartPage();
  // Each listing fills a list of its own, which is then appended to `all`; Items[i] belongs to
  // jobs[i] because both were built in the same order.
  for (size_t i = 0; i < std::size(jobs); ++i) {
    TStringList lines;
    (report.*jobs[i].listing)(report.Items[i].get(), &lines, true);
    for (int k = 0; k < lines.Count(); ++k) all.Add(lines[k]);
  }
  report.Printer->EndDoc();
  QFile file(dir.filePath("Report.txt"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The whole text is compared, so a missing line, a changed order or a different line ending
  // fails the test.
  EXPECT_EQ(file.readAll().toStdString(), all.GetText());
  qunsetenv("QUILLON_PROGRAM_DIR");
}

}  // namespace
