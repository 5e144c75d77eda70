// The report driver over recorded pages: job order, new pages between jobs,
// the first-page warning, Report.txt and the I/O configuration listing.
#include <gtest/gtest.h>

#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <array>
#include <cstring>

#include "model/TPLCMem.h"
#include "model/TTvPLC.h"
#include "platform/Gbk.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "support/RecordedReport.h"
#include "tviocfg/IoReport.h"
#include "tvutil/MsgBoxHook.h"

namespace {

constexpr uint16_t kIoConfig = 0x4000;

// Each test gets its own temporary program directory, a fresh memory image and a hook that answers
// message boxes with Ok while noting their caption and text, so a warning can be checked without
// stopping the run.
class ReportDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    qputenv("QUILLON_PROGRAM_DIR", dir.path().toLocal8Bit());
    mem->Init(64, 0x400);
    report.Image = mem.get();
    // The hook captures this fixture, so TearDown has to put the previous one back before the
    // fixture goes away; otherwise a later box would call into a dead object.
    previous = SetMsgBoxAnswer([this](QMessageBox& box) {
      boxes.push_back({ToGbk(box.windowTitle()), ToGbk(box.text())});
      return QMessageBox::Ok;
    });
  }
  void TearDown() override {
    SetMsgBoxAnswer(previous);
    qunsetenv("QUILLON_PROGRAM_DIR");
  }

  // Items owns the new entry and Jobs holds only its raw pointer, so the pointer is fetched from
  // the back of Items straight after AddItem. Execute walks Jobs, which means the order of Job
  // calls is the print order.
  TPrintListItem* Job(int16_t kind, uint16_t code, uint16_t options = 0) {
    report.AddItem(kind, code, 0, options, "job");
    TPrintListItem* item = report.Items.back().get();
    item->LineSpacing = 140;
    report.Jobs.push_back(item);
    return item;
  }
  QByteArray ReportFile() const {
    QFile f(dir.filePath("Report.txt"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
  }
  // The QFile closes when the helper returns, so the bytes are on disk before the driver runs. A
  // failed ASSERT leaves this helper only, not the calling test.
  void PutReportFile(const QByteArray& bytes) const {
    QFile f(dir.filePath("Report.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // The printed pages that hold line, once for each time they hold it.
  std::vector<size_t> PagesWithText(const AnsiString& line) const {
    // A page index goes in once per hit: a line found twice on page 0 gives {0, 0}, so the size
    // counts hits rather than pages.
    std::vector<size_t> found;
    for (size_t i = 0; i < r.printed.pages.size(); ++i)
      for (const AnsiString& t : r.printed.pages[i]->Texts())
        if (t == line) found.push_back(i);
    return found;
  }
  // The format is converted from UTF-8 here, but title must already be GBK, since the recorded
  // texts are compared byte by byte.
  std::vector<size_t> PagesWithTitle(const AnsiString& title) const {
    return PagesWithText(Format(Utf8ToGbk("打印项目: %s").c_str(), title.c_str()));
  }

  QTemporaryDir dir;
  // Declared before r, so it is destroyed after it: the report keeps a plain pointer to this
  // image.
  std::unique_ptr<TPLCMem> mem = std::make_unique<TPLCMem>();
  RecordedReport r{PageDevice(2550, 3300, 300), 20};
  // A reference into r, which therefore has to be declared first.
  TTvReportEx& report = r.report;
  std::vector<std::pair<AnsiString, AnsiString>> boxes;  // caption, text
  TMsgBoxAnswer previous;
};

// Having nothing to print counts as success, yet neither a printer document nor Report.txt may
// come into being.
TEST_F(ReportDriver, AnEmptyJobListStartsNoDocument) {
  report.Printer->Preview = false;
  EXPECT_TRUE(report.Execute());
  EXPECT_EQ(r.printed.docs, 0);
  EXPECT_EQ(ReportFile(), "<none>");
}

// Font 5 draws the header caption, and at size 1000 even "Big" does not fit the page. Execute then
// returns false and leaves no Report.txt.
TEST_F(ReportDriver, ATooTallCaptionWarnsAndEndsThePass) {
  Job(4, kIoConfig);
  report.Header.Option = kHeaderCaption;
  report.Header.Caption = "Big";
  report.Fonts[5].SetSize(1000);
  report.Printer->Preview = false;
  EXPECT_FALSE(report.Execute());
  // ASSERT rather than EXPECT, because the next lines index boxes[0].
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].first, Utf8ToGbk("打印/预览"));
  EXPECT_EQ(boxes[0].second, Utf8ToGbk("标题超出可打印范围,打印不正确!"));
  EXPECT_EQ(report.Printer->GetCanvas(), nullptr);  // the document was ended
  EXPECT_EQ(ReportFile(), "<none>");
  // Preview runs a counting pass and then a showing pass, each with its own warning, so the count
  // goes from 1 to 3.
  report.Preview();  // once per pass
  EXPECT_EQ(boxes.size(), 3u);
}

// The same oversized caption through Print: one box instead of Preview's two, and the failure
// shows up before any printer document is started.
TEST_F(ReportDriver, APrintWhoseFirstPageFailsWarnsOnceAndOpensNoPrinterJob) {
  Job(4, kIoConfig);
  report.Header.Option = kHeaderCaption;
  report.Header.Caption = "Big";
  report.Fonts[5].SetSize(1000);
  EXPECT_FALSE(report.Print());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(GbkToUtf8(boxes[0].second), "标题超出可打印范围,打印不正确!");
  EXPECT_EQ(r.printed.docs, 0);
  EXPECT_FALSE(report.Printer->Preview) << "left in print mode";
}

TEST_F(ReportDriver, LadderJobsLeaveReportTxtAsItWas) {
  PutReportFile("earlier run\r\n");
  // The first job asks for diagram and mnemonics, the second for mnemonics alone, which makes 1 +
  // 1 + 1 pages.
  Job(0, 0, 0x1000 | 0x2000);
  Job(0, 1, 0x2000);
  report.Printer->Preview = false;
  EXPECT_TRUE(report.Execute());
  EXPECT_EQ(ReportFile(), "earlier run\r\n");
  // Ladder pages, a new page for the mnemonics, a new page for the next unit.
  EXPECT_EQ(r.printed.pages.size(), 3u);
}

// The old file content must be gone, and what replaces it must be one listing's lines twice over.
// The expected lines come from calling ListIOConfig directly, so the test does not depend on the
// listing's exact wording.
TEST_F(ReportDriver, ReportTxtHoldsTheTextLinesOfTheRunInJobOrder) {
  PutReportFile("earlier run\r\n");
  Job(4, kIoConfig);
  // Sits between two printing jobs to show that it adds no line to the file and does not disturb
  // the order around it.
  Job(4, 0x4004);  // prints nothing
  Job(4, kIoConfig);
  report.Printer->Preview = false;
  ASSERT_TRUE(report.Execute());
  TStringList one;
  TPrintListItem item;
  ASSERT_TRUE(report.ListIOConfig(&item, &one, true));
  const QByteArray lines = QByteArray::fromStdString(one.GetText());
  EXPECT_TRUE(lines.endsWith("@@\r\n"));
  EXPECT_TRUE(
      lines.contains(QByteArray::fromStdString(Utf8ToGbk("编号      使用情况") + "\r\n")));  // GBK bytes
  EXPECT_EQ(ReportFile(), lines + lines);
  // The second listing starts on a page of its own: no page holds two titles,
  // and the two column heads stand on two pages.
  EXPECT_EQ(PagesWithTitle(Utf8ToGbk("I/O组态")).size(), r.printed.pages.size());
  EXPECT_EQ(PagesWithText(Utf8ToGbk("编号      使用情况")).size(), 2u);
}

// A listing that fails does not fail the run: Execute still returns true. As the first job printed
// nothing, the second needs no new page, and the whole run stays on one.
TEST_F(ReportDriver, AListingThatPrintsNothingLetsTheNextFollowOnTheSamePage) {
  mem->ModelClass = 32;  // no I/O configuration for this model
  Job(4, kIoConfig);
  Job(4, kIoConfig);
  report.Printer->Preview = false;
  ASSERT_TRUE(report.Execute());
  EXPECT_EQ(r.printed.pages.size(), 1u);
  // Each failed listing keeps its opening line.
  EXPECT_EQ(
      ReportFile(),
      QByteArray::fromStdString(
          Utf8ToGbk("@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@") +
          "\r\n" +
          Utf8ToGbk("@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@") +
          "\r\n"));
}

// Report.txt is an extra to the printed pages, so failing to write it brings up one box while
// Execute still succeeds and the titles still print.
TEST_F(ReportDriver, AFailedReportTxtWarnsAndTheRunGoesOn) {
  // A plain file stands where the program directory would need a folder, so "file/sub" cannot be
  // created whatever rights the test runs with.
  QFile blocker(dir.filePath("file"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  qputenv("QUILLON_PROGRAM_DIR", dir.filePath("file/sub").toLocal8Bit());
  Job(4, kIoConfig);
  report.Printer->Preview = false;
  EXPECT_TRUE(report.Execute());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].first, Utf8ToGbk("打印/预览"));
  EXPECT_NE(boxes[0].second.find("Report.txt"), AnsiString::npos);
  EXPECT_FALSE(PagesWithTitle(Utf8ToGbk("I/O组态")).empty());
}

// The total is known only after all pages are laid out, so a single pass prints whatever
// TotalPages held before. Preview therefore runs twice, and its footers are right only if both
// passes break pages alike.
TEST_F(ReportDriver, PreviewCountsPagesAndFootersShowTheTotal) {
  report.Header.Option = kHeaderPageNumber;
  report.Header.PageNumType = 2;
  report.Header.PageNumFmt = "%d/%d";
  for (int i = 0; i < 4; ++i) Job(4, kIoConfig);
  report.Printer->Preview = true;
  // Gives the counting pass a known old total: its footers read "1/0", "2/0" and so on.
  report.TotalPages = 0;
  ASSERT_TRUE(report.Execute());  // the counting pass shows the previous total
  const int total = report.TotalPages;
  ASSERT_EQ(size_t(total), report.Printer->Pages.size());
  // More than four pages from four jobs means that at least one listing runs over a page, so
  // numbering is checked inside a job as well as between jobs.
  ASSERT_GT(total, 4);
  for (int n = 0; n < total; ++n) EXPECT_EQ(r.PreviewPageAt(n).Texts()[0], Format("%d/0", n + 1));
  report.Preview();
  ASSERT_EQ(report.TotalPages, total);
  for (int n = 0; n < total; ++n) EXPECT_EQ(r.PreviewPageAt(n).Texts()[0], Format("%d/%d", n + 1, total));
  // Printing breaks the pages where the preview did.
  ASSERT_TRUE(report.Print());
  ASSERT_EQ(r.printed.pages.size(), size_t(total));
  for (int n = 0; n < total; ++n) EXPECT_EQ(r.printed.pages[n]->Texts(), r.PreviewPageAt(n).Texts()) << n;
}

// The builder a model and OS select, shown by its lines: the X definitions it
// asks for and the report texts of its generation.
TEST_F(ReportDriver, IoConfigurationPicksTheBuilderByModelAndOs) {
  struct Case {
    uint8_t model;
    uint16_t os;
    int xPoints, generation;
  } const cases[] = {
      {64, 0x350, 16, 19}, {16, 0x350, 8, 3},  {16, 0x2F0, 8, 2},
      {64, 0x2F0, 8, 18},  {16, 0x400, 16, 4}, {64, 0x550, 16, 20},
  };
  for (const Case& c : cases) {
    mem->Init(c.model, c.os);
    // The configuration block moves with the OS: 0x100 from 0x400 upwards, 0x6700 below.
    const uint32_t at = c.os >= 0x400 ? 0x100 : 0x6700;
    // Since 7 is odd, i * 7 modulo 256 takes each byte value once (i = 37 gives 259, stored as 3),
    // so reading from a wrong offset changes the bytes.
    for (int i = 0; i < 256; ++i) mem->Image[at + i] = uint8_t(i * 7);
    std::array<unsigned char, 256> block;
    std::memcpy(block.data(), mem->Image + at, 256);
    TStringList want;
    want.Add(Utf8ToGbk("@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@"));
    want.Add(Utf8ToGbk("编号      使用情况"));
    want.Add(Utf8ToGbk("================================================================================"));
    CodeToXDefString(block.data(), c.xPoints, &want);
    // In this table these are the cases with an OS of 0x400 or more; they also list the Y
    // definitions, after a rule of their own.
    if (c.generation == 4 || c.generation == 20) {
      want.Add(Utf8ToGbk("================================================================================"));
      CodeToYDefString(block.data(), 8, &want);
    }
    HSCToString(block.data(), c.generation, &want);
    InputToString(block.data(), c.generation, &want);
    OutputToString(block.data(), c.generation, &want);
    want.Add(Utf8ToGbk("@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@"));

    TStringList got;
    // The result must equal want exactly, so the listing has to replace old content rather than
    // append to it.
    got.Add("left over");
    TPrintListItem item;
    // ListIOConfig also prints, as PageLines shows below. Called without Execute, it needs a page
    // opened for it first.
    r.OpenPrinted();
    report.StartPage();
    EXPECT_TRUE(report.ListIOConfig(&item, &got, true));
    EXPECT_EQ(got.GetText(), want.GetText()) << int(c.model) << " " << c.os;
    int xLines = 0;  // the input lines below the column head, up to the next rule
    while (3 + xLines < got.Count() &&
           got[3 + xLines] !=
               Utf8ToGbk("================================================================================"))
      ++xLines;
    EXPECT_EQ(xLines, c.xPoints);
    // The left-aligned width of 2 makes both cases three characters long: "X7 " for eight inputs,
    // "X15" for sixteen.
    EXPECT_EQ(got[3 + c.xPoints - 1].substr(0, 3), Format("X%-2d", c.xPoints - 1));
    EXPECT_EQ(std::memcmp(block.data(), mem->Image + at, 256), 0);  // the image stays as it was
    EXPECT_GT(report.PageLines, 0);
  }
  // Null item and list are refused with false.
  EXPECT_FALSE(report.ListIOConfig(nullptr, nullptr, true));
}

// With no image set, the listing falls back to the project's memory. Model 16 with OS 0x350 is the
// eight-input case, so X7 is at index 10 and the rule at 11.
TEST_F(ReportDriver, WithoutAnImageOfItsOwnTheProjectImagePrints) {
  report.Image = nullptr;
  PLC->ProjectMem->Init(16, 0x350);
  TStringList got;
  TPrintListItem item;
  r.OpenPrinted();
  report.StartPage();
  EXPECT_TRUE(report.ListIOConfig(&item, &got, true));
  EXPECT_EQ(got[3 + 7].substr(0, 3), "X7 ");
  EXPECT_EQ(got[3 + 8], Utf8ToGbk("=========================================================================="
                                  "======"));  // eight inputs for generation 3
  // PLC is shared by the whole test program, so the image set up here must not stay behind for
  // later tests.
  PLC->ClearProgram();
}

}  // namespace
