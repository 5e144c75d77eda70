// The comparison's summary and report windows: their texts fit, the counts
// land in their rows, the report button opens the report, and the report
// saved as a text file reads back line for line.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "link/TFormCmpPLCMsg.h"
#include "link/TFormCmpPLCReport.h"
#include "link/TFormPLCSysBack.h"
#include "platform/Gbk.h"
#include "support/TextFits.h"

namespace {

void Show(QWidget& form) {
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
}

TEST(CompareDialogs, EveryTextFits) {
  TFormCmpPLCMsg summary;
  Show(summary);
  EXPECT_EQ(ClippedTexts(summary), std::vector<std::string>{});
  TFormCmpPLCReport report;
  Show(report);
  EXPECT_EQ(ClippedTexts(report), std::vector<std::string>{});
  TFormPLCSysBack backup;
  Show(backup);
  EXPECT_EQ(ClippedTexts(backup), std::vector<std::string>{});
}

TEST(CompareDialogs, TheCountsLandInTheirRowsAndTheButtonOpensTheReport) {
  TFormCmpPLCMsg summary;
  TFormCmpPLCReport report;
  FormCmpPLCReport = &report;
  summary.SetCounts({"1", "2", "3", "4", ">100", "P", "7", "8", "9", "10"});
  EXPECT_EQ(summary.LabelSysSysCnt->text(), "1");
  EXPECT_EQ(summary.LabelMLadCnt->text(), ">100");
  EXPECT_EQ(summary.LabelSLadCnt->text(), "P");
  EXPECT_EQ(summary.LabelIntCnt->text(), "10");
  // The row caption shows one "&".
  bool found = false;
  for (QLabel* label : summary.findChildren<QLabel*>())
    found = found || label->text() == QString::fromUtf8("语法&机型&站号");
  EXPECT_TRUE(found);
  bool opened = false;
  QTimer::singleShot(0, &report, [&] {
    opened = report.isVisible();
    report.accept();
  });
  QTest::mouseClick(summary.BitBtnReport, Qt::LeftButton);
  EXPECT_TRUE(opened);
  FormCmpPLCReport = nullptr;
}

TEST(CompareDialogs, TheSavedReportReadsBackLineForLine) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  TFormCmpPLCReport report;
  const std::vector<AnsiString> lines = {"Main_Program diffrerent are   1 nets", "--------------------",
                                         Utf8ToGbk("主单元一:N001 <-- PLC:N001~N002"),
                                         "===================="};
  report.SetLines(lines);
  const QString path = dir.filePath("report.txt");
  ASSERT_TRUE(report.SaveLines(path));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  std::vector<AnsiString> back;
  for (const QByteArray& line : bytes.split('\n'))
    if (!line.isEmpty()) back.push_back(AnsiString(line.chopped(line.endsWith('\r') ? 1 : 0).toStdString()));
  EXPECT_EQ(back, lines);
  // A folder that is not there: nothing is written, the report stays.
  EXPECT_FALSE(report.SaveLines(dir.filePath("missing/report.txt")));
  EXPECT_FALSE(QFile::exists(dir.filePath("missing")));
}

}  // namespace
