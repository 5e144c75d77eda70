// The comment, status-page and read-only register listings: their exact GBK
// lines over a small project, and their titles on the printed page.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>

#include "editor/core/tests/support/EditorPrograms.h"
#include "model/OperandHelpers.h"
#include "model/TTvNet.h"
#include "model/TTvPLC.h"
#include "model/TTvSection.h"
#include "monitor/core/TTvPageList.h"
#include "monitor/core/TTvStatusPage.h"
#include "platform/Gbk.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "support/RecordedReport.h"
#include "tvutil/OperandRef.h"

namespace {

using namespace editor_test;
using Lines = std::vector<AnsiString>;
using Listing = bool (TTvReportEx::*)(TPrintListItem*, TStringList*, bool);

// kAt opens a listing and closes it, while kRule sets off the head and the section titles. A
// listing that gives up after its head lacks the closing kAt, which tells it apart from one that
// merely has nothing to list.
const AnsiString kAt = Utf8ToGbk(
                     "@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@"),
                 kRule = Utf8ToGbk(
                     "================================================================================");
AnsiString Gbk(const char* utf8) { return ToGbk(QString::fromUtf8(utf8)); }
// A title line: the format (UTF-8) filled in with arg (GBK).
AnsiString Title(const char* format, const AnsiString& arg) {
  // The format becomes GBK before arg goes in, because arg is GBK already. A UTF-8 format would
  // mix two encodings in one line, and the byte comparison with the report's lines would fail.
  return Format(Gbk(format).c_str(), arg.c_str());
}

// Each test fills plc or pages, hands Run a pointer to one listing method of the report, and
// compares the returned lines byte for byte with lines built by hand. The title on the recorded
// page is a second output of the same call and is checked separately through PrintedTitle.
class PrintComments : public ::testing::Test {
 protected:
  // The directory variable is set first so that it is in place while the program is built. Nine
  // networks are needed because the network test writes to Nets[7].
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    qputenv("QUILLON_PROGRAM_DIR", dir.path().toLocal8Bit());
    ASSERT_TRUE(BuildProgram(plc, 0x471, std::vector<Words>(9, SeriesNet(1))));
    r.report.Plc = &plc;
    r.report.Image = plc.ProjectMem.get();
    // The lookup runs when a listing asks for a page, so pages that a test adds after SetUp are
    // found too.
    r.report.FindStatusPage = [this](const AnsiString& name) { return pages.FindPage(name); };
  }
  // The variable belongs to the whole process. Left set, it would point later tests at a temporary
  // folder that is gone.
  void TearDown() override { qunsetenv("QUILLON_PROGRAM_DIR"); }
  TTvSection* Main() { return plc.MainSections.Objects(0); }
  TTvSection* Sub() { return plc.SubSections.Objects(0); }

  // The listing's lines and its result on an open printed document.
  Lines Run(Listing listing, const AnsiString& caption, int16_t param = 0, uint16_t options = 0,
            bool* result = nullptr) {
    TPrintListItem item;
    item.Kind = 1;
    item.Caption = caption;
    item.Param = param;
    item.Options = options;
    item.LineSpacing = 140;
    // The document is opened by the first Run of a test and stays open, so later listings continue
    // on it and PrintedTitle can still find their titles. Starting a page needs the opened
    // document, hence the order.
    if (r.printed.pages.empty()) {
      r.OpenPrinted();
      r.report.StartPage();
    }
    return r.Listed(listing, item, result);
  }
  // TypeToElementAddr turns a type and number into the index of the status table, so tests can
  // name a register the way the listings print it. A failed lookup leaves this helper before
  // anything is written.
  void SetRegister(unsigned char type, uint32_t number, uint16_t value) {
    uint16_t addr = 0;
    ASSERT_TRUE(TypeToElementAddr(addr, type, number));
    plc.ElementStatusTable.at(addr) = value;
  }

  // The report keeps raw pointers into plc and a callback into pages. Declared last, it is
  // destroyed first, before the objects it points to.
  QTemporaryDir dir;
  TTvPLC plc;
  TTvPageList<TTvStatusPage> pages;
  RecordedReport r{PageDevice(2480, 3508, 300), 20};
};

TEST_F(PrintComments, UnitCommentsListMainUnitsThenSubprogramUnits) {
  bool ok = false;
  // With no comments at all the listing still succeeds: the title stands between two kAt lines,
  // without rules or unit sections.
  EXPECT_EQ(Run(&TTvReportEx::ListUnitComments, "", 0, 0, &ok), (Lines{kAt, Utf8ToGbk("程序单元批注"), kAt}));
  EXPECT_TRUE(ok);
  Sub()->Comment = "sub one\r\nsub two";
  // The blank line in the middle must survive as an empty line, but the line break at the end must
  // not add one. Sub's comment is set before Main's to show that the output order does not come
  // from the order of assignment.
  Main()->Comment = Gbk("主程序") + "\r\n\r\nlast\r\n";
  EXPECT_EQ(Run(&TTvReportEx::ListUnitComments, ""),
            (Lines{kAt, Utf8ToGbk("程序单元批注"), kRule, Title("主程序单元批注 - [%s]", Main()->Name), kRule,
                   Gbk("主程序"), "", "last", kRule, Title("子程序单元批注 - [%s]", Sub()->Name), kRule,
                   "sub one", "sub two", kAt}));
  EXPECT_TRUE(r.PrintedTitle(Utf8ToGbk("程序单元批注")));
}

TEST_F(PrintComments, NetworkCommentsKeepTheirIndexAcrossGaps) {
  Main()->Nets[1]->Comment = "one";
  Main()->Nets[2]->Comment = "locked away";
  Main()->Nets[2]->Locked = true;
  Main()->Nets[7]->Comment = "first\r\nsecond\r\nthird";
  const AnsiString title = Title("程序网络批注 - [%s]", Main()->Name);
  // The number is the network's index, not a running count, so 7 follows 1. The locked network 2
  // is left out although it has a comment. Further lines of a comment are indented by six columns,
  // the width of "N0007 ".
  EXPECT_EQ(Run(&TTvReportEx::ListNetComments, Main()->Name),
            (Lines{kAt, title, kRule, "N0001 one", "N0007 first", "      second", "      third", kAt}));
  EXPECT_TRUE(r.PrintedTitle(title));
  // Starting from true makes the later false a value the listing must have written. An unknown
  // unit gives no lines, not even a head.
  bool ok = true;
  EXPECT_EQ(Run(&TTvReportEx::ListNetComments, "no such unit", 0, 0, &ok), Lines{});
  EXPECT_FALSE(ok);
}

TEST_F(PrintComments, ElementCommentsByTypeRangeValuesAndDescriptions) {
  // M1911 and R4167 lie one below the first element of the ranges listed for types 36 and 70, and
  // M2001 and R8071 are the last elements expected there. An off-by-one at the lower bounds would
  // let "below" into the lines.
  ASSERT_TRUE(plc.SetDoc("M1911", "below", ""));
  ASSERT_TRUE(plc.SetDoc("M1912", "first", ""));
  ASSERT_TRUE(plc.SetDoc("M2001", "last", ""));
  ASSERT_TRUE(plc.SetDoc("R4167", "below", ""));
  ASSERT_TRUE(plc.SetDoc("R5000", Gbk("速度"), ""));
  ASSERT_TRUE(plc.SetDoc("R8071", "top", ""));
  ASSERT_TRUE(plc.SetDoc("X3", "start", "line one\r\nline two"));
  ASSERT_TRUE(plc.SetDoc("X4", "", "only\r\ndescribed"));
  ASSERT_TRUE(plc.SetDoc("R7", "count", ""));
  SetRegister(otR, 7, 0xFFFE);
  SetRegister(otX, 3, 1);
  // The X3 texts come from the PLC itself, so the case below checks only how the listing places
  // them in its two five-column fields.
  AnsiString xOn, xState;
  ASSERT_TRUE(plc.GetRefValueText(xOn, otX, 3, 0));
  ASSERT_TRUE(plc.GetRefStatusText(xState, otX, 3, 0));
  struct Case {
    int16_t type;
    uint16_t options;
    Lines body;
  };
  // Option 1 adds descriptions, option 2 adds value and status. X4 has a description but no
  // comment: it is missing without option 1, and with it shows just its description lines,
  // indented by seven columns. R7 holds 0xFFFE, which read as a signed 16-bit number is 65534 -
  // 65536 = -2.
  const Case cases[] = {
      {36, 0, {"M1912  first", "M2001  last"}},
      {70, 0, {"R5000  " + Gbk("速度"), "R8071  top"}},
      {32, 0, {"X3     start"}},
      {32, 1, {"X3     start", "       line one", "       line two", "       only", "       described"}},
      {32, 2, {Format("X3     [%5s][%5s] start", xOn.c_str(), xState.c_str())}},
      {66, 2, {"R7     [   -2][FFFEH] count"}},
  };
  for (const Case& c : cases) {
    const AnsiString title = Title("组件批注 - [%s]", "kind");
    Lines want{kAt, title, kRule};
    want.insert(want.end(), c.body.begin(), c.body.end());
    want.push_back(kAt);
    EXPECT_EQ(Run(&TTvReportEx::ListElementComments, "kind", c.type, c.options), want)
        << c.type << " " << c.options;
  }
  EXPECT_EQ(xOn, "ON");
  bool ok = true;
  // Type 34 has no listing here. The head is already written when the method returns false, so the
  // lines end at the rule without a closing kAt.
  EXPECT_EQ(Run(&TTvReportEx::ListElementComments, "kind", 34, 0, &ok),
            (Lines{kAt, Title("组件批注 - [%s]", "kind"), kRule}));
  EXPECT_FALSE(ok);
}

TEST_F(PrintComments, StatusPageListsReferenceColumnsAndTheFirstThirteenRows) {
  bool ok = true;
  EXPECT_EQ(Run(&TTvReportEx::ListStatusPage, "none", 0, 0, &ok), Lines{});
  EXPECT_FALSE(ok);
  TTvStatusPage* page = pages.AddPage("P1");
  ASSERT_NE(page, nullptr);
  const Lines head{kAt, Title("监视页 - [%s]", "P1"), kRule,
                   Utf8ToGbk("编号              状态           资料"), kRule};
  Lines empty = head;
  empty.push_back(kAt);
  EXPECT_EQ(Run(&TTvReportEx::ListStatusPage, "P1"), empty);

  // Column comes before row in AddItem. The listing walks one reference column to its end before
  // the next, so Y0 (column 0, row 2) and R7 (column 0, row 12) come before X1 (column 3, row 1).
  // Row 12 is the last of the thirteen listed.
  ASSERT_NE(page->AddItem("X1", 3, 1), nullptr);
  ASSERT_NE(page->AddItem("R7", 0, 12), nullptr);
  ASSERT_NE(page->AddItem("X2", 0, 13), nullptr);  // past the listed rows
  ASSERT_NE(page->AddItem("Y5", 1, 0), nullptr);   // a state column, not a reference column
  ASSERT_NE(page->AddItem("Y0", 0, 2), nullptr);
  ASSERT_TRUE(plc.SetDoc("Y0", Gbk("启动"), ""));
  SetRegister(otR, 7, 0x8000);
  // State and value are asked from the PLC with the same format number as the listing is expected
  // to use, which leaves the order and the field widths as the things under test.
  auto line = [&](const AnsiString& name, unsigned char type, uint32_t n, int format) {
    AnsiString state, value;
    plc.GetRefStatusText(state, type, n, format);
    plc.GetRefValueText(value, type, n, format);
    return Format(Utf8ToGbk("%-16s %-10s     %-s").c_str(), name.c_str(), state.c_str(), value.c_str());
  };
  Lines refs = head;
  refs.insert(refs.end(), {line("Y0", otY, 0, 0), line("R7", otR, 7, 0), line("X1", otX, 1, 0), kAt});
  EXPECT_EQ(Run(&TTvReportEx::ListStatusPage, "P1"), refs);
  // Field widths count bytes: a two-character comment takes four columns.
  EXPECT_EQ(refs[5].substr(0, 17), "Y0               ");
  Lines comments{kAt, Title("监视页 - [%s]", "P1"), kRule, Utf8ToGbk("批注              状态           资料"),
                 kRule};
  // With option 1 the first column holds the element's comment. Elements without one, such as R7
  // and X1, show their name in brackets instead.
  comments.insert(comments.end(),
                  {line(Gbk("启动"), otY, 0, 0), line("[R7]", otR, 7, 0), line("[X1]", otX, 1, 0), kAt});
  EXPECT_EQ(Run(&TTvReportEx::ListStatusPage, "P1", 0, 1), comments);
  // The comment is four GBK bytes in a 16-byte field, leaving 12 blanks, and the separating blank
  // makes 13.
  EXPECT_EQ(comments[5].substr(0, 17), Gbk("启动") + AnsiString(13, ' '));
  EXPECT_TRUE(r.PrintedTitle(Title("监视页 - [%s]", "P1")));
}

TEST_F(PrintComments, ReadOnlyRegistersListValuesCommentsAndDescriptions) {
  TPLCMem& m = *plc.ProjectMem;
  const AnsiString blanks52(52, ' ');
  const Lines head0{kAt, Format(Utf8ToGbk("只读缓存器     数量:%d").c_str(), 0), kRule,
                    Utf8ToGbk("编号      资料                 批注                 说明"), kRule};
  m.SetRORSize(0);
  Lines empty = head0;
  empty.push_back(kAt);
  EXPECT_EQ(Run(&TTvReportEx::ListROR, ""), empty);

  m.SetRORSize(3);
  // The head is read after SetRORSize(3), so the words go to the block as it now stands. Addresses
  // count bytes, therefore register i lies at head + 2 * i.
  const uint32_t head = m.GetRORHead();
  const uint16_t values[] = {0x8000, 0x0012, 0xFFFF};
  for (int i = 0; i < 3; ++i) m.SetWord(head + 2 * uint32_t(i), values[i]);
  ASSERT_TRUE(plc.SetDoc("R5000", "speed", "a\r\nb\r\nc"));
  ASSERT_TRUE(plc.SetDoc("R5002", Gbk("长度"), ""));
  // A description's further lines start in column 52: 31 columns up to the comment, a 20-byte
  // comment field and one blank. Missing comments and descriptions leave their blanks at the
  // line's end. 0x8000 reads as -32768 and 0xFFFF as -1, since the decimal column is signed.
  const Lines want{kAt,
                   Format(Utf8ToGbk("只读缓存器     数量:%d").c_str(), 3),
                   kRule,
                   Utf8ToGbk("编号      资料                 批注                 说明"),
                   kRule,
                   "R5000    [8000H]    -32768     speed                a",
                   blanks52 + "b",
                   blanks52 + "c",
                   "R5001    [0012H]        18                          ",
                   "R5002    [FFFFH]        -1     " + Gbk("长度") + AnsiString(16, ' ') + " ",
                   kAt};
  EXPECT_EQ(Run(&TTvReportEx::ListROR, ""), want);
  EXPECT_TRUE(r.PrintedTitle(Utf8ToGbk("只读缓存器")));
}

}  // namespace

namespace {

TEST_F(PrintComments, MemoryAllocationPadsRowsByGbkBytesAndFollowsTheLink) {
  TPLCMem& m = *plc.ProjectMem;
  const AnsiString row = Utf8ToGbk("%-26s    %-16s    %4s");
  auto line = [&](const char* name, const char* range, const char* count) {
    const AnsiString text = Gbk(name);
    return Format(row.c_str(), text.c_str(), range, count);
  };
  Lines lines = Run(&TTvReportEx::ListMemoryAllocation, "");
  // The head takes five lines, so rows start at index 5; the size check stops the test before
  // lines[5] and lines[6] are read from a shorter result.
  ASSERT_GT(lines.size(), 7u);
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + 5),
            (Lines{kAt, Utf8ToGbk("内存配置"), kRule,
                   Utf8ToGbk(" 项目                            范围              数量"), kRule}));
  EXPECT_EQ(lines.back(), kAt);
  // "输入接点" is eight bytes: 18 blanks fill the 26-byte name field.
  EXPECT_EQ(lines[5], Gbk("输入接点") + AnsiString(18, ' ') + "    X0 - X255           " + " 256");
  EXPECT_EQ(lines[6], line("输出继电器", "Y0 - Y255", "256"));
  EXPECT_TRUE(r.PrintedTitle(Utf8ToGbk("内存配置")));

  // Three settings are changed together and the rows change: T50 - T113 appears, with 113 - 50 + 1
  // = 64 elements, and the D0 - D4095 row is gone.
  m.OSVersion = 0x510;
  plc.SetCPUType(0x520);
  plc.SetConnected(true);
  lines = Run(&TTvReportEx::ListMemoryAllocation, "");
  EXPECT_NE(std::find(lines.begin(), lines.end(), line("定时器 0.1秒", "T50 - T113", "64")), lines.end());
  EXPECT_EQ(std::find(lines.begin(), lines.end(), line("数据缓存器 非保持型", "D0 - D4095", "4096")),
            lines.end());
  // Only the link state differs from the run before, so the return of the D0 - D4095 row shows
  // that the listing depends on being connected.
  plc.SetConnected(false);
  lines = Run(&TTvReportEx::ListMemoryAllocation, "");
  EXPECT_NE(std::find(lines.begin(), lines.end(), line("数据缓存器 非保持型", "D0 - D4095", "4096")),
            lines.end());
}

}  // namespace
