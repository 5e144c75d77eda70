// The reference unit's ladder diagram printed to a PDF through QPrinter in
// the pinned test fonts, read back with pdftotext and its first page rendered
// with pdftoppm and compared with the page kept in tests/data.
#include <QDir>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include "editor/core/tests/support/EditorPrograms.h"
#include "platform/QtGbk.h"
#include "print/TTvReportEx.h"
#include "support/ReferenceUnit.h"

namespace {

using namespace ladder_test;

const char kFamily[] = "Noto Sans Mono CJK SC";
const char* const kGolden = QUILLON_TEST_DATA "/ladder_print_reference.png";

// False covers a program that cannot start, one still running after 60 s and one with a nonzero
// exit code; `out` is then left as it was.
bool RunTool(const QString& program, const QStringList& args, QString* out = nullptr) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return false;
  if (out) *out = QString::fromUtf8(p.readAllStandardOutput());
  return true;
}

TEST(PrintLadderPdf, ReferenceUnitPrintsAsKept) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  qputenv("QUILLON_PROGRAM_DIR", dir.path().toLocal8Bit());
  TTvPLC plc;
  std::vector<Words> nets = ReferenceUnit();
  // Inserting at end() - 1 needs at least one net in the list and makes the wide net the last but
  // one, so the unit still ends with its own closing net.
  nets.insert(nets.end() - 1, editor_test::WideNet());  // split on a page of fewer than 22 cells
  ASSERT_TRUE(editor_test::BuildProgram(plc, 0x471, nets));
  TTvSection& unit = *plc.MainSections.Objects(0);
  unit.SetComment("Reference unit\r\nevery element and box kind");
  unit.Nets[3]->SetComment("Timer T5: 10 s after X6");
  for (const char* ref : {"X0", "Y0", "T5", "R100"})
    ASSERT_TRUE(plc.SetDocText(ref, std::string("DOC ") + ref, false));

  TTvReportEx report;
  report.Plc = &plc;
  report.FileName = "reference.qxm";
  for (TFont& font : report.Fonts) font.Name = kFamily;
  report.AddItem(0, 0, 0, 0x1000 | 0x000F, unit.Name);
  // Items owns the item, Jobs only points to it; an item that is added but not queued here would
  // not be a job.
  report.Jobs.push_back(report.Items.back().get());
  const QString pdf = dir.filePath("ladder.pdf");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  // Resolution, paper size and output file are set before the printer is handed to the report,
  // whose page metrics come from it.
  printer.setResolution(300);
  printer.setPageSize(QPageSize(QPageSize::A4));
  report.Printer->SetPrinter(&printer);
  ASSERT_TRUE(report.Print());
  // Guards the premise of the wide net: with 22 or more columns on a page it would no longer be
  // split, and the page comparison would miss that case.
  EXPECT_LT(report.PageColumns, 22);

  QString text;
  ASSERT_TRUE(RunTool("pdftotext", {"-layout", pdf, "-"}, &text));
  text = text.normalized(QString::NormalizationForm_KC);  // radicals back to ideographs
  EXPECT_TRUE(text.contains("N0000"));
  EXPECT_TRUE(text.contains(FromGbk(unit.Name)));
  EXPECT_TRUE(text.contains("0000M"));

  // pdftoppm adds a page number to the prefix, padded according to the page count, so the file is
  // found by pattern instead of by a fixed name.
  ASSERT_TRUE(RunTool("pdftoppm", {"-r", "75", "-f", "1", "-l", "1", "-png", pdf, dir.filePath("page")}));
  const QStringList pngs = QDir(dir.path()).entryList({"page*.png"});
  ASSERT_EQ(pngs.size(), 1);
  const QImage image = QImage(dir.filePath(pngs[0])).convertToFormat(QImage::Format_RGB32);
  const QImage kept(kGolden);
  const QString actual = QDir(QUILLON_BIN_DIR).filePath("ladder_print_reference_actual.png");
  // The image is already in memory, so the rendered file and the PDF can go before the comparison.
  QFile::remove(dir.filePath(pngs[0]));
  QFile::remove(pdf);
  qunsetenv("QUILLON_PROGRAM_DIR");
  // The null and size tests come first, so only images of equal size are compared; a share of
  // exactly 0.002 still passes. A missing kept page also ends here and leaves this run's page for
  // inspection.
  if (kept.isNull() || kept.size() != image.size() || DifferingShare(image, kept) > 0.002) {
    image.save(actual);
    FAIL() << "the printed page differs from " << kGolden << "; this run's page: " << actual.toStdString();
  }
}

}  // namespace
