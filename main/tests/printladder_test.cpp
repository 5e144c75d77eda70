// Ladder jobs through the report driver on recorded preview pages: units and
// editor selections, the mnemonic listing after the diagram, Report.txt.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>

#include "editor/core/EditorCodes.h"
#include "editor/core/TTvSectionEdit.h"
#include "editor/core/tests/support/EditorPrograms.h"
#include "model/TTvPLC.h"
#include "platform/Gbk.h"
#include "platform/StringTable.h"
#include "support/RecordedReport.h"

namespace {

using namespace editor_test;

// Bits of a job's options; when both are set, the mnemonics come after the diagram.
constexpr uint16_t kLadder = 0x1000, kMnemonics = 0x2000;

// The report works on this fixture's own program of three networks, in preview mode, so the pages
// can be read back from the recorder.
class PrintLadder : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    qputenv("QUILLON_PROGRAM_DIR", dir.path().toLocal8Bit());
    ASSERT_TRUE(BuildProgram(plc, 0x471, {SeriesNet(3), SeriesNet(2), WideNet()}));
    r.report.Plc = &plc;
    // Looks up active at each call, so a test can switch the editor on later just by setting the
    // pointer. It starts as null, meaning no active editor.
    r.report.ActiveEdit = [this] { return active; };
    edit.Section = Main();
    r.report.Printer->Preview = true;
  }
  void TearDown() override { qunsetenv("QUILLON_PROGRAM_DIR"); }
  TTvSection* Main() { return plc.MainSections.Objects(0); }
  // Items owns the job and Jobs points to it. Jobs are not cleared here, so a second call would
  // print the first job again.
  void Run(uint16_t code, uint16_t options, const AnsiString& caption) {
    r.report.AddItem(0, code, 0, options, caption);
    r.report.Jobs.push_back(r.report.Items.back().get());
    ASSERT_TRUE(r.report.Execute());
  }
  std::vector<AnsiString> PageTexts(size_t n) { return r.PreviewPageAt(n).Texts(); }
  static bool Has(const std::vector<AnsiString>& texts, const AnsiString& t) {
    return std::find(texts.begin(), texts.end(), t) != texts.end();
  }
  // Asking rfind to start at position 0 limits the match to the beginning of the text.
  static bool HasPrefix(const std::vector<AnsiString>& texts, const AnsiString& prefix) {
    return std::any_of(texts.begin(), texts.end(),
                       [&](const AnsiString& t) { return t.rfind(prefix, 0) == 0; });
  }

  QTemporaryDir dir;
  // Declared ahead of edit and r, which both refer to it, so it outlives them.
  TTvPLC plc;
  TTvSectionEdit edit{{}, plc};
  TTvSectionEdit* active = nullptr;
  RecordedReport r{PageDevice(2480, 3508, 300), 20};
};

TEST_F(PrintLadder, UnitPagesCarryTitleLabelsAndCells) {
  Run(0, kLadder, Main()->Name);
  const auto texts = PageTexts(0);
  EXPECT_TRUE(Has(texts, Format(Utf8ToGbk("打印项目: %s").c_str(),
                                (Utf8ToGbk("阶梯图") + " - " + Main()->Name).c_str())));
  for (const char* label : {"N0000", "N0001", "N0002"}) EXPECT_TRUE(Has(texts, label)) << label;
  EXPECT_TRUE(Has(texts, "X0"));
  EXPECT_TRUE(Has(texts, "Y0"));
  // Whole cells only: the gutter comes off the page width first, and integer division drops a
  // partial column.
  EXPECT_EQ(r.report.PageColumns,
            (r.report.PageRect.right - r.report.PageRect.left - r.report.GutterWidth) / r.report.CellWidth);
}

// Both printers look the unit up by its caption. When it is not found they return false before
// drawing even the title.
TEST_F(PrintLadder, UnknownUnitPrintsNothing) {
  TPrintListItem item;
  item.Caption = "no such unit";
  r.OpenPrinted();
  EXPECT_FALSE(r.report.PrintLadder(&item));
  EXPECT_FALSE(r.report.PrintMnemonic(&item));
  EXPECT_TRUE(r.printed.pages.back()->Ops().empty());
}

TEST_F(PrintLadder, SelectedNetworksNeedAnEditorInSelectionMode) {
  // Marked before the refusals below, so those can only come from the missing editor or its mode,
  // not from an empty selection.
  Main()->Nets[1]->EditFlags[efSelected] = 1;
  TPrintListItem item;
  item.Code = 2;
  item.Caption = Utf8ToGbk("选取阶梯图");
  r.OpenPrinted();
  EXPECT_FALSE(r.report.PrintLadder(&item));  // no active editor
  active = &edit;
  EXPECT_FALSE(r.report.PrintLadder(&item));  // not in selection mode
  EXPECT_TRUE(r.printed.pages.back()->Ops().empty());

  // Now all three conditions hold, and only network 1 of 0 to 2 may appear. The title adds the
  // unit's name in brackets, since the caption alone does not tell which unit the selection is
  // from.
  edit.NetSelectMode = 1;
  r.report.Printer->Preview = true;
  Run(2, kLadder, Utf8ToGbk("选取阶梯图"));
  const auto texts = PageTexts(0);
  const AnsiString title = Utf8ToGbk("阶梯图") + " - " + Utf8ToGbk("选取阶梯图") + "[" + Main()->Name + "]";
  EXPECT_TRUE(Has(texts, Format(Utf8ToGbk("打印项目: %s").c_str(), title.c_str())));
  EXPECT_TRUE(Has(texts, "N0001"));
  EXPECT_FALSE(Has(texts, "N0000"));
  EXPECT_FALSE(Has(texts, "N0002"));
}

TEST_F(PrintLadder, MnemonicsFollowTheDiagramOnANewPageAndStayOutOfTheReportFile) {
  Run(0, kLadder | kMnemonics, Main()->Name);
  // With at least two pages, the last one is not page 0, so the two checks below look at different
  // pages.
  ASSERT_GE(r.report.Printer->Pages.size(), 2u);
  const size_t last = r.report.Printer->Pages.size() - 1;
  EXPECT_TRUE(HasPrefix(PageTexts(last), "00000M"));
  EXPECT_FALSE(HasPrefix(PageTexts(0), "00000M"));
  EXPECT_FALSE(QFile::exists(dir.filePath("Report.txt")));
}

// A length of 0 in every network leaves no code to list. Unlike an unknown unit, this still counts
// as printed and returns true.
TEST_F(PrintLadder, MnemonicsOfAUnitWithoutCodePrintOnlyTheTitle) {
  for (auto& net : Main()->Nets) net->Length = 0;
  TPrintListItem item;
  item.Caption = Main()->Name;
  RecordingCanvas& page = r.OpenPrinted();
  EXPECT_TRUE(r.report.PrintMnemonic(&item));
  // Compares the whole list of texts, so any mnemonic line after the title would fail the test.
  EXPECT_EQ(page.Texts(),
            std::vector<AnsiString>{Format(Utf8ToGbk("打印项目: %s").c_str(),
                                           (Utf8ToGbk("助忆码") + " - " + Main()->Name).c_str())});
}

}  // namespace
