#pragma once
// What the print-dialog tests share: private settings and program folders,
// modal dialogs answered by their object names, a report of several pages
// (the I/O configuration of a small image), and the text, the word boxes and
// the rendered pages of a PDF.
#include <QDialog>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <functional>
#include <memory>
#include <vector>

#include "model/TPLCMem.h"
#include "platform/StringTable.h"
#include "print/TTvReportEx.h"
#include "support/FrameFixture.h"
#include "widgets/ModalHook.h"

namespace print_forms_test {

class PrintFormTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    previousModal_ = SetModalAnswer([this](QDialog& d) {
      Dialogs << d.objectName();
      auto answer = OnDialog.find(d.objectName());
      return answer == OnDialog.end() ? int(QDialog::Rejected) : (*answer)(d);
    });
  }
  void TearDown() override {
    SetModalAnswer(previousModal_);
    FrameTest::TearDown();
  }

  // Adds the I/O configuration of a 64-class image to report as its one job.
  void AddIoConfigJob(TTvReportEx& report) {
    mem->Init(64, 0x400);
    report.Image = mem.get();
    report.FileName = "fixture.qxm";
    report.AddItem(4, 0x4000, 0, 0, LoadStr(6006));
    report.Jobs.push_back(report.Items.back().get());
  }

  QMap<QString, std::function<int(QDialog&)>> OnDialog;  // by object name
  QStringList Dialogs;                                   // names of the modal dialogs run
  std::unique_ptr<TPLCMem> mem = std::make_unique<TPLCMem>();

 private:
  TModalAnswer previousModal_;
};

// Clicks a check box or radio button on its indicator, as a user does.
inline void ClickBox(QWidget* box) {
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// The words of a PDF's text: ideographs folded back from radicals, runs of
// blanks as one blank.
inline QString PdfWords(const QString& pdf) {
  QProcess p;
  p.start("pdftotext", {"-layout", pdf, "-"});
  if (!p.waitForFinished(60000)) return {};
  QString text = QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
  return text.replace(QRegularExpression("[ \\t]+"), " ");
}

// A word on a page of a PDF and its box, in points from the page's top left.
struct PdfWord {
  int page = 0;  // from 1
  QString text;
  QRectF box;
};
// The words of every page, as pdftotext -bbox finds them.
inline std::vector<PdfWord> PdfWordBoxes(const QString& pdf) {
  QProcess p;
  p.start("pdftotext", {"-bbox", pdf, "-"});
  if (!p.waitForFinished(60000)) return {};
  const QString html = QString::fromUtf8(p.readAllStandardOutput());
  static const QRegularExpression kTag(
      "<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
      "yMax=\"([0-9.]+)\">([^<]*)</word>");
  std::vector<PdfWord> words;
  int page = 0;
  for (QRegularExpressionMatchIterator it = kTag.globalMatch(html); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (m.captured(0) == "<page ") {
      ++page;
      continue;
    }
    const QPointF from(m.captured(1).toDouble(), m.captured(2).toDouble());
    const QPointF to(m.captured(3).toDouble(), m.captured(4).toDouble());
    words.push_back({page, m.captured(5).normalized(QString::NormalizationForm_KC), QRectF(from, to)});
  }
  return words;
}

// Page `page` (from 1) of a PDF as pdftoppm renders it at dpi; null on failure.
inline QImage PdfPageImage(const QString& pdf, int page, int dpi) {
  const QString stem = pdf + QString("-page%1").arg(page);
  QProcess p;
  p.start("pdftoppm", {"-r", QString::number(dpi), "-f", QString::number(page), "-l", QString::number(page),
                       "-singlefile", "-png", pdf, stem});
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
  return QImage(stem + ".png").convertToFormat(QImage::Format_RGB32);
}

}  // namespace print_forms_test
