// The cross-reference listing over several engine calls and the word dump of
// a data table.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <set>

#include "editor/core/tests/support/EditorPrograms.h"
#include "model/TTvPLC.h"
#include "platform/Gbk.h"
#include "platform/StringTable.h"
#include "quillcore/Quillcore18.h"
#include "support/RecordedReport.h"
#include "tables/core/TTableInf.h"

namespace {

using namespace editor_test;
using Lines = std::vector<AnsiString>;

// Run gives the listing as the report collects it, OneCall asks the engine for the same text
// directly, and the tests require both to be equal. Run has to come first for a program, because
// OneCall passes on the PageLines that the report has by then.
class PrintCrossRef : public ::testing::Test {
 protected:
  void SetUp() override {
    r.report.Plc = &plc;
    r.OpenPrinted();
    r.report.StartPage();
  }
  // Call this once the program is built: Image is a raw pointer taken from ProjectMem at that
  // moment, and it has to belong to the same program as Plc.
  void Use(TTvPLC& program) {
    r.report.Plc = &program;
    r.report.Image = program.ProjectMem.get();
  }
  Lines Run(int16_t variant, bool* result = nullptr) {
    TPrintListItem item;
    item.Kind = 4;
    item.Param = variant;
    item.LineSpacing = 140;
    return r.Listed(&TTvReportEx::ListCrossReference, item, result);
  }
  // The engine's whole text in one call with a buffer large enough for it.
  Lines OneCall(TTvPLC& program, int variant, int32_t& bytes) {
    std::vector<const char*> names;
    std::vector<int32_t> starts;
    // Main and subprogram units share the two vectors, and from marks where the current list
    // begins. Start is a byte position and the engine wants words, hence the halving.
    auto units = [&](const SectionList& list, size_t from) {
      for (int i = 0; i < list.Count(); ++i) {
        names.push_back(list.Strings(i).c_str());
        starts.push_back(list.Objects(i)->Start / 2);
      }
      return UnitList{int32_t(names.size() - from), nullptr, nullptr};
    };
    names.reserve(64);
    starts.reserve(64);
    UnitList main = units(program.MainSections, 0);
    const size_t subFrom = names.size();
    UnitList sub = units(program.SubSections, subFrom);
    // The pointers are filled in after both lists are collected, since a vector that grows may
    // move its storage. The subprogram list points at the tail, right behind the main units.
    main.names = names.data();
    main.startWords = starts.data();
    sub.names = names.data() + subFrom;
    sub.startWords = starts.data() + subFrom;
    // 8 << 20 is 8,388,608 bytes, far above the 40000 that the tests use as the mark for a text
    // that needs several calls.
    std::vector<char> out(8 << 20);
    bytes = 0;
    const TPLCMem& m = *program.ProjectMem;
    EXPECT_EQ(GetCrossRefViewT(reinterpret_cast<const uint16_t*>(m.Image), m.GetMemWords(), uint8_t(variant),
                               r.report.PageLines, int32_t(out.size()), &main, &sub, out.data(), &bytes),
              1);
    Lines lines;
    // The text is a row of zero-terminated strings. For "AB", "" and "C" the position goes 0, 3, 4
    // and ends at 6; the empty string is stepped over and not kept, as in the report's lines.
    for (int32_t at = 0; at < bytes;) {
      const AnsiString line(out.data() + at);
      if (!line.empty()) lines.push_back(line);
      at += int32_t(line.size()) + 1;
    }
    return lines;
  }

  TTvPLC plc;
  RecordedReport r{PageDevice(2480, 3508, 300), 20};
};

TEST_F(PrintCrossRef, ALongTextIsCollectedOverSeveralCallsInOrder) {
  TTvPLC full;
  ASSERT_TRUE(BuildProgram(full, 0x471, std::vector<Words>(1500, SeriesNet(3))));
  Use(full);
  for (int variant : {0, 1, 2, 3}) {
    bool ok = false;
    const Lines got = Run(int16_t(variant), &ok);
    // The result is true exactly when lines came out, so a variant with nothing to list must
    // report false.
    EXPECT_EQ(ok, !got.empty());
    int32_t bytes = 0;
    const Lines want = OneCall(full, variant, bytes);
    // Only variants 0 and 1 are required to exceed one call; the others may be short or empty for
    // networks like these, and then just the equality counts.
    if (variant < 2) {
      EXPECT_GT(bytes, 40000) << "the text must need several calls";
    }
    EXPECT_EQ(got, want) << variant;
    for (const AnsiString& line : got) EXPECT_FALSE(line.empty());
  }
  ASSERT_TRUE(r.printed.pages.size() > 1);
}

TEST_F(PrintCrossRef, ASmallProgramAndItsTitles) {
  ASSERT_TRUE(BuildProgram(plc, 0x471, {SeriesNet(2), SeriesNet(3)}));
  Use(plc);
  for (int variant : {0, 1, 2, 3}) {
    int32_t bytes = 0;
    const Lines got = Run(int16_t(variant));  // sets the page's line count first
    EXPECT_EQ(got, OneCall(plc, variant, bytes)) << variant;
    EXPECT_LT(bytes, 40000);
  }
  // Both contact titles are sought on the last page, where the listings of this small program have
  // been printed one after the other.
  const Lines contacts = Run(0);
  EXPECT_FALSE(contacts.empty());
  const auto texts = r.printed.pages.back()->Texts();
  // Function-instruction variants of a program without function boxes print nothing.
  for (const char* title : {"接点变量[网络]", "接点变量[号码]"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), Utf8ToGbk(std::string("打印项目: ") + title)),
              texts.end())
        << title;
}

TEST_F(PrintCrossRef, AnImageTheEngineRefusesEndsTheListingEmpty) {
  ASSERT_TRUE(BuildProgram(plc, 0x471, {SeriesNet(2)}));
  Use(plc);
  // The image is cleared after Use, so the report still points at the same memory but finds zeros
  // there. The failure must leave no partial lines behind.
  std::fill(plc.ProjectMem->Image, plc.ProjectMem->Image + TPLCMem::kImageSize, 0);  // no valid header
  bool ok = true;
  EXPECT_EQ(Run(0, &ok), Lines{});
  EXPECT_FALSE(ok);
}

TEST(PrintTableWords, DumpsTheWordsUnderTheTableReference) {
  const AnsiString at = Utf8ToGbk(
                       "@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@"),
                   rule = Utf8ToGbk(
                       "================================================================================"),
                   head = Utf8ToGbk("编号         资料");
  struct Case {
    AnsiString ref;
    std::vector<uint16_t> words;
    bool ok;
    Lines lines;
  };
  // Register names count up from the reference, one per word. The name fills 12 columns and the
  // signed value 13, so 0xFFFF prints as -1. A reference with no words succeeds with the closing
  // line alone, while one that cannot be read fails and adds nothing.
  const Case cases[] = {
      {"R1000",
       {0x0001, 0xFFFF, 0x8000},
       true,
       {rule, head, rule, "R1000       [0001H]            1", "R1001       [FFFFH]           -1",
        "R1002       [8000H]       -32768", at}},
      {"D4095", {7}, true, {rule, head, rule, "D4095       [0007H]            7", at}},
      {"R1000", {}, true, {at}},
      {"nothing", {1}, false, {}},
  };
  RecordedReport r{PageDevice(2480, 3508, 300), 20};
  for (const Case& c : cases) {
    TTableInf table(nullptr);
    table.Ref = c.ref;
    // For a case without words, Data stays as the new table has it, so the test covers a table
    // into which nothing was stored.
    if (!c.words.empty()) StoreRecordWords(table.Data, c.words);
    TStringList lines;
    EXPECT_EQ(r.report.AddTableWords(table, &lines), c.ok) << c.ref;
    Lines got;
    for (int i = 0; i < lines.Count(); ++i) got.push_back(lines[i]);
    EXPECT_EQ(got, c.lines) << c.ref;
  }
}

}  // namespace
