#pragma once
// What the print-dialog tests share: private settings and program folders,
// modal dialogs answered by their object names, a report of several pages
// (the I/O configuration of a small image) and the text of a PDF.
#include <QDialog>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <functional>
#include <memory>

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

}  // namespace print_forms_test
