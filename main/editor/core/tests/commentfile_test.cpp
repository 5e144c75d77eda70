// Comment files: exports compared byte for byte with files written by hand,
// ranges, appending, and the reading of headers and data lines into a real
// program model.
#include "editor/core/CommentFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "model/TTvPLC.h"
#include "platform/Gbk.h"
#include "platform/StringList.h"
#include "support/EditorTestHost.h"

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
  // Binary mode keeps the "\r\n" line ends, which the comparisons depend on.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string Data(const char* name) { return ReadBytes(fs::path(QUILLON_TEST_DATA) / name); }

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// Gives each test an empty program model and a scratch folder of its own. Export and Import go
// through real files there, so the bytes on disk are tested along with the lines.
class CommentFileTest : public testing::Test {
 protected:
  void SetUp() override {
    plc.SetHost(host.Model());
    plc.ResetProgramState(16, 0x400);
    // The process id keeps test processes that run at the same time out of each other's folder.
    dir = fs::temp_directory_path() / ("commentfile_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Sets both texts of one element. They are written here in UTF-8 and converted, since the model
  // keeps GBK. A failed ASSERT leaves just this helper, not the test that called it.
  void Doc(const char* ref, const char* comment, const char* description) {
    ASSERT_TRUE(plc.SetDocText(ref, Utf8ToGbk(comment), false)) << ref;
    ASSERT_TRUE(plc.SetDocDescription(ref, Utf8ToGbk(description))) << ref;
  }
  // The comments the exports of this file show.
  void Fixture() {
    Doc("X0", "START", "启动按钮");
    Doc("Y1", "LAMP", "");
    Doc("M12", "", "Auxiliary relay of the pump");
    Doc("R5", "R5", "");
    Doc("D2", "速度", "");
    Doc("D4", "D4C", "d4");
  }

  // Builds the lines, writes them to out.txt and returns the file's bytes. The kinds choose whole
  // groups of elements and range adds single entries; an empty range adds none.
  std::string Export(TCommentColumns columns, TCommentKinds kinds, const char* range = "") {
    TStringList lines;
    AddCommentExport(plc, lines, columns, kinds, range);
    const fs::path file = dir / "out.txt";
    EXPECT_TRUE(WriteTextLines(file.string(), lines));
    return ReadBytes(file);
  }

  // Writes bytes to in.txt and reads them into plc. By default both columns and all kinds are
  // taken, so a test names just what it wants left out.
  TCommentImport Import(const std::string& bytes, TCommentColumns columns = {}, TCommentKinds kinds = All()) {
    const fs::path file = dir / "in.txt";
    WriteBytes(file, bytes);
    TCommentReader reader(plc, columns, kinds);
    return reader.ReadFile(file.string());
  }
  std::string Comment(const char* ref) {
    const TvDocInf* doc = plc.FindDoc(ref);
    return doc != nullptr ? GbkToUtf8(doc->Comment) : "<none>";
  }
  std::string Description(const char* ref) {
    const TvDocInf* doc = plc.FindDoc(ref);
    return doc != nullptr ? GbkToUtf8(doc->Description) : "<none>";
  }

  static TCommentKinds All() {
    TCommentKinds k;
    k.fill(true);
    return k;
  }
  static TCommentKinds None() { return TCommentKinds{}; }

  // Declared before plc, which holds a pointer or reference into it, so that it is destroyed after
  // plc.
  editor_test::EditorTestHost host;
  TTvPLC plc;
  fs::path dir;
};

TEST_F(CommentFileTest, ExportsMatchFilesWrittenByHand) {
  Fixture();
  EXPECT_EQ(Export({true, true}, All()), Data("export_all.txt"));
  // Only the description column: a header of two fields and lines of two,
  // the empty descriptions of commented elements too.
  EXPECT_EQ(Export({false, true}, All()), Data("export_description_only.txt"));
  // With no column and no kind chosen the header is still written, cut down to its reference
  // field.
  EXPECT_EQ(Export({false, false}, None()), "REF\r\n");
}

// The kinds are all off here, so the exported elements come from the range text alone.
TEST_F(CommentFileTest, RangeEntries) {
  Fixture();
  // Downward, and a mixed entry of two kinds that exports nothing.
  EXPECT_EQ(Export({true, true}, None(), "D4~D0"), Data("export_range_down.txt"));
  EXPECT_EQ(Export({true, true}, None(), "X0,D0-R5"), Data("export_range_mixed.txt"));

  struct Case {
    const char* entry;
    std::vector<std::string> refs;
  };
  // A range lists the elements that have a record, not the numbers it spans: D0-D4 gives D2 and
  // D4, and D3 alone gives nothing.
  const Case cases[] = {
      {"D0-D4", {"D2", "D4"}}, {"D4", {"D4"}},  {"D3", {}},
      {"M0-M2001", {"M12"}},                     // M and the M1912-M2001 range are one kind
      {"R0-R5000", {"R5"}},                      // R ranges too; R4168-R4999 name nothing
      {"X0-Y5", {}},           {"X0-", {"X0"}},  // no end: the start alone
      {"ABC-X3", {}},          {"C0-C255", {}},
  };
  for (const Case& c : cases) {
    TStringList lines;
    // With both columns off a line is the bare reference, so the lines can be compared with refs
    // directly.
    ExportRange(plc, lines, c.entry, {false, false});
    std::vector<std::string> got;
    for (int i = 0; i < lines.Count(); ++i) got.push_back(lines[i]);
    EXPECT_EQ(got, c.refs) << c.entry;
  }
}

// The kinds and the range are exported one after the other, and an element named by both isn't
// filtered out.
TEST_F(CommentFileTest, AnElementInAKindAndARangeIsExportedTwice) {
  Doc("X0", "START", "");
  TCommentKinds x = None();
  x[ckX] = true;
  EXPECT_EQ(Export({true, false}, x, "X0"), "REF\tCOMMENT\r\nX0\tSTART\r\nX0\tSTART\r\n");
}

TEST_F(CommentFileTest, AppendingKeepsTheOldLinesAndAddsASecondHeader) {
  Doc("X0", "START", "");
  const fs::path file = dir / "append.txt";
  WriteBytes(file, Data("append_before.txt"));
  TStringList lines;
  // Appending means loading the old lines, adding the export behind them in memory and writing the
  // whole file again.
  lines.LoadFromFile(file.string());
  TCommentKinds x = None();
  x[ckX] = true;
  AddCommentExport(plc, lines, {true, false}, x, "");
  ASSERT_TRUE(WriteTextLines(file.string(), lines));
  EXPECT_EQ(ReadBytes(file), Data("append_after.txt"));
}

// Writes fail past limit bytes while it lives: the file-size limit binds root as
// well, where a folder without write permission would not.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t limit) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    // The default action of SIGXFSZ ends the process, so it has to be ignored before the limit is
    // lowered.
    oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);  // a failed write instead of the signal
    rlimit lower = old_;
    // Only the soft limit goes down. With the hard limit untouched, the destructor may raise it
    // again without special rights.
    lower.rlim_cur = limit;
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &lower), 0);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    // The handler comes back after the limit, so no moment is left in which a write could raise
    // the signal with its default action.
    std::signal(SIGXFSZ, oldSignal_);
  }

 private:
  rlimit old_{};
  void (*oldSignal_)(int);
};

// Tries three ways for a write to fail: no folder, a file where the folder should be, and a write
// cut short. The last must leave the old content and no leftovers.
TEST_F(CommentFileTest, AFileThatCannotBeWrittenLeavesTheOldOneWhole) {
  const fs::path file = dir / "kept.txt";
  WriteBytes(file, "old");
  TStringList lines;
  lines.Add("REF\tCOMMENT");
  EXPECT_FALSE(WriteTextLines((dir / "no such folder" / "x.txt").string(), lines));
  EXPECT_FALSE(WriteTextLines((file / "x.txt").string(), lines)) << "a file in place of the folder";
  {
    // The old text has 3 bytes and the new one 13, so the write breaks off partway. The limit ends
    // with this block, before the write that has to succeed.
    const FileSizeLimit limit(4);  // the new text is longer
    EXPECT_FALSE(WriteTextLines(file.string(), lines));
  }
  EXPECT_EQ(ReadBytes(file), "old");
  // kept.txt is the one entry expected in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1)
      << "no temporary file left";
  EXPECT_TRUE(WriteTextLines(file.string(), lines)) << "without the limit";
  EXPECT_EQ(ReadBytes(file), "REF\tCOMMENT\r\n");
}

// Exports one model and imports the file into a second, empty one.
TEST_F(CommentFileTest, WhatExportsReadsBack) {
  Fixture();
  const std::string all = Export({true, true}, All());
  TTvPLC other;
  other.SetHost(host.Model());
  other.ResetProgramState(16, 0x400);
  const fs::path file = dir / "back.txt";
  WriteBytes(file, all);
  TCommentReader reader(other, {}, All());
  ASSERT_EQ(reader.ReadFile(file.string()), TCommentImport::Done);
  // Equal sizes together with the search for each reference below show that nothing was lost and
  // nothing was added.
  ASSERT_EQ(other.DocList.size(), plc.DocList.size());
  for (const auto& [ref, doc] : plc.DocList) {
    const TvDocInf* back = other.FindDoc(ref);
    ASSERT_NE(back, nullptr) << ref;
    EXPECT_EQ(back->Comment, doc.Comment) << ref;
    EXPECT_EQ(back->Description, doc.Description) << ref;
  }
}

// A line has one to eight fields. When the split is refused the content of fields isn't checked,
// so callers shouldn't rely on it.
TEST_F(CommentFileTest, SplittingFields) {
  struct Case {
    std::string line;
    bool ok;
    std::vector<std::string> fields;
  };
  // clang-format off
  const Case cases[] = {
    {"", false, {}},
    {"\r\n", false, {}},
    {"X0", true, {"X0"}},
    {"X0\t", true, {"X0"}},                 // an empty last field is dropped
    {"X0\t\tdesc", true, {"X0", "", "desc"}},
    {"X0\tA\r\nB", true, {"X0", "A"}},      // a line break ends the line
    {"\t", true, {""}},
    {"1\t2\t3\t4\t5\t6\t7\t8", true, {"1", "2", "3", "4", "5", "6", "7", "8"}},
    {"1\t2\t3\t4\t5\t6\t7\t8\t", false, {}},  // a tab after the eighth field
    {"1\t2\t3\t4\t5\t6\t7\t8\t9", false, {}},
  };
  // clang-format on
  for (const Case& c : cases) {
    std::vector<AnsiString> fields;
    EXPECT_EQ(SplitCommentFields(c.line, fields), c.ok) << c.line;
    if (c.ok) {
      EXPECT_EQ(std::vector<std::string>(fields.begin(), fields.end()), c.fields) << c.line;
    }
  }
  // Only the first 1024 bytes count; a two-byte character there isn't split.
  std::vector<AnsiString> fields;
  // "X0", the tab and 1020 letters make 1023 bytes, so the two-byte character would straddle byte
  // 1024. It is dropped whole, and the field keeps its 1020 letters.
  ASSERT_TRUE(SplitCommentFields("X0\t" + std::string(1020, 'a') + Utf8ToGbk("中") + "zz", fields));
  EXPECT_EQ(fields[1].size(), 1020u);
}

// A second header in the middle of the file replaces the column order for the lines behind it, and
// its names count in lower case too.
TEST_F(CommentFileTest, HeadersDecideTheColumns) {
  // Swapped columns; a VALUE column and an unknown one are passed over.
  ASSERT_EQ(Import("REF\tDESCRIPTION\tCOMMENT\r\nX1\tthe desc\tthe comm\r\n"
                   "ref\tvalue\tcomment\tOTHER\tdescription\r\nX2\t12\tc2\tzz\td2\r\n"),
            TCommentImport::Done);
  EXPECT_EQ(Description("X1"), "the desc");
  EXPECT_EQ(Comment("X1"), "the comm");
  EXPECT_EQ(Comment("X2"), "c2");
  EXPECT_EQ(Description("X2"), "d2");
}

TEST_F(CommentFileTest, LinesThatChangeNothing) {
  ASSERT_EQ(Import("X0\tbefore any header\r\n"
                   "REF\tCOMMENT\tDESCRIPTION\r\n"
                   "X1\r\n"                          // a reference alone
                   "X2\ta\tb\tc\td\te\tf\tg\th\r\n"  // nine fields
                   "ABC\tnot a reference\r\n"
                   "K5\tnot an element\r\n"
                   "F5\tno box of its kind\r\n"
                   "\r\n"),
            TCommentImport::Done);
  // Not even an empty record may appear, which is why the list is checked and not the texts.
  EXPECT_TRUE(plc.DocList.empty());
}

// M1950 lies in the M1912-M2001 range, yet unchecking ckM covers it as well.
TEST_F(CommentFileTest, UncheckedKindsAndColumnsAreNotStored) {
  TCommentKinds kinds = All();
  kinds[ckM] = false;
  ASSERT_EQ(Import("REF\tCOMMENT\tDESCRIPTION\r\nM1950\tm\tmd\r\nX0\tx\txd\r\n", {true, false}, kinds),
            TCommentImport::Done);
  EXPECT_EQ(Comment("M1950"), "<none>");
  EXPECT_EQ(Comment("X0"), "x");
  EXPECT_EQ(Description("X0"), "") << "the description column is not checked";
}

TEST_F(CommentFileTest, AMissingFileChangesNothing) {
  TCommentReader reader(plc, {}, All());
  EXPECT_EQ(reader.ReadFile((dir / "none.txt").string()), TCommentImport::Missing);
  EXPECT_TRUE(plc.DocList.empty());
}

// Needs a full comment area, so that the next new comment is refused while descriptions still go
// in.
TEST_F(CommentFileTest, ARefusedCommentStopsTheImportKeepingWhatCameBefore) {
  // Fill the program's comment area.
  int n = 0;
  while (n < 2002 && plc.SetDocText(Format("M%d", n), "0123456789ABCDEF", true)) ++n;
  // Reaching 2002 would mean that no comment was refused, and the import below would prove
  // nothing.
  ASSERT_LT(n, 2002) << "the comment area never filled";
  // DESCRIPTION stands before COMMENT, so Y1's description is stored before its comment is
  // refused. Y0 has no comment field and passes.
  ASSERT_EQ(Import("REF\tDESCRIPTION\tCOMMENT\r\nY0\tdesc0\r\nY1\tdesc1\tcomment\r\nY2\tdesc2\r\n"),
            TCommentImport::Refused);
  EXPECT_EQ(Description("Y0"), "desc0");
  EXPECT_EQ(Description("Y1"), "desc1") << "the fields before the refused one are stored";
  EXPECT_EQ(Comment("Y1"), "");
  // The import ended at Y1, so the line for Y2 left no record.
  EXPECT_EQ(Description("Y2"), "<none>");
}

}  // namespace
