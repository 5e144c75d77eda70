// Real output: the I/O configuration of a small project printed to a PDF
// through QPrinter and read back with pdftotext, and the preview's QPicture
// pages. Fonts are pinned to one that scripts/deps.sh installs.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "model/TPLCMem.h"
#include "platform/Gbk.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "print/PrinterDevices.h"
#include "print/TTvReportEx.h"

namespace {

const char kFamily[] = "Noto Sans Mono CJK SC";

QString Output(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(60000)) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of a PDF as words: CJK radicals the font maps them to are folded
// back to their ideographs, and runs of blanks become one blank.
QString PdfWords(const QString& pdf) {
  QString text = Output("pdftotext", {"-layout", pdf, "-"}).normalized(QString::NormalizationForm_KC);
  return text.replace(QRegularExpression("[ \\t]+"), " ");
}

class PdfReport : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    qputenv("QUILLON_PROGRAM_DIR", dir.path().toLocal8Bit());
    mem->Init(64, 0x400);
    report.Image = mem.get();
    report.FileName = "small.qxm";
    for (TFont& font : report.Fonts) font.Name = kFamily;
    report.Fonts[4].SetSize(10);
    report.Header.Option = kHeaderPageNumber;
    report.Header.PageNumType = 2;
    report.Header.PageNumFmt = "%d/%d";
    report.AddItem(4, 0x4000, 0, 0, Utf8ToGbk("I/O组态"));
    report.Items.back()->LineSpacing = 140;
    report.Jobs.push_back(report.Items.back().get());
  }
  void TearDown() override { qunsetenv("QUILLON_PROGRAM_DIR"); }

  QTemporaryDir dir;
  std::unique_ptr<TPLCMem> mem = std::make_unique<TPLCMem>();
  TTvReportEx report;
};

TEST_F(PdfReport, ReportFontsResolveToThePinnedFamily) {
  for (const TFont& font : report.Fonts)
    EXPECT_EQ(QFontInfo(QtFontOf(ToCanvasFont(font, 300))).family(), kFamily);
}

TEST_F(PdfReport, IoConfigurationPrintsToPdf) {
  const QString pdf = dir.filePath("io.pdf");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  printer.setResolution(300);
  printer.setPageSize(QPageSize(QPageSize::A4));
  report.Printer->SetPrinter(&printer);
  EXPECT_EQ(report.Printer->DpiX, 300);
  EXPECT_EQ(report.Printer->Scale, 3);

  ASSERT_TRUE(report.Print());
  const QString text = PdfWords(pdf);
  EXPECT_TRUE(text.contains(QString::fromUtf8("打印项目: I/O组态"))) << text.left(400).toStdString();
  EXPECT_TRUE(text.contains(QString::fromUtf8("编号 使用模式 计数模式")));  // the counter table's head
  for (int n = 0; n < 8; ++n) EXPECT_TRUE(text.contains(QString("HSC%1 ").arg(n))) << n;
  EXPECT_TRUE(text.contains(QString("1/%1").arg(report.TotalPages)));

  const QRegularExpression pages("Pages:\\s+(\\d+)");
  const auto match = pages.match(Output("pdfinfo", {pdf}));
  ASSERT_TRUE(match.hasMatch());
  EXPECT_EQ(match.captured(1).toInt(), report.TotalPages);
  EXPECT_GE(report.TotalPages, 2);
}

TEST_F(PdfReport, PreviewKeepsOnePicturePerPage) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setResolution(300);
  report.Printer->SetPrinter(&printer);
  for (int i = 0; i < 3; ++i) report.Jobs.push_back(report.Jobs.front());
  // The counting pass measures pages and breaks them where the drawing pass does.
  report.Printer->Preview = true;
  report.Printer->Measuring = true;
  ASSERT_TRUE(report.Execute());
  const int counted = report.TotalPages;
  EXPECT_NE(dynamic_cast<MeasuredPage*>(report.Printer->Pages.front().get()), nullptr);
  report.Preview();
  EXPECT_EQ(report.TotalPages, counted);
  ASSERT_GT(report.TotalPages, 0);
  ASSERT_EQ(report.Printer->Pages.size(), size_t(report.TotalPages));
  for (const auto& page : report.Printer->Pages) {
    const auto& picture = static_cast<const PicturePage&>(*page);
    EXPECT_GT(picture.Picture().size(), 0u);
    EXPECT_EQ(picture.PaperSize(), QSize(report.Printer->PhysicalWidth, report.Printer->PhysicalHeight));
  }
}

}  // namespace
