// Status-page files: export and read back, which records give pages, and
// what the reader keeps of damaged files.
#include "tables/core/StatusPageFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "model/NamingTable.h"
#include "model/TTvPLC.h"
#include "support/ProjectStoresFixture.h"
#include "tables/core/StatusPageRecords.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Pages = TTvPageList<TTvStatusPage>;

void Append(Bytes& b, const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }

Bytes Record(uint16_t tag, const Bytes& payload) {
  Bytes r = {uint8_t(tag), uint8_t(tag >> 8), uint8_t(payload.size()), uint8_t(payload.size() >> 8)};
  Append(r, payload);
  Append(r, {0, 0});
  return r;
}

Bytes File(const std::vector<Bytes>& records, bool end = true) {
  Bytes f(256, 0x20);
  for (const Bytes& r : records) Append(f, r);
  if (end) Append(f, {0xFF, 0xFF, 0, 0, 0, 0});
  return f;
}

using ItemFields = std::tuple<std::string, int, int, int, std::string>;
std::vector<ItemFields> Items(const TTvStatusPage& page) {
  std::vector<ItemFields> items;
  for (int i = 0; i < page.Count(); ++i) {
    const TTvStatusItem& it = *page.Item(i);
    items.emplace_back(it.RefText, it.Col, it.Row, it.Format, it.ValueText);
  }
  return items;
}

std::vector<std::string> Names(const Pages& pages) {
  std::vector<std::string> n;
  for (int i = 0; i < pages.Count(); ++i) n.push_back(pages.Name(i));
  return n;
}

class StatusPageFile : public testing::Test {
 protected:
  void SetUp() override {
    main = window.AddPage("Main");
    main->AddItem("X0", 0, 1)->ValueText = "1";
    TTvStatusItem* r = main->AddItem("R100", 3, 2);
    r->Format = 2;
    r->ValueText = "-12";
    other = window.AddPage("Other");
    other->AddItem("Y3", 9, 23);
  }
  Bytes RecordOf(const char* name, const TTvStatusPage& page, uint16_t version = 0) {
    RecordPayload p;
    EXPECT_TRUE(BuildStatusPageRecord(name, true, page, p));
    p.Bytes[2 + strlen(name) + 1] = uint8_t(version);  // behind the name's count, bytes and 0
    return Record(rtStatusPage, p.Bytes);
  }

  Pages window;
  TTvStatusPage* main = nullptr;
  TTvStatusPage* other = nullptr;
};

TEST_F(StatusPageFile, APageExportedAndReadBackHasTheSameCellsFormatsAndValues) {
  TTagFileHeader header{};
  header[5] = 9;
  const TExchangeFileBuild file = BuildStatusPageFile(header, {{"Main", main}}, true);
  ASSERT_TRUE(file.Ok());
  EXPECT_EQ(Bytes(file.Bytes.begin(), file.Bytes.begin() + 256), Bytes(header.begin(), header.end()));
  const Bytes rest = File({RecordOf("Main", *main)});
  EXPECT_EQ(Bytes(file.Bytes.begin() + 256, file.Bytes.end()), Bytes(rest.begin() + 256, rest.end()));

  Pages read;
  const TExchangeRead r = ReadStatusPageFile(file.Bytes.data(), file.Bytes.size(), read);
  EXPECT_TRUE(r.EndRead);
  ASSERT_EQ(Names(read), std::vector<std::string>{"Main"});
  EXPECT_EQ(Items(*read.Page(0)), (std::vector<ItemFields>{{"X0", 0, 1, 0, "1"}, {"R100", 3, 2, 2, "-12"}}));
}

TEST_F(StatusPageFile, TheFirstRecordOfANameWinsAndOtherVersionsAddNothing) {
  TTvStatusPage second;
  second.AddItem("M5", 6, 4);
  const Bytes file = File({
      RecordOf("Old", *other, 1),  // a version the reader doesn't know
      RecordOf("Main", *main),
      RecordOf("MAIN", second),
      Record(0x1234, {1, 2}),
      RecordOf("Other", *other),
  });
  Pages read;
  const TExchangeRead r = ReadStatusPageFile(file.data(), file.size(), read);
  EXPECT_EQ(r.Malformed, 0);
  ASSERT_EQ(Names(read), (std::vector<std::string>{"Main", "Other"}));
  EXPECT_EQ(Items(*read.Page(0)).size(), 2u);
  EXPECT_EQ(Items(*read.Page(1)), (std::vector<ItemFields>{{"Y3", 9, 23, 0, "0"}}));
}

TEST_F(StatusPageFile, RefusedReferencesAndCellsOffTheGridAreLeftOut) {
  // count 3: a constant in a reference column, a cell off the grid, then X7.
  Bytes p = {2, 0, 'P', 0, 0, 0, 0, 0, 3, 0};
  Append(p, {0, 0, 1, 0, 0, 0, 3, 0, '1', '2', 0, 2, 0, '5', 0});
  Append(p, {1, 0, 1, 0, 0, 0, 3, 0, 'X', '1', 0, 2, 0, '5', 0});
  Append(p, {3, 0, 5, 0, 1, 0, 3, 0, 'X', '7', 0, 2, 0, '1', 0});
  const Bytes file = File({Record(rtStatusPage, p)});
  Pages read;
  ReadStatusPageFile(file.data(), file.size(), read);
  ASSERT_EQ(read.Count(), 1);
  EXPECT_EQ(Items(*read.Page(0)), (std::vector<ItemFields>{{"X7", 3, 5, 1, "1"}}));
}

// Every page of a project file, whatever the old page records after them say.
TEST_F(StatusPageFile, AProjectFileListsAllItsPages) {
  frame_test::ProjectStoresHolder holder;
  frame_test::FullProject(holder);
  const std::optional<Bytes> file = BuildProjectFile(frame_test::DefaultNaming(), holder.Stores());
  ASSERT_TRUE(file);
  Pages read;
  const TExchangeRead r = ReadStatusPageFile(file->data(), file->size(), read);
  EXPECT_TRUE(r.EndRead);
  ASSERT_EQ(Names(read), (std::vector<std::string>{"Watch", "Empty"}));
  EXPECT_EQ(Items(*read.Page(0)), Items(*holder.Pages.Page(0)));
  EXPECT_EQ(read.Page(1)->Count(), 0);
  holder.Clear();
}

TEST_F(StatusPageFile, AFileCutAtAnyByteKeepsTheWholeRecordsBeforeTheCut) {
  const Bytes a = RecordOf("Main", *main), b = RecordOf("Other", *other);
  const Bytes file = File({a, b});
  for (size_t n = 0; n < file.size(); ++n) {
    const std::vector<uint8_t> cut(file.begin(), file.begin() + long(n));
    Pages read;
    ReadStatusPageFile(cut.data(), cut.size(), read);
    std::vector<std::string> want;
    if (n >= 256 + a.size()) want.push_back("Main");
    if (n >= 256 + a.size() + b.size()) want.push_back("Other");
    EXPECT_EQ(Names(read), want) << "cut at " << n;
  }
}

TEST_F(StatusPageFile, ARecordWhoseFieldsPassItsPayloadIsLeftOut) {
  RecordPayload p;
  ASSERT_TRUE(BuildStatusPageRecord("Bad", false, *main, p));
  // "Bad" takes bytes 0-5, version 6, comment view 8, count 10, the first item from 12.
  const auto patched = [&p](size_t at, Bytes with) {
    Bytes b = p.Bytes;
    std::copy(with.begin(), with.end(), b.begin() + long(at));
    return b;
  };
  const std::pair<const char*, Bytes> cases[] = {
      {"name count", patched(0, {0x40, 0})},
      {"item count", patched(10, {3, 0})},
      {"reference count", patched(18, {0xFF, 0xFF})},
      {"cut in an item", Bytes(p.Bytes.begin(), p.Bytes.begin() + 15)},
      {"cut in the version", Bytes(p.Bytes.begin(), p.Bytes.begin() + 7)},
  };
  for (const auto& [name, payload] : cases) {
    const Bytes file =
        File({RecordOf("Main", *main), Record(rtStatusPage, payload), RecordOf("Other", *other)});
    Pages read;
    const TExchangeRead r = ReadStatusPageFile(file.data(), file.size(), read);
    EXPECT_EQ(Names(read), (std::vector<std::string>{"Main", "Other"})) << name;
    EXPECT_EQ(r.Malformed, 1) << name;
  }
}

TEST_F(StatusPageFile, APageWhoseRecordCantBeWrittenRefusesTheFile) {
  const TExchangeFileBuild file =
      BuildStatusPageFile({}, {{"Main", main}, {AnsiString(70000, 'N'), other}}, false);
  EXPECT_FALSE(file.Ok());
  EXPECT_EQ(file.Refused, 1);
  EXPECT_TRUE(file.Bytes.empty());
}

}  // namespace
